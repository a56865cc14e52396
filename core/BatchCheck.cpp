#include "core/BatchCheck.h"

#include "core/Configuration.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace core {
namespace {

struct ProblemText {
    BatchProblem Problem;
    int Check;
    const char *Message; // {subject}, {other}, {line} and {length} stand for the finding's fields
};

constexpr ProblemText ProblemTexts[] = {
    {BatchProblem::MissingLabel, 1,
     "Die Sprungmarke {subject} gibt es nicht: DOS bricht die Batchdatei hier mit „Sprungmarke nicht "
     "gefunden“ ab."},
    {BatchProblem::ReachesOtherLabel, 1,
     "MS-DOS vergleicht nur die ersten acht Zeichen einer Sprungmarke: GOTO {subject} springt zu {other} "
     "in Zeile {line}."},
    {BatchProblem::SameLabel, 2,
     "Die Sprungmarke {subject} steht schon in Zeile {line}: GOTO springt immer dorthin, nie hierher."},
    {BatchProblem::LabelsAlike, 2,
     "MS-DOS vergleicht nur die ersten acht Zeichen und hält {subject} für die Sprungmarke {other} in "
     "Zeile {line}: GOTO springt immer dorthin, nie hierher."},
    {BatchProblem::LongLine, 3,
     "Die Zeile hat {length} Zeichen: MS-DOS liest nur die ersten 127 und lässt den Rest weg."},
    {BatchProblem::IfIgnoreCase, 4,
     "IF /I kennt nur cmd.exe: DOS meldet einen Syntaxfehler und führt den Befehl nicht aus."},
    {BatchProblem::LocalEnvironment, 4,
     "{subject} kennt nur cmd.exe: DOS meldet „Befehl oder Dateiname nicht gefunden“."},
    {BatchProblem::PathModifier, 4, "%~ kennt nur cmd.exe: DOS setzt hier keinen Namen und keinen Pfad ein."},
    {BatchProblem::ErrorlevelVariable, 4,
     "Die Variable {subject} setzt nur cmd.exe: in DOS ist sie leer. Den Rückgabewert prüft IF ERRORLEVEL."},
    {BatchProblem::DynamicVariable, 4, "Die Variable {subject} setzt nur cmd.exe: in DOS ist sie leer."},
    {BatchProblem::SetArithmetic, 4,
     "SET /A rechnet nur in cmd.exe: DOS rechnet nicht, sondern legt eine Variable mit „/A“ im Namen an."},
    {BatchProblem::SetPrompt, 4,
     "SET /P fragt nur in cmd.exe nach einer Eingabe: DOS fragt nicht, sondern legt eine Variable mit „/P“ "
     "im Namen an."},
    {BatchProblem::ForSwitch, 4, "FOR {subject} kennt nur cmd.exe: DOS meldet einen Syntaxfehler."},
    {BatchProblem::CallLabel, 4,
     "CALL zu einer Sprungmarke kennt nur cmd.exe: DOS sucht ein Programm {subject} und meldet „Befehl oder "
     "Dateiname nicht gefunden“."},
    {BatchProblem::GotoEof, 4,
     "GOTO :EOF kennt nur cmd.exe: DOS sucht eine Sprungmarke EOF und bricht mit „Sprungmarke nicht "
     "gefunden“ ab."},
    {BatchProblem::ExitBatch, 4,
     "EXIT /B kennt nur cmd.exe: DOS beendet mit EXIT den Befehlsinterpreter, nicht nur die Batchdatei."},
    {BatchProblem::Block, 4,
     "Blöcke in Klammern über mehrere Zeilen kennt nur cmd.exe: DOS führt jede Zeile für sich aus und meldet "
     "„Befehl oder Dateiname nicht gefunden“."},
    {BatchProblem::AndThen, 4,
     "&& kennt nur cmd.exe: DOS führt den zweiten Befehl nicht aus, sondern gibt den Rest der Zeile dem "
     "ersten mit."},
    {BatchProblem::OrElse, 4, "|| kennt nur cmd.exe: DOS liest daraus zwei Pipes und führt die Zeile nicht wie gedacht aus."},
    {BatchProblem::CommandSeparator, 4,
     "& zwischen Befehlen kennt nur cmd.exe: DOS führt den zweiten Befehl nicht aus, sondern gibt den Rest "
     "der Zeile dem ersten mit."},
    {BatchProblem::LonePercent, 5,
     "Ein einzelnes % ohne Variable: DOS lässt es weg. Ein Prozentzeichen schreibt man %%."},
    {BatchProblem::PercentPair, 5,
     "DOS hält „%{subject}%“ für eine Variable und setzt ihren Wert ein, meist nichts. Ein Prozentzeichen "
     "schreibt man %%."},
    {BatchProblem::OddQuotes, 6,
     "Ungerade Zahl von Anführungszeichen: DOS liest den Rest der Zeile als Text in Anführungszeichen, "
     "auch <, > und |."},
};

// The table lists the problems in their order.
constexpr bool InProblemOrder()
{
    for (size_t i = 0; i < std::size(ProblemTexts); ++i)
        if (ProblemTexts[i].Problem != BatchProblem(i))
            return false;
    return std::size(ProblemTexts) == size_t(BatchProblem::OddQuotes) + 1;
}
static_assert(InProblemOrder());

const ProblemText &TextOf(BatchProblem problem) { return ProblemTexts[size_t(problem)]; }

// MS-DOS tells labels apart by this many characters.
constexpr size_t LabelSignificance = 8;
constexpr char16_t ParagraphSeparator = 0x2029;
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

struct LabelKeyHash {
    size_t operator()(const LabelKey &key) const
    {
        std::uint64_t hash = 14695981039346656037ull;
        for (const char16_t c : key)
            hash = (hash ^ c) * 1099511628211ull;
        return size_t(hash);
    }
};

enum class LineKind { Comment, Label, Command };

struct LineStart {
    LineKind Kind;
    size_t At; // a label's name, or the command after blanks and "@"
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
        return {LineKind::Comment, p};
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
    size_t Line;
};

using Labels = std::unordered_map<LabelKey, Label, LabelKeyHash>;

// The first label of each key, as MS-DOS's GOTO searches from the top of the file.
Labels CollectLabels(std::u16string_view text)
{
    Labels labels;
    ForEachLine(text, [&](std::u16string_view line, size_t number) {
        const LineStart start = Classify(line);
        if (start.Kind != LineKind::Label)
            return;
        const std::u16string_view name = LabelName(line, start.At);
        if (!name.empty())
            labels.try_emplace(KeyOf(name), Label{name, number});
    });
    return labels;
}

static_assert(size_t(BatchProblem::OddQuotes) < 32, "one bit for each problem");

// The findings of one line: in check order, each problem once (a cmd.exe variable once
// for each name), and none of check 4 where the dialect knows cmd.exe's constructs.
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
        if (Dialect == BatchDialect::FourDos && CheckOf(finding.Problem) == 4)
            return;
        const auto bit = std::uint32_t(1) << unsigned(finding.Problem);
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
    std::uint32_t Seen = 0;
};

