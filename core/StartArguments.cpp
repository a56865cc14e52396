// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/StartArguments.h"

#include "core/Configuration.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace core {
namespace {

// The options that the toolkit takes out of its argument list, with or without a second
// leading dash. Those that take the next word as their value:
constexpr std::array ToolkitValueOptions = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry",
    "qwindowtitle", "title", "qwindowicon", "icon", "session", "style", "stylesheet", "display", "name", "visual",
};
// Those that stand alone:
constexpr std::array ToolkitFlagOptions = {"reverse", "widgetcount", "testability", "nograb", "dograb", "sync"};
// Those that carry their value after "=":
constexpr std::array ToolkitJoinedOptions = {"style=", "stylesheet=", "qmljsdebugger="};

// Compared with the whole word, dashes included, while the toolkit's tables above hold bare names
// and are compared after OptionName has taken the dashes off.
constexpr std::array UsageOptions = {"--help", "-h"};
constexpr std::array VersionOptions = {"--version"};
constexpr std::string_view CheckOption = "--check";
// Without a value after "=" this word gets a refusal of its own, which shows the right form. The
// other options that need "=" have no such case: a bare "--format" ends as an unknown option.
constexpr std::string_view InterpreterOption = "--interpreter";
constexpr std::string_view InterpreterPrefix = "--interpreter=";
constexpr std::string_view FormatPrefix = "--format=";
constexpr std::string_view ExcludePrefix = "--exclude=";
constexpr std::string_view SeverityPrefix = "--severity=";

// The lambda compares a string_view with each name, so the characters decide and not the pointers.
// Capitals matter: "--Help" is not found.
template <size_t N>
bool Contains(const std::array<const char *, N> &names, std::string_view word)
{
    return std::any_of(names.begin(), names.end(), [word](const char *name) { return word == name; });
}

template <size_t N>
bool StartsWithOneOf(const std::array<const char *, N> &prefixes, std::string_view word)
{
    // Something must follow the prefix: "style=fusion" matches, but "style=" alone does not and is
    // refused as unknown.
    return std::any_of(prefixes.begin(), prefixes.end(), [word](const char *prefix) {
        return word.starts_with(prefix) && word.size() > std::string_view(prefix).size();
    });
}

// The option's name without its one or two leading dashes.
std::string_view OptionName(std::string_view word)
{
    // The word must not be empty; the caller passes only words that begin with a dash. "-style"
    // and "--style" both give "style", while "---style" gives "-style", which no table holds.
    word.remove_prefix(1);
    if (word.starts_with('-'))
        word.remove_prefix(1);
    return word;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    // Folds only A to Z, so the result does not depend on the locale and the bytes of UTF-8
    // letters are compared as they are. With both ends given, std::equal also returns false for
    // different lengths.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) == lower(y); });
}

// The interpreter's name as the settings write it, or nothing for a name of none.
std::optional<std::string> InterpreterNamed(std::string_view value)
{
    // Returns the table's spelling and not the user's, so "4dos.com" and "4DOS.COM" end up as the
    // same CheckInterpreter.
    for (const char *name : InterpreterNames)
        if (EqualIgnoringCase(value, name))
            return name;
    if (EqualIgnoringCase(value, DosBoxShellName))
        return DosBoxShellName;
    return std::nullopt;
}

// Works on its own copy of the result: what was collected so far stays in it, and only the action
// and the text change.
StartArguments Refusal(StartArguments result, std::string refused)
{
    result.Action = StartAction::RefuseCheck;
    result.Refused = std::move(refused);
    return result;
}

// What the words give once all are read: a check of all of them, or the start with the
// first.
StartArguments Conclude(StartArguments result, bool check, const std::optional<std::string> &interpreter,
                        const std::string &checkOption, std::vector<std::string> words)
{
    // These tests wait until every word is read because "--check" may come after the options that
    // need it. With both kinds present, the message names "--interpreter=".
    if (!check) {
        if (interpreter)
            return Refusal(std::move(result), "--interpreter= gilt nur zusammen mit --check.");
        if (!checkOption.empty())
            return Refusal(std::move(result), checkOption + " gilt nur zusammen mit --check.");
        return result;
    }
    // The first entry is the program name, so a second one means that a toolkit option was given.
    if (result.ToolkitArguments.size() > 1) {
        // Copied before the result is moved: the order in which a call's arguments are evaluated
        // is not fixed, so the message must not read from the result itself.
        const std::string option = result.ToolkitArguments[1];
        return Refusal(std::move(result), "Die Option \"" + option + "\" von Qt gilt nicht mit --check, das ohne Fenster prüft.");
    }
    if (words.empty())
        return Refusal(std::move(result), "--check braucht mindestens eine Datei.");
    result.Action = StartAction::Check;
    result.CheckFiles = std::move(words);
    // Without "--interpreter=" the first name of the table applies, so that entry is the default.
    result.CheckInterpreter = interpreter.value_or(InterpreterNames[0]);
    return result;
}

