// SPDX-License-Identifier: GPL-3.0-or-later
// The character sets of documents: bytes decode and encode back to themselves (in UTF-8:
// valid UTF-8), line breaks as CR LF; text encodes and decodes back to itself, with '?'
// for what the set cannot hold; the UTF-8 wrappers of the core give the bytes back;
// reading a text again in another set equals saving in one and opening in the other; the
// guess takes any bytes, gives UTF-8 only for valid UTF-8, and gives the same for the
// bytes in pieces. The same through UTF-8, as the editor keeps its text, read and written
// in pieces cut anywhere. In every character set.
#include "core/CharacterSetGuess.h"
#include "core/CodePage.h"
#include "core/DocumentText.h"
#include "fuzz/FuzzCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using core::CharacterSet;
using fuzz::Require;

constexpr CharacterSet CharacterSets[] = {CharacterSet::Ansi, CharacterSet::Oem850, CharacterSet::Utf8};

// The fuzz build treats a missing case as an error, so a new character set cannot be
// added without this file naming it, and then it belongs in CharacterSets above too.
const char *NameOf(CharacterSet set)
{
    switch (set) {
    case CharacterSet::Ansi:
        return "(ANSI)";
    case CharacterSet::Oem850:
        return "(OEM 850)";
    case CharacterSet::Utf8:
        return "(UTF-8)";
    }
    return "(?)";
}

// The bytes with every CR LF, lone CR and lone LF written as CR LF.
std::string WithCrLf(std::string_view bytes)
{
    std::string result;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            result += "\r\n";
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            result += bytes[i];
        }
    }
    return result;
}

bool IsHighSurrogate(char16_t ch) { return ch >= 0xD800 && ch < 0xDC00; }
bool IsLowSurrogate(char16_t ch) { return ch >= 0xDC00 && ch < 0xE000; }

// What a text reads as after a save and an open: every line break, CR included, is one
// '\n', and a character the set cannot hold is '?'; so is a surrogate without its partner
// in UTF-8.
std::u16string AsSavedAndOpened(std::u16string_view text, CharacterSet set)
{
    std::u16string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i];
        if (ch == u'\r' || ch == u'\n' || ch == core::ParagraphSeparator) {
            result += u'\n';
        } else if (set == CharacterSet::Utf8 && IsHighSurrogate(ch) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            result += text.substr(i++, 2);
        } else if (set == CharacterSet::Utf8 && (IsHighSurrogate(ch) || IsLowSurrogate(ch))) {
            result += u'?';
        } else {
            result += core::IsRepresentable(set, ch) ? ch : u'?';
        }
    }
    return result;
}

// The buffers have exactly the room the functions promise to need, so that the address
// sanitizer catches a write past it.
std::u16string Decoded(std::string_view bytes, CharacterSet set)
{
    std::vector<char16_t> out(bytes.size());
    const std::size_t length = core::DecodeDocument(bytes, out.data(), set);
    Require(length <= bytes.size(), "decoding never lengthens", NameOf(set));
    return std::u16string(out.data(), length);
}

std::string Encoded(std::u16string_view text, CharacterSet set)
{
    std::vector<char> out(core::EncodedDocumentSize(text, set));
    const std::size_t length = core::EncodeDocument(text, out.data(), set);
    Require(length == out.size(), "encoding writes EncodedDocumentSize bytes", NameOf(set));
    return std::string(out.data(), length);
}

// The input's bytes in pairs as UTF-16 code units, low byte first.
std::u16string CodeUnits(std::string_view bytes)
{
    std::u16string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += char16_t(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    return text;
}

// The bytes read as UTF-8 in two pieces cut at cut, in a buffer of exactly the room
// promised; then written back in pieces cut where Utf8PieceEnd allows.
std::string DecodedUtf8(std::string_view bytes, CharacterSet set, std::size_t cut)
{
    std::vector<char> out(3 * bytes.size());
    bool afterCr = false;
    std::size_t length = core::DecodeDocumentUtf8(bytes.substr(0, cut), out.data(), set, afterCr);
    length += core::DecodeDocumentUtf8(bytes.substr(cut), out.data() + length, set, afterCr);
    return std::string(out.data(), length);
}

std::string EncodedUtf8(std::string_view text, CharacterSet set, std::size_t piece)
{
    std::string bytes;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = core::Utf8PieceEnd(text, at + piece);
        Require(end > at, "a piece of five bytes or more is never empty", NameOf(set));
        std::vector<char> out(2 * (end - at));
        bytes.append(out.data(), core::EncodeDocumentUtf8(text.substr(at, end - at), out.data(), set));
        at = end;
    }
    return bytes;
}

