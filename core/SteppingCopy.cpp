// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SteppingCopy.h"

#include <algorithm>

namespace core {
namespace {

// One line as DOSBox's shell reads it: up to and including a LF. A lone CR ends a line in
// the editor but not for the shell, which drops it: such a line spans several of the
// editor's lines.
struct ShellLine {
    // Offsets into the whole text, with the end exclusive, so end - start is the length with the
    // line break.
    std::size_t start = 0; // its first byte
    std::size_t end = 0;   // after its LF, or the end of the file
    std::size_t firstLine = 0; // the editor's lines it holds, from 1
    std::size_t lastLine = 0;
};

std::vector<ShellLine> ShellLines(std::string_view text)
{
    std::vector<ShellLine> lines;
    std::size_t editorLine = 1;
    std::size_t start = 0;
    while (start < text.size()) {
        // The end is preset to the end of the text, which stands for a last line without LF.
        ShellLine line{start, text.size(), editorLine, editorLine};
        for (std::size_t i = start; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '\n') {
                line.end = i + 1;
                break;
            }
            // The CR of a CR LF pair is not alone; the LF ends that line. A lone CR as the very
            // last byte is not counted, as no text follows it.
            const bool loneCr = c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n');
            if (loneCr && i + 1 < text.size())
                line.lastLine = ++editorLine;
        }
        lines.push_back(line);
        if (text[line.end - 1] == '\n')
            ++editorLine;
        start = line.end;
    }
    return lines;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// What the shell keeps of a line: it drops control characters but tab, escape and
// backspace, and so the line break.
std::string Kept(std::string_view line)
{
    std::string kept;
    for (const char c : line) {
        // Where char is signed, the bytes above 127 would be negative and fail the comparison with
        // 31; as unsigned they are kept.
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 31 || byte == 0x1b || byte == '\t' || byte == 8)
            kept += c;
    }
    return kept;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Only the first text is raised to capitals, so the second has to be passed in capitals.
bool EqualsIgnoringCase(std::string_view text, std::string_view upper)
{
    return text.size() == upper.size() && std::equal(text.begin(), text.end(), upper.begin(), [](char a, char b) {
               return (a >= 'a' && a <= 'z' ? char(a - 'a' + 'A') : a) == b;
           });
}

// "ECHO OFF", with or without "@", blanks between and around.
bool IsEchoOff(std::string_view command)
{
    // Expects a trimmed command. "@ echo  off" becomes "echo  off" and matches; "ECHO.OFF" does
    // not, because a blank must follow ECHO.
    if (!command.empty() && command.front() == '@')
        command = Trimmed(command.substr(1));
    if (command.size() < 4 || !EqualsIgnoringCase(command.substr(0, 4), "ECHO"))
        return false;
    const std::string_view rest = command.substr(4);
    return !rest.empty() && IsBlank(rest.front()) && EqualsIgnoringCase(Trimmed(rest), "OFF");
}

// For each line of the shell, whether it can wait.
std::vector<bool> Steppable(std::string_view text, const std::vector<ShellLine> &lines)
{
    std::vector<bool> steppable;
    // True until the first line that is neither empty nor a label. Only that line is tested for
    // ECHO OFF; a later ECHO OFF can wait like other commands.
    bool leading = true;
    for (const ShellLine &line : lines) {
        // Needs a variable of its own, because the trimmed command is a view into it.
        const std::string kept = Kept(text.substr(line.start, line.end - line.start));
        const std::string_view command = Trimmed(kept);
        bool waits = !command.empty() && command.front() != ':';
        if (waits && leading) {
            leading = false;
            waits = !IsEchoOff(command);
        }
        steppable.push_back(waits);
    }
    return steppable;
}

std::string DrivePath(char drive, std::string_view file)
{
    return std::string(1, drive) + ":\\" + std::string(file);
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool IsWordCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Whether the line holds the word EXIT: the line may end DOS. A word that only looks like
// it (ECHO exit) costs one more run of the wait program, nothing else.
bool MayExit(std::string_view line)
{
    // The sum on the left avoids size() - 4, which would wrap for shorter lines. "IF A==B EXIT"
    // matches, "EXITCODE" does not, as a word character follows.
    for (std::size_t at = 0; at + 4 <= line.size(); ++at) {
        if (EqualsIgnoringCase(line.substr(at, 4), "EXIT") && (at == 0 || !IsWordCharacter(line[at - 1]))
            && (at + 4 == line.size() || !IsWordCharacter(line[at + 4])))
            return true;
    }
    return false;
}

// The characters of a bare DOS name: no drive, folder, extension or variable.
bool IsNameCharacter(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte > ' ' && std::string_view("\"*+,./:;<=>?[\\]|%").find(c) == std::string_view::npos;
}

// The wait line's part that is switched: the command and the kind of marker.
constexpr std::string_view RemarkPrefix = "@REM ";
// "@REM " has 5 characters, the path 8, the blank and the letter 2. WaitSwitch pads its other
// forms to this length, so a longer program file name needs a new value here.
constexpr std::size_t SwitchedLength = 15; // "@REM X:\W.COM W"

std::string ProgramPath(char drive) { return DrivePath(drive, WaitProgramFile); }

// Only lengthens: a text already longer than the length stays whole.
std::string Padded(std::string text, std::size_t length)
{
    text.resize(std::max(length, text.size()), ' ');
    return text;
}

// The width is compared before subtracting, as the difference is unsigned. Digits(12, 7) gives
// "0000012"; a longer number is not cut.
std::string Digits(std::size_t value, std::size_t width)
{
    std::string digits = std::to_string(value);
    return std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits;
}

std::string WaitLine(const WaitPoint &wait, char drive, int file)
{
    return WaitSwitch(wait, drive, false) + " " + Digits(std::size_t(file), 2) + " " + Digits(wait.line, 7) + "\r\n";
}

// Used both to write the end command and to recognise its marker, so that the two agree.
constexpr std::string_view EndText = "ENDE";

} // namespace

// Uses the same two steps as SteppingCopy, so these numbers are the first lines of the wait points
// it creates, in ascending order.
std::vector<std::size_t> SteppableLines(std::string_view original)
{
    const std::vector<ShellLine> lines = ShellLines(original);
    const std::vector<bool> steppable = Steppable(original, lines);
    std::vector<std::size_t> numbers;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (steppable[i])
            numbers.push_back(lines[i].firstLine);
    }
    return numbers;
}

// One position moves through the line past "@", the IF conditions and CALL to the name. Whatever
// does not fit gives nothing, and SteppingCopy then copies the line unchanged.
std::optional<BatchCall> CalledBatch(std::string_view line)
{
    std::size_t at = 0;
    const auto skipBlanks = [&] {
        while (at < line.size() && IsBlank(line[at]))
            ++at;
    };
    // Moves on only when the word matches and a blank follows, so "CALLED" or a CALL at the end of
    // the line leaves the position where it was.
    const auto word = [&](std::string_view upper) {
        if (line.size() < at + upper.size() + 1 || !EqualsIgnoringCase(line.substr(at, upper.size()), upper)
            || !IsBlank(line[at + upper.size()]))
            return false;
        at += upper.size();
        skipBlanks();
        return true;
    };
    const auto skipWord = [&] {
        while (at < line.size() && !IsBlank(line[at]))
            ++at;
        skipBlanks();
    };
    skipBlanks();
    if (at < line.size() && line[at] == '@') {
        ++at;
        skipBlanks();
    }
    // The conditions of IF before it: "IF [NOT] ERRORLEVEL n", "IF [NOT] EXIST file" and
    // "IF [NOT] a==b", as DOS reads them, blanks ending each word.
    while (word("IF")) {
        // The result is not used, since NOT may be missing; if it is there, the position is now
        // behind it.
        word("NOT");
        if (word("ERRORLEVEL") || word("EXIST")) {
            skipWord();
            continue;
        }
        // The "==" has to come before the next blank: "IF %1==x CALL SUB" is followed, "IF a == b
        // CALL SUB" gives nothing.
        const std::size_t equals = line.find("==", at);
        const std::size_t blank = line.find_first_of(" \t", at);
        if (equals == std::string_view::npos || (blank != std::string_view::npos && blank < equals))
            return std::nullopt;
        at = equals + 2;
        skipWord();
    }
    if (!word("CALL"))
        return std::nullopt;
    BatchCall call;
    call.nameStart = at;
    while (at < line.size() && IsNameCharacter(line[at]))
        ++at;
    // The dot is no name character, so the loop stops before an extension, and the limit of eight
    // characters counts the base name only.
    const std::size_t baseEnd = at;
    if (line.size() >= at + 4 && EqualsIgnoringCase(line.substr(at, 4), ".BAT")) {
        at += 4;
        call.withExtension = true;
    }
    // Anything else directly after the name rules the call out, as in "CALL SUB.COM" or "CALL
    // SUB>NUL".
    const bool ends = at == line.size() || IsBlank(line[at]) || line[at] == '\r' || line[at] == '\n';
    if (baseEnd == call.nameStart || baseEnd - call.nameStart > 8 || !ends)
        return std::nullopt;
    call.nameEnd = at;
    for (std::size_t i = call.nameStart; i < baseEnd; ++i)
        call.fileName += Upper(line[i]);
    call.fileName += ".BAT";
    return call;
}

// All forms have the same length, so one can replace another without moving the bytes behind it.
// Switched off without a note, the line is a remark; switched on it runs the program with W. With
// a note it runs in both states and passes the note's letter when off.
std::string WaitSwitch(const WaitPoint &wait, char drive, bool on)
{
    const bool remark = !on && !wait.note;
    const std::string command = remark ? std::string(RemarkPrefix) + ProgramPath(drive) : "@" + ProgramPath(drive);
    return Padded(command, SwitchedLength - 2) + " " + (on || !wait.note ? 'W' : wait.note);
}

SteppingCopyText SteppingCopy(std::string_view original, char drive, int file, const CalledCopy &called)
{
    const std::vector<ShellLine> lines = ShellLines(original);
    const std::vector<bool> steppable = Steppable(original, lines);
    SteppingCopyText copy;
    // 28 is the length of one wait line. This is only an estimate: longer names and the extra
    // lines after EXIT let the string grow.
    copy.bytes.reserve(original.size() + lines.size() * 28);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ShellLine &line = lines[i];
        std::string_view text = original.substr(line.start, line.end - line.start);
        const std::optional<BatchCall> call = called ? CalledBatch(text) : std::nullopt;
        const std::optional<std::string> callee = call ? called(*call) : std::nullopt;
        const bool exits = steppable[i] && MayExit(Kept(text));
        if (steppable[i]) {
            // The offset is taken before the wait line is appended, so it points to that line's
            // first byte in the copy.
            WaitPoint wait{line.firstLine, line.lastLine, copy.bytes.size(), 0};
            // A possible EXIT takes precedence over a call, and calls are noted in file 0 only.
            // The name is still replaced below in either case.
            wait.note = exits ? 'X' : callee && file == 0 ? 'C' : 0;
            copy.bytes += WaitLine(wait, drive, file);
            copy.waits.push_back(wait);
        }
        // Replaces only the name; the conditions before it and the arguments after it stay. The
        // positions count from the start of this line, as CalledBatch was given just that.
        if (callee) {
            copy.bytes.append(text.substr(0, call->nameStart));
            copy.bytes += *callee;
            copy.bytes.append(text.substr(call->nameEnd));
        } else {
            copy.bytes.append(text);
        }
        // DOS gets to this added line only if the EXIT did not end it, and ReadStepMarker reads
        // its R as GoingOn. Without a final LF the text would be joined to the command itself, so
        // nothing is added then.
        if (exits && text.back() == '\n')
            copy.bytes += "@" + ProgramPath(drive) + " R\r\n";
    }
    return copy;
}

