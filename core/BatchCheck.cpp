// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BatchCheck.h"

#include "core/Configuration.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace core {
namespace {

// The commands of COMMAND.COM and cmd.exe, for a "&" that stands between two of them.
constexpr std::u16string_view CommandWords[] = {
    u"ASSOC", u"BREAK", u"CALL",     u"CD",    u"CHCP",   u"CHDIR", u"CLS",    u"COLOR", u"COPY",     u"CTTY",
    u"DATE",  u"DEL",   u"DIR",      u"ECHO",  u"ENDLOCAL", u"ERASE", u"EXIT", u"FOR",   u"FTYPE",    u"GOTO",
    u"IF",    u"LH",    u"LOADHIGH", u"MD",    u"MKDIR",  u"MKLINK", u"MOVE",  u"PATH",  u"PAUSE",    u"POPD",
    u"PROMPT", u"PUSHD", u"RD",      u"REM",   u"REN",    u"RENAME", u"RMDIR", u"SET",   u"SETLOCAL", u"SHIFT",
    u"START", u"TIME",  u"TITLE",    u"TYPE",  u"VER",    u"VERIFY", u"VOL",
};

constexpr std::u16string_view ComparisonWords[] = {u"EQU", u"NEQ", u"LSS", u"LEQ", u"GTR", u"GEQ"};
constexpr std::u16string_view DynamicVariables[] = {u"DATE", u"TIME", u"RANDOM"};
// The commands of 4DOS whose words are text, not commands.
constexpr std::u16string_view FourDosTextCommands[] = {u"ECHO", u"ECHOS", u"ECHOERR", u"ECHOSERR", u"SCREEN",
                                                       u"SCRPUT", u"VSCRPUT", u"INPUT", u"INKEY"};

// MS-DOS tells labels apart by this many characters.
constexpr size_t LabelSignificance = 8;
constexpr char16_t ParagraphSeparator = 0x2029;
constexpr char16_t EndOfFile = 0x1A; // Ctrl+Z
constexpr size_t None = std::u16string_view::npos;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// What separates the words of a command for COMMAND.COM.
bool IsDelimiter(char16_t c) { return IsBlank(c) || c == u',' || c == u';' || c == u'='; }

bool IsWordCharacter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_'
           || c >= 0x80;
}

bool IsAlphanumeric(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

bool IsNameStart(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; }

// DOS sees names in capitals; the Latin-1 letters of both code pages follow the same rule.
char16_t Capital(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return char16_t(c - u'a' + u'A');
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return char16_t(c - 0x20);
    return c;
}

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Capital(a[i]) != Capital(b[i]))
            return false;
    return true;
}

size_t SkipBlanks(std::u16string_view line, size_t p)
{
    while (p < line.size() && IsBlank(line[p]))
        ++p;
    return p;
}

size_t SkipDelimiters(std::u16string_view line, size_t p)
{
    while (p < line.size() && IsDelimiter(line[p]))
        ++p;
    return p;
}

size_t WordEnd(std::u16string_view line, size_t p)
{
    while (p < line.size() && !IsDelimiter(line[p]))
        ++p;
    return p;
}

size_t BlankEnd(std::u16string_view line, size_t p)
{
    while (p < line.size() && !IsBlank(line[p]))
        ++p;
    return p;
}

// An operand of IF: up to a delimiter, with quoted parts taken whole.
size_t OperandEnd(std::u16string_view line, size_t p)
{
    while (p < line.size() && !IsDelimiter(line[p])) {
        if (line[p] == u'"') {
            const size_t close = line.find(u'"', p + 1);
            p = close == None ? line.size() : close + 1;
        } else {
            ++p;
        }
    }
    return p;
}

// The keyword (in capitals) stands at p as a word of its own, in any case.
bool IsWordAt(std::u16string_view line, size_t p, std::u16string_view keyword)
{
    if (p > line.size() || line.size() - p < keyword.size() || Capital(line[p]) != keyword[0])
        return false;
    if (!EqualIgnoringCase(line.substr(p, keyword.size()), keyword))
        return false;
    return p + keyword.size() == line.size() || !IsWordCharacter(line[p + keyword.size()]);
}

