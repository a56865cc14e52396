#include "core/DocumentText.h"

#include "core/CodePage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace core {

namespace {

constexpr std::uint64_t HighBits8 = 0x8080808080808080ull;
constexpr std::uint64_t Ones8 = 0x0101010101010101ull;
constexpr std::uint64_t HighBits16 = 0xFF80FF80FF80FF80ull;
constexpr std::uint64_t Ones16 = 0x0001000100010001ull;
constexpr std::uint64_t Sign16 = 0x8000800080008000ull;

// True when one of the eight bytes of x equals the byte in every lane of pattern.
constexpr bool HasByte(std::uint64_t x, std::uint64_t pattern)
{
    const std::uint64_t v = x ^ pattern;
    return ((v - Ones8) & ~v & HighBits8) != 0;
}

constexpr bool HasUnit(std::uint64_t x, std::uint64_t pattern)
{
    const std::uint64_t v = x ^ pattern;
    return ((v - Ones16) & ~v & Sign16) != 0;
}

} // namespace

size_t DecodeDocument(std::string_view bytes, char16_t *out)
{
    char16_t *const start = out;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const unsigned char *const end = p + bytes.size();
    while (p < end) {
        // Eight bytes without CR at a time: plain ASCII widens unchanged, anything else
        // goes through the table.
        while (end - p >= 8) {
            std::uint64_t chunk;
            std::memcpy(&chunk, p, 8);
            if (HasByte(chunk, 0x0D0D0D0D0D0D0D0Dull))
                break;
            if (chunk & HighBits8) {
                for (int i = 0; i < 8; ++i)
                    out[i] = AnsiToUnicode(p[i]);
            } else {
                for (int i = 0; i < 8; ++i)
                    out[i] = char16_t(p[i]);
            }
            out += 8;
            p += 8;
        }
        if (p == end)
            break;
        const unsigned char b = *p++;
        if (b != '\r') {
            *out++ = AnsiToUnicode(b);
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

void EncodeDocument(std::u16string_view text, char *out)
{
    const char16_t *p = text.data();
    const char16_t *const end = p + text.size();
    while (p < end) {
        // Four ASCII units without a line break at a time: they narrow unchanged.
        while (end - p >= 4) {
            std::uint64_t chunk;
            std::memcpy(&chunk, p, 8);
            if ((chunk & HighBits16) || HasUnit(chunk, 0x000A000A000A000Aull))
                break;
            for (int i = 0; i < 4; ++i)
                out[i] = char(p[i]);
            out += 4;
            p += 4;
        }
        if (p == end)
            break;
        const char16_t ch = *p++;
        if (ch == u'\n' || ch == ParagraphSeparator) {
            *out++ = '\r';
            *out++ = '\n';
        } else {
            EncodeAnsi(std::u16string_view(&ch, 1), out++);
        }
    }
}

std::u16string_view FileNamePart(std::u16string_view path)
{
    const size_t slash = path.rfind(u'/');
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

} // namespace core