// What a command line leads to after its IF conditions and FOR loops.
struct Command {
    size_t CodeEnd = 0;             // where ECHO begins, whose text is only printed; else the line's end
    bool Goto = false;
    bool Colon = false;             // GOTO :label
    std::u16string_view Target;
};

// Skips an IF condition at p (after "IF"); None when it cannot be read.
size_t SkipCondition(std::u16string_view line, size_t p, std::vector<BatchFinding> &found)
{
    p = SkipDelimiters(line, p);
    if (IsSwitchAt(line, p, u'I')) {
        found.push_back(Found(BatchProblem::IfIgnoreCase, line.substr(p, 2)));
        p = SkipDelimiters(line, p + 2);
    }
    if (IsWordAt(line, p, u"NOT"))
        p = SkipDelimiters(line, p + 3);
    if (IsWordAt(line, p, u"ERRORLEVEL"))
        return SkipDelimiters(line, OperandEnd(line, SkipDelimiters(line, p + 10)));
    if (IsWordAt(line, p, u"EXIST"))
        return SkipDelimiters(line, OperandEnd(line, SkipDelimiters(line, p + 5)));
    p = SkipBlanks(line, OperandEnd(line, p));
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
        size_t q = SkipDelimiters(line, p + 4);
        command.Goto = true;
        command.Colon = q < line.size() && line[q] == u':';
        if (command.Colon)
            ++q;
        command.Target = line.substr(q, WordEnd(line, q) - q);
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
    } else if (IsWordAt(line, p, u"EXIT")) {
        const size_t q = SkipDelimiters(line, p + 4);
        if (IsSwitchAt(line, q, u'B'))
            found.push_back(Found(BatchProblem::ExitBatch, line.substr(q, 2)));
    }
}

