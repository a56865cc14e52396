#include "core/CommandLine.h"

namespace core {
namespace {

// The start parameter goes in unquoted and unchecked: the batch file receives it as typed.
// With an empty parameter the tail still ends in the blank after the path.
CommandLine Build(bool debugRun, bool closeAfterRun, std::string_view documentPath,
                  std::string_view startParameter)
{
    CommandLine line;
    line.SwitchLetter = closeAfterRun ? 'C' : 'K';
    if (debugRun)
        line.Switches.push_back("/Y");
    line.Switches.push_back(std::string{'/', line.SwitchLetter});
    std::string &tail = line.LaunchParameters;
    tail.reserve(documentPath.size() + startParameter.size() + 9);
    for (const std::string &word : line.Switches) {
        tail += word;
        tail += ' ';
    }
    tail += '"';
    tail += documentPath;
    tail += "\" ";
    tail += startParameter;
    return line;
}

} // namespace

CommandLine BuildRunCommandLine(bool closeAfterRun, std::string_view documentPath,
                                std::string_view startParameter)
{
    return Build(false, closeAfterRun, documentPath, startParameter);
}

CommandLine BuildDebugCommandLine(bool closeAfterRun, std::string_view documentPath,
                                  std::string_view startParameter)
{
    return Build(true, closeAfterRun, documentPath, startParameter);
}

} // namespace core