template <size_t N>
std::u16string_view WordOfAt(std::u16string_view line, size_t p, const std::u16string_view (&words)[N])
{
    for (const std::u16string_view word : words)
        if (IsWordAt(line, p, word))
            return line.substr(p, word.size());
    return {};
}

// A switch "/X" at p.
bool IsSwitchAt(std::u16string_view line, size_t p, char16_t letter)
{
    return p + 1 < line.size() && line[p] == u'/' && Capital(line[p + 1]) == letter
           && (p + 2 == line.size() || !IsWordCharacter(line[p + 2]));
}

// The first eight characters of a label in capitals, blank-padded: what MS-DOS compares.
using LabelKey = std::array<char16_t, LabelSignificance>;

LabelKey KeyOf(std::u16string_view name)
{
    LabelKey key;
    key.fill(u' ');
    for (size_t i = 0; i < key.size() && i < name.size(); ++i)
        key[i] = Capital(name[i]);
    return key;
}

constexpr std::uint64_t HashStart = 14695981039346656037ull;
constexpr std::uint64_t HashFactor = 1099511628211ull;

struct LabelKeyHash {
    size_t operator()(const LabelKey &key) const
    {
        std::uint64_t hash = HashStart;
        for (const char16_t c : key)
            hash = (hash ^ c) * HashFactor;
        return size_t(hash);
    }
};

// Whole names, compared as DOS compares them: without regard to case.
struct NameHash {
    size_t operator()(std::u16string_view name) const
    {
        std::uint64_t hash = HashStart;
        for (const char16_t c : name)
            hash = (hash ^ Capital(c)) * HashFactor;
        return size_t(hash);
    }
};

struct NameEqual {
    bool operator()(std::u16string_view a, std::u16string_view b) const { return EqualIgnoringCase(a, b); }
};

enum class LineKind { Comment, Remark, Label, Command };

struct LineStart {
    LineKind Kind;
    size_t At; // a label's name, a remark's text, or the command after blanks and "@"
};

LineStart Classify(std::u16string_view line)
{
    size_t p = SkipBlanks(line, 0);
    if (p < line.size() && line[p] == u':') {
        if (p + 1 < line.size() && line[p + 1] == u':')
            return {LineKind::Comment, p};
        return {LineKind::Label, SkipBlanks(line, p + 1)};
    }
    while (p < line.size() && (line[p] == u'@' || IsBlank(line[p])))
        ++p;
    if (IsWordAt(line, p, u"REM"))
        return {LineKind::Remark, p + 3};
    return {LineKind::Command, p};
}

std::u16string_view LabelName(std::u16string_view line, size_t at) { return line.substr(at, WordEnd(line, at) - at); }

template <typename Visit>
void ForEachLine(std::u16string_view text, Visit &&visit)
{
    size_t number = 1;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' || text[i] == ParagraphSeparator) {
            visit(text.substr(start, i - start), number++);
            start = i + 1;
        }
    }
    visit(text.substr(start), number);
}

BatchFinding Found(BatchProblem problem, std::u16string_view subject)
{
    BatchFinding finding;
    finding.Problem = problem;
    finding.Subject = subject;
    return finding;
}

struct Label {
    std::u16string_view Name;
    size_t Line = 0;
    bool Named = false; // a jump names it
};

struct Labels {
    std::unordered_map<LabelKey, Label, LabelKeyHash> ByKey;                        // what MS-DOS's GOTO finds
    std::unordered_map<std::u16string_view, Label, NameHash, NameEqual> ByName;     // what the others find
};

// The first label of each key and of each name, as GOTO searches from the top of the file.
Labels CollectLabels(std::u16string_view text)
{
    Labels labels;
    ForEachLine(text, [&](std::u16string_view line, size_t number) {
        const LineStart start = Classify(line);
        if (start.Kind != LineKind::Label)
            return;
        const std::u16string_view name = LabelName(line, start.At);
        if (name.empty())
            return;
        labels.ByKey.try_emplace(KeyOf(name), Label{name, number});
        labels.ByName.try_emplace(name, Label{name, number});
    });
    return labels;
}

// The findings of one line: in check order, each problem once (a cmd.exe variable once
// for each name), and only those of the dialect's checks.
class LineFindings
{
public:
    LineFindings(std::vector<BatchFinding> &all, BatchDialect dialect) : All(all), Dialect(dialect) {}

    void Start(size_t line)
    {
        Line = line;
        First = All.size();
        Seen = 0;
    }

