// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What DOS would trip over in a batch file, found before it runs: jumps to labels that do
// not exist or that MS-DOS confuses, lines the interpreter cuts short, constructs of
// Windows' cmd.exe, lone "%" signs, quotes that FreeDOS reads otherwise than MS-DOS,
// redirections in comments, text after the end of the file, and characters DOS shows
// wrongly. The text's lines are separated by '\n' or U+2029; every character is one byte
// on disk. Texts of messages are UTF-8.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/CodePage.h"

namespace core {

// COMMAND.COM (MS-DOS, FreeDOS, DOSBox's shell) or the language of NDOS and 4DOS, whose
// labels, variables and lines follow rules of their own.
enum class BatchDialect { CommandCom, FourDos };

// The dialect of an interpreter named as in the settings; any name but NDOS.COM and
// 4DOS.COM runs the file through COMMAND.COM's rules.
BatchDialect DialectOf(std::string_view interpreter);

enum class BatchProblem {
    MissingLabel,       // GOTO (with 4DOS also GOSUB) to a label the file lacks
    ReachesOtherLabel,  // MS-DOS: GOTO whose first eight characters name an earlier label
    SameLabel,          // a label that a jump names, defined a second time
    LongLine,           // COMMAND.COM: more than MaxBatchLine characters
    FourDosLongLine,    // 4DOS, NDOS: more than MaxFourDosLine characters
    CmdScript,          // the whole file: more than five places only cmd.exe knows
    IfIgnoreCase,       // IF /I
    IfDefined,          // IF DEFINED
    IfCompare,          // IF ... EQU, NEQ, LSS, LEQ, GTR, GEQ
    LocalEnvironment,   // SETLOCAL, ENDLOCAL
    DirectoryStack,     // PUSHD, POPD
    PathModifier,       // %~
    ErrorlevelVariable, // %ERRORLEVEL%
    FolderVariable,     // %CD%
    DynamicVariable,    // %DATE%, %TIME%, %RANDOM%
    PartOfVariable,     // %NAME:~0,3%, %NAME:a=b%
    DelayedVariable,    // !NAME!
    AllParameters,      // %*
    SetArithmetic,      // SET /A
    SetPrompt,          // SET /P
    ForSwitch,          // FOR /F, /L, /D, /R
    CallLabel,          // CALL :label
    GotoEof,            // GOTO :EOF without a label EOF
    ExitBatch,          // EXIT /B
    Block,              // a line that opens a block in parentheses
    AndThen,            // &&
    OrElse,             // ||
    CommandSeparator,   // & between two commands
    LonePercent,        // a "%" that starts no variable
    PercentPair,        // two "%" around text that is no variable name
    OddQuote,           // an unmatched quote with <, > or | after it
    RemRedirection,     // <, > or | in a REM line
    TextAfterEnd,       // text after Ctrl+Z
    ForeignCharacters,  // characters outside ASCII in a Windows (ANSI) document
};

// The most characters of a batch line that MS-DOS's COMMAND.COM reads.
inline constexpr std::size_t MaxBatchLine = 127;
// The most characters of a batch line that 4DOS reads at once.
inline constexpr std::size_t MaxFourDosLine = 511;
// More places of cmd.exe's constructs that no DOS knows than this, and the file is said to
// be cmd.exe's.
inline constexpr std::size_t CmdScriptThreshold = 5;

struct BatchFinding {
    std::size_t Line = 0;         // from 1; a finding about the whole file stands on line 1
    BatchProblem Problem = BatchProblem::MissingLabel;
    std::u16string_view Subject;  // the label, word, construct or character as written (in the text)
    std::u16string_view Other;    // the label that a jump reaches or a label repeats
    std::size_t OtherLine = 0;    // that label's line
    std::size_t Length = 0;       // a long line's length
    std::size_t Count = 0;        // the file's places of cmd.exe; the further lines with such characters
    char16_t Shown = 0;           // what DOS shows for the character
};

// Every finding, in line order and within a line by check; a finding about the whole file
// comes first. The views point into text. set is the document's character set. Nothing
// after a Ctrl+Z is checked, as DOS reads no further. One pass over the lines for the
// labels and one for the rest: linear in the text.
std::vector<BatchFinding> CheckBatchFile(std::u16string_view text, BatchDialect dialect, CharacterSet set);

// Which check a problem belongs to: 1 jumps, 2 labels, 3 line length, 4 cmd.exe, 5 "%",
// 6 quotes, 7 comments, 8 end of file, 9 characters.
int CheckOf(BatchProblem problem);

// Whether FreeDOS's COMMAND.COM knows the cmd.exe construct of the problem.
bool FreeDosKnows(BatchProblem problem);

// Whether the dialect's check reports the problem at all.
bool ReportedFor(BatchProblem problem, BatchDialect dialect);

// The German message, saying what DOS will do.
std::string FindingMessage(const BatchFinding &finding);

} // namespace core
