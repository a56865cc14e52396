#pragma once
// What DOS would trip over in a batch file, found before it runs: jumps to labels that do
// not exist or that MS-DOS confuses, lines MS-DOS cuts short, constructs of Windows'
// cmd.exe, lone "%" signs and unbalanced quotes. The text's lines are separated by '\n' or
// U+2029; every character is one byte on disk. Texts of messages are UTF-8.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// COMMAND.COM (MS-DOS, FreeDOS, DOSBox's shell) or the languages of NDOS and 4DOS, which
// know much of what cmd.exe added and write their variables differently.
enum class BatchDialect { CommandCom, FourDos };

// The dialect of an interpreter named as in the settings; any name but NDOS.COM and
// 4DOS.COM runs the file through COMMAND.COM's rules.
BatchDialect DialectOf(std::string_view interpreter);

enum class BatchProblem {
    MissingLabel,      // GOTO to a label the file lacks
    ReachesOtherLabel, // GOTO whose first eight characters name an earlier label
    SameLabel,         // a label defined twice
    LabelsAlike,       // two labels alike in their first eight characters
    LongLine,          // more than MaxBatchLine characters
    IfIgnoreCase,      // IF /I
    LocalEnvironment,  // SETLOCAL, ENDLOCAL
    PathModifier,      // %~
    ErrorlevelVariable,
    DynamicVariable,   // %CD%, %DATE%, %TIME%, %RANDOM%
    SetArithmetic,     // SET /A
    SetPrompt,         // SET /P
    ForSwitch,         // FOR /F, /L, /D, /R
    CallLabel,         // CALL :label
    GotoEof,           // GOTO :EOF without a label EOF
    ExitBatch,         // EXIT /B
    Block,             // a line that opens a block in parentheses
    AndThen,           // &&
    OrElse,            // ||
    CommandSeparator,  // &
    LonePercent,       // a "%" that starts no variable
    PercentPair,       // two "%" around text that is no variable name
    OddQuotes,
};

// The most characters of a batch line that MS-DOS's COMMAND.COM reads.
inline constexpr std::size_t MaxBatchLine = 127;

struct BatchFinding {
    std::size_t Line = 0;         // from 1
    BatchProblem Problem = BatchProblem::MissingLabel;
    std::u16string_view Subject;  // the label, word or construct as written (in the text)
    std::u16string_view Other;    // the label that a jump reaches or a label resembles
    std::size_t OtherLine = 0;    // that label's line
    std::size_t Length = 0;       // a long line's length
};

// Every finding, in line order and within a line by check. The views point into text.
// One pass over the lines for the labels and one for the rest: linear in the text.
std::vector<BatchFinding> CheckBatchFile(std::u16string_view text, BatchDialect dialect);

// Which of the six checks a problem belongs to: 1 jumps, 2 labels, 3 line length,
// 4 cmd.exe, 5 "%", 6 quotes.
int CheckOf(BatchProblem problem);

// The German message, saying what DOS will do.
std::string FindingMessage(const BatchFinding &finding);

} // namespace core
