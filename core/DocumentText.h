// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A document's bytes on disk and its text in the editor. Bytes are in the document's
// character set (Windows-1252, DOS 850 or UTF-8); every line break of a file (CR LF, lone
// LF, lone CR) becomes one line break of the text, and every line break of the text is
// written as CR LF. All other bytes come back unchanged (in UTF-8: all of valid UTF-8).
// A UTF-8 byte-order mark at the start of a file is no part of the text: whoever reads
// and writes the file keeps it apart (ByteOrderMarkLength).
#include <cstddef>
#include <string>
#include <string_view>

#include "core/CodePage.h"

namespace core {

// Paragraph separator, as the editor's raw text separates its lines.
inline constexpr char16_t ParagraphSeparator = 0x2029;

inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";
// 3 when the bytes of a UTF-8 file start with the byte-order mark, else 0 (always in the
// 8-bit sets, where these bytes are characters of the text).
size_t ByteOrderMarkLength(std::string_view bytes, CharacterSet set);

// Decodes bytes into out (room for bytes.size() code units), line breaks as '\n'; in
// UTF-8 each byte of a malformed sequence becomes U+FFFD. Returns the number of code
// units written.
size_t DecodeDocument(std::string_view bytes, char16_t *out, CharacterSet set = CharacterSet::Ansi);

// Bytes needed for the text in the set, its lines separated by '\n' or U+2029.
size_t EncodedDocumentSize(std::u16string_view text, CharacterSet set = CharacterSet::Ansi);
// Encodes into out (room for EncodedDocumentSize(text, set) bytes; twice text.size() is
// always enough in the 8-bit sets, three times in UTF-8); characters the set cannot hold,
// and in UTF-8 a surrogate without its partner, become '?'. Returns the number of bytes
// written.
size_t EncodeDocument(std::u16string_view text, char *out, CharacterSet set = CharacterSet::Ansi);

// The text as the bytes a save in the set `written` would write now, read again in the
// set `read`, into out (room for RereadDocumentRoom code units), line breaks ('\n',
// U+2029, CR) as '\n'. The same as EncodeDocument then DecodeDocument. Between the 8-bit
// sets each character gives one; a character written as UTF-8 gives one for each of its
// bytes. Returns the number of code units written.
size_t RereadDocument(std::u16string_view text, char16_t *out, CharacterSet written, CharacterSet read);
// The length RereadDocument gives; when it reads as UTF-8, the most it can give.
size_t RereadDocumentRoom(std::u16string_view text, CharacterSet written, CharacterSet read);

// The characters of text that the set cannot hold, each once, in the order they first
// appear; line breaks aside. A character beyond U+FFFF is its two code units. UTF-8
// lacks none.
std::u16string MissingCharacters(std::u16string_view text, CharacterSet set);

// The same for text kept as UTF-8, as the editor keeps it, so that a file is read and
// written in pieces without a whole-file copy in another form.
//
// Decodes bytes into UTF-8 text in out (room for 3 * bytes.size() bytes), every line break
// as '\n'. afterCr carries a CR at the very end of one piece to the next, so that a CR LF
// split between two pieces stays one line break; start with false. In the set UTF-8 the
// bytes stay as they are, so that pieces may cut a character anywhere. Returns the number
// of bytes written.
size_t DecodeDocumentUtf8(std::string_view bytes, char *out, CharacterSet set, bool &afterCr);
// Encodes UTF-8 text into out (room for 2 * utf8.size() bytes): every line break ('\n',
// CR LF or a lone CR) as CR LF; characters the set cannot hold, and malformed bytes,
// become '?'; in the set UTF-8 all other bytes stay as they are. Returns the number of
// bytes written. Cut the text with Utf8PieceEnd.
size_t EncodeDocumentUtf8(std::string_view utf8, char *out, CharacterSet set);
// Where a piece of UTF-8 text that should end near wanted may end: at wanted, or a few
// bytes before it so that no character and no CR LF is cut in two (at most three in
// well-formed text, four in any). A piece that would be five bytes or longer is never
// empty.
size_t Utf8PieceEnd(std::string_view utf8, size_t wanted);
// The columns of the text's widest line, tabs to the next multiple of tabWidth.
size_t WidestLineColumns(std::string_view utf8, size_t tabWidth);

// The file-name part of a path: the text after the last '/'.
std::u16string_view FileNamePart(std::u16string_view path);

} // namespace core
