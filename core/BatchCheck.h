// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What DOS would trip over in a batch file, found before it runs: jumps to labels that do
// not exist or that MS-DOS confuses, lines the interpreter cuts short or reads otherwise
// than written, constructs of Windows' cmd.exe, lone "%" signs, quotes that FreeDOS reads
// otherwise than MS-DOS, redirections in comments and in ECHO lines, text after the end of
// the file, characters DOS shows wrongly, and the commands DOSBox's own shell lacks.
// The text is UTF-8, as the editor holds it, its lines separated by '\n' or U+2029; the
// check reads it where it lies, and findings hold positions in it. Texts of messages are
// UTF-8.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/CodePage.h"

namespace core {

// COMMAND.COM (MS-DOS, FreeDOS), the language of NDOS and 4DOS, whose labels, variables
// and lines follow rules of their own, or DOSBox's own shell: COMMAND.COM's rules and the
// commands it lacks.
enum class BatchDialect { CommandCom, FourDos, DosBox };

// The name --interpreter= and the check take for DOSBox's own shell.
inline constexpr char DosBoxShellName[] = "DOSBOX";

// The dialect of an interpreter named as in the settings, or DOSBOX; any name but
// NDOS.COM, 4DOS.COM and DOSBOX runs the file through COMMAND.COM's rules.
BatchDialect DialectOf(std::string_view interpreter);

enum class BatchProblem : std::uint8_t {
    MissingLabel,       // GOTO (with 4DOS also GOSUB) to a label the file lacks
    ReachesOtherLabel,  // MS-DOS: GOTO whose first eight characters name an earlier label
    SameLabel,          // a label that a jump names, defined a second time
    TargetWithColon,    // GOTO ENDE: to a label ENDE, which MS-DOS alone reaches
    LabelAfterDelimiters, // GOTO ENDE to ":== ENDE", which FreeDOS does not reach
    LongLine,           // COMMAND.COM: more than MaxBatchLine characters
    FourDosLongLine,    // 4DOS, NDOS: more than MaxFourDosLine characters
    IfWithoutBlank,     // IF"%1"=="" ...
    HandleRedirection,  // 2>, 1>, 2>&1, >&2
    EchoInput,          // < in the text of ECHO, outside paired quotes
    CommentHabit,       // a line starting with # or //
    LeadingSemicolon,   // a line starting with ;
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
    StartCommand,       // START
    DelSwitch,          // DEL, ERASE with /Q, /S, /F, /A
    RdSwitch,           // RD, RMDIR with /S, /Q
    LonePercent,        // a "%" that starts no variable
    PercentPair,        // two "%" around text that is no variable name
    OddQuote,           // an unmatched quote with <, > or | after it
    RemRedirection,     // <, > or | in a REM line
    TextAfterEnd,       // text after Ctrl+Z
    ForeignCharacters,  // characters outside ASCII in a Windows (ANSI) document
    DosTextAsWindows,   // a Windows (ANSI) document whose text is DOS text read wrongly
    Utf8Characters,     // characters outside ASCII in a UTF-8 document
    DosBoxCommand,      // a command DOSBox's own shell does not know
    UnknownCode,        // a code in a "tamrel: aus=" comment that names no rule
};

inline constexpr std::size_t ProblemCount = std::size_t(BatchProblem::UnknownCode) + 1;

// The most characters of a batch line that MS-DOS's COMMAND.COM reads.
inline constexpr std::size_t MaxBatchLine = 127;
// The most characters of a batch line that 4DOS reads at once.
inline constexpr std::size_t MaxFourDosLine = 511;
// More places of cmd.exe's constructs that no DOS knows than this, and the file is said to
// be cmd.exe's.
inline constexpr std::size_t CmdScriptThreshold = 5;

// A stretch of the checked text: bytes from At. The editor holds less than 2 GB.
struct TextSpan {
    std::uint32_t At = 0;
    std::uint32_t Size = 0;
    bool empty() const { return Size == 0; }
};

// Small, as a large file may have a finding on every other line.
struct BatchFinding {
    std::uint32_t Line = 0;     // from 1; a finding about the whole file stands on line 1
    TextSpan Subject;           // the label, word, construct or character as written
    TextSpan Other;             // the label that a jump reaches or a label repeats
    std::uint32_t Column = 1;   // from 1, in characters of the line (a tab is one), where Subject starts
    std::uint32_t OtherLine = 0; // that label's line
    std::uint32_t Length = 0;   // a long line's length in characters
    std::uint32_t Count = 0;    // the file's places of cmd.exe; the further lines with such characters
    char32_t Shown = 0;         // what DOS shows for the character
    BatchProblem Problem = BatchProblem::MissingLabel;
};

struct CheckOptions {
    BatchDialect Dialect = BatchDialect::CommandCom;
    CharacterSet Set = CharacterSet::Ansi; // the document's character set
    bool Utf8 = false;                     // the document is UTF-8 on disk, as with Set Utf8
};

// In blocks rather than one piece, so that many findings need no copy as they grow.
using BatchFindings = std::deque<BatchFinding>;

// Every finding, in line order and within a line by check; a finding about the whole file
// comes first. Nothing after a Ctrl+Z is checked, as MS-DOS reads no further. Findings
// silenced by "REM tamrel: aus=CODE,..." comments are left out. One pass over the lines
// for the labels and one for the rest: linear in the text.
BatchFindings CheckBatchFile(std::string_view text, const CheckOptions &options);

// The finding's subject and other label as written.
inline std::string_view SubjectOf(std::string_view text, const BatchFinding &finding)
{
    return text.substr(finding.Subject.At, finding.Subject.Size);
}
inline std::string_view OtherOf(std::string_view text, const BatchFinding &finding)
{
    return text.substr(finding.Other.At, finding.Other.Size);
}

// The German message of a finding in text, saying what DOS will do.
std::string FindingMessage(std::string_view text, const BatchFinding &finding);

} // namespace core
