// SPDX-License-Identifier: GPL-3.0-or-later
// The document's character-set and line-break conversion in the core, at every position
// of the sixteen-character blocks that plain text is converted in; reading a text again in
// another set, and the characters a set lacks.
#include "core/DocumentText.h"

#include <QTest>

#include <string>
#include <vector>

// Takes file bytes through the core's conversions into UTF-16 or UTF-8 text and back into bytes,
// and compares both ends with what a test table expects. The conversions write into a buffer the
// caller has made large enough and return the length they used, so the tests size for the worst
// case first and cut down afterwards. Line breaks are one LF inside the text and CR LF in the
// bytes, which is why a file with a lone CR or LF does not come back as it was. Three character
// sets take part: the two 8-bit ones, where one byte is one character, and UTF-8.
class DocumentTextTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
    // row of that table, so both must be renamed together.
    void specialAtEveryPosition_data();
    void specialAtEveryPosition();
    void everyByteRoundTrips_data();
    void everyByteRoundTrips();
    void rereadIsSavedBytesReadAgain_data();
    void rereadIsSavedBytesReadAgain();
    void missingCharacters_data();
    void missingCharacters();
    // Has no table: it loops over the sets and the cuts itself.
    void utf8InPiecesCutAnywhere();
    void utf8BeyondTheSets_data();
    void utf8BeyondTheSets();
    void malformedUtf8_data();
    void malformedUtf8();
    void widestLineColumns_data();
    void widestLineColumns();
};

