// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The parts of a batch line as COMMAND.COM reads them: the "@" that hides a line, labels,
// comments, the internal commands and the words of IF and FOR, the programs a line runs,
// variables, redirection and pipes. One line at a time, byte by byte on UTF-8 (every
// character that matters is ASCII), so that a long file is styled in one pass.
#include <cstddef>
#include <string_view>
#include <vector>

namespace core {

enum class BatchStyle : unsigned char {
    Default = 0,
    Comment,  // REM …, :: …
    Command,  // an internal command, and NOT, ERRORLEVEL, EXIST, IN, DO in their places
    Label,    // :NAME, and the target of GOTO
    Hide,     // the "@" before a command
    External, // a program or batch file run by name
    Variable, // %1, %NAME%, %%A
    Operator, // <, >, >>, |
};
inline constexpr int BatchStyleCount = 8;

// The styles of the line's bytes (the line without its line end), one per byte, into
// styles, which holds line.size() bytes. Where commands start (the positions at which
// a command's name begins: the line's start, after "@", after an IF's condition, after
// FOR's DO, after CALL and LH, after "|"; the line's end where a command would start there) is added to commandStarts when it is given.
void StyleBatchLine(std::string_view line, BatchStyle *styles, std::vector<std::size_t> *commandStarts = nullptr);

std::vector<std::size_t> BatchCommandStarts(std::string_view line);

// Where the command's name that begins at from ends (COMMAND.COM reads "ECHO." as ECHO
// and ".", "CD\" as CD and "\").
std::size_t BatchNameEnd(std::string_view line, std::size_t from);

// Whether the word (any case) names one of COMMAND.COM's internal commands.
bool IsInternalCommand(std::string_view word);

} // namespace core