Command ReadCommand(std::u16string_view line, size_t p, std::vector<BatchFinding> &found)
{
    Command command;
    command.CodeEnd = line.size();
    for (;;) {
        if (IsWordAt(line, p, u"IF"))
            p = SkipCondition(line, p + 2, found);
        else if (IsWordAt(line, p, u"FOR"))
            p = SkipLoop(line, p + 3, found);
        else
            break;
        if (p == None)
            return command;
    }
    ReadFinalCommand(line, p, command, found);
    return command;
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
            if (i + 1 < end && line[i + 1] == u'&') {
                findings.Add(BatchProblem::AndThen, line.substr(i++, 2));
            } else if (i == 0 || line[i - 1] != u'>') { // 2>&1 is a redirection, not a separator
                findings.Add(BatchProblem::CommandSeparator, line.substr(i, 1));
            }
        } else if (c == u'|' && i + 1 < end && line[i + 1] == u'|') {
            findings.Add(BatchProblem::OrElse, line.substr(i++, 2));
        }
    }
    size_t last = end;
    while (last > commandAt && IsBlank(line[last - 1]))
        --last;
    // A line "(" or "IF ... (" opens a block; ") ELSE (" continues one already reported.
    if (!quoted && last > commandAt && line[last - 1] == u'(' && line[commandAt] != u')')
        findings.Add(BatchProblem::Block, line.substr(last - 1, 1));
}

constexpr std::u16string_view DynamicVariables[] = {u"CD", u"DATE", u"TIME", u"RANDOM"};

// 4DOS and NDOS variables: %NAME (a closing "%" is optional), %@FUNCTION[...], %[NAME],
// and the one-character ones.
bool StartsFourDosVariable(char16_t c)
{
    return IsAlphanumeric(c) || std::u16string_view(u"_@[#$&*?=+").find(c) != None;
}

size_t FourDosVariableEnd(std::u16string_view line, size_t p)
{
    while (p < line.size() && (IsAlphanumeric(line[p]) || line[p] == u'_'))
        ++p;
    return p < line.size() && line[p] == u'%' ? p + 1 : p;
}

// A line reports each problem of check 5 once: the first of its kind.
void AddOnce(std::vector<BatchFinding> &found, const BatchFinding &finding)
{
    for (const BatchFinding &earlier : found)
        if (earlier.Problem == finding.Problem)
            return;
    found.push_back(finding);
}

// COMMAND.COM: %% and %0..%9 are fine, %NAME% is a variable (cmd.exe's own in front of
// the ECHO text are reported), any other "%" is dropped.
void CheckPercents(std::u16string_view line, size_t codeEnd, BatchDialect dialect, LineFindings &findings,
                   std::vector<BatchFinding> &percents)
{
    for (size_t i = line.find(u'%'); i != None; i = line.find(u'%', i)) {
        const char16_t next = i + 1 < line.size() ? line[i + 1] : u'\0';
        if (next == u'%' || (next >= u'0' && next <= u'9')) {
            i += 2;
        } else if (next == u'~') {
            if (i < codeEnd)
                findings.Add(BatchProblem::PathModifier, line.substr(i, 2));
            i += 2;
        } else if (dialect == BatchDialect::FourDos) {
            if (StartsFourDosVariable(next)) {
                i = FourDosVariableEnd(line, i + 2);
            } else {
                AddOnce(percents, Found(BatchProblem::LonePercent, line.substr(i, 1)));
                ++i;
            }
        } else {
            const size_t close = line.find(u'%', i + 1);
            if (close == None) {
                AddOnce(percents, Found(BatchProblem::LonePercent, line.substr(i, 1)));
                return;
            }
            const std::u16string_view name = line.substr(i + 1, close - i - 1);
            if (name.find_first_of(u" \t") != None) {
                AddOnce(percents, Found(BatchProblem::PercentPair, name));
            } else if (i < codeEnd) {
                if (EqualIgnoringCase(name, u"ERRORLEVEL"))
                    findings.Add(BatchProblem::ErrorlevelVariable, line.substr(i, close - i + 1));
                for (const std::u16string_view dynamic : DynamicVariables)
                    if (EqualIgnoringCase(name, dynamic))
                        findings.Add(BatchProblem::DynamicVariable, line.substr(i, close - i + 1));
            }
            i = close + 1;
        }
    }
}

