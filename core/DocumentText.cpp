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
#else
int WidenPlainBytes(const unsigned char *, char16_t *) { return 0; }
int NarrowPlainUnits(const char16_t *, char *) { return 0; }
#endif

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

std::u16string_view FileNamePart(std::u16string_view path)
{
    const size_t slash = path.rfind(u'/');
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

} // namespace core