// The codes of "--exclude=CODE,...": an empty string when all are known, else the refusal.
std::string ReadExcluded(std::string_view codes, ReportFilter &filter)
{
    // Empty parts are skipped: "A,,B," excludes A and B, and "--exclude=" alone changes nothing.
    // Codes before an unknown one are already in the filter when the refusal is returned.
    while (!codes.empty()) {
        const size_t comma = codes.find(',');
        const std::string_view code = codes.substr(0, comma);
        if (!code.empty()) {
            const BatchRule *rule = RuleOfCode(code);
            if (!rule)
                return "Den Code \"" + std::string(code) + "\" kennt --exclude= nicht; die Codes stehen hinter jeder Meldung.";
            // Each rule has the bit with the number of its Problem, which must therefore stay
            // below 64. Bits are only added, so repeated codes do no harm and several "--exclude="
            // options add up.
            filter.Excluded |= std::uint64_t(1) << unsigned(rule->Problem);
        }
        // The test for npos is needed: npos + 1 wraps to 0, and the last code would be read again
        // without end.
        codes = comma == std::string_view::npos ? std::string_view() : codes.substr(comma + 1);
    }
    return {};
}

// An option of the check's output; an empty string when it is right, else the refusal.
std::string ReadOutputOption(std::string_view word, StartArguments &result)
{
    // Call this only when IsOutputOption is true: what is neither format nor exclude is cut as
    // "--severity=" without another test. A new prefix needs a branch here as well as an entry
    // there. Given twice, "--format=" and "--severity=" keep the last value.
    if (word.starts_with(FormatPrefix)) {
        const std::optional<ReportFormat> format = ReportFormatNamed(word.substr(FormatPrefix.size()));
        if (!format)
            return "--format= nimmt text, gcc oder json.";
        result.CheckFormat = *format;
        return {};
    }
    if (word.starts_with(ExcludePrefix))
        return ReadExcluded(word.substr(ExcludePrefix.size()), result.CheckFilter);
    const std::optional<Severity> level = SeverityNamed(word.substr(SeverityPrefix.size()));
    if (!level)
        return "--severity= nimmt fehler, warnung oder hinweis.";
    result.CheckFilter.Lowest = *level;
    return {};
}

bool IsOutputOption(std::string_view word)
{
    return word.starts_with(FormatPrefix) || word.starts_with(ExcludePrefix) || word.starts_with(SeverityPrefix);
}

} // namespace