namespace {

// QString::fromStdU16String would drop a U+FEFF at the start.
QString Text16(const std::u16string &text)
{
    // The length is passed along, so a NUL inside the text does not end it.
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

// The whole file as one piece, in the UTF-8 form the editor works with.
std::string DecodeUtf8(std::string_view bytes, core::CharacterSet set)
{
    // The worst case is one byte that becomes three: 0x80 in the ANSI set is the euro sign, E2 82
    // AC in UTF-8.
    std::string text(3 * bytes.size(), '\0');
    // The decoder's memory of a CR at the end of the previous piece; a whole text has no previous
    // piece, so it starts false.
    bool afterCr = false;
    text.resize(core::DecodeDocumentUtf8(bytes, text.data(), set, afterCr));
    return text;
}

// The way back to the bytes of a save.
std::string EncodeUtf8(std::string_view text, core::CharacterSet set)
{
    // Line breaks set the worst case: a single LF becomes the two bytes CR LF.
    std::string bytes(2 * text.size(), '\0');
    bytes.resize(core::EncodeDocumentUtf8(text, bytes.data(), set));
    return bytes;
}

} // namespace

// The test tables hold this type in a column and QFETCH takes it out by its meta-type. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(core::CharacterSet)

void DocumentTextTest::specialAtEveryPosition_data()
{
    QTest::addColumn<QByteArray>("special"); // what stands in the plain text
    QTest::addColumn<QByteArray>("saved");   // what comes back on disk
    QTest::addColumn<QString>("shown");      // what the editor holds
    QTest::addColumn<core::CharacterSet>("set");
    const auto ansi = core::CharacterSet::Ansi;
    const auto dos = core::CharacterSet::Oem850;
    QTest::newRow("CR LF") << QByteArray("\r\n") << QByteArray("\r\n") << QStringLiteral("\n") << ansi;
    // A lone CR, like the lone LF below, is saved as CR LF, so here the saved bytes differ from
    // those read.
    QTest::newRow("lone CR") << QByteArray("\r") << QByteArray("\r\n") << QStringLiteral("\n") << ansi;
    QTest::newRow("lone LF") << QByteArray("\n") << QByteArray("\r\n") << QStringLiteral("\n") << ansi;
    QTest::newRow("umlaut") << QByteArray("\xE4") << QByteArray("\xE4") << QStringLiteral("ä") << ansi;
    QTest::newRow("euro") << QByteArray("\x80") << QByteArray("\x80") << QStringLiteral("€") << ansi;
    // A byte without a character of its own in the set is shown as the control character of the
    // same number, so that it can be saved unchanged.
    QTest::newRow("undefined byte") << QByteArray("\x81") << QByteArray("\x81") << QStringLiteral("\u0081") << ansi;
    // The length 1 is needed: without it the literal would end at its NUL and the row would hold
    // nothing.
    QTest::newRow("NUL") << QByteArray("\0", 1) << QByteArray("\0", 1) << QString(QChar(0)) << ansi;
    QTest::newRow("DOS umlaut") << QByteArray("\x84") << QByteArray("\x84") << QStringLiteral("ä") << dos;
    QTest::newRow("DOS line drawing") << QByteArray("\xC9\xCD\xBB") << QByteArray("\xC9\xCD\xBB") << QStringLiteral("╔═╗") << dos;
    QTest::newRow("DOS CR LF") << QByteArray("\r\n") << QByteArray("\r\n") << QStringLiteral("\n") << dos;
    QTest::newRow("DOS no-break space") << QByteArray("\xFF") << QByteArray("\xFF") << QStringLiteral("\u00A0") << dos;
    const auto utf8 = core::CharacterSet::Utf8;
    QTest::newRow("UTF-8 umlaut") << QByteArray("\xC3\xA4") << QByteArray("\xC3\xA4") << QStringLiteral("ä") << utf8;
    QTest::newRow("UTF-8 line drawing") << QByteArray("\xE2\x95\x94\xE2\x95\x90") << QByteArray("\xE2\x95\x94\xE2\x95\x90")
                                        << QStringLiteral("╔═") << utf8;
    // Four bytes here, but two UTF-16 units, a surrogate pair.
    QTest::newRow("UTF-8 beyond U+FFFF") << QByteArray("\xF0\x9F\x98\x80") << QByteArray("\xF0\x9F\x98\x80")
                                         << QStringLiteral("\U0001F600") << utf8;
    QTest::newRow("UTF-8 CR LF") << QByteArray("\r\n") << QByteArray("\r\n") << QStringLiteral("\n") << utf8;
    QTest::newRow("UTF-8 lone CR") << QByteArray("\r") << QByteArray("\r\n") << QStringLiteral("\n") << utf8;
    // In the middle of a file the mark is a character like any other.
    QTest::newRow("UTF-8 byte-order mark inside") << QByteArray("\xEF\xBB\xBF") << QByteArray("\xEF\xBB\xBF")
                                                  << QStringLiteral("\uFEFF") << utf8;
}

void DocumentTextTest::specialAtEveryPosition()
{
    QFETCH(QByteArray, special);
    QFETCH(QByteArray, saved);
    QFETCH(QString, shown);
    QFETCH(core::CharacterSet, set);
    // Two full blocks of sixteen and a rest of eight, so the special piece meets block starts,
    // block ends and the shorter tail.
    const QByteArray plain("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn"); // 40 characters
    // The end is included, which puts the special piece last in the file. At 15 a CR LF lies
    // across two blocks: CR is the sixteenth character, LF the seventeenth.
    for (int at = 0; at <= plain.size(); ++at) {
        const QByteArray file = plain.left(at) + special + plain.mid(at);
        // One UTF-16 unit for each byte is enough: an 8-bit character takes one, a four-byte UTF-8
        // character two, and CR LF shrinks to one.
        std::u16string text(size_t(file.size()), u'\0');
        text.resize(core::DecodeDocument(std::string_view(file.constData(), size_t(file.size())), text.data(), set));
        const QString expectedText = QString::fromLatin1(plain.left(at)) + shown + QString::fromLatin1(plain.mid(at));
        QCOMPARE(Text16(text), expectedText);
        // This buffer is not cut down afterwards: the size foretold must be exactly what the
        // encoder writes, which the next line checks.
        std::string bytes(core::EncodedDocumentSize(text, set), '\0');
        QCOMPARE(core::EncodeDocument(text, bytes.data(), set), bytes.size());
        QCOMPARE(QByteArray::fromStdString(bytes), plain.left(at) + saved + plain.mid(at));
        // The same through UTF-8, as the editor keeps its text.
        const std::string utf8 = DecodeUtf8(std::string_view(file.constData(), size_t(file.size())), set);
        QCOMPARE(QByteArray::fromStdString(utf8), expectedText.toUtf8());
        QCOMPARE(QByteArray::fromStdString(EncodeUtf8(utf8, set)), plain.left(at) + saved + plain.mid(at));
    }
}

void DocumentTextTest::everyByteRoundTrips_data()
{
    QTest::addColumn<core::CharacterSet>("set");
    QTest::newRow("ANSI") << core::CharacterSet::Ansi;
    QTest::newRow("DOS 850") << core::CharacterSet::Oem850;
}

// All 256 bytes, line breaks aside, come back as they were, each through a character of
// its own; below 0x80 both sets are ASCII, so controls stay controls.
void DocumentTextTest::everyByteRoundTrips()
{
    QFETCH(core::CharacterSet, set);
    std::string file;
    // CR and LF are left out because a lone one is saved as two bytes; 254 bytes remain. The
    // counter is an int, as a char could not reach 256.
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n')
            file += char(b);
    std::u16string text(file.size(), u'\0');
    text.resize(core::DecodeDocument(file, text.data(), set));
    // The loop below uses one index for both strings, so their lengths must agree first.
    QCOMPARE(text.size(), file.size());
    for (size_t i = 0; i < file.size(); ++i) {
        // Where char is signed, 0xE4 would otherwise turn into a negative number.
        const auto byte = static_cast<unsigned char>(file[i]);
        if (byte < 0x80)
            QCOMPARE(int(text[i]), int(byte));
        QCOMPARE(core::UnicodeToByte(set, text[i]), int(byte));
    }
    std::string bytes(core::EncodedDocumentSize(text), '\0');
    bytes.resize(core::EncodeDocument(text, bytes.data(), set));
    QCOMPARE(bytes, file);
    // The conversion for short texts must round-trip just as the document's does.
    QCOMPARE(core::Utf8ToBytes(set, core::BytesToUtf8(set, file)), file);
    QCOMPARE(EncodeUtf8(DecodeUtf8(file, set), set), file);
}

void DocumentTextTest::rereadIsSavedBytesReadAgain_data()
{
    QTest::addColumn<core::CharacterSet>("written");
    QTest::addColumn<core::CharacterSet>("read");
    QTest::newRow("ANSI as DOS") << core::CharacterSet::Ansi << core::CharacterSet::Oem850;
    QTest::newRow("DOS as ANSI") << core::CharacterSet::Oem850 << core::CharacterSet::Ansi;
    QTest::newRow("UTF-8 as ANSI") << core::CharacterSet::Utf8 << core::CharacterSet::Ansi;
    QTest::newRow("UTF-8 as DOS") << core::CharacterSet::Utf8 << core::CharacterSet::Oem850;
    QTest::newRow("ANSI as UTF-8") << core::CharacterSet::Ansi << core::CharacterSet::Utf8;
    QTest::newRow("DOS as UTF-8") << core::CharacterSet::Oem850 << core::CharacterSet::Utf8;
}

// Every character of the written set, every kind of line break, characters of several
// UTF-8 bytes, one the 8-bit sets lack and a surrogate without its partner: reading again
// gives what a save and a fresh load would give, in the room foretold.
void DocumentTextTest::rereadIsSavedBytesReadAgain()
{
    QFETCH(core::CharacterSet, written);
    QFETCH(core::CharacterSet, read);
    std::u16string text = u"A\nB\rC\r\nD\u2029E\u4E2D\u00E4\U0001F600\xD800x";
    // UTF-8 has no table of 256 single-byte characters, so the ANSI set's characters stand in when
    // the text is written as UTF-8.
    for (int b = 0; b < 256; ++b)
        text += core::ByteToUnicode(core::IsEightBit(written) ? written : core::CharacterSet::Ansi, static_cast<unsigned char>(b));
    // The long way round, as the yardstick: encode in the written set, then decode those bytes in
    // the set to be read.
    std::string bytes(core::EncodedDocumentSize(text, written), '\0');
    bytes.resize(core::EncodeDocument(text, bytes.data(), written));
    std::u16string loaded(bytes.size(), u'\0');
    loaded.resize(core::DecodeDocument(bytes, loaded.data(), read));
    // The result can be longer than the text: U+4E2D is three bytes in UTF-8, which read as ANSI
    // are three characters. The room is an upper bound and is cut to the length returned.
    std::u16string reread(core::RereadDocumentRoom(text, written, read), u'\0');
    reread.resize(core::RereadDocument(text, reread.data(), written, read));
    // The text starts with A, so no U+FEFF at the start can get lost in this conversion.
    QCOMPARE(QString::fromStdU16String(reread), QString::fromStdU16String(loaded));
}

void DocumentTextTest::missingCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<core::CharacterSet>("set");
    QTest::addColumn<QString>("missing");
    const auto ansi = core::CharacterSet::Ansi;
    const auto dos = core::CharacterSet::Oem850;
    // Line breaks, the paragraph separator U+2029 and the tab do not count as missing.
    QTest::newRow("none") << QStringLiteral("ECHO Grüße\u2029\n\t\u00A0") << dos << QString();
    // Each missing character is listed once, in the order it first appears; ä is in the set and
    // stays out.
    QTest::newRow("DOS lacks quotes and euro") << QStringLiteral("„a” € „b” €ä") << dos << QStringLiteral("„”€");
    // The ANSI set has these characters only through its undefined bytes. In the DOS set, byte
    // 0x81 is ü.
    QTest::newRow("DOS lacks Windows' undefined bytes") << QStringLiteral("\u0081\u009D") << dos << QStringLiteral("\u0081\u009D");
    QTest::newRow("ANSI lacks line drawing") << QStringLiteral("╔═══╗\u2029║ä║") << ansi << QStringLiteral("╔═╗║");
    QTest::newRow("neither holds") << QStringLiteral("x\u4E2Dy\u4E2D") << ansi << QStringLiteral("\u4E2D");
    // The surrogate pair is treated as one character, not as two missing halves.
    QTest::newRow("beyond U+FFFF, once") << QStringLiteral("\U0001F600a\U0001F600") << dos << QStringLiteral("\U0001F600");
    QTest::newRow("UTF-8 lacks none") << QStringLiteral("╔€„\u4E2D\U0001F600") << core::CharacterSet::Utf8 << QString();
}

