// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Messages.h"

#include <cctype>

namespace core {

// Shapes the error box's two texts by plain byte rules, each function working alone:
// "C:\TAMREL.EXE" becomes "Tamrel".
std::string GeneralErrorCaption(std::string_view programFile)
{
    const size_t slash = programFile.find_last_of("/\\:");
    if (slash != std::string_view::npos)
        programFile.remove_prefix(slash + 1);
    const size_t dot = programFile.rfind('.');
    if (dot != std::string_view::npos)
        programFile = programFile.substr(0, dot);
    std::string caption(programFile);
    // Starting at 1 keeps the first letter as it was; tolower needs the cast for bytes above 127.
    for (size_t i = 1; i < caption.size(); ++i)
        caption[i] = char(std::tolower(static_cast<unsigned char>(caption[i])));
    return caption;
}

std::string WithFullStop(std::string text)
{
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

} // namespace core