    void Add(BatchFinding finding)
    {
        if (!ReportedFor(finding.Problem, Dialect))
            return;
        const auto bit = std::uint64_t(1) << unsigned(finding.Problem);
        if (finding.Problem == BatchProblem::DynamicVariable) {
            for (size_t i = First; i < All.size(); ++i)
                if (All[i].Problem == finding.Problem && EqualIgnoringCase(All[i].Subject, finding.Subject))
                    return;
        } else if (Seen & bit) {
            return;
        }
        Seen |= bit;
        finding.Line = Line;
        All.push_back(finding);
    }

    void Add(BatchProblem problem, std::u16string_view subject = {}) { Add(Found(problem, subject)); }

private:
    std::vector<BatchFinding> &All;
    BatchDialect Dialect;
    size_t Line = 0;
    size_t First = 0;
    std::uint64_t Seen = 0;
};

// A jump's target as written, and whether a colon came before it.
struct Jump {
    std::u16string_view Target;
    bool Colon = false;
};

// A block's closing parenthesis is not part of the label: "GOTO :ENDE)".
std::u16string_view WithoutClosingParentheses(std::u16string_view target)
{
    while (!target.empty() && target.back() == u')')
        target.remove_suffix(1);
    return target;
}

// COMMAND.COM's GOTO at p (after "GOTO"): the word after delimiters and a colon.
Jump ReadDosJump(std::u16string_view line, size_t p)
{
    Jump jump;
    p = SkipDelimiters(line, p);
    jump.Colon = p < line.size() && line[p] == u':';
    if (jump.Colon)
        ++p;
    jump.Target = WithoutClosingParentheses(line.substr(p, WordEnd(line, p) - p));
    return jump;
}

// 4DOS's GOTO and GOSUB at p: switches skipped, a leading "@" or ":" and trailing ":", "=",
// "+", "[" or "/" dropped, the first word delimited by blanks.
Jump ReadFourDosJump(std::u16string_view line, size_t p)
{
    p = SkipBlanks(line, p);
    while (p < line.size() && line[p] == u'/')
        p = SkipBlanks(line, BlankEnd(line, p));
    Jump jump;
    if (p < line.size() && line[p] == u'@')
        ++p;
    jump.Colon = p < line.size() && line[p] == u':';
    if (jump.Colon)
        ++p;
    std::u16string_view target = WithoutClosingParentheses(line.substr(p, BlankEnd(line, p) - p));
    while (!target.empty() && std::u16string_view(u":=+[/").find(target.back()) != None)
        target.remove_suffix(1);
    jump.Target = target;
    return jump;
}

// What a command line leads to after its IF conditions and FOR loops.
struct Command {
    size_t CodeEnd = 0;             // where ECHO begins, whose text is only printed; else the line's end
    bool Goto = false;
    Jump Target;
};

// A block's opening parentheses before a command: "(GOTO ENDE)".
size_t SkipOpenings(std::u16string_view line, size_t p)
{
    while (p < line.size() && (line[p] == u'(' || IsBlank(line[p])))
        ++p;
    return p;
}

// Skips an IF condition at p (after "IF"); None when it cannot be read.
size_t SkipCondition(std::u16string_view line, size_t p, std::vector<BatchFinding> &found)
{
    p = SkipDelimiters(line, p);
    for (int word = 0; word < 2; ++word) { // "/I NOT" and "NOT /I"
        if (IsSwitchAt(line, p, u'I')) {
            found.push_back(Found(BatchProblem::IfIgnoreCase, line.substr(p, 2)));
            p = SkipDelimiters(line, p + 2);
        }
        if (IsWordAt(line, p, u"NOT"))
            p = SkipDelimiters(line, p + 3);
    }
    if (IsWordAt(line, p, u"ERRORLEVEL"))
        return SkipDelimiters(line, OperandEnd(line, SkipDelimiters(line, p + 10)));
    if (IsWordAt(line, p, u"EXIST"))
        return SkipDelimiters(line, OperandEnd(line, SkipDelimiters(line, p + 5)));
    if (IsWordAt(line, p, u"DEFINED")) {
        found.push_back(Found(BatchProblem::IfDefined, line.substr(p, 7)));
        return SkipDelimiters(line, OperandEnd(line, SkipDelimiters(line, p + 7)));
    }
    p = SkipBlanks(line, OperandEnd(line, p));
    if (const std::u16string_view comparison = WordOfAt(line, p, ComparisonWords); !comparison.empty()) {
        found.push_back(Found(BatchProblem::IfCompare, comparison));
        return SkipDelimiters(line, OperandEnd(line, SkipDelimiters(line, p + 3)));
    }
    if (p + 1 >= line.size() || line[p] != u'=' || line[p + 1] != u'=')
        return None;
    return SkipDelimiters(line, OperandEnd(line, SkipBlanks(line, p + 2)));
}

