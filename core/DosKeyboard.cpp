// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DosKeyboard.h"

#include "core/DosBoxSettings.h"

#include <algorithm>

namespace core {
namespace {

// Extracts the desktop's keyboard layout from X server or system settings text and maps it to a
// DOSBox code. The two LayoutsOf functions each yield a comma-separated list, FirstXkbLayout
// reduces such a list to one bare name, and DosKeyboardLayout looks that name up in the table.
// ChoosesKeyboardLayout stands apart and examines a DOSBox configuration instead.
std::string_view Unquoted(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Calls take(line) for each line of text, without its line break.
template <typename Take>
void ForEachLine(std::string_view text, Take take)
{
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        take(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
}

} // namespace

std::string DosKeyboardLayout(std::string_view xkbLayout)
{
    const std::string name = Lower(Trimmed(xkbLayout));
    const auto found = std::find_if(KeyboardLayoutNames.begin(), KeyboardLayoutNames.end(),
                                    [&name](const KeyboardLayoutName &entry) { return entry.xkb == name; });
    return std::string(found == KeyboardLayoutNames.end() ? DefaultDosKeyboardLayout : found->dos);
}

std::string FirstXkbLayout(std::string_view layouts)
{
    std::string_view first = layouts.substr(0, layouts.find(','));
    // Cutting at the comma first leaves one layout, so "us(intl),de" becomes "us(intl)" and then
    // "us".
    first = first.substr(0, first.find('('));
    return std::string(Trimmed(first));
}

std::string LayoutsOfRulesNames(std::string_view property)
{
    // Two rounds drop rules and model: "evdev", "pc105", "de,us" leaves "de,us" in front. A
    // property with fewer than two NULs has no third text.
    for (int field = 0; field < 2; ++field) {
        const std::size_t end = property.find('\0');
        if (end == std::string_view::npos)
            return {};
        property.remove_prefix(end + 1);
    }
    return std::string(property.substr(0, property.find('\0')));
}

std::string LayoutsOfKeyboardDefaults(std::string_view text)
{
    constexpr std::string_view Key = "XKBLAYOUT=";
    std::string layouts;
    ForEachLine(text, [&layouts, Key](std::string_view line) {
        line = Trimmed(line);
        // The key must start the trimmed line, so a line commented out with "#" does not match.
        if (line.substr(0, Key.size()) == Key)
            layouts = std::string(Unquoted(Trimmed(line.substr(Key.size()))));
    });
    return layouts;
}

bool ChoosesKeyboardLayout(std::string_view dosBoxConfiguration)
{
    const std::string layout = Lower(DosBoxSetting(dosBoxConfiguration, "dos", "keyboardlayout"));
    return !layout.empty() && layout != "auto" && layout != "none";
}

} // namespace core
