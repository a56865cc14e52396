// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard of the DOS machine: the desktop's keyboard layout, as the X server and the
// system's keyboard settings name it, becomes the layout code of DOSBox's KEYB command,
// and the user's own DOSBox settings tell whether they choose a layout themselves.
#include <array>
#include <string>
#include <string_view>

namespace core {

// The layout DOSBox uses where the desktop's layout is unknown to it.
inline constexpr std::string_view DefaultDosKeyboardLayout = "us";

struct KeyboardLayoutName {
    std::string_view xkb; // the X layout name
    std::string_view dos; // DOSBox's KEYB code for it
};

// The X layouts whose DOSBox layout goes with code page 850, the code page of the DOS
// window: DOSBox 0.74 also knows layouts for scripts that code page 850 cannot show
// (Cyrillic, Greek), which are left out.
inline constexpr std::array<KeyboardLayoutName, 30> KeyboardLayoutNames = {{
    {"at", "gr"}, {"be", "be"}, {"br", "br"}, {"ca", "cf"},    {"ch", "sg"}, {"cz", "cz"},
    {"de", "gr"}, {"dk", "dk"}, {"ee", "et"}, {"es", "sp"},    {"fi", "su"}, {"fo", "fo"},
    {"fr", "fr"}, {"gb", "uk"}, {"hr", "hr"}, {"hu", "hu"},    {"ie", "uk"}, {"is", "is"},
    {"it", "it"}, {"latam", "la"}, {"nl", "nl"}, {"no", "no"}, {"pl", "pl"}, {"pt", "po"},
    {"ro", "ro"}, {"se", "sv"}, {"si", "yu"}, {"sk", "sk"},    {"tr", "tr"}, {"us", "us"},
}};

// DOSBox's KEYB code for an X layout name ("de" → "gr"); DefaultDosKeyboardLayout for a
// name DOSBox does not know. Case is ignored.
std::string DosKeyboardLayout(std::string_view xkbLayout);

// The first layout of an X layout list ("de,us" → "de"), without a variant in
// parentheses and without blanks.
std::string FirstXkbLayout(std::string_view layouts);

// The layout list of the X server's _XKB_RULES_NAMES property: the third of its
// NUL-separated texts (rules, model, layout, variant, options). Empty when it has none.
std::string LayoutsOfRulesNames(std::string_view property);

// The layout list of the system's keyboard settings (/etc/default/keyboard): the value
// of its last XKBLAYOUT= line, quotes removed. Empty when it has none.
std::string LayoutsOfKeyboardDefaults(std::string_view text);

// Whether a DOSBox configuration chooses a keyboard layout of its own: the [dos] section
// sets keyboardlayout to something other than "auto" or "none" (the last setting counts).
bool ChoosesKeyboardLayout(std::string_view dosBoxConfiguration);

} // namespace core
