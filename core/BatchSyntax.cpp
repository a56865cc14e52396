// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BatchSyntax.h"

#include <algorithm>
#include <iterator>

namespace core {

namespace {

// The internal commands of COMMAND.COM (MS-DOS 6.22), TRUENAME among them.
constexpr std::string_view InternalCommands[] = {
    "BREAK", "CALL", "CD",   "CHCP",  "CHDIR",  "CLS",      "COPY", "CTTY",  "DATE",     "DEL",
    "DIR",   "ECHO", "ERASE", "EXIT", "FOR",    "GOTO",     "IF",   "LH",    "LOADHIGH", "MD",
    "MKDIR", "PATH", "PAUSE", "PROMPT", "RD",   "REM",      "REN",  "RENAME", "RMDIR",   "SET",
    "SHIFT", "TIME", "TRUENAME", "TYPE", "VER", "VERIFY",   "VOL"};

// ASCII letters alone change; the bytes of other characters stay as they are and must match
// exactly.
char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool SameWord(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as much of b as a is long.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Upper(x) == Upper(y); });
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsRedirection(char c) { return c == '<' || c == '>' || c == '|'; }

// Where a command's name ends: COMMAND.COM takes "ECHO." as ECHO with ".", "CD\" as CD.
bool EndsName(char c)
{
    // "%" and "(" do not end a name, so "ECHO%1" is one name and no internal command.
    return IsBlank(c) || IsRedirection(c) || std::string_view("=,;/+\".\\:[]").find(c) != std::string_view::npos;
}

// Styles one line by descending through it: each method reads on from Pos, paints what it
// recognises and leaves Pos behind it. IF, FOR, CALL, LH, LOADHIGH and a pipe lead back into
// Command, so nested commands are styled like the first. The text and both outputs are borrowed
// and must outlive the object.
class LineStyler
{
public:
    // styles needs room for one entry per byte of line; starts may be null.
    LineStyler(std::string_view line, BatchStyle *styles, std::vector<std::size_t> *starts)
        : Text(line), Styles(styles), Starts(starts)
    {
        // With the default set here, the methods can pass over plain text without painting it.
        std::fill(Styles, Styles + Text.size(), BatchStyle::Default);
    }

    void Line()
    {
        SkipBlanks();
        // A label or "::" line returns before Command and so records no command start.
        if (At() == ':') {
            const bool comment = At(1) == ':';
            Paint(Pos, Text.size(), comment ? BatchStyle::Comment : BatchStyle::Label);
            return;
        }
        Command();
    }

private:
    std::string_view Text;
    BatchStyle *Styles;
    std::vector<std::size_t> *Starts;
    std::size_t Pos = 0;

    // Gives NUL beyond the end, so looking ahead needs no bounds check. A NUL in the text looks
    // the same, which is why loops ask AtEnd instead.
    char At(std::size_t ahead = 0) const { return Pos + ahead < Text.size() ? Text[Pos + ahead] : '\0'; }
    bool AtEnd() const { return Pos >= Text.size(); }
    void Paint(std::size_t from, std::size_t to, BatchStyle style) { std::fill(Styles + from, Styles + to, style); }

    void SkipBlanks()
    {
        while (!AtEnd() && IsBlank(At()))
            ++Pos;
    }

    std::size_t NameEnd(std::size_t from) const { return BatchNameEnd(Text, from); }

    // The word at the position, as far as a blank or redirection.
    std::size_t TokenEnd(std::size_t from) const
    {
        // Unlike a name, a token runs on through ":", "\", "." and "=", so "C:\DOS\EDIT.COM" is
        // one token although its name ends after "C".
        std::size_t end = from;
        while (end < Text.size() && !IsBlank(Text[end]) && !IsRedirection(Text[end]))
            ++end;
        return end;
    }

    // A keyword of IF or FOR in its place: styled, and passed over with the blanks after it.
    bool Keyword(std::string_view word)
    {
        // The whole name must match, so "NOTE" is not NOT. On a mismatch Pos stays put, which lets
        // If try one keyword after another.
        const std::size_t end = NameEnd(Pos);
        if (!SameWord(Text.substr(Pos, end - Pos), word))
            return false;
        Paint(Pos, end, BatchStyle::Command);
        Pos = end;
        SkipBlanks();
        return true;
    }

    void Command()
    {
        SkipBlanks();
        while (At() == '@') {
            Paint(Pos, Pos + 1, BatchStyle::Hide);
            ++Pos;
            SkipBlanks();
        }
        // Recorded before the test for the end, so a missing command still counts, with a start
        // equal to the line's length. "IF EXIST a DEL a|MORE" gives 0, 11 and 17.
        if (Starts)
            Starts->push_back(Pos);
        if (AtEnd())
            return;
        const std::size_t nameEnd = NameEnd(Pos);
        const std::string_view name = Text.substr(Pos, nameEnd - Pos);
        if (name.empty() || !IsInternalCommand(name)) {
            Program();
            Arguments();
            return;
        }
        Paint(Pos, nameEnd, BatchStyle::Command);
        if (SameWord(name, "REM")) {
            // Paints over the command style just set on REM; a "|" or ">" in the remark stays part
            // of the comment.
            Paint(Pos, Text.size(), BatchStyle::Comment);
            Pos = Text.size();
            return;
        }
        Pos = nameEnd;
        if (SameWord(name, "IF"))
            If();
        else if (SameWord(name, "FOR"))
            For();
        else if (SameWord(name, "CALL") || SameWord(name, "LH") || SameWord(name, "LOADHIGH"))
            Command();
        else if (SameWord(name, "GOTO"))
            Goto();
        else
            Arguments();
    }

