// SPDX-License-Identifier: GPL-3.0-or-later
// The table of the check's rules.
#include "core/BatchRules.h"

#include <algorithm>
#include <array>

namespace core {
namespace {

using namespace std::string_view_literals;

// Lines for the long-line rules, in pieces of 11, 66 and 110 characters.
#define TAMREL_11 "DATEN\\TEIL "
// Ten pieces of 11: DATEN is 5 characters, the backslash 1 (written double in the source), TEIL 4
// and the blank 1. The macros leave string literals side by side, which the compiler joins into
// one, so they can stand directly next to "COPY " or "ENDE" in the table. A change to the piece
// changes the length of each example built from it.
#define TAMREL_110                                                                                                \
    TAMREL_11 TAMREL_11 TAMREL_11 TAMREL_11 TAMREL_11 TAMREL_11             \
        TAMREL_11 TAMREL_11 TAMREL_11 TAMREL_11
// Six pieces, to land exactly on a limit. TB202's Avoids is 5 for "ECHO " plus 4 * 110 plus 66,
// which is 511, the most its message allows; Gives adds ENDE and has 515. One piece more or less
// would put one of the two on the wrong side. TB201 has more room: 5 + 110 + 19 for the path is
// 134, past the 127, and its Avoids has 115.
#define TAMREL_66                                                                                                  \
    TAMREL_11 TAMREL_11 TAMREL_11 TAMREL_11 TAMREL_11 TAMREL_11

// A row's place is its key: RuleOf uses the problem's number as the index, so a new row goes where
// its BatchProblem stands in the enumeration. FindingMessage fills the braces in a message and
// prints a name it does not know as it stands. Gives is live: the help runs it through the check
// to get the message shown. TB502's Avoids contains NUL characters and needs the sv suffix, since
// a plain literal would end at the first of them. Codes must differ, because RuleOfCode stops at
// the first match and the help uses them as anchors.
constexpr BatchRule Rules[] = {
    {BatchProblem::MissingLabel, "TB101", Severity::Fehler, InAll, false, false, "Sprungmarke fehlt",
     "Die Sprungmarke {subject} gibt es nicht: DOS bricht die Batchdatei hier mit „Sprungmarke nicht "
     "gefunden“ ab.",
     "GOTO ENDE\n:ENDEN", "GOTO ENDE\n:ENDE"},
    {BatchProblem::ReachesOtherLabel, "TB102", Severity::Warnung, InDos, false, false,
     "Sprungmarken, die sich erst nach acht Zeichen unterscheiden",
     "GOTO {subject} erreicht unter MS-DOS :{other} in Zeile {line}: MS-DOS vergleicht nur die ersten acht "
     "Zeichen einer Sprungmarke. FreeDOS vergleicht den ganzen Namen.",
     ":SICHERUNG1\nGOTO SICHERUNG2\n:SICHERUNG2", ":SICHER1\nGOTO SICHER2\n:SICHER2"},
    {BatchProblem::SameLabel, "TB103", Severity::Warnung, InAll, false, false, "Sprungmarke doppelt",
     "Die Sprungmarke {subject} steht schon in Zeile {line}: GOTO springt immer dorthin, nie hierher.",
     "GOTO ENDE\n:ENDE\n:ENDE", "GOTO ENDE\n:ENDE\n:SCHLUSS"},
    {BatchProblem::TargetWithColon, "TB104", Severity::Warnung, InDos, false, false, "Doppelpunkt hinter dem Sprungziel",
     "GOTO {subject} erreicht nur unter MS-DOS :{other} in Zeile {line}, das den Doppelpunkt hinter dem Ziel "
     "überliest: FreeDOS und die eingebaute Befehlszeile von DOSBox suchen eine Sprungmarke mit dem "
     "Doppelpunkt und brechen mit „Sprungmarke nicht gefunden“ ab.",
     "GOTO ENDE:\n:ENDE", "GOTO ENDE\n:ENDE"},
    {BatchProblem::LabelAfterDelimiters, "TB105", Severity::Warnung, InDos, false, false,
     "Trennzeichen vor dem Namen einer Sprungmarke",
     "GOTO {subject} erreicht :{other} in Zeile {line} nur unter MS-DOS und in der eingebauten Befehlszeile "
     "von DOSBox, die Zeichen wie = nach dem Doppelpunkt überlesen: FreeDOS liest dort keinen solchen Namen "
     "und bricht mit „Sprungmarke nicht gefunden“ ab.",
     "GOTO ENDE\n:==== ENDE ====", "GOTO ENDE\n:ENDE ===="},
    {BatchProblem::LongLine, "TB201", Severity::Fehler, InDos, false, false, "Zeile zu lang für COMMAND.COM",
     "Die Zeile hat {length} Zeichen: MS-DOS liest nur die ersten 127 und lässt den Rest weg.",
     "COPY " TAMREL_110 "A:\\ZIEL\\LANGER\\NAME", "COPY " TAMREL_110},
    {BatchProblem::FourDosLongLine, "TB202", Severity::Fehler, InFourDos, false, false, "Zeile zu lang für 4DOS",
     "Die Zeile hat {length} Zeichen: 4DOS liest höchstens 511 Zeichen einer Zeile und führt den Rest als "
     "eigene Zeile aus.",
     "ECHO " TAMREL_110 TAMREL_110 TAMREL_110 TAMREL_110 TAMREL_66 "ENDE",
     "ECHO " TAMREL_110 TAMREL_110 TAMREL_110 TAMREL_110 TAMREL_66},
    {BatchProblem::IfWithoutBlank, "TB203", Severity::Fehler, InDos, false, false, "IF ohne Leerzeichen",
     "Nach IF fehlt das Leerzeichen: Kein DOS liest „{subject}“ als IF-Befehl. MS-DOS meldet einen "
     "Syntaxfehler, FreeDOS „Befehl oder Dateiname nicht gefunden“, DOSBox „Unzulässiger Befehl“; der Befehl "
     "der Zeile wird nicht ausgeführt, und die Batchdatei läuft weiter. Man schreibt IF \"%1\"==\"\".",
     "IF\"%1\"==\"\" GOTO ENDE\n:ENDE", "IF \"%1\"==\"\" GOTO ENDE\n:ENDE"},
    {BatchProblem::HandleRedirection, "TB204", Severity::Fehler, InDos, true, false, "2>, 2>&1, >&2 und 1>",
     "{subject} kennt nur cmd.exe: DOS leitet nur mit <, >, >> und | um. Eine Ziffer vor > gibt es dem Befehl "
     "als weiteres Wort mit (MD XDIR 2>NUL legt unter DOSBox den Ordner XDIR2 an, MS-DOS meldet „Zu viele "
     "Parameter“), und >&1 legt eine Datei namens „&1“ an.",
     "MD XDIR 2>NUL", "MD XDIR >NUL"},
    {BatchProblem::EchoInput, "TB205", Severity::Fehler, InDos, false, false, "< in einer ECHO-Zeile",
     "DOS leitet auch in einer ECHO-Zeile um, und ECHO liest keine Eingabe: Das < zeigt es nicht. MS-DOS "
     "liest aus der Datei nach dem < oder bricht mit „Datei nicht gefunden“ ab, FreeDOS führt den Befehl nicht "
     "aus, DOSBox lässt das Wort nach dem < weg. In Anführungszeichen zeigen alle drei < und > so, wie sie "
     "dastehen; ^< hilft nur in FreeDOS.",
     "ECHO Aufruf: SETUP <Ordner> <Laufwerk>", "ECHO Aufruf: SETUP \"<Ordner> <Laufwerk>\""},
    {BatchProblem::CommentHabit, "TB206", Severity::Fehler, InDos, false, false, "# und // als Kommentar",
     "Eine Zeile mit {subject} am Anfang ist in DOS kein Kommentar: DOS sucht ein Programm dieses Namens und "
     "meldet „Befehl oder Dateiname nicht gefunden“. Ein Kommentar beginnt mit REM oder ::.",
     "# Sicherung starten", ":: Sicherung starten"},
    {BatchProblem::LeadingSemicolon, "TB207", Severity::Fehler, InDos, false, false, "; am Zeilenanfang",
     "Ein ; am Zeilenanfang macht keinen Kommentar: MS-DOS und FreeDOS überspringen es als Trennzeichen und "
     "führen den Rest der Zeile als Befehl aus; die eingebaute Befehlszeile von DOSBox meldet „Unzulässiger "
     "Befehl“. Ein Kommentar beginnt mit REM oder ::.",
     "; DEL *.BAK", ":: DEL *.BAK"},
    {BatchProblem::CmdScript, "TB301", Severity::Hinweis, InDos, false, false, "Eine Datei für cmd.exe",
     "Diese Datei ist für cmd.exe (Windows) geschrieben: {count} Stellen kennt COMMAND.COM nicht.",
     "SETLOCAL\nSET /A A=1\nSET /A B=2\nSET /A C=3\nSET /A D=4\nSET /A E=5",
     "SETLOCAL\nSET /A A=1\nSET /A B=2\nSET /A C=3\nSET /A D=4\nSET E=5"},
    {BatchProblem::IfIgnoreCase, "TB302", Severity::Warnung, InDos, true, true, "IF /I",
     "IF /I kennt MS-DOS nicht: es meldet einen Syntaxfehler und führt den Befehl nicht aus. FreeDOS und "
     "cmd.exe kennen IF /I.",
     "IF /I \"%1\"==\"ja\" GOTO JA\n:JA", "IF \"%1\"==\"ja\" GOTO JA\n:JA"},
    {BatchProblem::IfDefined, "TB303", Severity::Fehler, InDos, true, false, "IF DEFINED",
     "IF DEFINED kennt nur cmd.exe: DOS meldet einen Syntaxfehler und führt den Befehl nicht aus. Ob eine "
     "Variable gesetzt ist, prüft DOS mit IF \"%NAME%\"==\"\".",
     "IF DEFINED ZIEL GOTO WEITER\n:WEITER", "IF NOT \"%ZIEL%\"==\"\" GOTO WEITER\n:WEITER"},
    {BatchProblem::IfCompare, "TB304", Severity::Fehler, InDos, true, false, "IF mit EQU, NEQ, LSS, LEQ, GTR, GEQ",
     "IF mit {subject} kennt nur cmd.exe: DOS meldet einen Syntaxfehler und führt den Befehl nicht aus. DOS "
     "vergleicht nur mit ==.",
     "IF %1 EQU 1 GOTO EINS\n:EINS", "IF \"%1\"==\"1\" GOTO EINS\n:EINS"},
    {BatchProblem::LocalEnvironment, "TB305", Severity::Fehler, InDos, true, false, "SETLOCAL und ENDLOCAL",
     "{subject} kennt nur cmd.exe: DOS meldet „Befehl oder Dateiname nicht gefunden“.", "SETLOCAL",
     "SET ZIEL="},
    {BatchProblem::DirectoryStack, "TB306", Severity::Warnung, InDos, true, true, "PUSHD und POPD",
     "{subject} kennt MS-DOS nicht: es meldet „Befehl oder Dateiname nicht gefunden“. FreeDOS und cmd.exe "
     "kennen PUSHD und POPD.",
     "PUSHD C:\\DATEN", "CD C:\\DATEN"},
    {BatchProblem::PathModifier, "TB307", Severity::Fehler, InDos, true, false, "%~",
     "%~ kennt nur cmd.exe: DOS setzt hier keinen Namen und keinen Pfad ein.", "COPY %~dp0LIESMICH.TXT A:\\",
     "COPY LIESMICH.TXT A:\\"},
    {BatchProblem::ErrorlevelVariable, "TB308", Severity::Warnung, InDos, true, true, "%ERRORLEVEL%",
     "Die Variable {subject} kennt MS-DOS nicht: dort ist sie leer. Den Rückgabewert prüft IF ERRORLEVEL. "
     "FreeDOS und cmd.exe setzen %ERRORLEVEL%.",
     "IF \"%ERRORLEVEL%\"==\"1\" GOTO FEHLER\n:FEHLER", "IF ERRORLEVEL 1 GOTO FEHLER\n:FEHLER"},
    {BatchProblem::FolderVariable, "TB309", Severity::Warnung, InDos, true, true, "%CD%",
     "Die Variable {subject} kennt MS-DOS nicht: dort ist sie leer. FreeDOS und cmd.exe setzen darin den "
     "aktuellen Ordner.",
     "ECHO Ordner: %CD%", "ECHO Ordner: %ZIEL%"},
    {BatchProblem::DynamicVariable, "TB310", Severity::Fehler, InDos, true, false, "%DATE%, %TIME%, %RANDOM%",
     "Die Variable {subject} setzt nur cmd.exe: in DOS ist sie leer.", "ECHO Heute ist %DATE%",
     "ECHO Heute ist %TAG%"},
    {BatchProblem::PartOfVariable, "TB311", Severity::Fehler, InDos, true, false, "Teil einer Variablen",
     "{subject} nimmt nur in cmd.exe einen Teil einer Variablen oder ersetzt darin: DOS sucht eine Variable "
     "mit diesem ganzen Namen und setzt meist nichts ein.",
     "ECHO %ZIEL:~0,3%", "ECHO %ZIEL%"},
    {BatchProblem::DelayedVariable, "TB312", Severity::Fehler, InDos, true, false, "!NAME!",
     "{subject} setzt nur cmd.exe mit verzögerter Erweiterung ein: DOS lässt den Text so stehen, wie er "
     "ist.",
     "ECHO !ZIEL!", "ECHO %ZIEL%"},
    {BatchProblem::AllParameters, "TB313", Severity::Fehler, InDos, true, false, "%*",
     "%* kennt nur cmd.exe: DOS setzt hier nicht alle Parameter ein, sondern liest ein einzelnes %. Für DOS "
     "schreibt man %1 %2 %3 … %9.",
     "PROGRAMM.EXE %*", "PROGRAMM.EXE %1 %2 %3"},
    {BatchProblem::SetArithmetic, "TB314", Severity::Fehler, InDos, true, false, "SET /A",
     "SET /A rechnet nur in cmd.exe: DOS rechnet nicht, sondern legt eine Variable mit „/A“ im Namen an.",
     "SET /A N=N+1", "SET N=1"},
    {BatchProblem::SetPrompt, "TB315", Severity::Fehler, InDos, true, false, "SET /P",
     "SET /P fragt nur in cmd.exe nach einer Eingabe: DOS fragt nicht, sondern legt eine Variable mit „/P“ "
     "im Namen an.",
     "SET /P NAME=Name? ", "SET NAME="},
    {BatchProblem::ForSwitch, "TB316", Severity::Fehler, InDos, true, false, "FOR /F, /L, /D, /R",
     "FOR {subject} kennt nur cmd.exe: DOS meldet einen Syntaxfehler.", "FOR /F %%A IN (LISTE.TXT) DO TYPE %%A",
     "FOR %%A IN (*.TXT) DO TYPE %%A"},
    {BatchProblem::CallLabel, "TB317", Severity::Fehler, InDos, true, false, "CALL :Sprungmarke",
     "CALL zu einer Sprungmarke kennt nur cmd.exe: DOS sucht ein Programm {subject} und meldet „Befehl oder "
     "Dateiname nicht gefunden“.",
     "CALL :UNTER\n:UNTER", "CALL UNTER.BAT"},
    {BatchProblem::GotoEof, "TB318", Severity::Fehler, InDos, true, false, "GOTO :EOF",
     "GOTO :EOF kennt nur cmd.exe: DOS sucht eine Sprungmarke EOF und bricht mit „Sprungmarke nicht "
     "gefunden“ ab.",
     "GOTO :EOF", "GOTO ENDE\n:ENDE"},
    {BatchProblem::ExitBatch, "TB319", Severity::Fehler, InDos, true, false, "EXIT /B",
     "EXIT /B kennt nur cmd.exe: DOS beendet mit EXIT jeden COMMAND.COM, der nicht mit /P gestartet wurde, "
     "also den ganzen Befehlsinterpreter und nicht nur die Batchdatei; im ständigen COMMAND.COM tut EXIT "
     "nichts, und die Batchdatei läuft weiter. Die eingebaute Befehlszeile von DOSBox schließt das "
     "DOSBox-Fenster.",
     "EXIT /B 1", "GOTO ENDE\n:ENDE"},
    {BatchProblem::Block, "TB320", Severity::Fehler, InDos, true, false, "Blöcke in Klammern",
     "Blöcke in Klammern über mehrere Zeilen kennt nur cmd.exe: DOS führt jede Zeile für sich aus und meldet "
     "„Befehl oder Dateiname nicht gefunden“.",
     "IF EXIST A.TXT (\n  DEL A.TXT\n)", "IF EXIST A.TXT DEL A.TXT"},
    {BatchProblem::AndThen, "TB321", Severity::Fehler, InDos, true, false, "&&",
     "&& kennt nur cmd.exe: DOS führt den zweiten Befehl nicht aus, sondern gibt den Rest der Zeile dem "
     "ersten mit.",
     "CD \\DOS && DIR", "CD \\DOS"},
    {BatchProblem::OrElse, "TB322", Severity::Fehler, InDos, true, false, "||",
     "|| kennt nur cmd.exe: DOS liest daraus eine Pipe in einen leeren Befehl und führt die Zeile nicht wie "
     "gedacht aus.",
     "DIR || VER", "DIR | MORE"},
    {BatchProblem::CommandSeparator, "TB323", Severity::Fehler, InDos, true, false, "& zwischen Befehlen",
     "& zwischen Befehlen kennt nur cmd.exe: DOS führt den zweiten Befehl nicht aus, sondern gibt den Rest "
     "der Zeile dem ersten mit.",
     "CLS & DIR", "CLS"},
    {BatchProblem::StartCommand, "TB324", Severity::Fehler, InDos, true, false, "START",
     "START kennt kein DOS, nur cmd.exe und Windows: DOS sucht ein Programm START und meldet „Befehl oder "
     "Dateiname nicht gefunden“, wenn keines im Ordner oder im Pfad liegt. Unter DOS ruft man das Programm "
     "selbst auf.",
     "START EDIT LIESMICH.TXT", "EDIT LIESMICH.TXT"},
    {BatchProblem::DelSwitch, "TB325", Severity::Fehler, InDos, true, false, "Schalter von cmd.exe bei DEL",
     "DEL {subject} kennt nur cmd.exe: MS-DOS kennt bei DEL und ERASE nur /P, FreeDOS /P und /V; sie melden "
     "„Ungültiger Schalter“ und löschen nichts.",
     "DEL /Q *.TMP", "DEL *.TMP"},
    {BatchProblem::RdSwitch, "TB326", Severity::Warnung, InDos, true, true, "RD /S und /Q",
     "RD {subject} löscht nur in cmd.exe und im neuesten COMMAND.COM von FreeDOS einen ganzen Ordnerbaum: "
     "MS-DOS, FreeDOS 0.85a und die eingebaute Befehlszeile von DOSBox kennen bei RD keinen Schalter, melden "
     "„Ungültiger Schalter“ und löschen nichts. Unter MS-DOS ab 6.0 löscht DELTREE einen Baum.",
     "RD /S /Q C:\\TEMP\\ALT", "DELTREE /Y C:\\TEMP\\ALT"},
    {BatchProblem::LonePercent, "TB401", Severity::Fehler, InDos, false, false, "Ein einzelnes %",
     "Ein einzelnes % ohne Variable: DOS lässt es weg. Ein Prozentzeichen schreibt man %%.", "ECHO 100% fertig",
     "ECHO 100%% fertig"},
    {BatchProblem::PercentPair, "TB402", Severity::Fehler, InDos, false, false, "Text zwischen zwei %",
     "DOS hält „%{subject}%“ für eine Variable und setzt ihren Wert ein, meist nichts. Ein Prozentzeichen "
     "schreibt man %%.",
     "ECHO 50% oder 60% Rabatt", "ECHO 50%% oder 60%% Rabatt"},
    {BatchProblem::OddQuote, "TB403", Severity::Warnung, InDos, false, false, "Anführungszeichen ohne Gegenstück",
     "Das letzte Anführungszeichen hat kein Gegenstück: MS-DOS leitet das folgende <, > oder | trotzdem um, "
     "FreeDOS und die eingebaute Befehlszeile von DOSBox lesen den Rest der Zeile als Text in "
     "Anführungszeichen und leiten nicht um.",
     "ECHO \"Fertig > LOG.TXT", "ECHO \"Fertig\" > LOG.TXT"},
    {BatchProblem::RemRedirection, "TB501", Severity::Fehler, InDos, false, false, "Umleitung in einer REM-Zeile",
     "Auch in einer REM-Zeile leitet DOS {subject} um, bevor es den Befehl liest: <, > und | lesen dort "
     "Dateien, legen Dateien an oder starten Programme. Ein solcher Kommentar gehört in eine Zeile mit ::.",
     "REM Aufruf: SETUP <Ordner>", ":: Aufruf: SETUP <Ordner>"},
    {BatchProblem::TextAfterEnd, "TB502", Severity::Warnung, InDos, false, false, "Text nach Strg+Z",
     "Nach dem Zeichen Strg+Z steht noch Text: MS-DOS liest die Batchdatei nur bis zu diesem Zeichen und "
     "führt den Text nie aus, FreeDOS und die eingebaute Befehlszeile von DOSBox führen ihn aus.",
     "ECHO Ende\n\x1A\nDEL *.*"sv, "ECHO Ende\n\x1A\x1A\0\0 \n"sv},
    {BatchProblem::ForeignCharacters, "TB601", Severity::Fehler, InAll, false, false,
     "Zeichen, die DOS anders zeigt",
     "DOS zeigt „{subject}“ als „{shown}“{more}: Die Datei hat den Zeichensatz Windows (ANSI), DOS liest sie "
     "als OEM 850, und ein Dateiname mit solchen Zeichen meint dort eine andere Datei. Abhilfe: Datei > "
     "Zeichensatz > DOS (OEM 850). Zeigt schon das Textfeld die Zeichen falsch, liest Datei > Zeichensatz > "
     "Als DOS-Text lesen die Datei richtig.",
     "ECHO Grüße", "ECHO Gruesse"},
    {BatchProblem::DosTextAsWindows, "TB602", Severity::Hinweis, InAll, false, false,
     "DOS-Text, als Windows-Text gelesen",
     "„{subject}“ ist in DOS das „{shown}“{more}: Diese Datei ist wohl DOS-Text, "
     "den das Textfeld als Windows-Text (ANSI) zeigt; DOS zeigt ihn richtig. Datei > Zeichensatz > Als "
     "DOS-Text lesen zeigt ihn auch hier richtig. Eine Umwandlung nach DOS (OEM 850) würde diese Zeichen "
     "zerstören.",
     "ECHO Die Sicherung l„uft", "ECHO Die Sicherung „läuft“"},
    {BatchProblem::Utf8Characters, "TB603", Severity::Fehler, InAll, false, false, "Zeichen in UTF-8",
     "DOS zeigt „{subject}“ falsch{more}: Die Datei ist in UTF-8 geschrieben, DOS liest jedes ihrer Bytes "
     "als ein Zeichen, und ein Dateiname mit solchen Zeichen meint dort eine andere Datei; cmd.exe liest "
     "UTF-8 nur nach CHCP 65001. Abhilfe: Datei > Zeichensatz > DOS (OEM 850).",
     "ECHO Grüße", "ECHO Gruesse"},
    {BatchProblem::DosBoxCommand, "TB701", Severity::Fehler, InDosBox, false, false,
     "Befehle, die DOSBox nicht kennt",
     "{subject} kennt die eingebaute Befehlszeile von DOSBox nicht: dort meldet sie „Unzulässiger Befehl“. "
     "Mit einem eigenen COMMAND.COM, etwa dem von FreeDOS, im Pfad-Ordner (Einstellungen) läuft er.",
     "FOR %%A IN (*.BAK) DO DEL %%A", "DEL *.BAK"},
    {BatchProblem::UnknownCode, "TB901", Severity::Warnung, InAll, false, false, "Unbekannter Code",
     "Den Code {subject} gibt es nicht: diese Zeile schaltet keine Meldung ab. Die Codes stehen in der Hilfe "
     "und hinter jeder Meldung.",
     "REM tamrel: aus=TB999\nGOTO ENDE\n:ENDE", "REM tamrel: aus=TB101\nGOTO ENDE\n:ENDE"},
};

#undef TAMREL_66
#undef TAMREL_110
#undef TAMREL_11

// Evaluated while compiling, by the static_assert below, so it costs nothing at run time. It
// compares each row's problem with the row's index. If TB102 and TB103 changed places, row 1 would
// hold SameLabel where BatchProblem(1) is ReachesOtherLabel, and the result would be false.
constexpr bool InProblemOrder()
{
    // The conversion BatchProblem(i) expects the enumerators to count up from 0 without gaps. An
    // enumerator given a value of its own would fail here even with its row in the right place.
    for (size_t i = 0; i < std::size(Rules); ++i)
        if (Rules[i].Problem != BatchProblem(i))
            return false;
    // The loop cannot notice a row missing at the end: without TB901 the remaining rows would
    // still match their indices, and RuleOf(UnknownCode) would read past the table. Only the
    // comparison of the counts catches that.
    return std::size(Rules) == ProblemCount;
}
// Makes a misplaced or forgotten row a build error. Without it the program would still compile,
// and findings would carry the code, severity and text of a neighbouring rule.
static_assert(InProblemOrder(), "one rule for each problem, in the problems' order");
// With the problems numbered from 0, the 64th has bit 63, the highest in a 64-bit mask. A 65th
// problem would have no bit there, so whatever holds the problems as bits must be widened before
// this limit is raised.
static_assert(ProblemCount <= 64, "one bit for each problem");

// Joins the two ways of writing a dialect: BatchDialect names the single one a check runs for,
// while a rule's Dialects is a set of bits. A new dialect needs its bit and a case here, and also
// a name in DialectNames and a branch in FirstDialect, which go through the bits by hand.
constexpr unsigned BitOf(BatchDialect dialect)
{
    // There is no default label, so a compiler that warns about unhandled enumerators points here
    // when BatchDialect grows. A default would hide the gap, and the new dialect would quietly be
    // checked by COMMAND.COM's rules.
    switch (dialect) {
    case BatchDialect::FourDos:
        return InFourDos;
    case BatchDialect::DosBox:
        return InDosBox;
    // Leaves the switch instead of returning, so that the return below serves this case as well as
    // a value that is no enumerator. That way each path through the function ends in a result.
    case BatchDialect::CommandCom:
        break;
    }
    return InCommandCom;
}

// Changes A to Z only and ignores the locale, which is enough for codes and severity names. Bytes
// above 127, such as those of an umlaut, fail the range test whether char is signed or not, and
// come back unchanged. The arithmetic is done in int, hence the cast back to char: 'T' becomes
// 't'.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    // Both ends are passed, so texts of different lengths are unequal and neither is read past its
    // end: "TB10" does not match "TB101". With only the start of b given, a shorter b would be
    // overrun.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// Indexed by the value of Severity, so the names must stand in the order of its enumerators. These
// are also the words SeverityNamed accepts, so a changed spelling changes both what is shown and
// what is understood. The size is written out: a fourth severity needs the 3 raised in both
// arrays, and a name left out would compile as an empty text.
constexpr std::array<std::string_view, 3> SeverityNames = {"Fehler", "Warnung", "Hinweis"};
// The same order as SeverityNames, so that one index gives the matching word in either: 1 is
// "Warnung" there and "warning" here. These are the words compilers such as GCC and Clang put in
// their messages. SeverityNamed does not look here.
constexpr std::array<std::string_view, 3> CompilerSeverityNames = {"error", "warning", "note"};

} // namespace

// A view of the table itself, not a copy. The table exists for the whole run of the program, so
// the span and references to its rows may be kept. The order is that of BatchProblem, and
// RulesHelpSection prints its sections in it.
std::span<const BatchRule> BatchRules() { return Rules; }

// Takes the row directly, without a search or a range check. The static_assert vouches for the
// table, and the caller for the value: a BatchProblem made from a number must be below
// ProblemCount.
const BatchRule &RuleOf(BatchProblem problem) { return Rules[size_t(problem)]; }

// For codes that come from text and may be wrong. Case does not matter, so "tb101" finds TB101,
// but the whole code has to match, and blanks around it are not removed.
const BatchRule *RuleOfCode(std::string_view code)
{
    // The codes leave gaps between their groups, from TB105 to TB201 for instance, so a number
    // cannot be turned into an index. The rows are searched one after another, which is cheap for
    // a table this short.
    for (const BatchRule &rule : Rules)
        if (EqualIgnoringCase(rule.Code, code))
            return &rule;
    // No rule has this code, as with the TB999 in TB901's own example. The caller has to test for
    // the null pointer before using the rule.
    return nullptr;
}

// The masked bits are a number, and any value but 0 becomes true. TB701 carries InDosBox alone, so
// it is reported for DosBox and not for CommandCom or FourDos; TB202 is reported for FourDos
// alone.
bool ReportedFor(BatchProblem problem, BatchDialect dialect) { return RuleOf(problem).Dialects & BitOf(dialect); }

// The name for people, in German, as in the headings of the help. The level is not checked against
// the array's size, so it has to be one of the enumerators.
std::string_view SeverityName(Severity level) { return SeverityNames[size_t(level)]; }

std::string_view CompilerSeverityName(Severity level) { return CompilerSeverityNames[size_t(level)]; }

// The reverse of SeverityName, for a severity given as text. Because case is ignored, "warnung"
// matches at index 1 and gives Severity(1), which SeverityName turns back into "Warnung". The
// English words of CompilerSeverityName are not accepted.
std::optional<Severity> SeverityNamed(std::string_view name)
{
    // Severity(i) is right only while SeverityNames follows the order of the enumerators, the same
    // condition SeverityName depends on.
    for (size_t i = 0; i < SeverityNames.size(); ++i)
        if (EqualIgnoringCase(SeverityNames[i], name))
            return Severity(i);
    // An unknown or empty name ends here. An empty optional keeps it apart from each real
    // severity, so the caller decides what then applies.
    return std::nullopt;
}

// The settings under which a rule's Gives is to produce its finding. The dialect comes from the
// caller and should be one of the rule's own, since ReportedFor is false for the others.
// ExampleMessage uses it with FirstDialect's choice.
CheckOptions ExampleOptions(const BatchRule &rule, BatchDialect dialect)
{
    // Options not set below keep the defaults of CheckOptions. A new option whose default would
    // keep a rule silent has to be set here, or the help shows that rule's message with its braces
    // unfilled.
    CheckOptions options;
    options.Dialect = dialect;
    options.Set = CharacterSet::Ansi;
    // TB601 and TB603 have the same example, "ECHO Grüße", and only this flag separates them:
    // without it the text counts as Windows (ANSI), with it as UTF-8. It is set for the one rule
    // about UTF-8, so that the other examples are judged as ANSI text.
    options.Utf8 = rule.Problem == BatchProblem::Utf8Characters;
    return options;
}

} // namespace core
