// SPDX-License-Identifier: GPL-3.0-or-later
// The batch check's characters: those DOS shows otherwise than the editor, and the text
// after the end of the file.
#include "core/BatchScan.h"

#include <algorithm>

namespace core::batch {
namespace {

// Byte 0xFF, DOS's invisible blank ("ECHO ÿ" prints an empty line): put there on purpose.
constexpr char32_t DosBlank = 0x00A0;
// Box-drawing characters in a row, more than a Windows text has.
constexpr size_t BoxRun = 3;

// What DOS shows for a character that Windows writes as its byte in Windows-1252.
char32_t ShownByDos(char32_t c)
{
    const int byte = c < 0x10000 ? UnicodeToAnsi(char16_t(c)) : -1;
    return byte < 0 ? U'?' : ByteToUnicode(CharacterSet::Oem850, (unsigned char)byte);
}

bool IsLetter(char32_t c)
{
    return (c < 0x80 && IsAsciiLetter(char(c))) || c == 0xAA || c == 0xB5 || c == 0xBA
           || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x370 && c <= 0x3FF);
}

// Box drawing and blocks; "¦" stands in code page 850 where code page 437 has a half block.
bool IsBox(char32_t c) { return (c >= 0x2500 && c <= 0x259F) || c == 0xA6; }

// Windows' apostrophes, which stand between letters in "Müller’s" and "don’t".
bool IsApostrophe(char32_t c) { return c == 0x2018 || c == 0x2019; }

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// The bytes Windows-1252 leaves undefined; 0x81 is "ü" in DOS.
bool IsUndefinedInWindows(char32_t c) { return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D; }

// Signs of Windows-1252 that hardly ever end a word there, while their bytes are letters
// in DOS: "på" read as "p†", "garçon" ending in "‡".
bool IsUnlikelyWordEnd(char32_t c)
{
    return c == 0x2020 || c == 0x2021 || c == 0x02C6 || c == 0x201A || c == 0x2022 || c == 0x2013 || c == 0x2014
           || c == 0x20AC;
}

// What tells that the character c, read as Windows-1252 between before and after, is a
// byte of DOS text: a byte Windows leaves undefined; a letter of DOS that is none in
// Windows, between two letters ("l„uft", but not an apostrophe) or ending a word where
// Windows has a sign that ends none ("p†"); DOS's "½" or "¼" after a digit ("5¬" for "5¼").
bool IsDosLetterSign(char32_t before, char32_t c, char32_t after, char32_t shown)
{
    if (IsUndefinedInWindows(c))
        return true;
    if (IsLetter(before) && !IsLetter(c) && !IsApostrophe(c) && IsLetter(shown)
        && (IsLetter(after) || IsUnlikelyWordEnd(c)))
        return true;
    return IsDigit(before) && (shown == 0xBD || shown == 0xBC);
}

// Where text read as Windows-1252 shows signs of DOS text: a letter of DOS as above, a row
// of characters that DOS shows as box drawing ("ÉÍÍÍ»"), or as many characters standing
// alone that DOS shows as box drawing ("ECHO Ý" for a half block) as isolatedBoxes. None
// when there is no such place.
size_t DosSignAt(std::string_view text, size_t isolatedBoxes)
{
    char32_t before = 0;
    size_t boxes = 0;
    size_t boxStart = 0;
    size_t alone = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t at = i;
        if ((unsigned char)text[i] < 0x80) { // ASCII, the usual case, without decoding
            before = (unsigned char)text[i++];
            boxes = 0;
            continue;
        }
        const char32_t c = NextCharacter(text, i);
        size_t next = i;
        const char32_t after = i < text.size() ? NextCharacter(text, next) : 0;
        const char32_t shown = ShownByDos(c);
        if (IsBox(shown)) {
            boxStart = boxes++ == 0 ? at : boxStart;
            if (boxes == BoxRun)
                return boxStart;
            if (!IsLetter(before) && !IsLetter(after) && !IsBox(ShownByDos(after)) && boxes == 1
                && ++alone == isolatedBoxes)
                return at;
        } else {
            boxes = 0;
        }
        if (IsDosLetterSign(before, c, after, shown))
            return at;
        before = c;
    }
    return None;
}

// The first character of the line outside ASCII that DOS shows otherwise.
size_t FirstForeignAt(std::string_view line, bool utf8)
{
    for (size_t i = 0; i < line.size();) {
        const size_t at = i;
        if ((unsigned char)line[i] < 0x80) {
            ++i;
            continue;
        }
        const char32_t c = NextCharacter(line, i);
        if (utf8 || ShownByDos(c) != DosBlank)
            return at;
    }
    return None;
}

} // namespace

ForeignLines::ForeignLines(BatchFindings &all, std::string_view text, const CheckOptions &options)
    : All(all)
{
    if (options.Utf8 || options.Set == CharacterSet::Utf8)
        Documents = Kind::Utf8;
    else if (options.Set == CharacterSet::Ansi)
        Documents = DosSignAt(text, 2) == None ? Kind::Windows : Kind::DosText;
}

size_t ForeignLines::Reported(std::string_view line) const
{
    switch (Documents) {
    case Kind::Windows:
        return FirstForeignAt(line, false);
    case Kind::Utf8:
        return FirstForeignAt(line, true);
    case Kind::DosText:
        return DosSignAt(line, 1);
    case Kind::None:
        break;
    }
    return None;
}

void ForeignLines::Add(std::string_view line, LineFindings &findings)
{
    if (Documents == Kind::None)
        return;
    const size_t at = Reported(line);
    if (at == None)
        return;
    if (First != None) {
        ++All[First].Count;
        return;
    }
    const BatchProblem problem = Documents == Kind::Utf8      ? BatchProblem::Utf8Characters
                                 : Documents == Kind::DosText ? BatchProblem::DosTextAsWindows
                                                              : BatchProblem::ForeignCharacters;
    size_t end = at;
    const char32_t c = NextCharacter(line, end);
    BatchFinding finding = findings.Found(problem, line.substr(at, end - at));
    finding.Shown = Documents == Kind::Utf8 ? c : ShownByDos(c);
    const size_t before = All.size();
    findings.Add(finding);
    if (All.size() > before)
        First = before;
}

std::string_view TextAfterEnd(std::string_view whole, size_t end)
{
    for (size_t i = end; i < whole.size(); ++i) {
        const char c = whole[i];
        if (c == EndOfFile || c == '\0' || IsBlank(c) || c == '\r' || c == '\n')
            continue;
        if (whole.substr(i, 3) == "\xE2\x80\xA9") {
            i += 2;
            continue;
        }
        return whole.substr(i);
    }
    return {};
}

size_t LineNumberAt(std::string_view text, size_t offset)
{
    const std::string_view before = text.substr(0, offset);
    size_t line = 1 + size_t(std::count(before.begin(), before.end(), '\n'));
    for (size_t at = before.find("\xE2\x80\xA9"); at != None; at = before.find("\xE2\x80\xA9", at + 3))
        ++line;
    return line;
}

} // namespace core::batch