// Skips "FOR ... DO" at p (after "FOR"); None when it cannot be read.
size_t SkipLoop(std::u16string_view line, size_t p, std::vector<BatchFinding> &found)
{
    p = SkipDelimiters(line, p);
    for (const char16_t letter : {u'F', u'L', u'D', u'R'})
        if (IsSwitchAt(line, p, letter))
            found.push_back(Found(BatchProblem::ForSwitch, line.substr(p, 2)));
    const size_t open = line.find(u'(', p);
    const size_t close = open == None ? None : line.find(u')', open);
    if (close == None)
        return None;
    p = SkipDelimiters(line, close + 1);
    return IsWordAt(line, p, u"DO") ? SkipDelimiters(line, p + 2) : None;
}

void ReadFinalCommand(std::u16string_view line, size_t p, Command &command, std::vector<BatchFinding> &found)
{
    if (IsWordAt(line, p, u"ECHO")) {
        command.CodeEnd = p;
    } else if (IsWordAt(line, p, u"GOTO")) {
        command.Goto = true;
        command.Target = ReadDosJump(line, p + 4);
    } else if (IsWordAt(line, p, u"CALL")) {
        const size_t q = SkipDelimiters(line, p + 4);
        if (q < line.size() && line[q] == u':')
            found.push_back(Found(BatchProblem::CallLabel, line.substr(q, WordEnd(line, q) - q)));
    } else if (IsWordAt(line, p, u"SET")) {
        const size_t q = SkipDelimiters(line, p + 3);
        if (IsSwitchAt(line, q, u'A'))
            found.push_back(Found(BatchProblem::SetArithmetic, line.substr(q, 2)));
        else if (IsSwitchAt(line, q, u'P'))
            found.push_back(Found(BatchProblem::SetPrompt, line.substr(q, 2)));
    } else if (IsWordAt(line, p, u"SETLOCAL") || IsWordAt(line, p, u"ENDLOCAL")) {
        found.push_back(Found(BatchProblem::LocalEnvironment, line.substr(p, 8)));
    } else if (IsWordAt(line, p, u"PUSHD") || IsWordAt(line, p, u"POPD")) {
        found.push_back(Found(BatchProblem::DirectoryStack, line.substr(p, WordEnd(line, p) - p)));
    } else if (IsWordAt(line, p, u"EXIT")) {
        const size_t q = SkipDelimiters(line, p + 4);
        if (IsSwitchAt(line, q, u'B'))
            found.push_back(Found(BatchProblem::ExitBatch, line.substr(q, 2)));
    }
}

// The first GOTO after p that starts a command, outside quotes: where a condition cannot
// be read, its jump is still checked.
size_t FindGoto(std::u16string_view line, size_t p)
{
    bool quoted = false;
    for (; p < line.size(); ++p) {
        if (line[p] == u'"')
            quoted = !quoted;
        else if (!quoted && (IsDelimiter(line[p]) || line[p] == u'(') && IsWordAt(line, p + 1, u"GOTO"))
            return p + 1;
    }
    return None;
}

Command ReadCommand(std::u16string_view line, size_t p, std::vector<BatchFinding> &found)
{
    Command command;
    command.CodeEnd = line.size();
    for (p = SkipOpenings(line, p);; p = SkipOpenings(line, p)) {
        const size_t start = p;
        if (IsWordAt(line, p, u"IF"))
            p = SkipCondition(line, p + 2, found);
        else if (IsWordAt(line, p, u"FOR"))
            p = SkipLoop(line, p + 3, found);
        else
            break;
        if (p == None) {
            const size_t jump = FindGoto(line, start);
            if (jump != None) {
                command.Goto = true;
                command.Target = ReadDosJump(line, jump + 4);
            }
            return command;
        }
    }
    ReadFinalCommand(line, p, command, found);
    return command;
}