void DocumentTextTest::missingCharacters()
{
    QFETCH(QString, text);
    QFETCH(core::CharacterSet, set);
    QFETCH(QString, missing);
    QCOMPARE(QString::fromStdU16String(core::MissingCharacters(text.toStdU16String(), set)), missing);
}

// A file read in two pieces, cut at every byte (a CR LF and a character of several UTF-8
// bytes among them), decodes as in one; text written in pieces cut where Utf8PieceEnd
// allows encodes as in one.
void DocumentTextTest::utf8InPiecesCutAnywhere()
{
    // The same bytes serve all three sets: 8-bit characters, malformed UTF-8 and valid sequences
    // of two and four bytes. Two CRs in a row must stay two line breaks, and the last CR has
    // nothing after it.
    const std::string file = "AB\r\nC\xE4\r\rD\n\xC9\xCD\x80\r\xC3\xA4\xF0\x9F\x98\x80\r";
    for (const core::CharacterSet set : {core::CharacterSet::Ansi, core::CharacterSet::Oem850, core::CharacterSet::Utf8}) {
        const std::string whole = DecodeUtf8(file, set);
        for (size_t cut = 0; cut <= file.size(); ++cut) {
            std::string text(3 * file.size(), '\0');
            // Fresh for each cut, then shared by both calls. With the cut at 3 the first piece
            // ends in CR; the flag lets the second call drop the LF at its start, which would
            // otherwise become a second line break.
            bool afterCr = false;
            size_t length = core::DecodeDocumentUtf8(std::string_view(file).substr(0, cut), text.data(), set, afterCr);
            // Writes on directly behind the first piece, so a UTF-8 character cut in two has its
            // bytes side by side again.
            length += core::DecodeDocumentUtf8(std::string_view(file).substr(cut), text.data() + length, set, afterCr);
            text.resize(length);
            QCOMPARE(text, whole);
        }
        const std::string saved = EncodeUtf8(whole, set);
        // Five bytes are more than the longest UTF-8 character, which has four.
        for (size_t wanted = 5; wanted <= whole.size(); ++wanted) {
            std::string pieces;
            for (size_t at = 0; at < whole.size();) {
                // For the last piece the wanted end can lie beyond the text.
                const size_t end = core::Utf8PieceEnd(whole, at + wanted);
                // Each piece must move on, or the loop would never end; a failed check leaves the
                // test.
                QVERIFY(end > at);
                pieces += EncodeUtf8(std::string_view(whole).substr(at, end - at), set);
                at = end;
            }
            QCOMPARE(pieces, saved);
        }
    }
}

