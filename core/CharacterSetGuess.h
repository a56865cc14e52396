// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which character set a file's bytes were most likely written in, as Open needs it: UTF-8,
// German and Western text in Windows-1252, or German text and line drawing in DOS code
// page 850.
#include <cstdint>
#include <string_view>

#include "core/CodePage.h"

namespace core {

// A file with no byte above 0x7F is ANSI; one that is valid UTF-8 otherwise is UTF-8.
// Otherwise ANSI unless the bytes clearly read as 850. Each byte above 0x7F adds evidence
// for either set:
// - a byte between two letters, one of them ASCII, that is a letter in one set and a sign
//   (symbol, punctuation) in the other counts for the set where it is a letter:
//   "l\x84uft" is "läuft" in 850 and "l„uft" in Windows;
// - the bytes Windows-1252 leaves undefined count for 850;
// - a line-drawing or block character of 850 in an ECHO line counts for 850 when it
//   repeats ("═══") or has no letter of the Windows reading beside it;
// - any other byte adds the weight of its character in either set, from a table of the
//   characters German and Western batch files use.
// 850 needs more than twice the evidence of ANSI, and on average a weight of at least 1 for
// every byte above 0x7F, so that bytes of no typical character (random bytes, say) stay
// ANSI. One pass over the bytes, skipping plain ASCII eight bytes at a time.
CharacterSet GuessCharacterSet(std::string_view bytes);

// The same guess over bytes that come in pieces, one after another.
struct CharacterSetTally {
    void Add(std::string_view bytes);
    CharacterSet Guess() const;
    // The file is UTF-8 and starts with the byte-order mark.
    bool ByteOrderMark() const;

    bool operator==(const CharacterSetTally &) const = default;

    std::uint64_t HighBytes = 0; // bytes above 0x7F
    std::uint64_t AnsiEvidence = 0;
    std::uint64_t OemEvidence = 0;

    // Each byte above 0x7F is weighed once its successor is known: Current waits for it.
    unsigned char Previous = '\n'; // before Current; a line break at the start
    unsigned char Current = '\n';
    bool CurrentInEcho = false;

    // How far the current line has come towards being an ECHO line: blanks and '@' at its
    // start, then the letters of "ECHO" matched so far, then a delimiter; Echo and Other
    // are settled.
    enum class LineStart : std::uint8_t { Blanks, E, EC, ECH, ECHO, Echo, Other };
    LineStart Line = LineStart::Blanks;

    // Whether all bytes so far are UTF-8, and what the sequence under way still needs:
    // how many bytes, and the range of the next one.
    bool Utf8 = true;
    std::uint8_t Utf8Pending = 0;
    unsigned char Utf8Low = 0x80;
    unsigned char Utf8High = 0xBF;

    // The file's first three bytes, for the byte-order mark.
    std::uint8_t StartLength = 0;
    unsigned char Start[3] = {};
};

// How a character reads among the letters of a word, for the guess: a letter; a sign
// (symbol, punctuation, superscript or fraction) that does not stand inside a word; or
// other (digits, blanks, controls, and the apostrophes, dashes and the middle dot that
// join the parts of a word). Defined for the characters of the two 8-bit sets.
enum class CharacterKind { Letter, Sign, Other };
CharacterKind KindOf(char16_t ch);

} // namespace core
