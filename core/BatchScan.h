// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the parts of the batch check share: reading a line's words as COMMAND.COM reads
// them, on UTF-8 text, and collecting a line's findings. Not for use outside the check.
#include "core/BatchCheck.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace core::batch {

constexpr size_t None = std::string_view::npos;
constexpr char EndOfFile = 0x1A; // Ctrl+Z

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// What separates the words of a command for COMMAND.COM.
inline bool IsDelimiter(char c) { return IsBlank(c) || c == ',' || c == ';' || c == '='; }

inline bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

inline bool IsAlphanumeric(char c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9'); }

// Any byte of a character outside ASCII belongs to a word.
inline bool IsWordCharacter(char c) { return IsAlphanumeric(c) || c == '_' || (unsigned char)c >= 0x80; }

inline bool IsNameStart(char c) { return IsAsciiLetter(c) || c == '_'; }

inline char AsciiCapital(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// The character at i, which moves past it; a byte that starts no well-formed character is
// one character of its own, U+FFFD.
char32_t NextCharacter(std::string_view text, size_t &i);

// The characters of text, counting each malformed byte as one.
size_t CharacterCount(std::string_view text);

// DOS sees names in capitals; the Latin-1 letters of both code pages follow the same rule.
inline char32_t Capital(char32_t c)
{
    if (c >= U'a' && c <= U'z')
        return c - U'a' + U'A';
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 0x20;
    return c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b);

inline size_t SkipBlanks(std::string_view line, size_t p)
{
    while (p < line.size() && IsBlank(line[p]))
        ++p;
    return p;
}

inline size_t SkipDelimiters(std::string_view line, size_t p)
{
    while (p < line.size() && IsDelimiter(line[p]))
        ++p;
    return p;
}

inline size_t WordEnd(std::string_view line, size_t p)
{
    while (p < line.size() && !IsDelimiter(line[p]))
        ++p;
    return p;
}

inline size_t BlankEnd(std::string_view line, size_t p)
{
    while (p < line.size() && !IsBlank(line[p]))
        ++p;
    return p;
}

// The keyword (ASCII, in capitals) stands at p as a word of its own, in any case.
inline bool IsWordAt(std::string_view line, size_t p, std::string_view keyword)
{
    if (p > line.size() || line.size() - p < keyword.size())
        return false;
    for (size_t i = 0; i < keyword.size(); ++i)
        if (AsciiCapital(line[p + i]) != keyword[i])
            return false;
    return p + keyword.size() == line.size() || !IsWordCharacter(line[p + keyword.size()]);
}

template <size_t N>
std::string_view WordOfAt(std::string_view line, size_t p, const std::string_view (&words)[N])
{
    for (const std::string_view word : words)
        if (IsWordAt(line, p, word))
            return line.substr(p, word.size());
    return {};
}

// A switch "/X" at p.
inline bool IsSwitchAt(std::string_view line, size_t p, char letter)
{
    return p + 1 < line.size() && line[p] == '/' && AsciiCapital(line[p + 1]) == letter
           && (p + 2 == line.size() || !IsWordCharacter(line[p + 2]));
}

// The findings of one line: in check order, each problem once (a cmd.exe variable once
// for each name), only those of the dialect and those not silenced, each with its place.
class LineFindings
{
public:
    LineFindings(BatchFindings &all, std::string_view text, BatchDialect dialect)
        : Dialect(dialect), All(all), Text(text)
    {
    }

    // The line starts at offset in the text; the problems of silenced (one bit each) are not
    // reported on it.
    void Start(std::string_view line, size_t number, std::uint64_t silenced);

    void Add(BatchFinding finding);
    // A finding whose subject is a part of the current line.
    void Add(BatchProblem problem, std::string_view subject = {});
    // A finding of the problem, its subject (a part of the text) placed; Add gives its column.
    BatchFinding Found(BatchProblem problem, std::string_view subject) const;

    BatchDialect Dialect;

private:
    BatchFindings &All;
    std::string_view Text;
    std::string_view Line;
    size_t Number = 0;
    size_t First = 0;
    std::uint64_t Seen = 0;
    std::uint64_t Silenced = 0;
    size_t CountedTo = 0;      // the line's characters are counted up to here
    size_t CountedColumns = 0;

    std::uint32_t ColumnOf(size_t offset);
};

inline std::uint64_t BitOf(BatchProblem problem) { return std::uint64_t(1) << unsigned(problem); }

// A jump's target as written, and whether a colon came before it.
struct Jump {
    std::string_view Target;
    bool Colon = false;
};

// COMMAND.COM's GOTO at p (after "GOTO"): the word after delimiters and a colon.
Jump ReadDosJump(std::string_view line, size_t p);

// What a command line leads to after its IF conditions and FOR loops.
struct Command {
    size_t CodeEnd = 0;   // where ECHO begins, whose text is only printed; else the line's end
    bool Echo = false;    // the command is ECHO
    bool Goto = false;
    Jump Target;
};

// The command after the blanks and "@" at p: the cmd.exe constructs and DOS's misses
// read on the way are added to found.
Command ReadCommand(std::string_view line, size_t p, LineFindings &findings, std::vector<BatchFinding> &found);

// &&, || and & outside quotes, and a block opened at the line's end.
void CheckSeparators(std::string_view line, size_t commandAt, size_t end, bool scan, LineFindings &findings);

// "%" signs: cmd.exe's variables go to findings, the lone and paired "%" to percents.
void CheckPercents(std::string_view line, LineFindings &findings, std::vector<BatchFinding> &percents);
void CheckDelayedVariables(std::string_view line, LineFindings &findings);
void CheckQuotes(std::string_view line, size_t quotes, LineFindings &findings);
void CheckRemark(std::string_view line, size_t at, LineFindings &findings);
// 2>, 1>, >&2 outside quotes; "<" in ECHO's text outside paired quotes.
void CheckRedirections(std::string_view line, const Command &command, size_t quotes, LineFindings &findings);
// "#", "//" and ";" at a line's start, where the command would stand.
void CheckCommentHabits(std::string_view line, size_t at, LineFindings &findings);

// The comments "REM tamrel: aus=TB101,TB203" (or with "::") and the codes they silence:
// for the next command line, or, before the file's first command, for the whole file.
class Silencer
{
public:
    // Whether the comment's text (after REM or "::") silences codes; they then apply.
    bool Read(std::string_view comment);
    // The codes silenced on a command line; later lines no longer see those for the next.
    std::uint64_t ForCommand();
    std::uint64_t ForFile() const { return File; }
    // The codes of the comment just read that name no rule.
    void ReportUnknown(LineFindings &findings);

private:
    std::uint64_t File = 0;
    std::uint64_t Next = 0;
    bool SawCommand = false;
    std::vector<std::string_view> Unknown;
};

// The lines with characters that DOS shows otherwise than the editor: in a Windows (ANSI)
// document, in one that is DOS text read as Windows text, and in a UTF-8 document. The
// first is reported, with the number of the others.
class ForeignLines
{
public:
    ForeignLines(BatchFindings &all, std::string_view text, const CheckOptions &options);
    void Add(std::string_view line, LineFindings &findings);

private:
    enum class Kind { None, Windows, DosText, Utf8 };
    size_t Reported(std::string_view line) const;

    BatchFindings &All;
    Kind Documents = Kind::None;
    size_t First = None;
};

// The first character of text after the Ctrl+Z at end; empty when only Ctrl+Z, NUL, blanks
// and line ends follow: old files are padded to a block's end with them.
std::string_view TextAfterEnd(std::string_view whole, size_t end);

// The line (from 1) of the byte at offset.
size_t LineNumberAt(std::string_view text, size_t offset);

} // namespace core::batch
