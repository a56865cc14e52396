// SPDX-License-Identifier: GPL-3.0-or-later
// The batch check's reading of a command line: IF conditions and FOR loops, the command
// they lead to, cmd.exe's constructs, the "%" signs, quotes and redirections.
#include "core/BatchScan.h"

#include <algorithm>

namespace core::batch {
namespace {

// The commands of COMMAND.COM and cmd.exe, for a "&" that stands between two of them.
constexpr std::string_view CommandWords[] = {
    "ASSOC", "BREAK", "CALL",     "CD",    "CHCP",   "CHDIR",  "CLS",   "COLOR", "COPY",     "CTTY",
    "DATE",  "DEL",   "DIR",      "ECHO",  "ENDLOCAL", "ERASE", "EXIT", "FOR",   "FTYPE",    "GOTO",
    "IF",    "LH",    "LOADHIGH", "MD",    "MKDIR",  "MKLINK", "MOVE",  "PATH",  "PAUSE",    "POPD",
    "PROMPT", "PUSHD", "RD",      "REM",   "REN",    "RENAME", "RMDIR", "SET",   "SETLOCAL", "SHIFT",
    "START", "TIME",  "TITLE",    "TYPE",  "VER",    "VERIFY", "VOL",
};

constexpr std::string_view ComparisonWords[] = {"EQU", "NEQ", "LSS", "LEQ", "GTR", "GEQ"};
constexpr std::string_view DynamicVariables[] = {"DATE", "TIME", "RANDOM"};

// The commands that DOSBox 0.74's own shell answers with "Illegal command", measured.
constexpr std::string_view DosBoxMissingCommands[] = {"FOR",  "BREAK", "VERIFY", "PROMPT",   "CTTY", "DATE",
                                                      "TIME", "VOL",   "LABEL",  "TRUENAME", "CHCP"};

// The switches of cmd.exe's DEL that DOS's lacks, and of its RD.
constexpr char DelSwitches[] = "QSFA";
constexpr char RdSwitches[] = "SQ";

// An operand of IF: up to a delimiter, with quoted parts taken whole.
size_t OperandEnd(std::string_view line, size_t p)
{
    while (p < line.size() && !IsDelimiter(line[p])) {
        if (line[p] == '"') {
            const size_t close = line.find('"', p + 1);
            p = close == None ? line.size() : close + 1;
        } else {
            ++p;
        }
    }
    return p;
}

// A block's closing parenthesis is not part of the label: "GOTO :ENDE)".
std::string_view WithoutClosingParentheses(std::string_view target)
{
    while (!target.empty() && target.back() == ')')
        target.remove_suffix(1);
    return target;
}

// A block's opening parentheses before a command: "(GOTO ENDE)".
size_t SkipOpenings(std::string_view line, size_t p)
{
    while (p < line.size() && (line[p] == '(' || IsBlank(line[p])))
        ++p;
    return p;
}

// Skips an IF condition at p (after "IF"); None when it cannot be read.
size_t SkipCondition(std::string_view line, size_t p, LineFindings &findings, std::vector<BatchFinding> &found)
{
    p = SkipDelimiters(line, p);
    for (int word = 0; word < 2; ++word) { // "/I NOT" and "NOT /I"
        if (IsSwitchAt(line, p, 'I')) {
            found.push_back(findings.Found(BatchProblem::IfIgnoreCase, line.substr(p, 2)));
            p = SkipDelimiters(line, p + 2);
        }
        if (IsWordAt(line, p, "NOT"))
            p = SkipDelimiters(line, p + 3);
    }
    if (IsWordAt(line, p, "ERRORLEVEL"))
        return SkipDelimiters(line, OperandEnd(line, SkipDelimiters(line, p + 10)));
    if (IsWordAt(line, p, "EXIST"))
        return SkipDelimiters(line, OperandEnd(line, SkipDelimiters(line, p + 5)));
    if (IsWordAt(line, p, "DEFINED")) {
        found.push_back(findings.Found(BatchProblem::IfDefined, line.substr(p, 7)));
        return SkipDelimiters(line, OperandEnd(line, SkipDelimiters(line, p + 7)));
    }
    p = SkipBlanks(line, OperandEnd(line, p));
    if (const std::string_view comparison = WordOfAt(line, p, ComparisonWords); !comparison.empty()) {
        found.push_back(findings.Found(BatchProblem::IfCompare, comparison));
        return SkipDelimiters(line, OperandEnd(line, SkipDelimiters(line, p + 3)));
    }
    if (p + 1 >= line.size() || line[p] != '=' || line[p + 1] != '=')
        return None;
    return SkipDelimiters(line, OperandEnd(line, SkipBlanks(line, p + 2)));
}

// Skips "FOR ... DO" at p (after "FOR"); None when it cannot be read.
size_t SkipLoop(std::string_view line, size_t p, LineFindings &findings, std::vector<BatchFinding> &found)
{
    p = SkipDelimiters(line, p);
    for (const char letter : {'F', 'L', 'D', 'R'})
        if (IsSwitchAt(line, p, letter))
            found.push_back(findings.Found(BatchProblem::ForSwitch, line.substr(p, 2)));
    const size_t open = line.find('(', p);
    const size_t close = open == None ? None : line.find(')', open);
    if (close == None)
        return None;
    p = SkipDelimiters(line, close + 1);
    return IsWordAt(line, p, "DO") ? SkipDelimiters(line, p + 2) : None;
}

// The switches "/X" among the command's words after p, up to end, whose letter is one of
// letters: each is added as a finding of problem. "/A:H" and "/AH" count as "/A".
void CheckSwitches(std::string_view line, size_t p, size_t end, std::string_view letters, BatchProblem problem,
                   std::vector<BatchFinding> &found, LineFindings &findings)
{
    for (size_t slash = line.find('/', p); slash != None && slash + 1 < end; slash = line.find('/', slash + 1)) {
        const char letter = AsciiCapital(line[slash + 1]);
        if (letters.find(letter) == None)
            continue;
        const size_t after = slash + 2;
        const bool alone = after >= end || !IsWordCharacter(line[after]) || line[after] == ':';
        const bool attributes = letter == 'A' && after < end && std::string_view("RHSA-rhsa").find(line[after]) != None;
        if (alone || attributes) {
            found.push_back(findings.Found(problem, line.substr(slash, 2)));
            return;
        }
    }
}

void ReadFinalCommand(std::string_view line, size_t p, Command &command, LineFindings &findings,
                      std::vector<BatchFinding> &found)
{
    if (const std::string_view missing = WordOfAt(line, p, DosBoxMissingCommands); !missing.empty())
        found.push_back(findings.Found(BatchProblem::DosBoxCommand, missing));
    if (IsWordAt(line, p, "ECHO")) {
        command.CodeEnd = p;
        command.Echo = true;
    } else if (IsWordAt(line, p, "GOTO")) {
        command.Goto = true;
        command.Target = ReadDosJump(line, p + 4);
    } else if (IsWordAt(line, p, "CALL")) {
        const size_t q = SkipDelimiters(line, p + 4);
        if (q < line.size() && line[q] == ':')
            found.push_back(findings.Found(BatchProblem::CallLabel, line.substr(q, WordEnd(line, q) - q)));
    } else if (IsWordAt(line, p, "SET")) {
        const size_t q = SkipDelimiters(line, p + 3);
        if (IsSwitchAt(line, q, 'A'))
            found.push_back(findings.Found(BatchProblem::SetArithmetic, line.substr(q, 2)));
        else if (IsSwitchAt(line, q, 'P'))
            found.push_back(findings.Found(BatchProblem::SetPrompt, line.substr(q, 2)));
    } else if (IsWordAt(line, p, "SETLOCAL") || IsWordAt(line, p, "ENDLOCAL")) {
        found.push_back(findings.Found(BatchProblem::LocalEnvironment, line.substr(p, 8)));
    } else if (IsWordAt(line, p, "PUSHD") || IsWordAt(line, p, "POPD")) {
        found.push_back(findings.Found(BatchProblem::DirectoryStack, line.substr(p, WordEnd(line, p) - p)));
    } else if (IsWordAt(line, p, "EXIT")) {
        const size_t q = SkipDelimiters(line, p + 4);
        if (IsSwitchAt(line, q, 'B'))
            found.push_back(findings.Found(BatchProblem::ExitBatch, line.substr(q, 2)));
    } else if (IsWordAt(line, p, "START") && (p + 5 == line.size() || line[p + 5] != '.')
               && SkipDelimiters(line, p + 5) < line.size()
               && std::string_view("<>|").find(line[SkipDelimiters(line, p + 5)]) == None) {
        // A bare START, or START.COM, is the program of that name that many games bring along.
        found.push_back(findings.Found(BatchProblem::StartCommand, line.substr(p, 5)));
    } else if (IsWordAt(line, p, "DEL") || IsWordAt(line, p, "ERASE")) {
        CheckSwitches(line, p + 3, line.size(), DelSwitches, BatchProblem::DelSwitch, found, findings);
    } else if (IsWordAt(line, p, "RD") || IsWordAt(line, p, "RMDIR")) {
        CheckSwitches(line, p + 2, line.size(), RdSwitches, BatchProblem::RdSwitch, found, findings);
    }
}

// The first GOTO after p that starts a command, outside quotes: where a condition cannot
// be read, its jump is still checked.
size_t FindGoto(std::string_view line, size_t p)
{
    bool quoted = false;
    for (; p < line.size(); ++p) {
        if (line[p] == '"')
            quoted = !quoted;
        else if (!quoted && (IsDelimiter(line[p]) || line[p] == '(') && IsWordAt(line, p + 1, "GOTO"))
            return p + 1;
    }
    return None;
}

// A "&" that plainly stands between two commands: blanks on both sides and a command
// after them. Elsewhere COMMAND.COM and cmd.exe alike may take it as an ordinary character.
bool SeparatesCommands(std::string_view line, size_t at, size_t end)
{
    if (at == 0 || !IsBlank(line[at - 1]) || at + 1 >= end || !IsBlank(line[at + 1]))
        return false;
    size_t next = SkipBlanks(line, at + 1);
    if (next < end && line[next] == '@')
        ++next;
    return !WordOfAt(line, next, CommandWords).empty();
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
bool IsPartOfVariable(std::string_view name)
{
    const size_t colon = name.find(':');
    if (colon == None || colon == 0 || !IsNameStart(name[0]))
        return false;
    const std::string_view rest = name.substr(colon + 1);
    return (!rest.empty() && rest[0] == '~') || rest.find('=') != None;
}

// A variable name between two "%", of cmd.exe's that DOS leaves empty.
void CheckVariableName(std::string_view variable, std::string_view name, LineFindings &findings)
{
    if (EqualIgnoringCase(name, "ERRORLEVEL"))
        findings.Add(BatchProblem::ErrorlevelVariable, variable);
    else if (EqualIgnoringCase(name, "CD"))
        findings.Add(BatchProblem::FolderVariable, variable);
    for (const std::string_view dynamic : DynamicVariables)
        if (EqualIgnoringCase(name, dynamic))
            findings.Add(BatchProblem::DynamicVariable, variable);
}

// "2>", "1>>" with a blank before the digit, and ">&1": a handle's number, which only
// cmd.exe reads.
std::string_view HandleRedirectionAt(std::string_view line, size_t i)
{
    const char c = line[i];
    if (c >= '0' && c <= '9' && (i == 0 || IsDelimiter(line[i - 1])) && i + 1 < line.size() && line[i + 1] == '>') {
        const size_t end = i + 2 < line.size() && line[i + 2] == '&' ? std::min(i + 4, line.size()) : i + 2;
        return line.substr(i, end - i);
    }
    if (c == '>' && i + 2 < line.size() && line[i + 1] == '&' && line[i + 2] >= '0' && line[i + 2] <= '9')
        return line.substr(i, 3);
    return {};
}

} // namespace

Jump ReadDosJump(std::string_view line, size_t p)
{
    Jump jump;
    p = SkipDelimiters(line, p);
    jump.Colon = p < line.size() && line[p] == ':';
    if (jump.Colon)
        ++p;
    jump.Target = WithoutClosingParentheses(line.substr(p, WordEnd(line, p) - p));
    return jump;
}

Command ReadCommand(std::string_view line, size_t p, LineFindings &findings, std::vector<BatchFinding> &found)
{
    Command command;
    command.CodeEnd = line.size();
    for (p = SkipOpenings(line, p);; p = SkipOpenings(line, p)) {
        const size_t start = p;
        if (IsWordAt(line, p, "IF") && p + 2 < line.size() && line[p + 2] == '"') {
            // No DOS reads this as IF, and none runs the line's command.
            found.push_back(findings.Found(BatchProblem::IfWithoutBlank, line.substr(p, 3)));
            return command;
        }
        if (IsWordAt(line, p, "IF")) {
            p = SkipCondition(line, p + 2, findings, found);
        } else if (IsWordAt(line, p, "FOR")) {
            found.push_back(findings.Found(BatchProblem::DosBoxCommand, line.substr(p, 3)));
            p = SkipLoop(line, p + 3, findings, found);
        } else {
            break;
        }
        if (p == None) {
            const size_t jump = FindGoto(line, start);
            if (jump != None) {
                command.Goto = true;
                command.Target = ReadDosJump(line, jump + 4);
            }
            return command;
        }
    }
    ReadFinalCommand(line, p, command, findings, found);
    return command;
}

// Without quotes, & and | (scan) the line's end alone is looked at.
void CheckSeparators(std::string_view line, size_t commandAt, size_t end, bool scan, LineFindings &findings)
{
    bool quoted = false;
    for (size_t i = 0; scan && i < end; ++i) {
        const char c = line[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == '&') {
            if (i + 1 < end && line[i + 1] == '&')
                findings.Add(BatchProblem::AndThen, line.substr(i++, 2));
            else if (SeparatesCommands(line, i, end))
                findings.Add(BatchProblem::CommandSeparator, line.substr(i, 1));
        } else if (c == '|' && i + 1 < end && line[i + 1] == '|') {
            findings.Add(BatchProblem::OrElse, line.substr(i++, 2));
        }
    }
    size_t last = end;
    while (last > commandAt && IsBlank(line[last - 1]))
        --last;
    // A line "(" or "IF ... (" opens a block; ") ELSE (" continues one already reported, and
    // "(ECHO text)" closes on its own line.
    if (!quoted && last > commandAt && line[last - 1] == '(' && line[commandAt] != ')'
        && line.find(')', end) == None)
        findings.Add(BatchProblem::Block, line.substr(last - 1, 1));
}

// COMMAND.COM: %% and %0..%9 are fine, %NAME% is a variable (cmd.exe's own are reported,
// also in the text of ECHO, which DOS prints without them), any other "%" is dropped.
void CheckPercents(std::string_view line, LineFindings &findings, std::vector<BatchFinding> &percents)
{
    for (size_t i = line.find('%'); i != None; i = line.find('%', i)) {
        const char next = i + 1 < line.size() ? line[i + 1] : '\0';
        if (next == '%' || (next >= '0' && next <= '9')) {
            i += 2;
        } else if (next == '~' || next == '*') {
            findings.Add(next == '~' ? BatchProblem::PathModifier : BatchProblem::AllParameters, line.substr(i, 2));
            i += 2;
        } else {
            const size_t close = line.find('%', i + 1);
            if (close == None) {
                AddOnce(percents, findings.Found(BatchProblem::LonePercent, line.substr(i, 1)));
                return;
            }
            const std::string_view name = line.substr(i + 1, close - i - 1);
            const std::string_view variable = line.substr(i, close - i + 1);
            if (IsPartOfVariable(name))
                findings.Add(BatchProblem::PartOfVariable, variable);
            else if (name.find_first_of(" \t") != None)
                AddOnce(percents, findings.Found(BatchProblem::PercentPair, name));
            else
                CheckVariableName(variable, name, findings);
            i = close + 1;
        }
    }
}

// "!NAME!", which only cmd.exe's delayed expansion replaces; "!!!" around words is not.
void CheckDelayedVariables(std::string_view line, LineFindings &findings)
{
    for (size_t i = line.find('!'); i != None; i = line.find('!', i + 1)) {
        if ((i > 0 && line[i - 1] == '!') || i + 1 >= line.size() || !IsNameStart(line[i + 1]))
            continue;
        size_t end = i + 1;
        while (end < line.size() && (IsAlphanumeric(line[end]) || line[end] == '_'))
            ++end;
        if (end < line.size() && line[end] == ':')
            while (end < line.size() && line[end] != '!' && !IsBlank(line[end]))
                ++end;
        if (end < line.size() && line[end] == '!' && (end + 1 == line.size() || line[end + 1] != '!')) {
            findings.Add(BatchProblem::DelayedVariable, line.substr(i, end - i + 1));
            i = end;
        }
    }
}

// MS-DOS opens no quotation at a last, unmatched quote; FreeDOS and DOSBox quote to the
// line's end. That differs only where a redirection follows.
void CheckQuotes(std::string_view line, size_t quotes, LineFindings &findings)
{
    if (quotes % 2 == 0)
        return;
    const size_t last = line.rfind('"');
    if (line.find_first_of("<>|", last) != None)
        findings.Add(BatchProblem::OddQuote, line.substr(last, 1));
}

// COMMAND.COM redirects before it looks at the command, so a REM line's <, > and | act.
void CheckRemark(std::string_view line, size_t at, LineFindings &findings)
{
    bool quoted = false;
    for (size_t i = at; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (!quoted && (line[i] == '<' || line[i] == '>' || line[i] == '|'))
            return findings.Add(BatchProblem::RemRedirection, line.substr(i, 1));
    }
}

// Only paired quotes protect: an unmatched last quote quotes nothing in MS-DOS, and what
// follows it is the unmatched quote's finding.
void CheckRedirections(std::string_view line, const Command &command, size_t quotes, LineFindings &findings)
{
    const size_t unpaired = quotes % 2 ? line.rfind('"') : line.size();
    bool quoted = false;
    bool handle = false;
    bool input = false;
    for (size_t i = 0; i < unpaired; ++i) {
        const char c = line[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (!handle && (c == '>' || (c >= '0' && c <= '9'))) {
            if (const std::string_view found = HandleRedirectionAt(line, i); !found.empty()) {
                findings.Add(BatchProblem::HandleRedirection, found);
                handle = true;
            }
        } else if (!input && c == '<' && command.Echo && i > command.CodeEnd) {
            findings.Add(BatchProblem::EchoInput, line.substr(i, 1));
            input = true;
        }
    }
}

void CheckCommentHabits(std::string_view line, size_t at, LineFindings &findings)
{
    if (at >= line.size())
        return;
    if (line[at] == '#')
        findings.Add(BatchProblem::CommentHabit, line.substr(at, 1));
    else if (line.substr(at, 2) == "//")
        findings.Add(BatchProblem::CommentHabit, line.substr(at, 2));
    else if (line[at] == ';')
        findings.Add(BatchProblem::LeadingSemicolon, line.substr(at, 1));
}

} // namespace core::batch
