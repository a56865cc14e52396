#include "core/StartArguments.h"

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

constexpr std::array UsageOptions = {"--help", "-h"};
constexpr std::array VersionOptions = {"--version"};

template <size_t N>
bool Contains(const std::array<const char *, N> &names, std::string_view word)
{
    return std::any_of(names.begin(), names.end(), [word](const char *name) { return word == name; });
}

template <size_t N>
bool StartsWithOneOf(const std::array<const char *, N> &prefixes, std::string_view word)
{
    return std::any_of(prefixes.begin(), prefixes.end(), [word](const char *prefix) {
        return word.starts_with(prefix) && word.size() > std::string_view(prefix).size();
    });
}

// The option's name without its one or two leading dashes.
std::string_view OptionName(std::string_view word)
{
    word.remove_prefix(1);
    if (word.starts_with('-'))
        word.remove_prefix(1);
    return word;
}

} // namespace

StartArguments ParseStartArguments(const std::vector<std::string> &arguments)
{
    StartArguments result;
    if (!arguments.empty())
        result.ToolkitArguments.push_back(arguments.front());
    const auto nameFile = [&result](const std::string &word) {
        if (!result.File && !word.empty())
            result.File = word;
    };
    bool optionsEnded = false;
    for (size_t at = 1; at < arguments.size(); ++at) {
        const std::string &word = arguments[at];
        if (optionsEnded || !word.starts_with('-') || word == "-") {
            nameFile(word);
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
        const std::string_view name = OptionName(word);
        if (Contains(ToolkitValueOptions, name)) {
            result.ToolkitArguments.push_back(word);
            // "--" ends the options even where a value is due: nothing after it is Qt's.
            if (at + 1 < arguments.size() && arguments[at + 1] != "--")
                result.ToolkitArguments.push_back(arguments[++at]);
        } else if (Contains(ToolkitFlagOptions, name) || StartsWithOneOf(ToolkitJoinedOptions, name)) {
            result.ToolkitArguments.push_back(word);
        } else {
            result.Action = StartAction::RefuseOption;
            result.Refused = word;
            return result;
        }
    }
    return result;
}

std::string UsageText()
{
    return "Aufruf: tamrel [OPTION...] [--] [DATEI]\n"
           "Bearbeitet, druckt und startet DOS-Batchdateien (.bat, .btm).\n"
           "\n"
           "  DATEI        die Batchdatei, die geöffnet wird. Gibt es sie noch nicht, ihren\n"
           "               Ordner aber schon, beginnt ein leeres Dokument mit ihrem Namen,\n"
           "               und \"Speichern\" legt sie dort an. Von mehreren Dateien wird\n"
           "               nur die erste geöffnet.\n"
           "  --           beendet die Optionen: was folgt, ist ein Dateiname, auch wenn\n"
           "               er mit \"-\" beginnt (tamrel -- -x.bat)\n"
           "  -h, --help   zeigt diese Hilfe und endet\n"
           "  --version    zeigt die Version und endet\n"
           "\n"
           "Dazu kommen die Optionen von Qt vor \"--\", etwa -platform NAME, -style NAME\n"
           "oder -reverse.\n";
}

std::string RefusalText(const std::string &option)
{
    return "tamrel: unbekannte Option \"" + option
           + "\"\n"
             "Eine Datei, deren Name mit \"-\" beginnt, geben Sie nach \"--\" an: tamrel -- "
           + option + "\n\"tamrel --help\" zeigt alle Optionen.\n";
}

} // namespace core
