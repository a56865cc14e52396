#include "core/CommandLine.h"

namespace core {
namespace {

// The start parameter goes in unquoted and unchecked: the batch file receives it as typed.
// With an empty parameter the tail still ends in the blank after the path.
CommandLine Build(std::string_view leading, bool closeAfterRun, std::string_view documentPath,
                  std::string_view startParameter)
{
    CommandLine line;
    line.SwitchLetter = closeAfterRun ? 'C' : 'K';
    std::string &tail = line.LaunchParameters;
    tail.reserve(leading.size() + documentPath.size() + startParameter.size() + 6);
    tail += leading;
    tail += '/';
    tail += line.SwitchLetter;
    tail += " \"";
    tail += documentPath;
    tail += "\" ";
    tail += startParameter;
    return line;
}

} // namespace

CommandLine BuildRunCommandLine(bool closeAfterRun, std::string_view documentPath,
                                std::string_view startParameter)
{
    return Build({}, closeAfterRun, documentPath, startParameter);
}

CommandLine BuildDebugCommandLine(bool closeAfterRun, std::string_view documentPath,
                                  std::string_view startParameter)
{
    return Build("/Y ", closeAfterRun, documentPath, startParameter);
}

} // namespace core
