#include "core/CodePage.h"


namespace core {


int UnicodeToAnsi(char16_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return ch;
    for (int i = 0; i < 32; ++i)
        if (AnsiHighControlRange[i] == ch)
            return 0x80 + i;
    return -1;
}

bool IsAnsiRepresentable(char16_t ch) { return UnicodeToAnsi(ch) >= 0; }

std::string AnsiToUtf8(std::string_view bytes)
{
    std::string utf8;
    utf8.reserve(bytes.size());
    for (unsigned char b : bytes) {
        const char32_t c = AnsiDecodeTable[b];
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
