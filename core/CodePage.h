#pragma once
// Windows-1252 ("ANSI"), the code page of documents and the configuration file.
// Every one of the 256 byte values has a character, so a file decodes and encodes
// back to the same bytes.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace core {

// The character of one byte. The five bytes that Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control characters of the same value.
inline constexpr std::array<char16_t, 32> AnsiHighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178}; // bytes 0x80..0x9F

// The rest of the code page equals Latin-1.
inline constexpr std::array<char16_t, 256> AnsiDecodeTable = [] {
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = (b >= 0x80 && b < 0xA0) ? AnsiHighControlRange[b - 0x80] : char16_t(b);
    return table;
}();

inline char16_t AnsiToUnicode(unsigned char byte) { return AnsiDecodeTable[byte]; }

// The byte of one UTF-16 code unit, or -1 when the code page cannot hold it.
int UnicodeToAnsi(char16_t ch);

bool IsAnsiRepresentable(char16_t ch);

// UTF-8 wrappers for the short texts of the core (configuration lines).
std::string AnsiToUtf8(std::string_view bytes);
std::string Utf8ToAnsi(std::string_view utf8);

} // namespace core
