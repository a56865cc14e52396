// SPDX-License-Identifier: GPL-3.0-or-later
// The batch check's passes over the text: labels and jumps, each line's kind, the
// comments that silence findings, characters DOS shows wrongly and the end of the file.
#include "core/BatchCheck.h"

#include "core/BatchRules.h"
#include "core/BatchScan.h"
#include "core/Configuration.h"

#include <algorithm>
#include <array>

namespace core {
namespace batch {

char32_t NextCharacter(std::string_view text, size_t &i)
{
    const auto byte = [&](size_t at) { return (unsigned char)text[at]; };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    const size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length == 0 || i + length > text.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t c = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    const bool overlong = (length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF));
    if (overlong || (c >= 0xD800 && c < 0xE000)) {
        ++i;
        return 0xFFFD;
    }
    i += length;
    return c;
}

size_t CharacterCount(std::string_view text)
{
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++count) {
        if ((unsigned char)text[i] < 0x80)
            ++i;
        else
            NextCharacter(text, i);
    }
    return count;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    size_t i = 0;
    size_t k = 0;
    // ASCII, the usual case, byte by byte.
    while (i < a.size() && k < b.size() && (unsigned char)a[i] < 0x80 && (unsigned char)b[k] < 0x80) {
        if (AsciiCapital(a[i++]) != AsciiCapital(b[k++]))
            return false;
    }
    while (i < a.size() && k < b.size())
        if (Capital(NextCharacter(a, i)) != Capital(NextCharacter(b, k)))
            return false;
    return i == a.size() && k == b.size();
}

void LineFindings::Start(std::string_view line, size_t number, std::uint64_t silenced)
{
    Line = line;
    Number = number;
    First = All.size();
    Seen = 0;
    Silenced = silenced;
    CountedTo = 0;
    CountedColumns = 0;
}

std::uint32_t LineFindings::ColumnOf(size_t offset)
{
    // Findings of a line mostly come in the order of their places: count on from the last.
    if (offset < CountedTo) {
        CountedTo = 0;
        CountedColumns = 0;
    }
    CountedColumns += CharacterCount(Line.substr(CountedTo, offset - CountedTo));
    CountedTo = offset;
    return std::uint32_t(CountedColumns + 1);
}

BatchFinding LineFindings::Found(BatchProblem problem, std::string_view subject) const
{
    BatchFinding finding;
    finding.Problem = problem;
    if (!subject.empty())
        finding.Subject = {std::uint32_t(subject.data() - Text.data()), std::uint32_t(subject.size())};
    return finding;
}

void LineFindings::Add(BatchFinding finding)
{
    const std::uint64_t bit = BitOf(finding.Problem);
    if (!ReportedFor(finding.Problem, Dialect) || (Silenced & bit))
        return;
    if (finding.Problem == BatchProblem::DynamicVariable) {
        for (size_t i = First; i < All.size(); ++i)
            if (All[i].Problem == finding.Problem
                && EqualIgnoringCase(SubjectOf(Text, All[i]), SubjectOf(Text, finding)))
                return;
    } else if (Seen & bit) {
        return;
    }
    Seen |= bit;
    finding.Line = std::uint32_t(Number);
    const size_t lineAt = size_t(Line.data() - Text.data());
    if (!finding.Subject.empty() && finding.Subject.At >= lineAt && finding.Subject.At <= lineAt + Line.size())
        finding.Column = ColumnOf(finding.Subject.At - lineAt);
    All.push_back(finding);
}

void LineFindings::Add(BatchProblem problem, std::string_view subject) { Add(Found(problem, subject)); }

} // namespace batch