std::vector<bool> WaitsFor(const std::vector<WaitPoint> &waits, const std::vector<std::size_t> &lines)
{
    std::vector<bool> on(waits.size(), false);
    for (const std::size_t line : lines) {
        const auto wait = std::lower_bound(waits.begin(), waits.end(), line,
                                           [](const WaitPoint &point, std::size_t l) { return point.lastLine < l; });
        if (wait != waits.end())
            on[std::size_t(wait - waits.begin())] = true;
    }
    return on;
}

std::string EndMarkerCommand(char drive) { return ProgramPath(drive) + " " + std::string(EndText); }

StepMarker ReadStepMarker(std::string_view bytes)
{
    // Without its final LF the marker counts as not fully written, even if its words look
    // complete.
    if (bytes.empty() || bytes.back() != '\n')
        return {};
    bytes.remove_suffix(1);
    if (!bytes.empty() && bytes.back() == '\r')
        bytes.remove_suffix(1);
    std::vector<std::string_view> words;
    while (!bytes.empty()) {
        // A blank at the very start means an empty word between two blanks, which is skipped.
        const std::size_t blank = bytes.find(' ');
        if (blank != 0)
            words.push_back(bytes.substr(0, blank));
        bytes = blank == std::string_view::npos ? std::string_view() : bytes.substr(blank + 1);
    }
    const auto number = [](std::string_view word) -> std::optional<std::size_t> {
        // Nine digits at most keep std::stoul within range even where unsigned long has 32 bits.
        if (word.empty() || word.size() > 9
            || !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        return std::stoul(std::string(word));
    };
    // The count is tested first, so that the first, second and last word exist.
    if (words.size() < 3 || !number(words.front()))
        return {};
    const std::optional<std::size_t> level = number(words.back());
    if (!level || *level > 255)
        return {};
    StepMarker marker;
    marker.errorLevel = int(*level);
    const std::string_view kind = words[1];
    if (words.size() == 3) {
        if (kind == EndText)
            marker.kind = StepMarker::Kind::Ended;
        else if (kind == "R")
            marker.kind = StepMarker::Kind::GoingOn;
        return marker.kind == StepMarker::Kind::Unfinished ? StepMarker{} : marker;
    }
    const std::optional<std::size_t> file = words.size() == 5 ? number(words[2]) : std::nullopt;
    const std::optional<std::size_t> line = words.size() == 5 ? number(words[3]) : std::nullopt;
    if (!file || *file > 99 || !line || *line == 0)
        return {};
    marker.file = int(*file);
    marker.line = *line;
    if (kind == "W")
        marker.kind = StepMarker::Kind::Waiting;
    else if (kind == "C")
        marker.kind = StepMarker::Kind::Calling;
    else if (kind == "X")
        marker.kind = StepMarker::Kind::Exiting;
    // An unknown kind gives a fresh marker, so that the file, line and error level already filled
    // in do not get out.
    return marker.kind == StepMarker::Kind::Unfinished ? StepMarker{} : marker;
}

// Accepts CR LF and LF, drops empty rows and keeps a last row without a line break.
std::vector<std::string> EnvironmentRows(std::string_view listing)
{
    std::vector<std::string> rows;
    while (!listing.empty()) {
        const std::size_t end = listing.find('\n');
        std::string_view row = listing.substr(0, end);
        if (!row.empty() && row.back() == '\r')
            row.remove_suffix(1);
        if (!row.empty())
            rows.emplace_back(row);
        listing = end == std::string_view::npos ? std::string_view() : listing.substr(end + 1);
    }
    return rows;
}

} // namespace core
