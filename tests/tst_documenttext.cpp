// The document's code-page and line-break conversion in the core, at every position of
// the sixteen-character blocks that plain text is converted in.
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
};

void DocumentTextTest::specialAtEveryPosition_data()
{
    QTest::addColumn<QByteArray>("special"); // what stands in the plain text
    QTest::addColumn<QByteArray>("saved");   // what comes back on disk
    QTest::addColumn<QString>("shown");      // what the editor holds
    QTest::newRow("CR LF") << QByteArray("\r\n") << QByteArray("\r\n") << QStringLiteral("\n");
    QTest::newRow("lone CR") << QByteArray("\r") << QByteArray("\r\n") << QStringLiteral("\n");
    QTest::newRow("lone LF") << QByteArray("\n") << QByteArray("\r\n") << QStringLiteral("\n");
    QTest::newRow("umlaut") << QByteArray("\xE4") << QByteArray("\xE4") << QStringLiteral("ä");
    QTest::newRow("euro") << QByteArray("\x80") << QByteArray("\x80") << QStringLiteral("€");
    QTest::newRow("undefined byte") << QByteArray("\x81") << QByteArray("\x81") << QStringLiteral("\u0081");
    QTest::newRow("NUL") << QByteArray("\0", 1) << QByteArray("\0", 1) << QString(QChar(0));
}

void DocumentTextTest::specialAtEveryPosition()
{
    QFETCH(QByteArray, special);
    QFETCH(QByteArray, saved);
    QFETCH(QString, shown);
    const QByteArray plain("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn"); // 40 characters
    for (int at = 0; at <= plain.size(); ++at) {
        const QByteArray file = plain.left(at) + special + plain.mid(at);
        std::u16string text(size_t(file.size()), u'\0');
        text.resize(core::DecodeDocument(std::string_view(file.constData(), size_t(file.size())), text.data()));
        const QString expectedText = QString::fromLatin1(plain.left(at)) + shown + QString::fromLatin1(plain.mid(at));
        QCOMPARE(QString::fromStdU16String(text), expectedText);
        std::string bytes(core::EncodedDocumentSize(text), '\0');
        QCOMPARE(core::EncodeDocument(text, bytes.data()), bytes.size());
        QCOMPARE(QByteArray::fromStdString(bytes), plain.left(at) + saved + plain.mid(at));
    }
}

QTEST_APPLESS_MAIN(DocumentTextTest)
#include "tst_documenttext.moc"