    // A program or batch file named by its path; variables in it stay variables.
    void Program()
    {
        const std::size_t end = TokenEnd(Pos);
        // Goes byte by byte so that "%TEMP%\A.EXE" gets both styles. A variable with a blank in
        // its name, as in "%A B%", can carry Pos past end, hence "<".
        while (Pos < end) {
            if (At() == '%' && Variable())
                continue;
            Paint(Pos, Pos + 1, BatchStyle::External);
            ++Pos;
        }
    }

    // IF [NOT] ERRORLEVEL n | EXIST file | string1==string2, then the command.
    void If()
    {
        SkipBlanks();
        Keyword("NOT");
        if (Keyword("ERRORLEVEL") || Keyword("EXIST")) {
            PlainToken();
        } else {
            const std::size_t equals = Text.find("==", Pos);
            if (equals == std::string_view::npos || equals > TokenEnd(Pos)) {
                PlainToken();
                Arguments();
                return;
            }
            PlainWord(equals);
            // Set from equals, not counted on from Pos, since a pair of percent signs reaching
            // across "==" may have moved Pos further.
            Pos = equals + 2;
            PlainToken();
        }
        SkipBlanks();
        Command();
    }

    // FOR %%A IN (set) DO command.
    void For()
    {
        SkipBlanks();
        PlainToken();
        SkipBlanks();
        if (!Keyword("IN")) {
            Arguments();
            return;
        }
        const std::size_t close = Text.find(')', Pos);
        if (At() != '(' || close == std::string_view::npos) {
            Arguments();
            return;
        }
        // The set reaches to the first ")", and blanks or redirection characters inside it are
        // plain text.
        PlainWord(close + 1);
        Pos = close + 1;
        SkipBlanks();
        if (!Keyword("DO")) {
            Arguments();
            return;
        }
        Command();
    }

    void Goto()
    {
        SkipBlanks();
        const std::size_t end = TokenEnd(Pos);
        // The whole target takes the label style, a variable such as "%1" included.
        Paint(Pos, end, BatchStyle::Label);
        Pos = end;
        Arguments();
    }

    // Text up to the next blank, its variables coloured.
    void PlainToken()
    {
        PlainWord(TokenEnd(Pos));
        SkipBlanks();
    }

    void PlainWord(std::size_t end)
    {
        while (Pos < end) {
            if (At() == '%' && Variable())
                continue;
            ++Pos;
        }
    }

    // %%A, %0 … %9, %NAME%; true when one was styled and passed over. "%%" alone stands
    // for a percent sign.
    bool Variable()
    {
        // Expects Pos on a "%". The doubled sign is tried first, then a digit, then a closing "%":
        // "%1%" therefore yields just "%1", while "%PATH%" at 0 finds its close at 5 and ends at
        // 6.
        std::size_t end = Pos;
        if (At(1) == '%')
            end = IsLetter(At(2)) || IsDigit(At(2)) ? Pos + 3 : Pos + 2;
        else if (IsDigit(At(1)))
            end = Pos + 2;
        else if (const std::size_t close = Text.find('%', Pos + 1); close != std::string_view::npos && close > Pos + 1)
            end = close + 1;
        // Pos has not moved here; the caller must step over the "%" itself or it would loop
        // forever.
        if (end == Pos)
            return false;
        // "%1" is two characters long as well, so the second character decides whether this is the
        // bare "%%" that stays unstyled.
        if (end - Pos != 2 || At(1) != '%')
            Paint(Pos, end, BatchStyle::Variable);
        Pos = end;
        return true;
    }

    // The rest of a command: text, variables, redirection, and after a pipe the next
    // command. Within quotes and after "^" the redirection characters are text.
    void Arguments()
    {
        bool quoted = false;
        while (!AtEnd()) {
            const char c = At();
            // Tested before the quotes, so variables inside quoted text are coloured too.
            if (c == '%' && Variable())
                continue;
            if (c == '"') {
                quoted = !quoted;
            } else if (quoted) {
            } else if (c == '^') {
                // Skips the escaped character unread, so a quote after "^" does not open quoted
                // text. At the line's last character one step remains, which keeps Pos within the
                // text.
                Pos += std::min<std::size_t>(2, Text.size() - Pos);
                continue;
            } else if (c == '>') {
                const std::size_t length = At(1) == '>' ? 2 : 1;
                Paint(Pos, Pos + length, BatchStyle::Operator);
                Pos += length;
                continue;
            } else if (c == '<') {
                Paint(Pos, Pos + 1, BatchStyle::Operator);
            } else if (c == '|') {
                Paint(Pos, Pos + 1, BatchStyle::Operator);
                ++Pos;
                // The next command takes the rest of the line, with a quote state of its own.
                Command();
                return;
            }
            ++Pos;
        }
    }
};

} // namespace

// Returns from itself when the name is empty, as for a command beginning with "\".
std::size_t BatchNameEnd(std::string_view line, std::size_t from)
{
    std::size_t end = from;
    while (end < line.size() && !EndsName(line[end]))
        ++end;
    return end;
}

bool IsInternalCommand(std::string_view word)
{
    return std::any_of(std::begin(InternalCommands), std::end(InternalCommands),
                       [word](std::string_view command) { return SameWord(command, word); });
}

// Overwrites the first line.size() styles, but appends to commandStarts without clearing it.
void StyleBatchLine(std::string_view line, BatchStyle *styles, std::vector<std::size_t> *commandStarts)
{
    LineStyler(line, styles, commandStarts).Line();
}

std::vector<std::size_t> BatchCommandStarts(std::string_view line)
{
    // Scratch space: the styler always paints, even when only the starts are wanted.
    std::vector<BatchStyle> styles(line.size());
    std::vector<std::size_t> starts;
    StyleBatchLine(line, styles.data(), &starts);
    return starts;
}

} // namespace core
