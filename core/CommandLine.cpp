// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CommandLine.h"

namespace core {

std::vector<std::string> InterpreterSwitches(bool debugRun, bool closeAfterRun)
{
    std::vector<std::string> switches;
    if (debugRun)
        switches.push_back("/Y");
    switches.push_back(closeAfterRun ? "/C" : "/K");
    return switches;
}

// The start parameter goes in unquoted and unchecked: the batch file receives it as typed.
// With an empty parameter the tail still ends in the blank after the path.
CommandLine BuildCommandLine(bool debugRun, bool closeAfterRun, std::string_view documentPath,
                             std::string_view startParameter)
{
    CommandLine line;
    line.SwitchLetter = closeAfterRun ? 'C' : 'K';
    std::string &tail = line.LaunchParameters;
    tail.reserve(documentPath.size() + startParameter.size() + 9);
    for (const std::string &word : InterpreterSwitches(debugRun, closeAfterRun)) {
        tail += word;
        tail += ' ';
    }
    tail += '"';
    tail += documentPath;
    tail += "\" ";
    tail += startParameter;
    return line;
}

} // namespace core
