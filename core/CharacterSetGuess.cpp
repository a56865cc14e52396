// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CharacterSetGuess.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace core {
namespace {

// The characters of both 8-bit sets lie in these ranges, and KindIn knows them all; a
// character outside them in a table would need KindIn to learn it first.
constexpr bool KindKnown(char16_t c)
{
    return c < 0x0300 || (c >= 0x2000 && c < 0x2070) || (c >= 0x20A0 && c < 0x20D0) || c == 0x2122
        || (c >= 0x2500 && c < 0x2600);
}

constexpr bool IsAsciiLetter(char16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// ASCII matters only as a neighbour, so apart from its letters it is "other".
constexpr CharacterKind KindIn(char16_t c)
{
    if (c < 0x80)
        return IsAsciiLetter(c) ? CharacterKind::Letter : CharacterKind::Other;
    if (c < 0xA0) // the C1 controls
        return CharacterKind::Other;
    if (c < 0xC0) {
        switch (c) {
        case 0x00AA: // ª
        case 0x00B5: // µ
        case 0x00BA: // º
            return CharacterKind::Letter;
        case 0x00A0: // no-break space
        case 0x00AD: // soft hyphen
        case 0x00B7: // middle dot
            return CharacterKind::Other;
        default:
            return CharacterKind::Sign;
        }
    }
    if (c < 0x0100)
        return c == 0x00D7 || c == 0x00F7 ? CharacterKind::Sign : CharacterKind::Letter; // × ÷
    if (c < 0x02B0) // Latin Extended-A and -B, IPA
        return CharacterKind::Letter;
    if (c < 0x0300) // spacing modifiers: accents standing alone (ˆ ˜)
        return CharacterKind::Sign;
    if ((c >= 0x2010 && c <= 0x2015) || c == 0x2018 || c == 0x2019) // dashes and apostrophes
        return CharacterKind::Other;
    if ((c >= 0x2016 && c <= 0x205E) || (c >= 0x20A0 && c < 0x20D0) || c == 0x2122 || (c >= 0x2500 && c < 0x2600))
        return CharacterKind::Sign;
    return CharacterKind::Other;
}

static_assert([] {
    for (int b = 0; b < 256; ++b)
        if (!KindKnown(AnsiDecodeTable[b]) || !KindKnown(Oem850DecodeTable[b]))
            return false;
    return true;
}());

// How typical a byte's character is for a batch file written in either set; bytes not
// listed say nothing here.
struct TypicalCharacter {
    unsigned char byte;
    std::uint8_t ansi;
    std::uint8_t oem;
};

constexpr TypicalCharacter TypicalCharacters[] = {
    // German letters of 850; 0x84 and 0x94 are weak, being also Windows' „ and ”.
    {0x84, 1, 2}, // ä | „
    {0x94, 1, 2}, // ö | ”
    {0x8E, 0, 3}, // Ä | Ž
    {0x99, 0, 3}, // Ö | ™
    {0x9A, 0, 3}, // Ü | š
    {0xE1, 0, 3}, // ß | á
    // Other Western letters and signs of 850.
    {0x82, 0, 1}, // é | ‚
    {0x85, 1, 1}, // à | …
    {0x87, 0, 1}, // ç | ‡
    {0x88, 0, 1}, // ê | ˆ
    {0x8A, 0, 1}, // è | Š
    {0xA4, 0, 1}, // ñ | ¤
    {0xA5, 0, 1}, // Ñ | ¥
    {0xF5, 0, 1}, // § | õ
    {0xF8, 0, 1}, // ° | ø
    // Line drawing and blocks of 850.
    {0xB3, 0, 2}, // │ | ³
    {0xBA, 0, 2}, // ║ | º
    {0xBB, 1, 2}, // ╗ | »
    {0xBC, 0, 2}, // ╝ | ¼
    {0xC8, 0, 2}, // ╚ | È
    {0xC9, 0, 2}, // ╔ | É
    {0xCD, 0, 2}, // ═ | Í
    {0xC4, 2, 2}, // ─ | Ä
    {0xDA, 0, 2}, // ┌ | Ú
    {0xBF, 0, 2}, // ┐ | ¿
    {0xC0, 0, 2}, // └ | À
    {0xD9, 0, 2}, // ┘ | Ù
    {0xC3, 0, 2}, // ├ | Ã
    {0xB4, 0, 2}, // ┤ | ´
    {0xC5, 0, 1}, // ┼ | Å
    {0xC2, 0, 1}, // ┬ | Â
    {0xC1, 0, 1}, // ┴ | Á
    {0xCC, 0, 1}, // ╠ | Ì
    {0xB9, 0, 1}, // ╣ | ¹
    {0xCB, 0, 1}, // ╦ | Ë
    {0xCA, 0, 1}, // ╩ | Ê
    {0xCE, 0, 1}, // ╬ | Î
    {0xB0, 1, 1}, // ░ | °
    {0xB1, 0, 1}, // ▒ | ±
    {0xB2, 0, 1}, // ▓ | ²
    {0xDB, 0, 1}, // █ | Û
    {0xDC, 3, 1}, // ▄ | Ü
    {0xDF, 3, 1}, // ▀ | ß
    {0xFE, 0, 1}, // ■ | þ
    // German and Western letters and signs of Windows-1252.
    {0xE4, 3, 0}, // ä | õ
    {0xF6, 3, 0}, // ö | ÷
    {0xFC, 3, 0}, // ü | ³
    {0xD6, 3, 0}, // Ö | Í
    {0x93, 2, 0}, // “ | ô
    {0x80, 2, 0}, // € | Ç
    {0xE9, 1, 0}, // é | Ú
    {0xE8, 1, 0}, // è | Þ
    {0xE0, 1, 0}, // à | Ó
    {0xE7, 1, 0}, // ç | þ
    {0x96, 1, 0}, // – | û
    {0x92, 1, 0}, // ’ | Æ
};

// A byte between letters that is a letter in one set only; a byte Windows leaves undefined.
constexpr std::uint64_t WordLetterWeight = 4;
constexpr std::uint64_t UndefinedWeight = 4;
// At least this much for 850's line drawing in an ECHO line.
constexpr std::uint64_t EchoDrawingWeight = 2;

enum class LetterOnly : std::uint8_t { Neither, Ansi, Oem };

// What the guess needs to know of a byte, from the two code pages' tables.
struct ByteTraits {
    bool ansiLetter = false;
    bool oemLetter = false;
    LetterOnly letterOnly = LetterOnly::Neither; // a letter in one set, a sign in the other
    bool undefinedInAnsi = false;                // a C1 control in Windows-1252
    bool drawing = false;                        // a line-drawing or block character in 850
    std::uint8_t ansi = 0;                       // the weights of TypicalCharacters
    std::uint8_t oem = 0;
};

constexpr std::array<ByteTraits, 256> Traits = [] {
    std::array<ByteTraits, 256> traits{};
    for (int b = 0; b < 256; ++b) {
        const CharacterKind ansi = KindIn(AnsiDecodeTable[b]), oem = KindIn(Oem850DecodeTable[b]);
        ByteTraits &t = traits[b];
        t.ansiLetter = ansi == CharacterKind::Letter;
        t.oemLetter = oem == CharacterKind::Letter;
        if (t.ansiLetter && oem == CharacterKind::Sign)
            t.letterOnly = LetterOnly::Ansi;
        else if (t.oemLetter && ansi == CharacterKind::Sign)
            t.letterOnly = LetterOnly::Oem;
        t.undefinedInAnsi = AnsiDecodeTable[b] >= 0x80 && AnsiDecodeTable[b] < 0xA0;
        t.drawing = Oem850DecodeTable[b] >= 0x2500 && Oem850DecodeTable[b] <= 0x25A0;
    }
    for (const TypicalCharacter &c : TypicalCharacters) {
        traits[c.byte].ansi = c.ansi;
        traits[c.byte].oem = c.oem;
    }
    return traits;
}();

constexpr unsigned char Upper(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

constexpr bool IsAsciiAlphanumeric(unsigned char c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9'); }

constexpr bool IsLineBreak(unsigned char c) { return c == '\r' || c == '\n'; }

using LineStart = CharacterSetTally::LineStart;

// Whether one of the eight ASCII bytes of word is a line break.
bool HoldsLineBreak(std::uint64_t word)
{
    constexpr std::uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
    const auto holds = [](std::uint64_t w, unsigned char b) {
        const std::uint64_t x = w ^ (ones * b);
        return ((x - ones) & ~x & highs) != 0;
    };
    return holds(word, '\r') || holds(word, '\n');
}

struct Evidence {
    std::uint64_t ansi = 0;
    std::uint64_t oem = 0;
};

// What byte, above 0x7F, between previous and next says for each set.
inline Evidence Weigh(unsigned char previous, unsigned char byte, unsigned char next, bool inEcho)
{
    const ByteTraits &t = Traits[byte], &before = Traits[previous], &after = Traits[next];
    if (t.undefinedInAnsi)
        return {0, UndefinedWeight};
    // Line drawing comes in runs; a letter of one set between letters of that set, one of
    // them ASCII, is a word's letter, unless it touches line drawing: "ÄÄÄ" is "───" more
    // likely.
    const bool touchesDrawing = t.drawing && (before.drawing || after.drawing);
    if (!touchesDrawing && t.letterOnly != LetterOnly::Neither && (previous < 0x80 || next < 0x80)) {
        const bool oem = t.letterOnly == LetterOnly::Oem;
        if (oem ? before.oemLetter && after.oemLetter : before.ansiLetter && after.ansiLetter)
            return oem ? Evidence{0, WordLetterWeight} : Evidence{WordLetterWeight, 0};
    }
    // In an ECHO line, line drawing that repeats ("═══") or has no letter of the Windows
    // reading beside it ("ECHO ─ Ende ─") is drawing, not part of a Windows word ("ÄNDERN").
    const bool sameRun = previous == byte || next == byte;
    if (inEcho && t.drawing && (sameRun || (!before.ansiLetter && !after.ansiLetter)))
        return {0, std::max<std::uint64_t>(t.oem, EchoDrawingWeight)};
    // Right after another byte above 0x7F, line drawing counts for 850 only.
    return {t.drawing && previous >= 0x80 ? 0u : std::uint64_t(t.ansi), t.oem};
}

// Weighs the tally's Current, a byte above 0x7F, now that its successor is known.
inline void WeighCurrent(CharacterSetTally &tally, unsigned char next)
{
    const Evidence e = Weigh(tally.Previous, tally.Current, next, tally.CurrentInEcho);
    tally.AnsiEvidence += e.ansi;
    tally.OemEvidence += e.oem;
}

// Well-formed UTF-8 only: shortest forms, no surrogates, nothing beyond U+10FFFF.
void FollowUtf8(CharacterSetTally &tally, unsigned char byte)
{
    if (tally.Utf8Pending > 0) {
        if (byte < tally.Utf8Low || byte > tally.Utf8High) {
            tally.Utf8 = false;
            return;
        }
        --tally.Utf8Pending;
        tally.Utf8Low = 0x80;
        tally.Utf8High = 0xBF;
        return;
    }
    if (byte < 0x80)
        return;
    if (byte < 0xC2 || byte > 0xF4) {
        tally.Utf8 = false;
        return;
    }
    tally.Utf8Pending = byte < 0xE0 ? 1 : byte < 0xF0 ? 2 : 3;
    tally.Utf8Low = byte == 0xE0 ? 0xA0 : byte == 0xF0 ? 0x90 : 0x80;
    tally.Utf8High = byte == 0xED ? 0x9F : byte == 0xF4 ? 0x8F : 0xBF;
}

// Where a line whose start has not settled yet stands after byte, no line break.
inline LineStart AfterLineStart(LineStart line, unsigned char byte)
{
    const unsigned char c = Upper(byte);
    switch (line) {
    case LineStart::Blanks:
        if (c == ' ' || c == '\t' || c == '@')
            return line;
        return c == 'E' ? LineStart::E : LineStart::Other;
    case LineStart::E:
        return c == 'C' ? LineStart::EC : LineStart::Other;
    case LineStart::EC:
        return c == 'H' ? LineStart::ECH : LineStart::Other;
    case LineStart::ECH:
        return c == 'O' ? LineStart::ECHO : LineStart::Other;
    case LineStart::ECHO:
        return IsAsciiAlphanumeric(c) ? LineStart::Other : LineStart::Echo;
    case LineStart::Echo:
    case LineStart::Other:
        break;
    }
    return line;
}

inline void Step(CharacterSetTally &tally, unsigned char next)
{
    if (tally.Current >= 0x80)
        WeighCurrent(tally, next);
    if (tally.Utf8)
        FollowUtf8(tally, next);
    if (IsLineBreak(next))
        tally.Line = LineStart::Blanks;
    else if (tally.Line < LineStart::Echo)
        tally.Line = AfterLineStart(tally.Line, next);
    if (tally.StartLength < 3)
        tally.Start[tally.StartLength++] = next;
    tally.HighBytes += next >= 0x80;
    tally.Previous = tally.Current;
    tally.Current = next;
    tally.CurrentInEcho = tally.Line == LineStart::Echo;
}

// Eight bytes of ASCII: a line that has settled stays as it is until a line break.
inline void SkipPlainWord(CharacterSetTally &tally, const unsigned char *word, bool lineBreak)
{
    if (tally.Current >= 0x80)
        WeighCurrent(tally, word[0]);
    if (tally.Utf8Pending > 0)
        tally.Utf8 = false;
    int from = 0;
    if (lineBreak) {
        from = 8;
        while (!IsLineBreak(word[from - 1]))
            --from;
        tally.Line = LineStart::Blanks;
    }
    for (int i = from; i < 8 && tally.Line < LineStart::Echo; ++i)
        tally.Line = AfterLineStart(tally.Line, word[i]);
    tally.Previous = word[6];
    tally.Current = word[7];
    tally.CurrentInEcho = tally.Line == LineStart::Echo;
}

} // namespace

CharacterKind KindOf(char16_t ch) { return KindIn(ch); }

CharacterSet GuessCharacterSet(std::string_view bytes)
{
    CharacterSetTally tally;
    tally.Add(bytes);
    return tally.Guess();
}

// The tally works on a copy of its own, which the bytes cannot alias: its fields stay in
// registers.
void CharacterSetTally::Add(std::string_view bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const size_t size = bytes.size();
    CharacterSetTally tally = *this;
    for (size_t i = 0; i < size;) {
        // Plain ASCII changes only the neighbours and where the line stands.
        if (size - i >= 8 && tally.StartLength == 3) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            if ((word & 0x8080808080808080u) == 0) {
                SkipPlainWord(tally, p + i, HoldsLineBreak(word));
                i += 8;
                continue;
            }
        }
        // Around bytes above 0x7F: ASCII in a settled line only moves the neighbours on.
        const size_t end = std::min(size, i + 8);
        for (; i < end; ++i) {
            const unsigned char next = p[i];
            if (tally.Current < 0x80 && next < 0x80 && !IsLineBreak(next) && tally.Line >= LineStart::Echo
                && tally.Utf8Pending == 0 && tally.StartLength == 3) {
                tally.Previous = tally.Current;
                tally.Current = next;
                continue;
            }
            Step(tally, next);
        }
    }
    *this = tally;
}






CharacterSet CharacterSetTally::Guess() const
{
    if (HighBytes == 0)
        return CharacterSet::Ansi;
    if (Utf8 && Utf8Pending == 0)
        return CharacterSet::Utf8;
    CharacterSetTally last = *this;
    if (last.Current >= 0x80)
        WeighCurrent(last, '\n'); // the last byte, before the end
    return last.OemEvidence > 2 * last.AnsiEvidence && last.OemEvidence >= HighBytes ? CharacterSet::Oem850
                                                                                      : CharacterSet::Ansi;
}

bool CharacterSetTally::ByteOrderMark() const
{
    return Guess() == CharacterSet::Utf8 && StartLength == 3
        && std::string_view(reinterpret_cast<const char *>(Start), 3) == "\xEF\xBB\xBF";
}

} // namespace core
