// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a DOSBox configuration file as DOSBox reads it: "[section]" lines, "name=value"
// lines in them, lines that start with "#" or "%" skipped; section and setting names
// compared without case.
#include <string>
#include <string_view>

namespace core {

// The value of the setting in the section, trimmed of blanks; the last setting counts.
// Empty when the configuration does not set it.
std::string DosBoxSetting(std::string_view configuration, std::string_view section, std::string_view name);

// The text without blanks, tabs and CRs at either end, and in lower case (ASCII letters), as
// configuration lines are compared.
std::string_view Trimmed(std::string_view text);
std::string Lower(std::string_view text);

} // namespace core
