// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DocumentText.h"

#include "core/CodePage.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <string>
#include <utility>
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

// In the set UTF-8 every byte stands for itself.
std::array<Utf8Character, 256> MakeUtf8Table(CharacterSet set)
{
    std::array<Utf8Character, 256> table{};
    for (int b = 0; b < 256; ++b) {
        const char16_t ch = ByteToUnicode(set, static_cast<unsigned char>(b));
        Utf8Character &u = table[size_t(b)];
        if (!IsEightBit(set)) {
            u = {1, {char(b), 0, 0}};
        } else if (ch < 0x80) {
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
    static const std::array<Utf8Character, 256> utf8 = MakeUtf8Table(CharacterSet::Utf8);
    switch (set) {
    case CharacterSet::Oem850:
        return oem;
    case CharacterSet::Utf8:
        return utf8;
    case CharacterSet::Ansi:
        break;
    }
    return ansi;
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

bool IsHighSurrogate(char16_t ch) { return ch >= 0xD800 && ch < 0xDC00; }
bool IsLowSurrogate(char16_t ch) { return ch >= 0xDC00 && ch < 0xE000; }
bool IsLineBreak(char16_t ch) { return ch == u'\n' || ch == ParagraphSeparator; }

// The code point that starts text[i] and its length in code units; a lone surrogate is
// a code point of its own.
std::pair<char32_t, size_t> CodePointAt(std::u16string_view text, size_t i)
{
    const char16_t ch = text[i];
    if (IsHighSurrogate(ch) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
        return {0x10000 + ((char32_t(ch) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00), 2};
    return {ch, 1};
}

// The UTF-8 form of a code point into out; a lone surrogate is '?'. Returns its length.
size_t PutUtf8(char32_t c, unsigned char *out)
{
    if (c < 0x80) {
        out[0] = static_cast<unsigned char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
        out[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c >= 0xD800 && c < 0xE000) {
        out[0] = '?';
        return 1;
    }
    if (c < 0x10000) {
        out[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
        out[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<unsigned char>(0xF0 | (c >> 18));
    out[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 4;
}

// The code point of the well-formed UTF-8 sequence of the given length at p.
char32_t Utf8CodePoint(const unsigned char *p, size_t length)
{
    switch (length) {
    case 2:
        return char32_t(p[0] & 0x1F) << 6 | (p[1] & 0x3F);
    case 3:
        return char32_t(p[0] & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    case 4:
        return char32_t(p[0] & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6 | (p[3] & 0x3F);
    default:
        return p[0];
    }
}

// Bytes of UTF-8 into UTF-16, line breaks as '\n', each byte of a malformed sequence as
// U+FFFD. No sequence gives more code units than it has bytes.
size_t DecodeUtf8Document(std::string_view bytes, char16_t *out)
{
    char16_t *const start = out;
    const auto *const begin = reinterpret_cast<const unsigned char *>(bytes.data());
    const unsigned char *p = begin;
    const unsigned char *const end = p + bytes.size();
    while (p < end) {
        if (end - p >= Block) {
            const int plain = WidenPlainBytes(p, out);
            p += plain;
            out += plain;
            if (plain == Block)
                continue;
        }
        const unsigned char b = *p;
        if (b == '\r') {
            *out++ = u'\n';
            p += end - p > 1 && p[1] == '\n' ? 2 : 1;
            continue;
        }
        const size_t length = Utf8SequenceLength(bytes.substr(size_t(p - begin)));
        if (length == 0) {
            *out++ = 0xFFFD;
            ++p;
            continue;
        }
        const char32_t c = Utf8CodePoint(p, length);
        p += length;
        if (c < 0x10000) {
            *out++ = char16_t(c);
        } else {
            *out++ = char16_t(0xD800 + ((c - 0x10000) >> 10));
            *out++ = char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return size_t(out - start);
}

// UTF-16 into UTF-8, line breaks as CR LF.
size_t EncodeUtf8Document(std::u16string_view text, char *out)
{
    auto *o = reinterpret_cast<unsigned char *>(out);
    for (size_t i = 0; i < text.size();) {
        if (text.size() - i >= size_t(Block)) {
            const int plain = NarrowPlainUnits(text.data() + i, reinterpret_cast<char *>(o));
            i += size_t(plain);
            o += plain;
            if (plain == Block)
                continue;
        }
        if (IsLineBreak(text[i])) {
            *o++ = '\r';
            *o++ = '\n';
            ++i;
            continue;
        }
        const auto [c, units] = CodePointAt(text, i);
        o += PutUtf8(c, o);
        i += units;
    }
    return size_t(o - reinterpret_cast<unsigned char *>(out));
}

} // namespace

size_t ByteOrderMarkLength(std::string_view bytes, CharacterSet set)
{
    return set == CharacterSet::Utf8 && bytes.starts_with(Utf8ByteOrderMark) ? Utf8ByteOrderMark.size() : 0;
}

size_t DecodeDocument(std::string_view bytes, char16_t *out, CharacterSet set)
{
    if (set == CharacterSet::Utf8)
        return DecodeUtf8Document(bytes, out);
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

size_t EncodedDocumentSize(std::u16string_view text, CharacterSet set)
{
    if (IsEightBit(set))
        return text.size() + size_t(std::count_if(text.begin(), text.end(), IsLineBreak));
    size_t size = 0;
    unsigned char bytes[4];
    for (size_t i = 0; i < text.size();) {
        const auto [c, units] = CodePointAt(text, i);
        size += IsLineBreak(text[i]) ? 2 : PutUtf8(c, bytes);
        i += units;
    }
    return size;
}

size_t EncodeDocument(std::u16string_view text, char *out, CharacterSet set)
{
    if (set == CharacterSet::Utf8)
        return EncodeUtf8Document(text, out);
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

size_t RereadDocument(std::u16string_view text, char16_t *out, CharacterSet written, CharacterSet read)
{
    if (read == CharacterSet::Utf8) {
        // Sequences may span characters of the text: decoded from the bytes as a whole.
        std::string bytes(EncodedDocumentSize(text, written), '\0');
        bytes.resize(EncodeDocument(text, bytes.data(), written));
        std::u16string decoded(bytes.size(), u'\0');
        decoded.resize(DecodeUtf8Document(bytes, decoded.data()));
        return size_t(std::copy(decoded.begin(), decoded.end(), out) - out);
    }
    const std::array<char16_t, 256> &decode = DecodeTable(read);
    char16_t *const start = out;
    if (written == CharacterSet::Utf8) {
        unsigned char bytes[4];
        for (size_t i = 0; i < text.size();) {
            const auto [c, units] = CodePointAt(text, i);
            i += units;
            if (c == u'\n' || c == u'\r' || c == ParagraphSeparator) {
                *out++ = u'\n';
                continue;
            }
            const size_t length = PutUtf8(c, bytes);
            for (size_t k = 0; k < length; ++k)
                *out++ = decode[bytes[k]];
        }
        return size_t(out - start);
    }
    const std::array<short, 65536> &encode = EncodeTable(written);
    for (const char16_t ch : text) {
        if (ch == u'\n' || ch == u'\r' || ch == ParagraphSeparator)
            *out++ = u'\n';
        else
            *out++ = decode[size_t(encode[ch] < 0 ? '?' : encode[ch])];
    }
    return size_t(out - start);
}

size_t RereadDocumentRoom(std::u16string_view text, CharacterSet written, CharacterSet read)
{
    if (written != CharacterSet::Utf8 || read == CharacterSet::Utf8)
        return text.size();
    size_t room = 0;
    unsigned char bytes[4];
    for (size_t i = 0; i < text.size();) {
        const auto [c, units] = CodePointAt(text, i);
        room += c == u'\r' || IsLineBreak(text[i]) ? 1 : PutUtf8(c, bytes);
        i += units;
    }
    return room;
}

std::u16string MissingCharacters(std::u16string_view text, CharacterSet set)
{
    std::u16string missing;
    if (!IsEightBit(set))
        return missing;
    const std::array<short, 65536> &encode = EncodeTable(set);
    std::vector<bool> named(0x110000);
    for (size_t i = 0; i < text.size();) {
        const auto [c, units] = CodePointAt(text, i);
        const std::u16string_view character = text.substr(i, units);
        i += units;
        if ((c < 0x10000 && encode[c] >= 0) || c == ParagraphSeparator || named[c])
            continue;
        named[c] = true;
        missing += character;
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
        if (!IsEightBit(set)) {
            *o++ = *p++;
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
