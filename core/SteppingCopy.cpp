// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SteppingCopy.h"

#include <algorithm>

namespace core {
namespace {

// One line as DOSBox's shell reads it: up to and including a LF. A lone CR ends a line in
// the editor but not for the shell, which drops it: such a line spans several of the
// editor's lines.
struct ShellLine {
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
        ShellLine line{start, text.size(), editorLine, editorLine};
        for (std::size_t i = start; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '\n') {
                line.end = i + 1;
                break;
            }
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

bool EqualsIgnoringCase(std::string_view text, std::string_view upper)
{
    return text.size() == upper.size() && std::equal(text.begin(), text.end(), upper.begin(), [](char a, char b) {
               return (a >= 'a' && a <= 'z' ? char(a - 'a' + 'A') : a) == b;
           });
}

// "ECHO OFF", with or without "@", blanks between and around.
bool IsEchoOff(std::string_view command)
{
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
    bool leading = true;
    for (const ShellLine &line : lines) {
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

std::string WaitLines(char drive, std::size_t line)
{
    return "@SET>" + DrivePath(drive, EnvironmentMarkerFile) + "\r\n@ECHO " + std::to_string(line) + ">"
           + DrivePath(drive, StepMarkerFile) + "\r\n@PAUSE>NUL\r\n";
}

constexpr std::string_view EndText = "ENDE";

} // namespace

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

std::string SteppingCopy(std::string_view original, char drive, const std::vector<std::size_t> &stops)
{
    const std::vector<ShellLine> lines = ShellLines(original);
    const std::vector<bool> steppable = Steppable(original, lines);
    std::string copy;
    copy.reserve(original.size() + lines.size() * 48);
    bool stopPending = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ShellLine &line = lines[i];
        stopPending = stopPending || std::any_of(stops.begin(), stops.end(), [&line](std::size_t stop) {
                          return stop >= line.firstLine && stop <= line.lastLine;
                      });
        if (steppable[i]) {
            if (stops.empty() || stopPending)
                copy += WaitLines(drive, line.firstLine);
            stopPending = false;
        }
        copy.append(original.substr(line.start, line.end - line.start));
    }
    return copy;
}

std::string EndMarkerCommand(char drive)
{
    return "ECHO " + std::string(EndText) + ">" + DrivePath(drive, StepMarkerFile);
}

StepMarker ReadStepMarker(std::string_view bytes)
{
    if (bytes.empty() || bytes.back() != '\n')
        return {};
    bytes.remove_suffix(1);
    if (!bytes.empty() && bytes.back() == '\r')
        bytes.remove_suffix(1);
    const std::string_view text = Trimmed(bytes);
    if (text == EndText)
        return {StepMarker::Kind::Ended, 0};
    if (text.empty() || text.size() > 9
        || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    const std::size_t line = std::stoul(std::string(text));
    return line == 0 ? StepMarker{} : StepMarker{StepMarker::Kind::Waiting, line};
}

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
