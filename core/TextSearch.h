// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Search in the editor's UTF-8 text, on its bytes: a Horspool search that skips ahead by the
// pattern's length, case-blind by the simple case mapping of the letters of the document's
// character set, whole words by the editor's classes of characters (ASCII letters, digits,
// "_" and every byte from 0x80 are word characters; blanks and controls are space; the
// rest is punctuation). A match starts at a change of class and ends at one, as the editor's
// own search has it.
#include "core/CodePage.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// What a character is case-blind in that set: its simple lower-case mapping where the set
// holds both the letter and its partner (Ä is ä, Ÿ is ÿ in Windows-1252); every other
// character is itself (ß stays ß, ı stays ı).
char32_t FoldCase(CharacterSet set, char32_t ch);

struct TextRange {
    std::size_t Start = 0;
    std::size_t End = 0;
    bool operator==(const TextRange &) const = default;
};

class TextSearch
{
public:
    // pattern in UTF-8; an empty pattern finds nothing.
    TextSearch(std::string_view pattern, bool matchCase, bool wholeWords, CharacterSet set);

    // The first match that lies wholly between from and to in text (bytes); the bytes
    // around it count for whole words even outside that range.
    std::optional<TextRange> Find(std::string_view text, std::size_t from, std::size_t to) const;
    // A match is as long as the pattern: case partners take the same number of bytes.
    std::size_t Length() const { return Pattern.size(); }

private:
    bool Matches(const unsigned char *at) const;
    bool IsWordAt(std::string_view text, std::size_t start) const;

    std::string Pattern; // folded where the case is ignored
    bool MatchCase;
    bool WholeWords;
    CharacterSet Set;
    // Each byte's class for the skip: the byte itself, or for a case-blind search ASCII
    // letters in lower case and every other byte from 0x80 as lead or continuation byte.
    std::array<unsigned char, 256> ByteClass{};
    std::string ClassPattern;
    std::array<std::size_t, 256> Skip{};
};

} // namespace core
