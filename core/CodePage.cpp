// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CodePage.h"

namespace core {
namespace {

// Converts between the bytes of a character set and UTF-8, and builds the reverse tables from the
// decode tables. In a reverse table the index is a UTF-16 code unit and -1 marks a character the
// set lacks. For the UTF-8 set both conversions copy the text and replace what Utf8SequenceLength
// rejects; for the other sets they go character by character.
std::array<short, 65536> InvertTable(const std::array<char16_t, 256> &decode)
{
    std::array<short, 65536> table;
    table.fill(-1);
    // If two bytes decoded to the same character, the higher byte would win, being written last.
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
        // Moving on by a single byte lets the copy resume at the next valid lead: E2 82 41 yields
        // two replacements and then "A".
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

// Each table is built once, on the first call, and lives in static storage, so the returned
// reference stays valid between calls.
const std::array<short, 65536> &EncodeTable(CharacterSet set)
{
    static const std::array<short, 65536> ansi = InvertTable(AnsiDecodeTable);
    static const std::array<short, 65536> oem850 = InvertTable(Oem850DecodeTable);
    // Only ASCII characters are a single byte in UTF-8; everything else stays -1 here.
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

// Returns 0 for empty input, a malformed sequence or one cut off by the end of bytes, so a caller
// must handle 0 before adding the result to its position.
size_t Utf8SequenceLength(std::string_view bytes)
{
    if (bytes.empty())
        return 0;
    const auto at = [&bytes](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80)
        return 1;
    // 80 to BF only continue a sequence, C0 and C1 could only start overlong forms, and leads
    // above F4 lie beyond U+10FFFF.
    if (lead < 0xC2 || lead > 0xF4)
        return 0;
    const size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // Must precede the reads of the following bytes, which at() does not check.
    if (bytes.size() < length)
        return 0;
    // The second byte's range rules out overlong forms, surrogates and code points
    // beyond U+10FFFF.
    const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    // For example, ED A0 80 would encode the surrogate U+D800; A0 is above 9F, so it is refused.
    const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (at(1) < low || at(1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if ((at(i) & 0xC0) != 0x80)
            return 0;
    return length;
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
    for (unsigned char b : bytes) {
        // A table entry is a char16_t, so three bytes are enough: U+2500 becomes E2 94 80.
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
    if (set == CharacterSet::Utf8)
        return CopyValidUtf8(utf8, "?");
    std::string bytes;
    bytes.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char lead = utf8[i];
        char32_t c = lead;
        size_t length = 1;
        // The lead byte alone sets the length and the payload bits; unlike the UTF-8 branch above,
        // this loop expects well-formed input and does not validate it.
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
        // The bound on i + k keeps a sequence cut off at the end from reading past the text.
        for (size_t k = 1; k < length && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        // The range test comes before the cast, which would otherwise drop the high bits and turn
        // U+100C4 into U+00C4. A character the set lacks gives one "?", however many bytes it had.
        const int b = c > 0xFFFF ? -1 : UnicodeToByte(set, char16_t(c));
        bytes += b < 0 ? '?' : char(b);
    }
    return bytes;
}

} // namespace core
