// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SteppingVariables.h"

#include <algorithm>

namespace core {
namespace {

// Folds a to z alone, whatever the locale: names that differ in the case of a letter beyond ASCII
// count as different.
char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

std::string UpperCase(std::string_view text)
{
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), Upper);
    return upper;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A row without "=" is its own name whole, since substr takes npos as the rest.
std::string_view RowName(std::string_view row) { return row.substr(0, row.find('=')); }

// The name a line sets: "SET NAME=" at the line's start or after a blank or "@" (after
// IF ... as well), the name without the blanks before it.
std::optional<std::string> NameSetBy(std::string_view line)
{
    const std::string upper = UpperCase(line);
    // Tries each "SET" until one passes. In "IF EXIST A SET B=1" it stands at 11, the blank after
    // it at 14, the name at 15 and "=" at 16: "B".
    for (std::size_t at = upper.find("SET"); at != std::string::npos; at = upper.find("SET", at + 1)) {
        if (at > 0 && !IsBlank(upper[at - 1]) && upper[at - 1] != '@')
            continue;
        std::size_t name = at + 3;
        if (name >= upper.size() || !IsBlank(upper[name]))
            continue;
        while (name < upper.size() && IsBlank(upper[name]))
            ++name;
        const std::size_t equals = upper.find('=', name);
        if (equals == std::string::npos || equals == name)
            continue;
        const std::string_view found = std::string_view(upper).substr(name, equals - name);
        // A "%" makes a name known only at run time; a blank, even just before the "=", turns the
        // match down too.
        if (std::any_of(found.begin(), found.end(), [](char c) { return IsBlank(c) || c == '%'; }))
            continue;
        return std::string(found);
    }
    return std::nullopt;
}

std::optional<std::string> Value(const std::vector<std::string> &rows, std::string_view name)
{
    const std::string wanted = UpperCase(name);
    for (const std::string &row : rows) {
        // The size test leaves out a row without "=", for which the substr below would start past
        // the end and throw. "A=" gives an empty value, not nothing.
        if (UpperCase(RowName(row)) == wanted && row.size() > RowName(row).size())
            return row.substr(RowName(row).size() + 1);
    }
    return std::nullopt;
}

} // namespace

std::vector<std::string> NamesSet(std::string_view batch)
{
    std::vector<std::string> names;
    while (!batch.empty()) {
        const std::size_t end = batch.find_first_of("\r\n");
        if (const auto name = NameSetBy(batch.substr(0, end)))
            if (std::find(names.begin(), names.end(), *name) == names.end())
                names.push_back(*name);
        // CR LF is cut at the CR, so an empty line follows, which sets nothing.
        batch = end == std::string_view::npos ? std::string_view() : batch.substr(end + 1);
    }
    return names;
}

std::vector<std::string> RowsInOrder(const std::vector<std::string> &rows, const std::vector<std::string> &names)
{
    std::vector<std::string> ordered;
    for (const std::string &name : names) {
        for (const std::string &row : rows) {
            // Only the row's name is folded: names must come in upper case, as NamesSet gives
            // them, and each once, or a row is listed twice.
            if (UpperCase(RowName(row)) == name)
                ordered.push_back(row);
        }
    }
    for (const std::string &row : rows) {
        if (std::find(names.begin(), names.end(), UpperCase(RowName(row))) == names.end())
            ordered.push_back(row);
    }
    return ordered;
}

// As DOSBox 0.74's shell reads a batch line: "%%" is "%", "%0" to "%9" a parameter, else
// "%" up to the next "%" a variable; a "%" with none after it stays.
std::optional<std::string> LineAsRun(std::string_view line, const std::vector<std::string> &rows)
{
    std::string run;
    // Stays false for a line with only "%%" or "%1", which then gives nothing even though run
    // differs from it.
    bool named = false;
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (line[at] != '%') {
            run += line[at];
            continue;
        }
        const std::size_t next = at + 1;
        if (next < line.size() && line[next] == '%') {
            run += '%';
            at = next;
        } else if (next < line.size() && line[next] >= '0' && line[next] <= '9') {
            run += line.substr(at, 2);
            at = next;
        } else {
            // "%%" is handled above, so the name is never empty. In "ECHO %A%B" next is 6 and
            // close 7; the loop goes on at 8, and a "%" inside the value is not read again.
            const std::size_t close = line.find('%', next);
            if (close == std::string_view::npos) {
                run += '%';
                continue;
            }
            named = true;
            run += Value(rows, line.substr(next, close - next)).value_or(std::string());
            at = close;
        }
    }
    return named ? std::optional<std::string>(run) : std::nullopt;
}

} // namespace core
