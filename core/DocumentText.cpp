#include "core/DocumentText.h"

#include "core/CodePage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace core {

namespace {

constexpr std::uint64_t HighBits8 = 0x8080808080808080ull;

// Decodes a run that holds no CR: eight bytes at a time, plain ASCII widened directly,
// anything else through the table.
char16_t *DecodeRun(const unsigned char *p, const unsigned char *end, char16_t *out)
{
    for (; end - p >= 8; p += 8, out += 8) {
        std::uint64_t chunk;
        std::memcpy(&chunk, p, 8);
        if (chunk & HighBits8) {
            for (int i = 0; i < 8; ++i)
                out[i] = AnsiToUnicode(p[i]);
        } else {
            for (int i = 0; i < 8; ++i)
                out[i] = char16_t(p[i]);
        }
    }
    while (p < end)
        *out++ = AnsiToUnicode(*p++);
    return out;
}

} // namespace

size_t DecodeDocument(std::string_view bytes, char16_t *out)
{
    char16_t *const start = out;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const unsigned char *const end = p + bytes.size();
    while (p < end) {
        const void *found = std::memchr(p, '\r', size_t(end - p));
        const unsigned char *cr = found ? static_cast<const unsigned char *>(found) : end;
        out = DecodeRun(p, cr, out);
        if (cr == end)
            break;
        *out++ = u'\n';
        p = cr + 1;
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

namespace {

// The byte of every UTF-16 unit, '?' where the code page has none. Line breaks are
// handled before the table is asked.
const std::array<unsigned char, 65536> &EncodeTable()
{
    static const std::array<unsigned char, 65536> table = [] {
        std::array<unsigned char, 65536> t{};
        for (int ch = 0; ch < 65536; ++ch) {
            const int b = UnicodeToAnsi(char16_t(ch));
            t[size_t(ch)] = b < 0 ? '?' : static_cast<unsigned char>(b);
        }
        return t;
    }();
    return table;
}

} // namespace

void EncodeDocument(std::u16string_view text, char *out)
{
    const std::array<unsigned char, 65536> &table = EncodeTable();
    for (const char16_t ch : text) {
        if (ch == u'\n' || ch == ParagraphSeparator) {
            *out++ = '\r';
            *out++ = '\n';
        } else {
            *out++ = char(table[ch]);
        }
    }
}

std::u16string_view FileNamePart(std::u16string_view path)
{
    const size_t slash = path.rfind(u'/');
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

} // namespace core
