// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command tail handed to the interpreter for a normal and for a single-stepped run:
// the step switch, the close-or-stay switch, the quoted document path and the start
// parameter as typed. Texts are UTF-8.
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The tail's words before the document: "/Y" for a single-stepped run, which makes the
// interpreter ask before each line, then "/C" (it ends after the run) or "/K" (it stays).
std::vector<std::string> InterpreterSwitches(bool debugRun, bool closeAfterRun);

struct CommandLine {
    char SwitchLetter = 'K';      // 'C': the interpreter ends after the run, 'K': it stays open
    std::string LaunchParameters; // the switches, a blank each, the path in double quotes, a blank, the parameter
};

CommandLine BuildCommandLine(bool debugRun, bool closeAfterRun, std::string_view documentPath,
                             std::string_view startParameter);

} // namespace core