// A "&" that plainly stands between two commands: blanks on both sides and a command
// after them. Elsewhere COMMAND.COM and cmd.exe alike may take it as an ordinary character.
bool SeparatesCommands(std::u16string_view line, size_t at, size_t end)
{
    if (at == 0 || !IsBlank(line[at - 1]) || at + 1 >= end || !IsBlank(line[at + 1]))
        return false;
    size_t next = SkipBlanks(line, at + 1);
    if (next < end && line[next] == u'@')
        ++next;
    return !WordOfAt(line, next, CommandWords).empty();
}

// &&, || and & outside quotes, and a block opened at the line's end. Without quotes,
// & and | (scan) the line's end alone is looked at.
void CheckSeparators(std::u16string_view line, size_t commandAt, size_t end, bool scan, LineFindings &findings)
{
    bool quoted = false;
    for (size_t i = 0; scan && i < end; ++i) {
        const char16_t c = line[i];
        if (c == u'"') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == u'&') {
            if (i + 1 < end && line[i + 1] == u'&')
                findings.Add(BatchProblem::AndThen, line.substr(i++, 2));
            else if (SeparatesCommands(line, i, end))
                findings.Add(BatchProblem::CommandSeparator, line.substr(i, 1));
        } else if (c == u'|' && i + 1 < end && line[i + 1] == u'|') {
            findings.Add(BatchProblem::OrElse, line.substr(i++, 2));
        }
    }
    size_t last = end;
    while (last > commandAt && IsBlank(line[last - 1]))
        --last;
    // A line "(" or "IF ... (" opens a block; ") ELSE (" continues one already reported, and
    // "(ECHO text)" closes on its own line.
    if (!quoted && last > commandAt && line[last - 1] == u'(' && line[commandAt] != u')'
        && line.find(u')', end) == None)
        findings.Add(BatchProblem::Block, line.substr(last - 1, 1));
}

// A line reports each problem of check 5 once: the first of its kind.
void AddOnce(std::vector<BatchFinding> &found, const BatchFinding &finding)
{
    for (const BatchFinding &earlier : found)
        if (earlier.Problem == finding.Problem)
            return;
    found.push_back(finding);
}

// "NAME:~0,3" and "NAME:a=b": cmd.exe's part of a variable and its replacement.
bool IsPartOfVariable(std::u16string_view name)
{
    const size_t colon = name.find(u':');
    if (colon == None || colon == 0 || !IsNameStart(name[0]))
        return false;
    const std::u16string_view rest = name.substr(colon + 1);
    return (!rest.empty() && rest[0] == u'~') || rest.find(u'=') != None;
}

// A variable name between two "%", of cmd.exe's that DOS leaves empty.
void CheckVariableName(std::u16string_view variable, std::u16string_view name, LineFindings &findings)
{
    if (EqualIgnoringCase(name, u"ERRORLEVEL"))
        findings.Add(BatchProblem::ErrorlevelVariable, variable);
    else if (EqualIgnoringCase(name, u"CD"))
        findings.Add(BatchProblem::FolderVariable, variable);
    for (const std::u16string_view dynamic : DynamicVariables)
        if (EqualIgnoringCase(name, dynamic))
            findings.Add(BatchProblem::DynamicVariable, variable);
}

// COMMAND.COM: %% and %0..%9 are fine, %NAME% is a variable (cmd.exe's own are reported,
// also in the text of ECHO, which DOS prints without them), any other "%" is dropped.
void CheckPercents(std::u16string_view line, LineFindings &findings, std::vector<BatchFinding> &percents)
{
    for (size_t i = line.find(u'%'); i != None; i = line.find(u'%', i)) {
        const char16_t next = i + 1 < line.size() ? line[i + 1] : u'\0';
        if (next == u'%' || (next >= u'0' && next <= u'9')) {
            i += 2;
        } else if (next == u'~' || next == u'*') {
            findings.Add(next == u'~' ? BatchProblem::PathModifier : BatchProblem::AllParameters, line.substr(i, 2));
            i += 2;
        } else {
            const size_t close = line.find(u'%', i + 1);
            if (close == None) {
                AddOnce(percents, Found(BatchProblem::LonePercent, line.substr(i, 1)));
                return;
            }
            const std::u16string_view name = line.substr(i + 1, close - i - 1);
            const std::u16string_view variable = line.substr(i, close - i + 1);
            if (IsPartOfVariable(name))
                findings.Add(BatchProblem::PartOfVariable, variable);
            else if (name.find_first_of(u" \t") != None)
                AddOnce(percents, Found(BatchProblem::PercentPair, name));
            else
                CheckVariableName(variable, name, findings);
            i = close + 1;
        }
    }
}

