#pragma once
// The general error box of the old toolkit: its caption comes from the program file's
// name, its text gets a full stop by a fixed rule.
#include <string>
#include <string_view>

namespace core {

// Name without folder and extension, every letter after the first in lower case.
std::string GeneralErrorCaption(std::string_view programFile);

// Appends "." when the text's last byte sorts after "." in the character code.
std::string WithFullStop(std::string text);

// The file of origin was named in capitals, which gives the caption "Tamrel".
inline constexpr const char *ProgramFileOfOrigin = "TAMREL.EXE";

} // namespace core