namespace {

using namespace batch;

// MS-DOS tells labels apart by this many characters.
constexpr size_t LabelSignificance = 8;
constexpr std::string_view ParagraphSeparator = "\xE2\x80\xA9";

// The commands of 4DOS whose words are text, not commands.
constexpr std::string_view FourDosTextCommands[] = {"ECHO",   "ECHOS",  "ECHOERR", "ECHOSERR", "SCREEN",
                                                    "SCRPUT", "VSCRPUT", "INPUT",  "INKEY"};

// The first eight characters of a label in capitals, blank-padded, one byte each as DOS
// holds them: what MS-DOS compares.
using LabelKey = std::uint64_t;

LabelKey KeyOf(std::string_view name)
{
    LabelKey key = 0;
    size_t at = 0;
    for (size_t k = 0; k < LabelSignificance; ++k) {
        char32_t c = at < name.size() ? Capital(NextCharacter(name, at)) : U' ';
        if (c >= 0x100) {
            const int byte = c < 0x10000 ? UnicodeToAnsi(char16_t(c)) : -1;
            c = byte < 0 ? U'?' : char32_t(byte);
        }
        key = (key << 8) | c;
    }
    return key;
}

// Names ordered as DOS tells them apart: without regard to case.
int CompareIgnoringCase(std::string_view a, std::string_view b)
{
    size_t i = 0;
    size_t k = 0;
    while (i < a.size() && k < b.size() && (unsigned char)a[i] < 0x80 && (unsigned char)b[k] < 0x80) {
        const char x = AsciiCapital(a[i++]);
        const char y = AsciiCapital(b[k++]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    while (i < a.size() && k < b.size()) {
        const char32_t x = Capital(NextCharacter(a, i));
        const char32_t y = Capital(NextCharacter(b, k));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return i < a.size() ? 1 : k < b.size() ? -1 : 0;
}

enum class LineKind { Comment, Remark, Label, Command };

struct LineStart {
    LineKind Kind;
    size_t At; // a label's name, a remark's text, a comment's text, or the command after blanks and "@"
};

LineStart Classify(std::string_view line)
{
    size_t p = SkipBlanks(line, 0);
    if (p < line.size() && line[p] == ':') {
        if (p + 1 < line.size() && line[p + 1] == ':')
            return {LineKind::Comment, p + 2};
        return {LineKind::Label, SkipBlanks(line, p + 1)};
    }
    while (p < line.size() && (line[p] == '@' || IsBlank(line[p])))
        ++p;
    if (IsWordAt(line, p, "REM"))
        return {LineKind::Remark, p + 3};
    return {LineKind::Command, p};
}

std::string_view LabelName(std::string_view line, size_t at) { return line.substr(at, WordEnd(line, at) - at); }

template <typename Visit>
void ForEachLine(std::string_view text, Visit &&visit)
{
    size_t number = 1;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            visit(text.substr(start, i - start), number++);
            start = i + 1;
        } else if (text[i] == ParagraphSeparator[0] && text.substr(i, 3) == ParagraphSeparator) {
            visit(text.substr(start, i - start), number++);
            i += 2;
            start = i + 1;
        }
    }
    visit(text.substr(start), number);
}

// A label in 24 bytes: a large file may have a label on every fourth line.
struct Label {
    LabelKey Key = 0;
    std::uint32_t Line = 0;
    std::uint32_t NameAt = 0; // where its name stands in the text
    std::uint32_t NameSize = 0;
    bool Named = false;       // a jump names it
};

// The first label of each name (what FreeDOS's and 4DOS's GOTO find) and of each key (what
// MS-DOS's finds), as GOTO searches from the top of the file; sorted, for binary search.
class Labels
{
public:
    explicit Labels(std::string_view text) : Text(text)
    {
        ForEachLine(text, [&](std::string_view line, size_t number) {
            const LineStart start = Classify(line);
            if (start.Kind != LineKind::Label)
                return;
            const std::string_view name = LabelName(line, start.At);
            // MS-DOS and DOSBox skip "=", "," and ";" after the colon; FreeDOS does not.
            const std::string_view afterDelimiters = LabelName(line, SkipDelimiters(line, start.At));
            if (!name.empty())
                ByName.push_back(LabelOf(name, number));
            else if (!afterDelimiters.empty())
                AfterDelimiters.push_back(LabelOf(afterDelimiters, number));
        });
        // Of labels alike, the first comes first and is kept.
        std::sort(ByName.begin(), ByName.end(), [&](const Label &a, const Label &b) {
            const int order = CompareIgnoringCase(NameOf(a), NameOf(b));
            return order != 0 ? order < 0 : a.Line < b.Line;
        });
        ByName.erase(std::unique(ByName.begin(), ByName.end(),
                                 [&](const Label &a, const Label &b) { return EqualIgnoringCase(NameOf(a), NameOf(b)); }),
                     ByName.end());
        ByName.shrink_to_fit();
        ByKey.resize(ByName.size());
        for (size_t i = 0; i < ByKey.size(); ++i)
            ByKey[i] = std::uint32_t(i);
        std::sort(ByKey.begin(), ByKey.end(), [&](std::uint32_t a, std::uint32_t b) {
            return ByName[a].Key != ByName[b].Key ? ByName[a].Key < ByName[b].Key : ByName[a].Line < ByName[b].Line;
        });
        ByKey.erase(std::unique(ByKey.begin(), ByKey.end(),
                                [&](std::uint32_t a, std::uint32_t b) { return ByName[a].Key == ByName[b].Key; }),
                    ByKey.end());
    }

    std::string_view NameOf(const Label &label) const { return Text.substr(label.NameAt, label.NameSize); }

    Label *Named(std::string_view name)
    {
        const auto found = std::lower_bound(ByName.begin(), ByName.end(), name, [&](const Label &label, std::string_view n) {
            return CompareIgnoringCase(NameOf(label), n) < 0;
        });
        return found != ByName.end() && EqualIgnoringCase(NameOf(*found), name) ? &*found : nullptr;
    }
    const Label *Named(std::string_view name) const { return const_cast<Labels *>(this)->Named(name); }

    // The first label after delimiters with the key.
    const Label *AfterDelimitersWithKey(LabelKey key) const
    {
        const auto found = std::find_if(AfterDelimiters.begin(), AfterDelimiters.end(),
                                        [&](const Label &label) { return label.Key == key; });
        return found == AfterDelimiters.end() ? nullptr : &*found;
    }

    const Label *WithKey(LabelKey key) const
    {
        const auto found = std::lower_bound(ByKey.begin(), ByKey.end(), key,
                                            [&](std::uint32_t label, LabelKey k) { return ByName[label].Key < k; });
        return found != ByKey.end() && ByName[*found].Key == key ? &ByName[*found] : nullptr;
    }

private:
    Label LabelOf(std::string_view name, size_t line) const
    {
        return {KeyOf(name), std::uint32_t(line), std::uint32_t(name.data() - Text.data()), std::uint32_t(name.size())};
    }

    std::string_view Text;
    std::vector<Label> AfterDelimiters; // in file order; few files have any
    std::vector<Label> ByName;
    std::vector<std::uint32_t> ByKey; // into ByName
};

// 4DOS's GOTO and GOSUB at p: switches skipped, a leading "@" or ":" and trailing ":", "=",
// "+", "[" or "/" dropped, the first word delimited by blanks.
Jump ReadFourDosJump(std::string_view line, size_t p)
{
    p = SkipBlanks(line, p);
    while (p < line.size() && line[p] == '/')
        p = SkipBlanks(line, BlankEnd(line, p));
    Jump jump;
    if (p < line.size() && line[p] == '@')
        ++p;
    jump.Colon = p < line.size() && line[p] == ':';
    if (jump.Colon)
        ++p;
    std::string_view target = line.substr(p, BlankEnd(line, p) - p);
    while (!target.empty() && target.back() == ')')
        target.remove_suffix(1);
    while (!target.empty() && std::string_view(":=+[/").find(target.back()) != None)
        target.remove_suffix(1);
    jump.Target = target;
    return jump;
}

void CheckJump(const Jump &jump, Labels &labels, LineFindings &findings)
{
    // A target built from variables cannot be known here.
    if (jump.Target.empty() || jump.Target.find('%') != None)
        return;
    Label *named = labels.Named(jump.Target);
    if (named)
        named->Named = true;
    if (findings.Dialect == BatchDialect::FourDos) {
        // 4DOS ends the file at GOTO EOF where no label EOF stands.
        if (!named && !EqualIgnoringCase(jump.Target, "EOF"))
            findings.Add(BatchProblem::MissingLabel, jump.Target);
        return;
    }
    const Label *label = labels.WithKey(KeyOf(jump.Target));
    if (!label) {
        std::string_view withoutColons = jump.Target;
        while (!withoutColons.empty() && withoutColons.back() == ':')
            withoutColons.remove_suffix(1);
        const Label *reached = withoutColons.size() < jump.Target.size() ? labels.WithKey(KeyOf(withoutColons)) : nullptr;
        const BatchProblem problem = reached ? BatchProblem::TargetWithColon : BatchProblem::LabelAfterDelimiters;
        if (!reached)
            reached = labels.AfterDelimitersWithKey(KeyOf(jump.Target));
        if (reached) {
            BatchFinding finding = findings.Found(problem, jump.Target);
            finding.Other = {reached->NameAt, reached->NameSize};
            finding.OtherLine = reached->Line;
            return findings.Add(finding);
        }
        const bool endOfFile = jump.Colon && EqualIgnoringCase(jump.Target, "EOF");
        findings.Add(endOfFile ? BatchProblem::GotoEof : BatchProblem::MissingLabel, jump.Target);
    } else if (!EqualIgnoringCase(labels.NameOf(*label), jump.Target)) {
        BatchFinding finding = findings.Found(BatchProblem::ReachesOtherLabel, jump.Target);
        finding.Other = {label->NameAt, label->NameSize};
        finding.OtherLine = label->Line;
        findings.Add(finding);
    }
}

// 4DOS: every GOTO and GOSUB that starts a command, the commands parted by "^", except in
// commands that only print their words and in quotes (an alias's back-quoted commands run
// only where the alias is used).
void CheckFourDosJumps(std::string_view line, size_t at, Labels &labels, LineFindings &findings)
{
    char quote = 0; // a double quote or 4DOS's back-quote, while one is open
    bool text = false;
    for (size_t p = at; p < line.size(); ++p) {
        const char c = line[p];
        if (c == quote) {
            quote = 0;
        } else if (quote) {
            continue;
        } else if (c == '"' || c == '`') {
            quote = c;
        } else if (c == '^') {
            text = false;
        } else if (!text && (p == at || IsBlank(line[p - 1]) || line[p - 1] == '^' || line[p - 1] == '(')) {
            if (!WordOfAt(line, p, FourDosTextCommands).empty())
                text = true;
            else if (IsWordAt(line, p, "GOTO"))
                CheckJump(ReadFourDosJump(line, p + 4), labels, findings);
            else if (IsWordAt(line, p, "GOSUB"))
                CheckJump(ReadFourDosJump(line, p + 5), labels, findings);
        }
    }
}

// A label line reports a second definition of a name; whether a jump names it is known
// only at the file's end.
void CheckLabel(std::string_view line, size_t at, size_t number, const Labels &labels, LineFindings &findings)
{
    const std::string_view name = LabelName(line, at);
    if (name.empty())
        return;
    const Label &first = *labels.Named(name);
    if (first.Line == number)
        return;
    BatchFinding finding = findings.Found(BatchProblem::SameLabel, name);
    finding.Other = {first.NameAt, first.NameSize};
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
    bool Redirection = false; // < or >
};

LineMarks MarksOf(std::string_view line)
{
    LineMarks marks;
    for (const char c : line) {
        marks.Quotes += c == '"';
        marks.Percent |= c == '%';
        marks.Separator |= (c == '&') | (c == '|');
        marks.Exclamation |= c == '!';
        marks.Foreign |= (unsigned char)c >= 0x80;
        marks.Redirection |= (c == '<') | (c == '>');
    }
    return marks;
}

// Where the line's character after the first count begins, for a line longer than that.
size_t OffsetOfCharacter(std::string_view line, size_t count)
{
    size_t at = 0;
    for (size_t k = 0; k < count && at < line.size(); ++k)
        NextCharacter(line, at);
    return at;
}


// Findings of labels defined twice that no jump names are no findings: such lines are
// often comments.
void DropUnnamedSameLabels(BatchFindings &all, std::string_view text, const Labels &labels)
{
    std::erase_if(all, [&](const BatchFinding &finding) {
        return finding.Problem == BatchProblem::SameLabel && !labels.Named(SubjectOf(text, finding))->Named;
    });
}

// A file with many of cmd.exe's constructs that no DOS knows is cmd.exe's: one row says so.
// FreeDOS's own scripts use those FreeDOS knows.
void AddCmdScriptRow(BatchFindings &all, std::uint64_t silenced)
{
    const auto cmd = size_t(std::count_if(all.begin(), all.end(), [](const BatchFinding &finding) {
        return RuleOf(finding.Problem).CmdExe && !RuleOf(finding.Problem).FreeDosKnows;
    }));
    if (cmd <= CmdScriptThreshold || (silenced & BitOf(BatchProblem::CmdScript)))
        return;
    BatchFinding row;
    row.Problem = BatchProblem::CmdScript;
    row.Line = 1;
    row.Count = std::uint32_t(cmd);
    all.insert(all.begin(), row);
}

// A line that is neither empty nor a comment (REM or "::"): where a silencing comment's
// codes apply, and before which one at the file's start silences the whole file.
bool IsCommandLine(std::string_view line, const LineStart &start)
{
    return start.Kind != LineKind::Comment && start.Kind != LineKind::Remark && SkipBlanks(line, 0) < line.size();
}

// The commands of one line by COMMAND.COM's rules (DOSBox's shell's too).
void CheckDosCommandLine(std::string_view line, const LineStart &start, const LineMarks &marks, Labels &labels,
                         LineFindings &findings, std::vector<BatchFinding> &found,
                         std::vector<BatchFinding> &percents)
{
    found.clear();
    percents.clear();
    CheckCommentHabits(line, start.At, findings);
    const Command command = ReadCommand(line, start.At, findings, found);
    if (command.Goto)
        CheckJump(command.Target, labels, findings);
    if (line.size() > MaxBatchLine && (!marks.Foreign || CharacterCount(line) > MaxBatchLine)) {
        BatchFinding finding =
            findings.Found(BatchProblem::LongLine, line.substr(OffsetOfCharacter(line, MaxBatchLine)));
        finding.Length = std::uint32_t(marks.Foreign ? CharacterCount(line) : line.size());
        findings.Add(finding);
    }
    for (const BatchFinding &finding : found)
        findings.Add(finding);
    if (marks.Redirection)
        CheckRedirections(line, command, marks.Quotes, findings);
    CheckSeparators(line, start.At, command.CodeEnd, marks.Separator || marks.Quotes, findings);
    if (marks.Percent)
        CheckPercents(line, findings, percents);
    if (marks.Exclamation)
        CheckDelayedVariables(line, findings);
    for (const BatchFinding &finding : percents)
        findings.Add(finding);
    CheckQuotes(line, marks.Quotes, findings);
}

void CheckFourDosLength(std::string_view line, const LineMarks &marks, LineFindings &findings)
{
    if (line.size() <= MaxFourDosLine || (marks.Foreign && CharacterCount(line) <= MaxFourDosLine))
        return;
    BatchFinding finding = findings.Found(BatchProblem::FourDosLongLine, line.substr(OffsetOfCharacter(line, MaxFourDosLine)));
    finding.Length = std::uint32_t(marks.Foreign ? CharacterCount(line) : line.size());
    findings.Add(finding);
}

} // namespace

BatchDialect DialectOf(std::string_view interpreter)
{
    if (interpreter == InterpreterNames[1] || interpreter == InterpreterNames[2])
        return BatchDialect::FourDos;
    return interpreter == DosBoxShellName ? BatchDialect::DosBox : BatchDialect::CommandCom;
}

BatchFindings CheckBatchFile(std::string_view whole, const CheckOptions &options)
{
    const size_t end = std::min(whole.find(EndOfFile), whole.size());
    const std::string_view text = whole.substr(0, end);
    const bool fourDos = options.Dialect == BatchDialect::FourDos;
    Labels labels(text);
    BatchFindings all;
    LineFindings findings(all, whole, options.Dialect);
    ForeignLines foreign(all, text, options);
    std::vector<BatchFinding> found;    // check 4 while the command is read
    std::vector<BatchFinding> percents; // check 5, which follows the rest of check 4
    bool shownText = false;             // 4DOS: between TEXT and ENDTEXT
    Silencer silencer;
    ForEachLine(text, [&](std::string_view line, size_t number) {
        const LineStart start = Classify(line);
        const bool silencing = (start.Kind == LineKind::Comment || start.Kind == LineKind::Remark)
                               && silencer.Read(line.substr(start.At));
        const bool command = !silencing && IsCommandLine(line, start);
        findings.Start(line, number, command ? silencer.ForCommand() : silencer.ForFile());
        if (silencing)
            return silencer.ReportUnknown(findings);
        if (shownText) {
            shownText = !IsWordAt(line, start.At, "ENDTEXT");
            return;
        }
        if (start.Kind == LineKind::Comment)
            return;
        if (start.Kind == LineKind::Remark)
            return CheckRemark(line, start.At, findings);
        if (start.Kind == LineKind::Label)
            return CheckLabel(line, start.At, number, labels, findings);
        const LineMarks marks = MarksOf(line);
        if (fourDos) {
            // 4DOS shows the lines between TEXT and ENDTEXT as they stand.
            shownText = IsWordAt(line, start.At, "TEXT");
            CheckFourDosJumps(line, start.At, labels, findings);
            CheckFourDosLength(line, marks, findings);
        } else {
            CheckDosCommandLine(line, start, marks, labels, findings, found, percents);
        }
        if (marks.Foreign)
            foreign.Add(line, findings);
    });
    DropUnnamedSameLabels(all, whole, labels);
    if (const std::string_view after = TextAfterEnd(whole, end); !after.empty()) {
        const size_t at = size_t(after.data() - whole.data());
        const size_t newline = at == 0 ? None : whole.rfind('\n', at - 1);
        const size_t separator = at == 0 ? None : whole.rfind(ParagraphSeparator, at - 1);
        const size_t lineStart = std::max(newline == None ? 0 : newline + 1, separator == None ? 0 : separator + 3);
        findings.Start(whole.substr(lineStart), LineNumberAt(whole, at), silencer.ForFile());
        findings.Add(BatchProblem::TextAfterEnd, after.substr(0, 1));
    }
    if (!fourDos)
        AddCmdScriptRow(all, silencer.ForFile());
    return all;
}

} // namespace core