void DocumentTextTest::utf8BeyondTheSets_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QByteArray>("saved");
    // The literal is split before the b, which would otherwise be read as another digit of the hex
    // escape. A valid character that the set lacks gives one question mark, however many bytes it
    // has.
    QTest::newRow("a character neither set has") << QByteArray("a\xE4\xB8\xAD" "b") << QByteArray("a?b");
    QTest::newRow("beyond 16 bits, one ?") << QByteArray("a\xF0\x9F\x98\x80" "b") << QByteArray("a?b");
    QTest::newRow("a cut sequence at the end") << QByteArray("a\xC3") << QByteArray("a?");
    QTest::newRow("a stray continuation byte") << QByteArray("a\x80" "b") << QByteArray("a?b");
    // Invalid bytes are counted singly: C0 81 is no character, so it gives two question marks.
    QTest::newRow("an overlong form") << QByteArray("a\xC0\x81" "b") << QByteArray("a??b");
    QTest::newRow("CR LF, lone CR and LF each one CR LF") << QByteArray("a\r\nb\rc\n") << QByteArray("a\r\nb\r\nc\r\n");
}

void DocumentTextTest::utf8BeyondTheSets()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QByteArray, saved);
    QCOMPARE(QByteArray::fromStdString(EncodeUtf8(utf8.toStdString(), core::CharacterSet::Ansi)), saved);
}

