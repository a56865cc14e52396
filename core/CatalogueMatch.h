// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which entries of the command catalogue fit what the user has typed of a command, and
// which entry tells about a command that stands in a line.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace core {

// The entries (indices, in list order) that begin with typed, in any case. Entries that
// begin a line ("@…", ":") fit only where the command is the line's first.
std::vector<std::size_t> CatalogueEntriesFitting(std::string_view typed, bool firstOfLine);

// The entry that describes the command written from a command's start to the line's end:
// the longest entry that the command begins with, ending where a word of the command ends.
std::optional<std::size_t> CatalogueEntryForCommand(std::string_view command);

} // namespace core
