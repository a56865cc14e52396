// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The character sets of documents: Windows-1252 ("ANSI"), also the code page of the
// configuration file; code page 850, the German DOS code page ("OEM 850"); and UTF-8. In
// the two 8-bit sets every one of the 256 byte values has a character, so a file decodes
// and encodes back to the same bytes; UTF-8 holds every character, and valid UTF-8 comes
// back byte for byte. In all three, the bytes below 0x80 (controls included) are ASCII.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace core {

enum class CharacterSet { Ansi, Oem850, Utf8 };

inline constexpr bool IsEightBit(CharacterSet set) { return set != CharacterSet::Utf8; }

// The characters of bytes 0x80..0x9F in Windows-1252. The five bytes it leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control characters of the same value; the
// rest of the code page equals Latin-1.
inline constexpr std::array<char16_t, 32> AnsiHighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178}; // bytes 0x80..0x9F

// The characters of bytes 0x80..0xFF in code page 850.
inline constexpr std::array<char16_t, 128> Oem850HighRange = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0}; // bytes 0x80..0xFF

inline constexpr std::array<char16_t, 256> AnsiDecodeTable = [] {
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = (b >= 0x80 && b < 0xA0) ? AnsiHighControlRange[b - 0x80] : char16_t(b);
    return table;
}();

inline constexpr std::array<char16_t, 256> Oem850DecodeTable = [] {
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = b >= 0x80 ? Oem850HighRange[b - 0x80] : char16_t(b);
    return table;
}();

// UTF-8's bytes that stand for a character on their own: ASCII. A byte above 0x7F is part
// of a sequence, alone it is U+FFFD.
inline constexpr std::array<char16_t, 256> Utf8SingleByteTable = [] {
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = b < 0x80 ? char16_t(b) : char16_t(0xFFFD);
    return table;
}();

inline const std::array<char16_t, 256> &DecodeTable(CharacterSet set)
{
    switch (set) {
    case CharacterSet::Oem850:
        return Oem850DecodeTable;
    case CharacterSet::Utf8:
        return Utf8SingleByteTable;
    case CharacterSet::Ansi:
        break;
    }
    return AnsiDecodeTable;
}

// The character of one byte.
inline char16_t ByteToUnicode(CharacterSet set, unsigned char byte) { return DecodeTable(set)[byte]; }

// The byte of every UTF-16 code unit in the set, -1 where the set cannot hold it in one
// byte (for UTF-8: every code unit but ASCII). Made at first use (64 K entries each).
const std::array<short, 65536> &EncodeTable(CharacterSet set);

// The byte of one UTF-16 code unit, or -1 when the set cannot hold it.
inline int UnicodeToByte(CharacterSet set, char16_t ch) { return EncodeTable(set)[ch]; }
inline int UnicodeToAnsi(char16_t ch) { return UnicodeToByte(CharacterSet::Ansi, ch); }

// Whether the set holds the character: UTF-8 holds every one.
inline bool IsRepresentable(CharacterSet set, char16_t ch) { return !IsEightBit(set) || UnicodeToByte(set, ch) >= 0; }

// UTF-8 wrappers for the short texts of the core (configuration lines, DOS command
// lines). Characters the set cannot hold become '?'. In the set UTF-8 the bytes stay as
// they are, but for malformed ones: U+FFFD from bytes, '?' into bytes.
std::string BytesToUtf8(CharacterSet set, std::string_view bytes);
std::string Utf8ToBytes(CharacterSet set, std::string_view utf8);
inline std::string AnsiToUtf8(std::string_view bytes) { return BytesToUtf8(CharacterSet::Ansi, bytes); }
inline std::string Utf8ToAnsi(std::string_view utf8) { return Utf8ToBytes(CharacterSet::Ansi, utf8); }

// The length of the well-formed UTF-8 sequence at the start of bytes (shortest form, no
// surrogates, at most U+10FFFF), 0 when it is malformed or cut off; 1 for ASCII. Inline,
// as the decoders ask it for every character beyond ASCII.
inline size_t Utf8SequenceLength(std::string_view bytes)
{
    if (bytes.empty())
        return 0;
    const auto at = [&bytes](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80)
        return 1;
    if (lead < 0xC2 || lead > 0xF4)
        return 0;
    const size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (bytes.size() < length)
        return 0;
    // The second byte's range rules out overlong forms, surrogates and code points
    // beyond U+10FFFF.
    const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (at(1) < low || at(1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if ((at(i) & 0xC0) != 0x80)
            return 0;
    return length;
}

bool IsValidUtf8(std::string_view bytes);

// The UTF-8 form of the code point c (no surrogate, at most U+10FFFF) into out, room for
// four bytes. Returns its length.
template <typename Byte>
size_t PutUtf8(char32_t c, Byte *out)
{
    if (c < 0x80) {
        out[0] = static_cast<Byte>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<Byte>(0xC0 | (c >> 6));
        out[1] = static_cast<Byte>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<Byte>(0xE0 | (c >> 12));
        out[1] = static_cast<Byte>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<Byte>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<Byte>(0xF0 | (c >> 18));
    out[1] = static_cast<Byte>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<Byte>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<Byte>(0x80 | (c & 0x3F));
    return 4;
}

// The UTF-8 form of the code point c appended to out.
inline void AppendUtf8(std::string &out, char32_t c)
{
    char bytes[4];
    out.append(bytes, PutUtf8(c, bytes));
}

} // namespace core
