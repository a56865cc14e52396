// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CharacterSetGuess.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace core {
namespace {

// What one byte above 0x7F says for each set: how typical its character is for a batch
// file written in that set; bytes not listed say nothing.
struct ByteEvidence {
    unsigned char byte;
    int ansi;
    int oem;
    // A line-drawing or block character of 850. Right after another byte above 0x7F it is
    // taken for drawing (lines come in runs, letters stand between ASCII letters), and it
    // then counts for 850 only: "────" is a line, not the Windows letters "ÄÄÄÄ".
    bool drawing;
};

constexpr ByteEvidence Evidence[] = {
    // German letters of 850; 0x84 and 0x94 are weak, being also Windows' „ and ”.
    {0x81, 0, 4, false}, // ü, undefined in Windows-1252
    {0x84, 1, 2, false}, // ä | „
    {0x94, 1, 2, false}, // ö | ”
    {0x8E, 0, 3, false}, // Ä | Ž
    {0x99, 0, 3, false}, // Ö | ™
    {0x9A, 0, 3, false}, // Ü | š
    {0xE1, 0, 3, false}, // ß | á
    // Other Western letters and signs of 850.
    {0x82, 0, 1, false}, // é | ‚
    {0x85, 1, 1, false}, // à | …
    {0x87, 0, 1, false}, // ç | ‡
    {0x88, 0, 1, false}, // ê | ˆ
    {0x8A, 0, 1, false}, // è | Š
    {0xF5, 0, 1, false}, // § | õ
    {0xF8, 0, 1, false}, // ° | ø
    // Line drawing and blocks of 850.
    {0xB3, 0, 2, true},  // │ | ³
    {0xBA, 0, 2, true},  // ║ | º
    {0xBB, 1, 2, true},  // ╗ | »
    {0xBC, 0, 2, true},  // ╝ | ¼
    {0xC8, 0, 2, true},  // ╚ | È
    {0xC9, 0, 2, true},  // ╔ | É
    {0xCD, 0, 2, true},  // ═ | Í
    {0xC4, 2, 2, true},  // ─ | Ä
    {0xDA, 0, 2, true},  // ┌ | Ú
    {0xBF, 0, 2, true},  // ┐ | ¿
    {0xC0, 0, 2, true},  // └ | À
    {0xD9, 0, 2, true},  // ┘ | Ù
    {0xC3, 0, 2, true},  // ├ | Ã
    {0xB4, 0, 2, true},  // ┤ | ´
    {0xC5, 0, 1, true},  // ┼ | Å
    {0xC2, 0, 1, true},  // ┬ | Â
    {0xC1, 0, 1, true},  // ┴ | Á
    {0xCC, 0, 1, true},  // ╠ | Ì
    {0xB9, 0, 1, true},  // ╣ | ¹
    {0xCB, 0, 1, true},  // ╦ | Ë
    {0xCA, 0, 1, true},  // ╩ | Ê
    {0xCE, 0, 1, true},  // ╬ | Î
    {0xB0, 1, 1, true},  // ░ | °
    {0xB1, 0, 1, true},  // ▒ | ±
    {0xB2, 0, 1, true},  // ▓ | ²
    {0xDB, 0, 1, true},  // █ | Û
    {0xDC, 3, 1, true},  // ▄ | Ü
    {0xDF, 3, 1, true},  // ▀ | ß
    {0xFE, 0, 1, true},  // ■ | þ
    // German and Western letters and signs of Windows-1252.
    {0xE4, 3, 0, false}, // ä | õ
    {0xF6, 3, 0, false}, // ö | ÷
    {0xFC, 3, 0, false}, // ü | ³
    {0xD6, 3, 0, false}, // Ö | Í
    {0x93, 2, 0, false}, // “ | ô
    {0x80, 2, 0, false}, // € | Ç
    {0xE9, 1, 0, false}, // é | Ú
    {0xE8, 1, 0, false}, // è | Þ
    {0xE0, 1, 0, false}, // à | Ó
    {0xE7, 1, 0, false}, // ç | þ
    {0x96, 1, 0, false}, // – | û
    {0x92, 1, 0, false}, // ’ | Æ
};

} // namespace

CharacterSet GuessCharacterSet(std::string_view bytes)
{
    CharacterSetTally tally;
    tally.Add(bytes);
    return tally.Guess();
}

void CharacterSetTally::Add(std::string_view bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const size_t size = bytes.size();
    for (size_t i = 0; i < size;) {
        if (size - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            if ((word & 0x8080808080808080u) == 0) {
                i += 8;
                AfterHighByte = false;
                continue;
            }
        }
        const size_t end = std::min(size, i + 8);
        for (; i < end; ++i) {
            const bool high = p[i] >= 0x80;
            if (high)
                ++Counts[AfterHighByte][p[i] - 0x80];
            AfterHighByte = high;
        }
    }
}

CharacterSet CharacterSetTally::Guess() const
{
    std::uint64_t high = 0;
    for (const auto &context : Counts)
        for (std::uint64_t count : context)
            high += count;
    if (high == 0)
        return CharacterSet::Ansi;
    std::uint64_t ansi = 0, oem = 0;
    for (const ByteEvidence &e : Evidence) {
        const std::uint64_t alone = Counts[0][e.byte - 0x80], inRun = Counts[1][e.byte - 0x80];
        oem += std::uint64_t(e.oem) * (alone + inRun);
        ansi += std::uint64_t(e.ansi) * (e.drawing ? alone : alone + inRun);
    }
    return oem > 2 * ansi && oem >= high ? CharacterSet::Oem850 : CharacterSet::Ansi;
}

} // namespace core