// "!NAME!", which only cmd.exe's delayed expansion replaces; "!!!" around words is not.
void CheckDelayedVariables(std::u16string_view line, LineFindings &findings)
{
    for (size_t i = line.find(u'!'); i != None; i = line.find(u'!', i + 1)) {
        if ((i > 0 && line[i - 1] == u'!') || i + 1 >= line.size() || !IsNameStart(line[i + 1]))
            continue;
        size_t end = i + 1;
        while (end < line.size() && (IsAlphanumeric(line[end]) || line[end] == u'_'))
            ++end;
        if (end < line.size() && line[end] == u':')
            while (end < line.size() && line[end] != u'!' && !IsBlank(line[end]))
                ++end;
        if (end < line.size() && line[end] == u'!' && (end + 1 == line.size() || line[end + 1] != u'!')) {
            findings.Add(BatchProblem::DelayedVariable, line.substr(i, end - i + 1));
            i = end;
        }
    }
}

// MS-DOS opens no quotation at a last, unmatched quote; FreeDOS and DOSBox quote to the
// line's end. That differs only where a redirection follows.
void CheckQuotes(std::u16string_view line, size_t quotes, LineFindings &findings)
{
    if (quotes % 2 == 0)
        return;
    const size_t last = line.rfind(u'"');
    if (line.find_first_of(u"<>|", last) != None)
        findings.Add(BatchProblem::OddQuote, line.substr(last, 1));
}

// COMMAND.COM redirects before it looks at the command, so a REM line's <, > and | act.
void CheckRemark(std::u16string_view line, size_t at, LineFindings &findings)
{
    bool quoted = false;
    for (size_t i = at; i < line.size(); ++i) {
        if (line[i] == u'"')
            quoted = !quoted;
        else if (!quoted && (line[i] == u'<' || line[i] == u'>' || line[i] == u'|'))
            return findings.Add(BatchProblem::RemRedirection, line.substr(i, 1));
    }
}

void CheckJump(const Jump &jump, BatchDialect dialect, Labels &labels, LineFindings &findings)
{
    // A target built from variables cannot be known here.
    if (jump.Target.empty() || jump.Target.find(u'%') != None)
        return;
    const auto named = labels.ByName.find(jump.Target);
    if (named != labels.ByName.end())
        named->second.Named = true;
    if (dialect == BatchDialect::FourDos) {
        // 4DOS ends the file at GOTO EOF where no label EOF stands.
        if (named == labels.ByName.end() && !EqualIgnoringCase(jump.Target, u"EOF"))
            findings.Add(BatchProblem::MissingLabel, jump.Target);
        return;
    }
    const auto label = labels.ByKey.find(KeyOf(jump.Target));
    if (label == labels.ByKey.end()) {
        const bool endOfFile = jump.Colon && EqualIgnoringCase(jump.Target, u"EOF");
        findings.Add(endOfFile ? BatchProblem::GotoEof : BatchProblem::MissingLabel, jump.Target);
    } else if (!EqualIgnoringCase(label->second.Name, jump.Target)) {
        BatchFinding finding = Found(BatchProblem::ReachesOtherLabel, jump.Target);
        finding.Other = label->second.Name;
        finding.OtherLine = label->second.Line;
        findings.Add(finding);
    }
}

