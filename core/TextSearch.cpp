// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TextSearch.h"

#include "core/CodePage.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace core {

namespace {

// The letters of both eight-bit sets come from Latin-1 and Latin Extended-A: below this
// every character has its entry in a set's table of folding, above it every character is
// itself (in UTF-8 documents too, which may hold any letter: Greek or Cyrillic letters
// would need their pairs added here).
constexpr char32_t FoldedRange = 0x180;
using FoldTable = std::array<char32_t, FoldedRange>;

// The simple case pairs (capital, small) below FoldedRange, as Unicode's case mapping
// has them. Both letters of each pair take the same number of bytes in UTF-8, so a
// case-blind match is as long as its pattern. İ/ı (U+0130/U+0131) and ſ (U+017F) pair with
// ASCII letters only in full or Turkic mappings and are left out; ß has no simple capital.
std::vector<std::pair<char32_t, char32_t>> CasePairs()
{
    std::vector<std::pair<char32_t, char32_t>> pairs;
    const auto range = [&](char32_t first, char32_t last, char32_t toSmall, char32_t step) {
        for (char32_t capital = first; capital <= last; capital += step)
            pairs.emplace_back(capital, capital + toSmall);
    };
    range(U'A', U'Z', 0x20, 1);
    range(0xC0, 0xD6, 0x20, 1); // À..Ö
    range(0xD8, 0xDE, 0x20, 1); // Ø..Þ
    range(0x100, 0x12E, 1, 2);  // Ā..Į
    range(0x132, 0x136, 1, 2);  // Ĳ..Ķ
    range(0x139, 0x147, 1, 2);  // Ĺ..Ň
    range(0x14A, 0x176, 1, 2);  // Ŋ..Ŷ
    pairs.emplace_back(0x178, 0xFF); // Ÿ ÿ
    range(0x179, 0x17D, 1, 2);  // Ź..Ž
    return pairs;
}

// A pair folds in a set that holds both of its letters.
FoldTable MakeFoldTable(CharacterSet set)
{
    FoldTable table{};
    for (char32_t ch = 0; ch < FoldedRange; ++ch)
        table[ch] = ch;
    for (const auto &[capital, small] : CasePairs())
        if (IsRepresentable(set, char16_t(capital)) && IsRepresentable(set, char16_t(small)))
            table[capital] = small;
    return table;
}

struct SetFolding {
    CharacterSet Set;
    FoldTable Table;
};

// One row for each character set of documents.
const FoldTable &FoldTableOf(CharacterSet set)
{
    static const SetFolding foldings[] = {
        {CharacterSet::Ansi, MakeFoldTable(CharacterSet::Ansi)},
        {CharacterSet::Oem850, MakeFoldTable(CharacterSet::Oem850)},
        {CharacterSet::Utf8, MakeFoldTable(CharacterSet::Utf8)},
    };
    const auto row = std::find_if(std::begin(foldings), std::end(foldings),
                                  [set](const SetFolding &folding) { return folding.Set == set; });
    return row != std::end(foldings) ? row->Table : foldings[0].Table;
}

struct Decoded {
    char32_t Ch;
    std::size_t Length; // 0: not a character's first byte, or cut off
};

Decoded DecodeAt(const unsigned char *at, std::size_t available)
{
    const unsigned char lead = at[0];
    if (lead < 0x80)
        return {lead, 1};
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || length > available)
        return {lead, 0};
    char32_t ch = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((at[i] & 0xC0) != 0x80)
            return {lead, 0};
        ch = (ch << 6) | (at[i] & 0x3F);
    }
    return {ch, length};
}


unsigned char AsciiLower(unsigned char byte) { return byte >= 'A' && byte <= 'Z' ? byte + 0x20 : byte; }

// The pattern with every letter folded; bytes that are no character stay as they are.
std::string FoldPattern(std::string_view pattern, CharacterSet set)
{
    std::string folded;
    folded.reserve(pattern.size());
    const auto *bytes = reinterpret_cast<const unsigned char *>(pattern.data());
    for (std::size_t i = 0; i < pattern.size();) {
        const Decoded decoded = DecodeAt(bytes + i, pattern.size() - i);
        if (decoded.Length == 0) {
            folded += char(bytes[i++]);
            continue;
        }
        AppendUtf8(folded, FoldCase(set, decoded.Ch));
        i += decoded.Length;
    }
    return folded;
}