void CheckSet(std::string_view bytes, CharacterSet set)
{
    const char *name = NameOf(set);
    // Any bytes in an 8-bit set, valid UTF-8 in UTF-8; malformed bytes are written as
    // valid UTF-8.
    const bool whole = set != CharacterSet::Utf8 || core::IsValidUtf8(bytes);
    const std::string saved = Encoded(Decoded(bytes, set), set);
    Require(!whole || saved == WithCrLf(bytes), "open then save gives the bytes back", name);
    Require(set != CharacterSet::Utf8 || core::IsValidUtf8(saved), "UTF-8 is saved as valid UTF-8", name);

    const std::u16string text = CodeUnits(bytes);
    Require(Decoded(Encoded(text, set), set) == AsSavedAndOpened(text, set), "save then open gives the text back",
            name);

    Require(!whole || core::Utf8ToBytes(set, core::BytesToUtf8(set, bytes)) == bytes,
            "the UTF-8 wrappers give the bytes back", name);
    // Any text, also broken UTF-8, gives at most one byte per byte.
    Require(core::Utf8ToBytes(set, bytes).size() <= bytes.size(), "UTF-8 never encodes longer", name);

    const std::size_t cut = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % (bytes.size() + 1);
    const std::string utf8 = DecodedUtf8(bytes, set, cut);
    Require(EncodedUtf8(utf8, set, 5 + cut % 7) == WithCrLf(bytes), "open then save through UTF-8 gives the bytes back",
            name);
    // Any text, also broken UTF-8, is written with a byte for each character or less.
    Require(EncodedUtf8(bytes, set, 5 + cut % 5).size() <= 2 * bytes.size(), "UTF-8 text never encodes longer than promised",
            name);

    const std::u16string missing = core::MissingCharacters(text, set);
    for (const char16_t ch : text)
        Require(core::IsRepresentable(set, ch) || ch == u'\r' || ch == u'\n' || ch == core::ParagraphSeparator
                    || missing.find(ch) != std::u16string::npos,
                "every character the set lacks is named", name);

    for (const CharacterSet read : CharacterSets) {
        const std::size_t room = core::RereadDocumentRoom(text, set, read);
        std::vector<char16_t> out(room);
        const std::size_t length = core::RereadDocument(text, out.data(), set, read);
        Require(read == CharacterSet::Utf8 ? length <= room : length == room, "reading again fills its room", name);
        Require(std::u16string(out.data(), length) == Decoded(Encoded(text, set), read),
                "reading again equals saving then opening in the other set", name);
    }
}

void CheckGuess(std::string_view bytes)
{
    const CharacterSet guessed = core::GuessCharacterSet(bytes);
    const bool high = std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    Require(guessed != CharacterSet::Utf8 || (high && core::IsValidUtf8(bytes)), "UTF-8 only for valid UTF-8 beyond ASCII",
            "(guess)");
    Require(guessed == CharacterSet::Utf8 || !high || !core::IsValidUtf8(bytes), "valid UTF-8 beyond ASCII is UTF-8",
            "(guess)");
    core::CharacterSetTally whole, pieces;
    whole.Add(bytes);
    const std::size_t cut = bytes.empty() ? 0 : static_cast<unsigned char>(bytes.back()) % (bytes.size() + 1);
    pieces.Add(bytes.substr(0, cut));
    pieces.Add(bytes.substr(cut));
    Require(pieces == whole, "the tally in pieces is the tally of the whole", "(guess)");
    Require(!whole.ByteOrderMark() || (guessed == CharacterSet::Utf8 && bytes.starts_with("\xEF\xBB\xBF")),
            "a byte-order mark only at the start of UTF-8", "(guess)");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    for (const CharacterSet set : CharacterSets)
        CheckSet(bytes, set);
    CheckGuess(bytes);
    return 0;
}
