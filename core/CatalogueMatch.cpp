// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CatalogueMatch.h"

#include "core/CommandCatalogue.h"

#include <algorithm>

namespace core {

namespace {

// Matches text against the catalogue in two directions, ignoring the case of ASCII letters only:
// the typed text must be a prefix of an entry, or an entry must be a prefix of the command.
// Results are indices into CommandCatalogue.
char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool BeginsWith(std::string_view text, std::string_view start)
{
    return text.size() >= start.size()
           && std::equal(start.begin(), start.end(), text.begin(), [](char a, char b) { return Upper(a) == Upper(b); });
}

bool IsWordCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

bool BeginsLine(std::string_view entry) { return !entry.empty() && (entry.front() == '@' || entry.front() == ':'); }

} // namespace

std::vector<std::size_t> CatalogueEntriesFitting(std::string_view typed, bool firstOfLine)
{
    std::vector<std::size_t> fitting;
    for (std::size_t index = 0; index < CommandCatalogue.size(); ++index) {
        const std::string_view entry = CommandCatalogue[index].Entry;
        // Empty typed text is a prefix of every entry, so then only the line-beginning entries can
        // be held back.
        if (BeginsWith(entry, typed) && (firstOfLine || !BeginsLine(entry)))
            fitting.push_back(index);
    }
    return fitting;
}

std::optional<std::size_t> CatalogueEntryForCommand(std::string_view command)
{
    std::optional<std::size_t> best;
    for (std::size_t index = 0; index < CommandCatalogue.size(); ++index) {
        const std::string_view entry = CommandCatalogue[index].Entry;
        if (BeginsLine(entry) || !BeginsWith(command, entry))
            continue;
        // An entry "CD" fits "CD\" but not "CDX"; one ending in a sign needs no boundary. The size
        // test comes first, which keeps command[entry.size()] in range.
        const bool wholeWord = command.size() == entry.size() || !IsWordCharacter(entry.back())
                               || !IsWordCharacter(command[entry.size()]);
        // Strictly longer, so of equally long entries the first in the list stays.
        if (wholeWord && (!best || entry.size() > CommandCatalogue[*best].Entry.size()))
            best = index;
    }
    return best;
}

} // namespace core
