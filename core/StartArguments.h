// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's command line, read before the toolkit starts: our own options, the file
// to open or the files to check, and the toolkit's own options, which alone are handed on
// to it. Texts are the bytes of the command line.
#include "core/CheckReport.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace core {

inline constexpr char ProgramTitleText[] = "Tamrel 1.0";

// Check: "--check", the files checked without a window. RefuseCheck: a command line that
// "--check" or "--interpreter=" cannot run with.
enum class StartAction { Run, ShowUsage, ShowVersion, RefuseOption, Check, RefuseCheck };

struct StartArguments {
    StartAction Action = StartAction::Run;
    // The program name, then the toolkit's options with their values, in their order.
    std::vector<std::string> ToolkitArguments;
    // The first file named; the others are not opened.
    std::optional<std::string> File;
    // The option refused, for RefuseOption; what is wrong, in German, for RefuseCheck.
    std::string Refused;
    // For Check: every file named, in its order, and the interpreter whose rules apply
    // (one of the interpreters' names as the settings write them).
    std::vector<std::string> CheckFiles;
    std::string CheckInterpreter;
    // "--format=", "--exclude=" and "--severity=": how findings are written and which.
    ReportFormat CheckFormat = ReportFormat::Text;
    ReportFilter CheckFilter;
};

// arguments[0] is the program name. "--" ends the options: every word after it is a file.
// "--check" may stand anywhere before "--"; then every word that is no option is a file,
// "--interpreter=NAME" names the interpreter (in any case, COMMAND.COM when missing; DOSBOX
// for DOSBox's own shell), "--format=", "--exclude=" and "--severity=" choose the output,
// and the toolkit's options have no place.
StartArguments ParseStartArguments(const std::vector<std::string> &arguments);

// Why a file to check could not be read.
enum class UnreadableFile { Missing, NotRegular, Unreadable };

// The German texts for "--help", for an option the program does not know, for a refused
// check, and for a file to check that cannot be read. UTF-8, the file as given.
std::string UsageText();
std::string RefusalText(const std::string &option);
std::string CheckRefusalText(const std::string &problem);
std::string UnreadableFileText(const std::string &file, UnreadableFile why);

} // namespace core
