#pragma once
// The program's command line, read before the toolkit starts: our own options, the file
// to open, and the toolkit's own options, which alone are handed on to it. Texts are the
// bytes of the command line.
#include <optional>
#include <string>
#include <vector>

namespace core {

inline constexpr char ProgramTitleText[] = "Tamrel 1.0";

enum class StartAction { Run, ShowUsage, ShowVersion, RefuseOption };

struct StartArguments {
    StartAction Action = StartAction::Run;
    // The program name, then the toolkit's options with their values, in their order.
    std::vector<std::string> ToolkitArguments;
    // The first file named; the others are not opened.
    std::optional<std::string> File;
    // The option refused, for RefuseOption.
    std::string Refused;
};

// arguments[0] is the program name. "--" ends the options: every word after it is a file.
StartArguments ParseStartArguments(const std::vector<std::string> &arguments);

// The German text for "--help", and for an option the program does not know. UTF-8.
std::string UsageText();
std::string RefusalText(const std::string &option);

} // namespace core