enum class CharClass { Space, Word, Punctuation };

CharClass ClassOf(unsigned char byte)
{
    if (byte < 0x20 || byte == ' ')
        return CharClass::Space;
    if (byte >= 0x80 || byte == '_' || (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z')
        || (byte >= 'a' && byte <= 'z'))
        return CharClass::Word;
    return CharClass::Punctuation;
}

} // namespace

char32_t FoldCase(CharacterSet set, char32_t ch) { return ch < FoldedRange ? FoldTableOf(set)[ch] : ch; }

TextSearch::TextSearch(std::string_view pattern, bool matchCase, bool wholeWords, CharacterSet set)
    : Pattern(matchCase ? std::string(pattern) : FoldPattern(pattern, set)), MatchCase(matchCase),
      WholeWords(wholeWords), Set(set)
{
    for (int byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<unsigned char>(byte);
        ByteClass[b] = matchCase ? b : b < 0x80 ? AsciiLower(b) : b < 0xC0 ? 0x80 : 0xC0;
    }
    for (const char ch : Pattern)
        ClassPattern += char(ByteClass[static_cast<unsigned char>(ch)]);
    const std::size_t length = Pattern.size();
    Skip.fill(std::max<std::size_t>(length, 1));
    for (std::size_t i = 0; i + 1 < length; ++i)
        Skip[static_cast<unsigned char>(ClassPattern[i])] = length - 1 - i;
}

// The bytes at at have the pattern's classes already; a case-blind match has the pattern's
// letters in either case, character by character.
bool TextSearch::Matches(const unsigned char *at) const
{
    const std::size_t length = Pattern.size();
    if (MatchCase)
        return std::memcmp(at, Pattern.data(), length) == 0;
    const auto *pattern = reinterpret_cast<const unsigned char *>(Pattern.data());
    for (std::size_t i = 0; i < length;) {
        if (at[i] < 0x80) {
            if (AsciiLower(at[i]) != pattern[i])
                return false;
            ++i;
            continue;
        }
        const Decoded text = DecodeAt(at + i, length - i);
        const Decoded wanted = DecodeAt(pattern + i, length - i);
        if (text.Length == 0 || wanted.Length == 0) {
            if (at[i] != pattern[i])
                return false;
            ++i;
            continue;
        }
        if (text.Length != wanted.Length || FoldCase(Set, text.Ch) != wanted.Ch)
            return false;
        i += text.Length;
    }
    return true;
}

// A word starts where the class changes to word or punctuation (or at the text's start),
// and ends where it changes from one (or at the text's end).
bool TextSearch::IsWordAt(std::string_view text, std::size_t start) const
{
    const auto at = [&](std::size_t i) { return ClassOf(static_cast<unsigned char>(text[i])); };
    const std::size_t end = start + Pattern.size();
    const CharClass first = at(start);
    const CharClass last = at(end - 1);
    const bool startsWord = start == 0 || (first != CharClass::Space && at(start - 1) != first);
    const bool endsWord = end == text.size() || (last != CharClass::Space && at(end) != last);
    return startsWord && endsWord;
}

std::optional<TextRange> TextSearch::Find(std::string_view text, std::size_t from, std::size_t to) const
{
    const std::size_t length = Pattern.size();
    to = std::min(to, text.size());
    if (length == 0 || from > to || to - from < length)
        return std::nullopt;
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    const auto *classes = reinterpret_cast<const unsigned char *>(ClassPattern.data());
    const unsigned char lastClass = classes[length - 1];
    const std::size_t lastStart = to - length;
    for (std::size_t start = from; start <= lastStart;) {
        const unsigned char tail = ByteClass[bytes[start + length - 1]];
        if (tail == lastClass) {
            std::size_t i = 0;
            while (i + 1 < length && ByteClass[bytes[start + i]] == classes[i])
                ++i;
            if (i + 1 == length && Matches(bytes + start) && (!WholeWords || IsWordAt(text, start)))
                return TextRange{start, start + length};
        }
        start += Skip[tail];
    }
    return std::nullopt;
}

} // namespace core