void CheckJump(const Command &command, const Labels &labels, LineFindings &findings)
{
    // A target built from variables cannot be known here.
    if (!command.Goto || command.Target.empty() || command.Target.find(u'%') != None)
        return;
    const auto label = labels.find(KeyOf(command.Target));
    if (label == labels.end()) {
        const bool endOfFile = command.Colon && EqualIgnoringCase(command.Target, u"EOF");
        findings.Add(endOfFile ? BatchProblem::GotoEof : BatchProblem::MissingLabel, command.Target);
    } else if (!EqualIgnoringCase(label->second.Name, command.Target)) {
        findings.Add(BatchFinding{0, BatchProblem::ReachesOtherLabel, command.Target, label->second.Name,
                                  label->second.Line});
    }
}

void CheckLabel(std::u16string_view line, size_t at, size_t number, const Labels &labels, LineFindings &findings)
{
    const std::u16string_view name = LabelName(line, at);
    if (name.empty())
        return;
    const Label &first = labels.at(KeyOf(name));
    if (first.Line == number)
        return;
    const bool same = EqualIgnoringCase(first.Name, name);
    findings.Add(BatchFinding{0, same ? BatchProblem::SameLabel : BatchProblem::LabelsAlike, name, first.Name,
                              first.Line});
}

// What the scans of a line need to look for, found in one pass without branches.
struct LineMarks {
    size_t Quotes = 0;
    bool Percent = false;
    bool Separator = false; // & or |
};

LineMarks MarksOf(std::u16string_view line)
{
    LineMarks marks;
    for (const char16_t c : line) {
        marks.Quotes += c == u'"';
        marks.Percent |= c == u'%';
        marks.Separator |= (c == u'&') | (c == u'|');
    }
    return marks;
}

void AppendUtf8(std::string &out, std::u16string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
}

} // namespace

BatchDialect DialectOf(std::string_view interpreter)
{
    return interpreter == InterpreterNames[1] || interpreter == InterpreterNames[2] ? BatchDialect::FourDos
                                                                                    : BatchDialect::CommandCom;
}

int CheckOf(BatchProblem problem) { return TextOf(problem).Check; }

std::vector<BatchFinding> CheckBatchFile(std::u16string_view text, BatchDialect dialect)
{
    const Labels labels = CollectLabels(text);
    std::vector<BatchFinding> all;
    LineFindings findings(all, dialect);
    std::vector<BatchFinding> found;    // check 4 while the command is read
    std::vector<BatchFinding> percents; // check 5, which follows the rest of check 4
    ForEachLine(text, [&](std::u16string_view line, size_t number) {
        const LineStart start = Classify(line);
        findings.Start(number);
        if (start.Kind == LineKind::Comment)
            return;
        if (start.Kind == LineKind::Label) {
            CheckLabel(line, start.At, number, labels, findings);
            return;
        }
        found.clear();
        percents.clear();
        const Command command = ReadCommand(line, start.At, found);
        CheckJump(command, labels, findings);
        if (line.size() > MaxBatchLine)
            findings.Add(BatchFinding{0, BatchProblem::LongLine, {}, {}, 0, line.size()});
        for (const BatchFinding &finding : found)
            findings.Add(finding);
        const LineMarks marks = MarksOf(line);
        CheckSeparators(line, start.At, command.CodeEnd, marks.Separator || marks.Quotes, findings);
        if (marks.Percent)
            CheckPercents(line, command.CodeEnd, dialect, findings, percents);
        for (const BatchFinding &finding : percents)
            findings.Add(finding);
        if (marks.Quotes % 2 != 0)
            findings.Add(BatchProblem::OddQuotes);
    });
    return all;
}

std::string FindingMessage(const BatchFinding &finding)
{
    const std::string_view pattern = TextOf(finding.Problem).Message;
    std::string message;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const auto field = [&](std::string_view name) { return pattern.substr(i, name.size()) == name; };
        if (field("{subject}")) {
            AppendUtf8(message, finding.Subject);
            i += 8;
        } else if (field("{other}")) {
            AppendUtf8(message, finding.Other);
            i += 6;
        } else if (field("{line}")) {
            message += std::to_string(finding.OtherLine);
            i += 5;
        } else if (field("{length}")) {
            message += std::to_string(finding.Length);
            i += 7;
        } else {
            message += pattern[i];
        }
    }
    return message;
}

} // namespace core