void DocumentTextTest::malformedUtf8_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text"); // as a whole text in UTF-16
    QTest::newRow("a stray continuation byte") << QByteArray("\xC3\xA4\x80" "b") << QStringLiteral("ä\uFFFDb");
    // Each byte of the unfinished sequence is replaced on its own, so two bytes give two U+FFFD.
    QTest::newRow("a cut sequence at the end") << QByteArray("a\xE2\x95") << QStringLiteral("a\uFFFD\uFFFD");
    QTest::newRow("a cut sequence before ASCII") << QByteArray("\xC3" "a") << QStringLiteral("\uFFFDa");
    QTest::newRow("an overlong form") << QByteArray("\xC0\xAF") << QStringLiteral("\uFFFD\uFFFD");
    // ED A0 80 would be U+D800, which UTF-8 does not allow.
    QTest::newRow("a surrogate") << QByteArray("\xED\xA0\x80") << QStringLiteral("\uFFFD\uFFFD\uFFFD");
    // F4 90 80 80 would be U+110000, one past the last code point.
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD");
}

// Bytes that are not UTF-8 in a UTF-8 document: decoded as a whole, each becomes U+FFFD;
// through the editor's UTF-8 they stay as they are, so that a save gives them back. Valid
// UTF-8 around them stays.
void DocumentTextTest::malformedUtf8()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    const auto utf8 = core::CharacterSet::Utf8;
    const std::string bytes = file.toStdString();
    // One unit for each byte is enough even if every byte is invalid, as each becomes a single
    // U+FFFD.
    std::u16string decoded(bytes.size(), u'\0');
    decoded.resize(core::DecodeDocument(bytes, decoded.data(), utf8));
    QCOMPARE(QString::fromStdU16String(decoded), text);
    QCOMPARE(QByteArray::fromStdString(EncodeUtf8(DecodeUtf8(bytes, utf8), utf8)), file);
    // The core's short texts (the stepping run's environment, a run's parameter) the same.
    QCOMPARE(QString::fromStdString(core::BytesToUtf8(utf8, bytes)), text);
    // In this direction an invalid byte becomes a question mark: C3 followed by a gives "?a". The
    // expected text can be derived by replacement because no row holds a real U+FFFD. The copy is
    // needed, as replace changes the string itself.
    QCOMPARE(QByteArray::fromStdString(core::Utf8ToBytes(utf8, bytes)), QString(text).replace(QChar(0xFFFD), QLatin1Char('?')).toUtf8());
}

void DocumentTextTest::widestLineColumns_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<int>("columns");
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("last line without a line end") << QByteArray("ab\nabcd") << 4;
    // In the first line the tab leads from column 1 to 8 and b makes 9; the second line's two tabs
    // reach 16, the widest.
    QTest::newRow("tabs to every eighth column") << QByteArray("a\tb\n\t\t") << 16;
    // The tab fills only the one column left, from 7 to 8, and x makes 9.
    QTest::newRow("a tab after seven characters") << QByteArray("abcdefg\tx") << 9;
    // ä, ╔ and x make 3; the CR before the LF adds no column.
    QTest::newRow("characters of several bytes count once") << QByteArray("\xC3\xA4\xE2\x95\x94x\r\nab") << 3;
}

void DocumentTextTest::widestLineColumns()
{
    QFETCH(QByteArray, utf8);
    QFETCH(int, columns);
    // 8 is the tab width. The cast is there because QCOMPARE wants both sides of one type.
    QCOMPARE(core::WidestLineColumns(utf8.toStdString(), 8), size_t(columns));
}

// Creates no application object, as nothing here needs an event loop. The moc output is included
// after it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_APPLESS_MAIN(DocumentTextTest)
#include "tst_documenttext.moc"