// Reads the words from left to right and returns at the first one that settles the outcome. So
// "--help" wins over a wrong option after it, but not over one before it. What depends on several
// words together is left to Conclude.
StartArguments ParseStartArguments(const std::vector<std::string> &arguments)
{
    StartArguments result;
    // With no arguments at all there is not even a program name; the loop, which starts at 1, then
    // reads nothing and the action stays Run.
    if (!arguments.empty())
        result.ToolkitArguments.push_back(arguments.front());
    std::vector<std::string> words; // every word that is no option
    bool check = false;
    std::optional<std::string> interpreter;
    std::string checkOption; // the first option of the check's output, which needs --check
    bool optionsEnded = false;
    for (size_t at = 1; at < arguments.size(); ++at) {
        const std::string &word = arguments[at];
        // A single "-" counts as a file name. Once the options have ended, even a second "--" is a
        // file.
        if (optionsEnded || !word.starts_with('-') || word == "-") {
            // An empty word does not become the file to open, yet it still joins the words that
            // "--check" takes as files.
            if (!result.File && !word.empty())
                result.File = word;
            words.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        if (Contains(UsageOptions, word)) {
            result.Action = StartAction::ShowUsage;
            return result;
        }
        if (Contains(VersionOptions, word)) {
            result.Action = StartAction::ShowVersion;
            return result;
        }
        if (word == CheckOption) {
            check = true;
            continue;
        }
        if (word.starts_with(InterpreterPrefix)) {
            const std::string value = word.substr(InterpreterPrefix.size());
            interpreter = InterpreterNamed(value);
            if (!interpreter)
                return Refusal(std::move(result), "Den Befehlsinterpreter \"" + value
                                                             + "\" kennt --interpreter= nicht: COMMAND.COM, "
                                                               "NDOS.COM, 4DOS.COM oder DOSBOX.");
            continue;
        }
        if (IsOutputOption(word)) {
            // The values go straight into the result, with or without "--check"; Conclude refuses
            // them later if it is missing.
            if (std::string refused = ReadOutputOption(word, result); !refused.empty())
                return Refusal(std::move(result), std::move(refused));
            // Keeps the name up to and including "=" for Conclude's message: in "--format=gcc" the
            // "=" is at 8, so nine characters remain, "--format=".
            if (checkOption.empty())
                checkOption = word.substr(0, word.find('=') + 1);
            continue;
        }
        // Has to come before the toolkit's tables, or the word would be refused as an unknown
        // option without the hint.
        if (word == InterpreterOption)
            return Refusal(std::move(result),
                           "--interpreter nimmt seinen Wert nur nach \"=\": --interpreter=4DOS.COM.");
        const std::string_view name = OptionName(word);
        if (Contains(ToolkitValueOptions, name)) {
            // Handed on with the dashes as typed. The next word is taken as the value even if it
            // begins with a dash, and stepping over it keeps it from being read as a file. At the
            // end of the line the option goes on alone.
            result.ToolkitArguments.push_back(word);
            // "--" ends the options even where a value is due: nothing after it is Qt's.
            if (at + 1 < arguments.size() && arguments[at + 1] != "--")
                result.ToolkitArguments.push_back(arguments[++at]);
        } else if (Contains(ToolkitFlagOptions, name) || StartsWithOneOf(ToolkitJoinedOptions, name)) {
            result.ToolkitArguments.push_back(word);
        } else {
            // Refused holds just the word here, and RefusalText builds the sentence around it; for
            // RefuseCheck it is already the whole sentence.
            result.Action = StartAction::RefuseOption;
            result.Refused = word;
            return result;
        }
    }
    return Conclude(std::move(result), check, interpreter, checkOption, std::move(words));
}

// Written by hand and not derived from the tables above: a new option, value or default has to be
// entered here too.
std::string UsageText()
{
    return "Aufruf: tamrel [OPTION...] [--] [DATEI]\n"
           "       tamrel --check [--interpreter=NAME] [--format=FORM] [--exclude=CODE,...]\n"
           "              [--severity=STUFE] [--] DATEI...\n"
           "Bearbeitet, druckt, prüft und startet DOS-Batchdateien (.bat, .btm).\n"
           "\n"
           "  DATEI        die Batchdatei, die geöffnet wird. Gibt es sie noch nicht, ihren\n"
           "               Ordner aber schon, beginnt ein leeres Dokument mit ihrem Namen,\n"
           "               und \"Speichern\" legt sie dort an. Von mehreren Dateien wird\n"
           "               nur die erste geöffnet.\n"
           "  --check      prüft jede DATEI wie \"Batchdatei prüfen\", ohne Fenster und\n"
           "               ohne Bildschirm, und schreibt jeden Fund als Zeile\n"
           "               DATEI:ZEILE: MELDUNG [CODE]. Rückgabewert 0 ohne Fund, 1 mit\n"
           "               Funden, 2 bei falschem Aufruf oder einer Datei, die nicht zu\n"
           "               lesen ist.\n"
           "  --interpreter=NAME\n"
           "               prüft mit --check nach den Regeln von COMMAND.COM (so auch\n"
           "               ohne diese Option), NDOS.COM, 4DOS.COM oder DOSBOX (die\n"
           "               eingebaute Befehlszeile von DOSBox)\n"
           "  --format=FORM\n"
           "               text (so auch ohne diese Option), gcc\n"
           "               (DATEI:ZEILE:SPALTE: error|warning|note: MELDUNG [CODE]) oder\n"
           "               json (ein Array von Objekten mit file, line, column, code,\n"
           "               severity, message)\n"
           "  --exclude=CODE,...\n"
           "               lässt die Funde dieser Codes weg\n"
           "  --severity=STUFE\n"
           "               zeigt nur Funde ab dieser Schwere: fehler, warnung oder\n"
           "               hinweis (so auch ohne diese Option)\n"
           "  --           beendet die Optionen: was folgt, ist ein Dateiname, auch wenn\n"
           "               er mit \"-\" beginnt (tamrel -- -x.bat)\n"
           "  -h, --help   zeigt diese Hilfe und endet\n"
           "  --version    zeigt die Version und endet\n"
           "\n"
           "Dazu kommen ohne --check die Optionen von Qt vor \"--\", etwa -platform NAME,\n"
           "-style NAME oder -reverse.\n";
}

// The option appears twice, the second time as a file name in an example: "-x.bat" gives "tamrel
// -- -x.bat".
std::string RefusalText(const std::string &option)
{
    return "tamrel: unbekannte Option \"" + option
           + "\"\n"
             "Eine Datei, deren Name mit \"-\" beginnt, geben Sie nach \"--\" an: tamrel -- "
           + option + "\n\"tamrel --help\" zeigt alle Optionen.\n";
}

// Expects a finished sentence, as Refusal stores it, and adds only the program's name and the
// pointer to the help.
std::string CheckRefusalText(const std::string &problem)
{
    return "tamrel: " + problem + "\n\"tamrel --help\" zeigt alle Optionen.\n";
}

std::string UnreadableFileText(const std::string &file, UnreadableFile why)
{
    switch (why) {
    case UnreadableFile::Missing:
        return file + ": Diese Datei gibt es nicht.\n";
    case UnreadableFile::NotRegular:
        return file + ": Das ist keine gewöhnliche Datei, sie wird nicht gelesen.\n";
    // Leaves the switch for the return below it, which gives the general message and also ends the
    // function for a value outside the enumeration.
    case UnreadableFile::Unreadable:
        break;
    }
    return file + ": Die Datei kann nicht gelesen werden.\n";
}

} // namespace core
