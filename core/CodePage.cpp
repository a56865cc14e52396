// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CodePage.h"

namespace core {
namespace {

std::array<short, 65536> InvertTable(const std::array<char16_t, 256> &decode)
{
    std::array<short, 65536> table;
    table.fill(-1);
    for (int b = 0; b < 256; ++b)
        table[decode[size_t(b)]] = short(b);
    return table;
}

} // namespace

const std::array<short, 65536> &EncodeTable(CharacterSet set)
{
    static const std::array<short, 65536> ansi = InvertTable(AnsiDecodeTable);
    static const std::array<short, 65536> oem850 = InvertTable(Oem850DecodeTable);
    return set == CharacterSet::Oem850 ? oem850 : ansi;
}

std::string BytesToUtf8(CharacterSet set, std::string_view bytes)
{
    const std::array<char16_t, 256> &decode = DecodeTable(set);
    std::string utf8;
    utf8.reserve(bytes.size());
    for (unsigned char b : bytes) {
        const char32_t c = decode[b];
        if (c < 0x80) {
            utf8 += char(c);
        } else if (c < 0x800) {
            utf8 += char(0xC0 | (c >> 6));
            utf8 += char(0x80 | (c & 0x3F));
        } else {
            utf8 += char(0xE0 | (c >> 12));
            utf8 += char(0x80 | ((c >> 6) & 0x3F));
            utf8 += char(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

std::string Utf8ToBytes(CharacterSet set, std::string_view utf8)
{
    std::string bytes;
    bytes.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char lead = utf8[i];
        char32_t c = lead;
        size_t length = 1;
        if (lead >= 0xF0) {
            length = 4;
            c = lead & 0x07;
        } else if (lead >= 0xE0) {
            length = 3;
            c = lead & 0x0F;
        } else if (lead >= 0xC0) {
            length = 2;
            c = lead & 0x1F;
        }
        for (size_t k = 1; k < length && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        const int b = c > 0xFFFF ? -1 : UnicodeToByte(set, char16_t(c));
        bytes += b < 0 ? '?' : char(b);
    }
    return bytes;
}

} // namespace core
