#pragma once
// The command tail handed to the interpreter for a normal and for a single-stepped run:
// the step switch, the close-or-stay switch, the quoted document path and the start
// parameter as typed. Texts are UTF-8.
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct CommandLine {
    char SwitchLetter = 'K';           // 'C': the interpreter ends after the run, 'K': it stays open
    std::vector<std::string> Switches; // the tail's words before the document: "/Y", "/C", "/K"
    std::string LaunchParameters;      // the tail, blanks and quotes included
};

// "/C" or "/K", a blank, the path in double quotes, a blank, the start parameter.
CommandLine BuildRunCommandLine(bool closeAfterRun, std::string_view documentPath,
                                std::string_view startParameter);
// The same, led by "/Y ", which makes the interpreter ask before each line.
CommandLine BuildDebugCommandLine(bool closeAfterRun, std::string_view documentPath,
                                  std::string_view startParameter);

} // namespace core
