// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DocumentText.h"

#include "core/CodePage.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace core {

namespace {

// Plain ASCII without line breaks is the common case: it is widened or narrowed sixteen
// characters at a time, up to the first character that needs the tables or is a line
// break. Without SSE2 everything goes through the tables.
constexpr std::ptrdiff_t Block = 16;

#ifdef __SSE2__
// Widens the sixteen bytes at p into out and returns how many of them lead up to the
// first byte that is CR or 0x80 and above (16 when there is none).
int WidenPlainBytes(const unsigned char *p, char16_t *out)
{
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi8(x, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 8), _mm_unpackhi_epi8(x, zero));
    const unsigned special = unsigned(_mm_movemask_epi8(_mm_or_si128(x, _mm_cmpeq_epi8(x, _mm_set1_epi8('\r')))));
    return special ? std::countr_zero(special) : int(Block);
}

// Narrows the sixteen units at p into out and returns how many of them lead up to the
// first unit that is LF or 0x80 and above.
int NarrowPlainUnits(const char16_t *p, char *out)
{
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 8));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(a, b));
    const __m128i high = _mm_set1_epi16(short(0xFF80));
    const __m128i lf = _mm_set1_epi16('\n');
    const __m128i zero = _mm_setzero_si128();
    const __m128i ones = _mm_cmpeq_epi16(zero, zero);
    const auto special = [&](__m128i v) {
        return _mm_or_si128(_mm_xor_si128(_mm_cmpeq_epi16(_mm_and_si128(v, high), zero), ones), _mm_cmpeq_epi16(v, lf));
    };
    const unsigned mask = unsigned(_mm_movemask_epi8(_mm_packs_epi16(special(a), special(b))));
    return mask ? std::countr_zero(mask) : int(Block);
}
// Copies the sixteen bytes at p to out and returns how many of them lead up to the first
// byte that is 0x80 and above or one of the two line-break bytes.
int CopyPlainBytes(const unsigned char *p, unsigned char *out)
{
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out), x);
    const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(x, _mm_set1_epi8('\n')));
    const unsigned special = unsigned(_mm_movemask_epi8(_mm_or_si128(x, breaks)));
    return special ? std::countr_zero(special) : int(Block);
}
#else
int WidenPlainBytes(const unsigned char *, char16_t *) { return 0; }
int NarrowPlainUnits(const char16_t *, char *) { return 0; }
int CopyPlainBytes(const unsigned char *, unsigned char *) { return 0; }
#endif

// The UTF-8 form of each byte's character in a set: up to three bytes and their count.
struct Utf8Character {
    unsigned char length;
    std::array<char, 3> bytes;
};

std::array<Utf8Character, 256> MakeUtf8Table(CharacterSet set)
{
    std::array<Utf8Character, 256> table{};
    for (int b = 0; b < 256; ++b) {
        const char16_t ch = ByteToUnicode(set, static_cast<unsigned char>(b));
        Utf8Character &u = table[size_t(b)];
        if (ch < 0x80) {
            u = {1, {char(ch), 0, 0}};
        } else if (ch < 0x800) {
            u = {2, {char(0xC0 | (ch >> 6)), char(0x80 | (ch & 0x3F)), 0}};
        } else {
            u = {3, {char(0xE0 | (ch >> 12)), char(0x80 | ((ch >> 6) & 0x3F)), char(0x80 | (ch & 0x3F))}};
        }
    }
    return table;
}

