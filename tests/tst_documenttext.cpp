// The document's code-page and line-break conversion in the core, at every position of
// the sixteen-character blocks that plain text is converted in; reading a text again in
// the other set, and the characters a set lacks.
#include "core/DocumentText.h"

#include <QTest>

#include <string>
#include <vector>

class DocumentTextTest : public QObject
{
    Q_OBJECT

private slots:
    void specialAtEveryPosition_data();
    void specialAtEveryPosition();
    void everyByteRoundTrips_data();
    void everyByteRoundTrips();
    void rereadIsSavedBytesReadAgain_data();
    void rereadIsSavedBytesReadAgain();
    void missingCharacters_data();
    void missingCharacters();
};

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
    QTest::newRow("lone CR") << QByteArray("\r") << QByteArray("\r\n") << QStringLiteral("\n") << ansi;
    QTest::newRow("lone LF") << QByteArray("\n") << QByteArray("\r\n") << QStringLiteral("\n") << ansi;
    QTest::newRow("umlaut") << QByteArray("\xE4") << QByteArray("\xE4") << QStringLiteral("ä") << ansi;
    QTest::newRow("euro") << QByteArray("\x80") << QByteArray("\x80") << QStringLiteral("€") << ansi;
    QTest::newRow("undefined byte") << QByteArray("\x81") << QByteArray("\x81") << QStringLiteral("\u0081") << ansi;
    QTest::newRow("NUL") << QByteArray("\0", 1) << QByteArray("\0", 1) << QString(QChar(0)) << ansi;
    QTest::newRow("DOS umlaut") << QByteArray("\x84") << QByteArray("\x84") << QStringLiteral("ä") << dos;
    QTest::newRow("DOS line drawing") << QByteArray("\xC9\xCD\xBB") << QByteArray("\xC9\xCD\xBB") << QStringLiteral("╔═╗") << dos;
    QTest::newRow("DOS CR LF") << QByteArray("\r\n") << QByteArray("\r\n") << QStringLiteral("\n") << dos;
    QTest::newRow("DOS no-break space") << QByteArray("\xFF") << QByteArray("\xFF") << QStringLiteral("\u00A0") << dos;
}

void DocumentTextTest::specialAtEveryPosition()
{
    QFETCH(QByteArray, special);
    QFETCH(QByteArray, saved);
    QFETCH(QString, shown);
    QFETCH(core::CharacterSet, set);
    const QByteArray plain("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn"); // 40 characters
    for (int at = 0; at <= plain.size(); ++at) {
        const QByteArray file = plain.left(at) + special + plain.mid(at);
        std::u16string text(size_t(file.size()), u'\0');
        text.resize(core::DecodeDocument(std::string_view(file.constData(), size_t(file.size())), text.data(), set));
        const QString expectedText = QString::fromLatin1(plain.left(at)) + shown + QString::fromLatin1(plain.mid(at));
        QCOMPARE(QString::fromStdU16String(text), expectedText);
        std::string bytes(core::EncodedDocumentSize(text), '\0');
        QCOMPARE(core::EncodeDocument(text, bytes.data(), set), bytes.size());
        QCOMPARE(QByteArray::fromStdString(bytes), plain.left(at) + saved + plain.mid(at));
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
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n')
            file += char(b);
    std::u16string text(file.size(), u'\0');
    text.resize(core::DecodeDocument(file, text.data(), set));
    QCOMPARE(text.size(), file.size());
    for (size_t i = 0; i < file.size(); ++i) {
        const auto byte = static_cast<unsigned char>(file[i]);
        if (byte < 0x80)
            QCOMPARE(int(text[i]), int(byte));
        QCOMPARE(core::UnicodeToByte(set, text[i]), int(byte));
    }
    std::string bytes(core::EncodedDocumentSize(text), '\0');
    bytes.resize(core::EncodeDocument(text, bytes.data(), set));
    QCOMPARE(bytes, file);
    QCOMPARE(core::Utf8ToBytes(set, core::BytesToUtf8(set, file)), file);
}

void DocumentTextTest::rereadIsSavedBytesReadAgain_data()
{
    QTest::addColumn<core::CharacterSet>("written");
    QTest::addColumn<core::CharacterSet>("read");
    QTest::newRow("ANSI as DOS") << core::CharacterSet::Ansi << core::CharacterSet::Oem850;
    QTest::newRow("DOS as ANSI") << core::CharacterSet::Oem850 << core::CharacterSet::Ansi;
}

// Every character of the written set, every kind of line break and a character the set
// lacks: reading again gives what a save and a fresh load would give.
void DocumentTextTest::rereadIsSavedBytesReadAgain()
{
    QFETCH(core::CharacterSet, written);
    QFETCH(core::CharacterSet, read);
    std::u16string text = u"A\nB\rC\r\nD\u2029E\u4E2D";
    for (int b = 0; b < 256; ++b)
        text += core::ByteToUnicode(written, static_cast<unsigned char>(b));
    std::string bytes(core::EncodedDocumentSize(text), '\0');
    bytes.resize(core::EncodeDocument(text, bytes.data(), written));
    std::u16string loaded(bytes.size(), u'\0');
    loaded.resize(core::DecodeDocument(bytes, loaded.data(), read));
    std::u16string reread(text.size(), u'\0');
    core::RereadDocument(text, reread.data(), written, read);
    QCOMPARE(QString::fromStdU16String(reread), QString::fromStdU16String(loaded));
}

void DocumentTextTest::missingCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<core::CharacterSet>("set");
    QTest::addColumn<QString>("missing");
    const auto ansi = core::CharacterSet::Ansi;
    const auto dos = core::CharacterSet::Oem850;
    QTest::newRow("none") << QStringLiteral("ECHO Grüße\u2029\n\t\u00A0") << dos << QString();
    QTest::newRow("DOS lacks quotes and euro") << QStringLiteral("„a” € „b” €ä") << dos << QStringLiteral("„”€");
    QTest::newRow("DOS lacks Windows' undefined bytes") << QStringLiteral("\u0081\u009D") << dos << QStringLiteral("\u0081\u009D");
    QTest::newRow("ANSI lacks line drawing") << QStringLiteral("╔═══╗\u2029║ä║") << ansi << QStringLiteral("╔═╗║");
    QTest::newRow("neither holds") << QStringLiteral("x\u4E2Dy\u4E2D") << ansi << QStringLiteral("\u4E2D");
}

void DocumentTextTest::missingCharacters()
{
    QFETCH(QString, text);
    QFETCH(core::CharacterSet, set);
    QFETCH(QString, missing);
    QCOMPARE(QString::fromStdU16String(core::MissingCharacters(text.toStdU16String(), set)), missing);
}

QTEST_APPLESS_MAIN(DocumentTextTest)
#include "tst_documenttext.moc"
