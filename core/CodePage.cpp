#include "core/CodePage.h"

#include <array>

namespace core {
namespace {

// Bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> HighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr std::array<char16_t, 256> MakeDecodeTable()
{
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = (b >= 0x80 && b < 0xA0) ? HighControlRange[b - 0x80] : char16_t(b);
    return table;
}

constexpr std::array<char16_t, 256> DecodeTable = MakeDecodeTable();

} // namespace

char16_t AnsiToUnicode(unsigned char byte) { return DecodeTable[byte]; }

int UnicodeToAnsi(char16_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return ch;
    for (int i = 0; i < 32; ++i)
        if (HighControlRange[i] == ch)
            return 0x80 + i;
    return -1;
}

bool IsAnsiRepresentable(char16_t ch) { return UnicodeToAnsi(ch) >= 0; }

void DecodeAnsi(std::string_view bytes, char16_t *out)
{
    for (unsigned char b : bytes)
        *out++ = DecodeTable[b];
}

void EncodeAnsi(std::u16string_view text, char *out)
{
    for (char16_t ch : text) {
        if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) {
            *out++ = char(ch);
        } else {
            const int b = UnicodeToAnsi(ch);
            *out++ = b < 0 ? '?' : char(b);
        }
    }
}

std::string AnsiToUtf8(std::string_view bytes)
{
    std::string utf8;
    utf8.reserve(bytes.size());
    for (unsigned char b : bytes) {
        const char32_t c = DecodeTable[b];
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

std::string Utf8ToAnsi(std::string_view utf8)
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
        const int b = c > 0xFFFF ? -1 : UnicodeToAnsi(char16_t(c));
        bytes += b < 0 ? '?' : char(b);
    }
    return bytes;
}

} // namespace core