// 4DOS: every GOTO and GOSUB that starts a command, the commands parted by "^", except in
// commands that only print their words and in quotes (an alias's back-quoted commands run
// only where the alias is used).
void CheckFourDosJumps(std::u16string_view line, size_t at, Labels &labels, LineFindings &findings)
{
    char16_t quote = 0; // a double quote or 4DOS's back-quote, while one is open
    bool text = false;
    for (size_t p = at; p < line.size(); ++p) {
        const char16_t c = line[p];
        if (c == quote) {
            quote = 0;
        } else if (quote) {
            continue;
        } else if (c == u'"' || c == u'`') {
            quote = c;
        } else if (c == u'^') {
            text = false;
        } else if (!text && (p == at || IsBlank(line[p - 1]) || line[p - 1] == u'^' || line[p - 1] == u'(')) {
            if (!WordOfAt(line, p, FourDosTextCommands).empty())
                text = true;
            else if (IsWordAt(line, p, u"GOTO"))
                CheckJump(ReadFourDosJump(line, p + 4), BatchDialect::FourDos, labels, findings);
            else if (IsWordAt(line, p, u"GOSUB"))
                CheckJump(ReadFourDosJump(line, p + 5), BatchDialect::FourDos, labels, findings);
        }
    }
}

// A label line reports a second definition of a name; whether a jump names it is known
// only at the file's end.
void CheckLabel(std::u16string_view line, size_t at, size_t number, const Labels &labels, LineFindings &findings)
{
    const std::u16string_view name = LabelName(line, at);
    if (name.empty())
        return;
    const Label &first = labels.ByName.at(name);
    if (first.Line == number)
        return;
    BatchFinding finding = Found(BatchProblem::SameLabel, name);
    finding.Other = first.Name;
    finding.OtherLine = first.Line;
    findings.Add(finding);
}

// What the scans of a line need to look for, found in one pass without branches.
struct LineMarks {
    size_t Quotes = 0;
    bool Percent = false;
    bool Separator = false; // & or |
    bool Exclamation = false;
    bool Foreign = false;   // a character outside ASCII
};

LineMarks MarksOf(std::u16string_view line)
{
    LineMarks marks;
    for (const char16_t c : line) {
        marks.Quotes += c == u'"';
        marks.Percent |= c == u'%';
        marks.Separator |= (c == u'&') | (c == u'|');
        marks.Exclamation |= c == u'!';
        marks.Foreign |= c >= 0x80;
    }
    return marks;
}

// What DOS shows for a character that Windows writes as its byte in Windows-1252.
char16_t ShownByDos(char16_t c)
{
    const int byte = UnicodeToAnsi(c);
    return byte < 0 ? u'?' : ByteToUnicode(CharacterSet::Oem850, (unsigned char)byte);
}

// Byte 0xFF, DOS's invisible blank ("ECHO ÿ" prints an empty line): put there on purpose.
constexpr char16_t DosBlank = 0x00A0;

// The lines with characters that DOS shows otherwise than Windows: the first is reported,
// with the number of the others.
class ForeignLines
{
public:
    ForeignLines(std::vector<BatchFinding> &all, CharacterSet set) : All(all), Set(set) {}

    void Add(std::u16string_view line, LineFindings &findings)
    {
        if (Set != CharacterSet::Ansi)
            return;
        if (First != None) {
            All[First].Count += std::any_of(line.begin(), line.end(), [](char16_t c) { return c >= 0x80 && ShownByDos(c) != DosBlank; });
            return;
        }
        const auto c = std::find_if(line.begin(), line.end(), [](char16_t c) { return c >= 0x80 && ShownByDos(c) != DosBlank; });
        if (c == line.end())
            return;
        BatchFinding finding = Found(BatchProblem::ForeignCharacters, line.substr(size_t(c - line.begin()), 1));
        finding.Shown = ShownByDos(*c);
        const size_t before = All.size();
        findings.Add(finding);
        if (All.size() > before)
            First = before;
    }

private:
    std::vector<BatchFinding> &All;
    CharacterSet Set;
    size_t First = None;
};

// The line where text follows the first Ctrl+Z, or 0 when only Ctrl+Z, blanks and line
// ends do: old files are padded with Ctrl+Z to a block's end.
size_t LineOfTextAfterEnd(std::u16string_view text, size_t end)
{
    const auto filler = [](char16_t c) {
        return c == EndOfFile || IsBlank(c) || c == u'\r' || c == u'\n' || c == ParagraphSeparator;
    };
    const auto real = std::find_if_not(text.begin() + std::ptrdiff_t(end), text.end(), filler);
    if (real == text.end())
        return 0;
    return size_t(1 + std::count_if(text.begin(), real, [](char16_t c) { return c == u'\n' || c == ParagraphSeparator; }));
}

