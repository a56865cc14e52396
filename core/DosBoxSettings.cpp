// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DosBoxSettings.h"

#include <algorithm>

namespace core {
namespace {

// Looks up one setting in configuration text by walking it once, line by line, and remembering the
// section it is in and the latest match. Lower is applied to the wanted names and to those in the
// text, so case does not matter. CR is among the blanks so that CR LF files read like LF files.
constexpr std::string_view Blanks = " \t\r";

} // namespace

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

std::string Lower(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; });
    return result;
}

std::string DosBoxSetting(std::string_view configuration, std::string_view section, std::string_view name)
{
    const std::string wantedSection = Lower(section);
    const std::string wantedName = Lower(name);
    std::string current;
    std::string value;
    while (!configuration.empty()) {
        const std::size_t end = configuration.find('\n');
        const std::string_view line = Trimmed(configuration.substr(0, end));
        configuration = end == std::string_view::npos ? std::string_view() : configuration.substr(end + 1);
        if (line.empty() || line.front() == '#' || line.front() == '%')
            continue;
        if (line.front() == '[') {
            // For "[dos]" the bracket is at 4, which gives three characters from 1. Without a "]"
            // the count stays huge and substr takes the rest of the line.
            current = Lower(line.substr(1, line.find(']') - 1));
            continue;
        }
        const std::size_t equals = line.find('=');
        // An empty value also replaces an earlier one.
        if (current == wantedSection && equals != std::string_view::npos
            && Lower(Trimmed(line.substr(0, equals))) == wantedName)
            value = std::string(Trimmed(line.substr(equals + 1)));
    }
    return value;
}

} // namespace core
