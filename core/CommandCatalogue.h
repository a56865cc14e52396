// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The batch command lines that the command dialog offers, each with its German help
// text. The texts are UTF-8; like every text of a document they are saved in
// Windows-1252, which holds all of their characters.
#include <array>
#include <cstddef>
#include <string_view>

namespace core {

struct CatalogueCommand {
    std::string_view Entry;    // shown in the list and inserted into the document as it stands
    std::string_view HelpText; // shown while the entry is selected
};

inline constexpr std::size_t CatalogueSize = 38;

// In list order. Several entries end in a blank on purpose: the user types the
// command's argument right after it.
extern const std::array<CatalogueCommand, CatalogueSize> CommandCatalogue;

} // namespace core
