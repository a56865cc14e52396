// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which character set a file's bytes were most likely written in, as Open needs it: German
// and Western text in Windows-1252, or German text and line drawing in DOS code page 850.
#include <array>
#include <cstdint>
#include <string_view>

#include "core/CodePage.h"

namespace core {

// ANSI unless the bytes clearly read as 850. A file with no byte above 0x7F is ANSI.
// Otherwise each byte above 0x7F adds the weight of its character in either set, from a
// table of the characters German and Western batch files use; 850 needs more than twice
// the weight of ANSI, and on average a weight of at least 1 for every byte above 0x7F, so
// that bytes of no typical character (random bytes, say) stay ANSI.
// One pass over the bytes, skipping plain ASCII eight bytes at a time.
CharacterSet GuessCharacterSet(std::string_view bytes);

// The same guess over bytes that come in pieces, one after another.
struct CharacterSetTally {
    void Add(std::string_view bytes);
    CharacterSet Guess() const;

    // How often each byte above 0x7F occurs, apart for "after an ASCII byte or at the
    // start" (index 0) and "right after another byte above 0x7F" (index 1).
    std::array<std::array<std::uint64_t, 128>, 2> Counts{};
    bool AfterHighByte = false; // the last byte added was above 0x7F
};

} // namespace core