// Findings of labels defined twice that no jump names are no findings: such lines are
// often comments.
void DropUnnamedSameLabels(std::vector<BatchFinding> &all, const Labels &labels)
{
    std::erase_if(all, [&](const BatchFinding &finding) {
        return finding.Problem == BatchProblem::SameLabel && !labels.ByName.at(finding.Subject).Named;
    });
}

// A file with many of cmd.exe's constructs that no DOS knows is cmd.exe's: one row says so.
// FreeDOS's own scripts use those FreeDOS knows.
void AddCmdScriptRow(std::vector<BatchFinding> &all)
{
    const auto cmd = size_t(std::count_if(all.begin(), all.end(), [](const BatchFinding &finding) {
        return CheckOf(finding.Problem) == 4 && !FreeDosKnows(finding.Problem);
    }));
    if (cmd <= CmdScriptThreshold)
        return;
    BatchFinding row = Found(BatchProblem::CmdScript, {});
    row.Line = 1;
    row.Count = cmd;
    all.insert(all.begin(), row);
}

} // namespace

BatchDialect DialectOf(std::string_view interpreter)
{
    return interpreter == InterpreterNames[1] || interpreter == InterpreterNames[2] ? BatchDialect::FourDos
                                                                                    : BatchDialect::CommandCom;
}

std::vector<BatchFinding> CheckBatchFile(std::u16string_view whole, BatchDialect dialect, CharacterSet set)
{
    const size_t end = std::min(whole.find(EndOfFile), whole.size());
    const std::u16string_view text = whole.substr(0, end);
    const bool fourDos = dialect == BatchDialect::FourDos;
    const size_t longest = fourDos ? MaxFourDosLine : MaxBatchLine;
    Labels labels = CollectLabels(text);
    std::vector<BatchFinding> all;
    LineFindings findings(all, dialect);
    ForeignLines foreign(all, set);
    std::vector<BatchFinding> found;    // check 4 while the command is read
    std::vector<BatchFinding> percents; // check 5, which follows the rest of check 4
    bool shownText = false;             // 4DOS: between TEXT and ENDTEXT
    ForEachLine(text, [&](std::u16string_view line, size_t number) {
        const LineStart start = Classify(line);
        findings.Start(number);
        if (shownText) {
            shownText = !IsWordAt(line, start.At, u"ENDTEXT");
            return;
        }
        if (start.Kind == LineKind::Comment)
            return;
        if (start.Kind == LineKind::Remark) {
            CheckRemark(line, start.At, findings);
            return;
        }
        if (start.Kind == LineKind::Label) {
            CheckLabel(line, start.At, number, labels, findings);
            return;
        }
        const LineMarks marks = MarksOf(line);
        if (fourDos) {
            // 4DOS shows the lines between TEXT and ENDTEXT as they stand.
            shownText = IsWordAt(line, start.At, u"TEXT");
            CheckFourDosJumps(line, start.At, labels, findings);
        } else {
            found.clear();
            percents.clear();
            const Command command = ReadCommand(line, start.At, found);
            if (command.Goto)
                CheckJump(command.Target, dialect, labels, findings);
            if (line.size() > longest)
                findings.Add(BatchFinding{0, BatchProblem::LongLine, {}, {}, 0, line.size()});
            for (const BatchFinding &finding : found)
                findings.Add(finding);
            CheckSeparators(line, start.At, command.CodeEnd, marks.Separator || marks.Quotes, findings);
            if (marks.Percent)
                CheckPercents(line, findings, percents);
            if (marks.Exclamation)
                CheckDelayedVariables(line, findings);
            for (const BatchFinding &finding : percents)
                findings.Add(finding);
            CheckQuotes(line, marks.Quotes, findings);
        }
        if (fourDos && line.size() > longest)
            findings.Add(BatchFinding{0, BatchProblem::FourDosLongLine, {}, {}, 0, line.size()});
        if (marks.Foreign)
            foreign.Add(line, findings);
    });
    DropUnnamedSameLabels(all, labels);
    if (const size_t line = end < whole.size() ? LineOfTextAfterEnd(whole, end) : 0) {
        findings.Start(line);
        findings.Add(BatchProblem::TextAfterEnd);
    }
    if (!fourDos)
        AddCmdScriptRow(all);
    return all;
}

} // namespace core
