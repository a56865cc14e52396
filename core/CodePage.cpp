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

// Well-formed UTF-8 copied as it is, each byte of a malformed sequence replaced.
std::string CopyValidUtf8(std::string_view bytes, std::string_view replacement)
{
    std::string copy;
    copy.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const size_t length = Utf8SequenceLength(bytes.substr(i));
        if (length == 0) {
            copy += replacement;
            ++i;
        } else {
            copy.append(bytes.substr(i, length));
            i += length;
        }
    }
    return copy;
}

} // namespace

const std::array<short, 65536> &EncodeTable(CharacterSet set)
{
    static const std::array<short, 65536> ansi = InvertTable(AnsiDecodeTable);
    static const std::array<short, 65536> oem850 = InvertTable(Oem850DecodeTable);
    static const std::array<short, 65536> ascii = [] {
        std::array<short, 65536> table;
        table.fill(-1);
        for (short b = 0; b < 0x80; ++b)
            table[size_t(b)] = b;
        return table;
    }();
    switch (set) {
    case CharacterSet::Oem850:
        return oem850;
    case CharacterSet::Utf8:
        return ascii;
    case CharacterSet::Ansi:
        break;
    }
    return ansi;
}

bool IsValidUtf8(std::string_view bytes)
{
    for (size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const size_t length = Utf8SequenceLength(bytes.substr(i));
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string BytesToUtf8(CharacterSet set, std::string_view bytes)
{
    if (set == CharacterSet::Utf8)
        return CopyValidUtf8(bytes, "\xEF\xBF\xBD");
    const std::array<char16_t, 256> &decode = DecodeTable(set);
    std::string utf8;
    utf8.reserve(bytes.size());
    char character[4];
    for (unsigned char b : bytes)
        utf8.append(character, PutUtf8(decode[b], character));
    return utf8;
}

std::string Utf8ToBytes(CharacterSet set, std::string_view utf8)
{
    if (set == CharacterSet::Utf8)
        return CopyValidUtf8(utf8, "?");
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
