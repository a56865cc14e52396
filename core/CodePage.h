#pragma once
// Windows-1252 ("ANSI"), the code page of documents and the configuration file.
// Every one of the 256 byte values has a character, so a file decodes and encodes
// back to the same bytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace core {

// The character of one byte. The five bytes that Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control characters of the same value.
char16_t AnsiToUnicode(unsigned char byte);

// The byte of one UTF-16 code unit, or -1 when the code page cannot hold it.
int UnicodeToAnsi(char16_t ch);

// Decodes bytes.size() bytes into out, which must hold as many code units.
void DecodeAnsi(std::string_view bytes, char16_t *out);

// Encodes text into out, which must hold text.size() bytes; characters the code page
// cannot hold become '?'.
void EncodeAnsi(std::u16string_view text, char *out);

bool IsAnsiRepresentable(char16_t ch);

// UTF-8 wrappers for the short texts of the core (configuration lines).
std::string AnsiToUtf8(std::string_view bytes);
std::string Utf8ToAnsi(std::string_view utf8);

} // namespace core
