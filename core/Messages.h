// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The general error box: its caption comes from the program file's name, its text gets a
// full stop by a fixed rule.
#include <string>
#include <string_view>

namespace core {

// Name without folder and extension, every letter after the first in lower case.
std::string GeneralErrorCaption(std::string_view programFile);

// Appends "." when the text's last byte sorts after "." in the character code.
std::string WithFullStop(std::string text);

// The program's file name for the caption, in capitals, which gives "Tamrel" (the Linux
// file "tamrel" would give "Tamrel" too).
inline constexpr const char *CaptionProgramFile = "TAMREL.EXE";

} // namespace core
