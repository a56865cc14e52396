// SPDX-License-Identifier: GPL-3.0-or-later
// The check's problems: which check each belongs to, which dialects report it, and its
// German message, in one table.
#include "core/BatchCheck.h"

#include <array>
#include <string>

namespace core {
namespace {

// Which dialects report a problem.
enum Dialects : unsigned { Dos = 1, FourDos = 2, Both = Dos | FourDos };

struct ProblemText {
    BatchProblem Problem;
    int Check;
    unsigned ReportedIn;
    bool FreeDosKnows; // a construct of cmd.exe that FreeDOS's COMMAND.COM knows too
    // {subject}, {other}, {line}, {length}, {count} and {shown} stand for the finding's
    // fields, {more} for " … und in N weiteren Zeilen" when N is not 0.
    const char *Message;
};

constexpr ProblemText ProblemTexts[] = {
    {BatchProblem::MissingLabel, 1, Both, false,
     "Die Sprungmarke {subject} gibt es nicht: DOS bricht die Batchdatei hier mit „Sprungmarke nicht "
     "gefunden“ ab."},
    {BatchProblem::ReachesOtherLabel, 1, Dos, false,
     "GOTO {subject} erreicht unter MS-DOS :{other} in Zeile {line}: MS-DOS vergleicht nur die ersten acht "
     "Zeichen einer Sprungmarke. FreeDOS vergleicht den ganzen Namen."},
    {BatchProblem::SameLabel, 2, Both, false,
     "Die Sprungmarke {subject} steht schon in Zeile {line}: GOTO springt immer dorthin, nie hierher."},
    {BatchProblem::LongLine, 3, Dos, false,
     "Die Zeile hat {length} Zeichen: MS-DOS liest nur die ersten 127 und lässt den Rest weg."},
    {BatchProblem::FourDosLongLine, 3, FourDos, false,
     "Die Zeile hat {length} Zeichen: 4DOS liest höchstens 511 Zeichen einer Zeile und führt den Rest als "
     "eigene Zeile aus."},
    {BatchProblem::CmdScript, 4, Dos, false,
     "Diese Datei ist für cmd.exe (Windows) geschrieben: {count} Stellen kennt COMMAND.COM nicht."},
    {BatchProblem::IfIgnoreCase, 4, Dos, true,
     "IF /I kennt MS-DOS nicht: es meldet einen Syntaxfehler und führt den Befehl nicht aus. FreeDOS und "
     "cmd.exe kennen IF /I."},
    {BatchProblem::IfDefined, 4, Dos, false,
     "IF DEFINED kennt nur cmd.exe: DOS meldet einen Syntaxfehler und führt den Befehl nicht aus. Ob eine "
     "Variable gesetzt ist, prüft DOS mit IF \"%NAME%\"==\"\"."},
    {BatchProblem::IfCompare, 4, Dos, false,
     "IF mit {subject} kennt nur cmd.exe: DOS meldet einen Syntaxfehler und führt den Befehl nicht aus. DOS "
     "vergleicht nur mit ==."},
    {BatchProblem::LocalEnvironment, 4, Dos, false,
     "{subject} kennt nur cmd.exe: DOS meldet „Befehl oder Dateiname nicht gefunden“."},
    {BatchProblem::DirectoryStack, 4, Dos, true,
     "{subject} kennt MS-DOS nicht: es meldet „Befehl oder Dateiname nicht gefunden“. FreeDOS und cmd.exe "
     "kennen PUSHD und POPD."},
    {BatchProblem::PathModifier, 4, Dos, false, "%~ kennt nur cmd.exe: DOS setzt hier keinen Namen und keinen Pfad ein."},
    {BatchProblem::ErrorlevelVariable, 4, Dos, true,
     "Die Variable {subject} kennt MS-DOS nicht: dort ist sie leer. Den Rückgabewert prüft IF ERRORLEVEL. "
     "FreeDOS und cmd.exe setzen %ERRORLEVEL%."},
    {BatchProblem::FolderVariable, 4, Dos, true,
     "Die Variable {subject} kennt MS-DOS nicht: dort ist sie leer. FreeDOS und cmd.exe setzen darin den "
     "aktuellen Ordner."},
    {BatchProblem::DynamicVariable, 4, Dos, false, "Die Variable {subject} setzt nur cmd.exe: in DOS ist sie leer."},
    {BatchProblem::PartOfVariable, 4, Dos, false,
     "{subject} nimmt nur in cmd.exe einen Teil einer Variablen oder ersetzt darin: DOS sucht eine Variable "
     "mit diesem ganzen Namen und setzt meist nichts ein."},
    {BatchProblem::DelayedVariable, 4, Dos, false,
     "{subject} setzt nur cmd.exe mit verzögerter Erweiterung ein: DOS lässt den Text so stehen, wie er "
     "ist."},
    {BatchProblem::AllParameters, 4, Dos, false,
     "%* kennt nur cmd.exe: DOS setzt hier nicht alle Parameter ein, sondern liest ein einzelnes %. Für DOS "
     "schreibt man %1 %2 %3 … %9."},
    {BatchProblem::SetArithmetic, 4, Dos, false,
     "SET /A rechnet nur in cmd.exe: DOS rechnet nicht, sondern legt eine Variable mit „/A“ im Namen an."},
    {BatchProblem::SetPrompt, 4, Dos, false,
     "SET /P fragt nur in cmd.exe nach einer Eingabe: DOS fragt nicht, sondern legt eine Variable mit „/P“ "
     "im Namen an."},
    {BatchProblem::ForSwitch, 4, Dos, false, "FOR {subject} kennt nur cmd.exe: DOS meldet einen Syntaxfehler."},
    {BatchProblem::CallLabel, 4, Dos, false,
     "CALL zu einer Sprungmarke kennt nur cmd.exe: DOS sucht ein Programm {subject} und meldet „Befehl oder "
     "Dateiname nicht gefunden“."},
    {BatchProblem::GotoEof, 4, Dos, false,
     "GOTO :EOF kennt nur cmd.exe: DOS sucht eine Sprungmarke EOF und bricht mit „Sprungmarke nicht "
     "gefunden“ ab."},
    {BatchProblem::ExitBatch, 4, Dos, false,
     "EXIT /B kennt nur cmd.exe: DOS beendet mit EXIT jeden COMMAND.COM, der nicht mit /P gestartet wurde, "
     "also den ganzen Befehlsinterpreter und nicht nur die Batchdatei; im ständigen COMMAND.COM tut EXIT "
     "nichts, und die Batchdatei läuft weiter. Die eingebaute Befehlszeile von DOSBox schließt das "
     "DOSBox-Fenster."},
    {BatchProblem::Block, 4, Dos, false,
     "Blöcke in Klammern über mehrere Zeilen kennt nur cmd.exe: DOS führt jede Zeile für sich aus und meldet "
     "„Befehl oder Dateiname nicht gefunden“."},
    {BatchProblem::AndThen, 4, Dos, false,
     "&& kennt nur cmd.exe: DOS führt den zweiten Befehl nicht aus, sondern gibt den Rest der Zeile dem "
     "ersten mit."},
    {BatchProblem::OrElse, 4, Dos, false,
     "|| kennt nur cmd.exe: DOS liest daraus eine Pipe in einen leeren Befehl und führt die Zeile nicht wie "
     "gedacht aus."},
    {BatchProblem::CommandSeparator, 4, Dos, false,
     "& zwischen Befehlen kennt nur cmd.exe: DOS führt den zweiten Befehl nicht aus, sondern gibt den Rest "
     "der Zeile dem ersten mit."},
    {BatchProblem::LonePercent, 5, Dos, false,
     "Ein einzelnes % ohne Variable: DOS lässt es weg. Ein Prozentzeichen schreibt man %%."},
    {BatchProblem::PercentPair, 5, Dos, false,
     "DOS hält „%{subject}%“ für eine Variable und setzt ihren Wert ein, meist nichts. Ein Prozentzeichen "
     "schreibt man %%."},
    {BatchProblem::OddQuote, 6, Dos, false,
     "Das letzte Anführungszeichen hat kein Gegenstück: MS-DOS leitet das folgende <, > oder | trotzdem um, "
     "FreeDOS und die eingebaute Befehlszeile von DOSBox lesen den Rest der Zeile als Text in "
     "Anführungszeichen und leiten nicht um."},
    {BatchProblem::RemRedirection, 7, Dos, false,
     "Auch in einer REM-Zeile leitet DOS {subject} um, bevor es den Befehl liest: <, > und | lesen dort "
     "Dateien, legen Dateien an oder starten Programme. Ein solcher Kommentar gehört in eine Zeile mit ::."},
    {BatchProblem::TextAfterEnd, 8, Dos, false,
     "Nach dem Zeichen Strg+Z steht noch Text: MS-DOS liest die Batchdatei nur bis zu diesem Zeichen und "
     "führt den Text nie aus, FreeDOS und die eingebaute Befehlszeile von DOSBox führen ihn aus."},
    {BatchProblem::ForeignCharacters, 9, Both, false,
     "DOS zeigt „{subject}“ als „{shown}“{more}: Die Datei hat den Zeichensatz Windows (ANSI), DOS liest sie "
     "als OEM 850, und ein Dateiname mit solchen Zeichen meint dort eine andere Datei. Abhilfe: Datei > "
     "Zeichensatz > DOS (OEM 850). Zeigt schon das Textfeld die Zeichen falsch, liest Datei > Zeichensatz > "
     "Als DOS-Text lesen die Datei richtig."},
};

// The table lists the problems in their order.
constexpr bool InProblemOrder()
{
    for (size_t i = 0; i < std::size(ProblemTexts); ++i)
        if (ProblemTexts[i].Problem != BatchProblem(i))
            return false;
    return std::size(ProblemTexts) == size_t(BatchProblem::ForeignCharacters) + 1;
}
static_assert(InProblemOrder());
static_assert(std::size(ProblemTexts) <= 64, "one bit for each problem");

const ProblemText &TextOf(BatchProblem problem) { return ProblemTexts[size_t(problem)]; }

void AppendUtf8(std::string &out, std::u16string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
}

std::string MoreLines(size_t count)
{
    if (count == 0)
        return {};
    return " … und in " + std::to_string(count) + (count == 1 ? " weiteren Zeile" : " weiteren Zeilen");
}

} // namespace

int CheckOf(BatchProblem problem) { return TextOf(problem).Check; }

bool FreeDosKnows(BatchProblem problem) { return TextOf(problem).FreeDosKnows; }

bool ReportedFor(BatchProblem problem, BatchDialect dialect)
{
    return TextOf(problem).ReportedIn & (dialect == BatchDialect::FourDos ? FourDos : Dos);
}

std::string FindingMessage(const BatchFinding &finding)
{
    const std::string_view pattern = TextOf(finding.Problem).Message;
    std::string message;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const auto field = [&](std::string_view name) {
            if (pattern.substr(i, name.size()) != name)
                return false;
            i += name.size() - 1;
            return true;
        };
        if (field("{subject}"))
            AppendUtf8(message, finding.Subject);
        else if (field("{other}"))
            AppendUtf8(message, finding.Other);
        else if (field("{line}"))
            message += std::to_string(finding.OtherLine);
        else if (field("{length}"))
            message += std::to_string(finding.Length);
        else if (field("{count}"))
            message += std::to_string(finding.Count);
        else if (field("{shown}"))
            AppendUtf8(message, std::u16string_view(&finding.Shown, 1));
        else if (field("{more}"))
            message += MoreLines(finding.Count);
        else
            message += pattern[i];
    }
    return message;
}

} // namespace core