const std::array<Utf8Character, 256> &Utf8Table(CharacterSet set)
{
    static const std::array<Utf8Character, 256> ansi = MakeUtf8Table(CharacterSet::Ansi);
    static const std::array<Utf8Character, 256> oem = MakeUtf8Table(CharacterSet::Oem850);
    return set == CharacterSet::Oem850 ? oem : ansi;
}

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The code point of the UTF-8 sequence at p (before end), and its length; a malformed or
// cut sequence is one byte long and has no code point (-1). Characters beyond the 16-bit
// range have one too many bits for the sets' tables and count as -1 as well.
std::pair<long, int> NextCodePoint(const unsigned char *p, const unsigned char *end)
{
    const unsigned char b = *p;
    const int length = b < 0xC2 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF5 ? 4 : 1;
    if (length == 1 || end - p < length)
        return {b < 0x80 ? long(b) : -1, 1};
    for (int i = 1; i < length; ++i) {
        if (!IsContinuation(p[i]))
            return {-1, 1};
    }
    if (length == 4)
        return {-1, 4};
    const long point = length == 2 ? ((b & 0x1F) << 6) | (p[1] & 0x3F)
                                   : ((b & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    return {point < (length == 2 ? 0x80 : 0x800) ? -1 : point, length};
}

} // namespace

size_t DecodeDocument(std::string_view bytes, char16_t *out, CharacterSet set)
{
    const std::array<char16_t, 256> &decode = DecodeTable(set);
    char16_t *const start = out;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const unsigned char *const end = p + bytes.size();
    while (p < end) {
        // The output never runs ahead of the input, so a whole block always fits.
        if (end - p >= Block) {
            const int plain = WidenPlainBytes(p, out);
            p += plain;
            out += plain;
            if (plain == Block)
                continue;
        }
        // One byte through the table, or a line break: CR and CR LF become one.
        const unsigned char b = *p++;
        if (b != '\r') {
            *out++ = decode[b];
            continue;
        }
        *out++ = u'\n';
        if (p < end && *p == '\n')
            ++p;
    }
    return size_t(out - start);
}

size_t EncodedDocumentSize(std::u16string_view text)
{
    const auto breaks = std::count_if(text.begin(), text.end(),
                                      [](char16_t ch) { return ch == u'\n' || ch == ParagraphSeparator; });
    return text.size() + size_t(breaks);
}

size_t EncodeDocument(std::u16string_view text, char *out, CharacterSet set)
{
    char *const start = out;
    const std::array<short, 65536> &table = EncodeTable(set);
    const char16_t *p = text.data();
    const char16_t *const end = p + text.size();
    while (p < end) {
        // The output is never shorter than the input still to come, so a block fits.
        if (end - p >= Block) {
            const int plain = NarrowPlainUnits(p, out);
            p += plain;
            out += plain;
            if (plain == Block)
                continue;
        }
        const char16_t ch = *p++;
        if (ch == u'\n' || ch == ParagraphSeparator) {
            *out++ = '\r';
            *out++ = '\n';
        } else {
            *out++ = table[ch] < 0 ? '?' : char(table[ch]);
        }
    }
    return size_t(out - start);
}

void RereadDocument(std::u16string_view text, char16_t *out, CharacterSet written, CharacterSet read)
{
    const std::array<short, 65536> &encode = EncodeTable(written);
    const std::array<char16_t, 256> &decode = DecodeTable(read);
    for (const char16_t ch : text) {
        if (ch == u'\n' || ch == u'\r' || ch == ParagraphSeparator)
            *out++ = u'\n';
        else
            *out++ = decode[size_t(encode[ch] < 0 ? '?' : encode[ch])];
    }
}

std::u16string MissingCharacters(std::u16string_view text, CharacterSet set)
{
    const std::array<short, 65536> &encode = EncodeTable(set);
    std::vector<bool> named(65536);
    std::u16string missing;
    for (const char16_t ch : text) {
        if (encode[ch] >= 0 || ch == ParagraphSeparator || named[ch])
            continue;
        named[ch] = true;
        missing += ch;
    }
    return missing;
}

size_t DecodeDocumentUtf8(std::string_view bytes, char *out, CharacterSet set, bool &afterCr)
{
    const std::array<Utf8Character, 256> &table = Utf8Table(set);
    auto *const start = reinterpret_cast<unsigned char *>(out);
    auto *o = start;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = p + bytes.size();
    if (afterCr && p < end && *p == '\n')
        ++p;
    afterCr = false;
    while (p < end) {
        // The output never runs behind the input, so a whole block always fits.
        if (end - p >= Block) {
            const int plain = CopyPlainBytes(p, o);
            p += plain;
            o += plain;
            if (plain == Block)
                continue;
        }
        const unsigned char b = *p++;
        if (b == '\r') {
            *o++ = '\n';
            if (p == end)
                afterCr = true;
            else if (*p == '\n')
                ++p;
            continue;
        }
        const Utf8Character &u = table[b];
        for (int i = 0; i < u.length; ++i)
            *o++ = static_cast<unsigned char>(u.bytes[size_t(i)]);
    }
    return size_t(o - start);
}

size_t EncodeDocumentUtf8(std::string_view utf8, char *out, CharacterSet set)
{
    const std::array<short, 65536> &table = EncodeTable(set);
    auto *const start = reinterpret_cast<unsigned char *>(out);
    auto *o = start;
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto *const end = p + utf8.size();
    while (p < end) {
        // The output is never shorter than the input still to come, so a block fits.
        if (end - p >= Block) {
            const int plain = CopyPlainBytes(p, o);
            p += plain;
            o += plain;
            if (plain == Block)
                continue;
        }
        if (*p == '\r' || *p == '\n') {
            if (*p == '\r' && end - p > 1 && p[1] == '\n')
                ++p;
            ++p;
            *o++ = '\r';
            *o++ = '\n';
            continue;
        }
        const auto [point, length] = NextCodePoint(p, end);
        p += length;
        const short byte = point < 0 ? short(-1) : table[size_t(point)];
        *o++ = byte < 0 ? '?' : static_cast<unsigned char>(byte);
    }
    return size_t(o - start);
}

size_t Utf8PieceEnd(std::string_view utf8, size_t wanted)
{
    size_t end = std::min(wanted, utf8.size());
    if (end == utf8.size())
        return end;
    // Back to the start of the character that wanted would cut, at most three bytes.
    for (int i = 0; i < 3 && end > 0 && IsContinuation(static_cast<unsigned char>(utf8[end])); ++i)
        --end;
    if (end > 0 && utf8[end - 1] == '\r' && utf8[end] == '\n')
        --end;
    return end;
}

size_t WidestLineColumns(std::string_view utf8, size_t tabWidth)
{
    size_t widest = 0;
    size_t column = 0;
    for (const char c : utf8) {
        if (c == '\n' || c == '\r') {
            widest = std::max(widest, column);
            column = 0;
        } else if (c == '\t') {
            column += tabWidth - column % tabWidth;
        } else if (!IsContinuation(static_cast<unsigned char>(c))) {
            ++column;
        }
    }
    return std::max(widest, column);
}

std::u16string_view FileNamePart(std::u16string_view path)
{
    const size_t slash = path.rfind(u'/');
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

} // namespace core
