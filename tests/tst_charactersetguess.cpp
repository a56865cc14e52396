// SPDX-License-Identifier: GPL-3.0-or-later
// The guess of a file's character set at Open, over samples of the files it meets.
#include "core/CharacterSetGuess.h"
#include "core/DocumentText.h"

#include <QTest>

#include <string>

Q_DECLARE_METATYPE(core::CharacterSet)

namespace {

constexpr auto Ansi = core::CharacterSet::Ansi;
constexpr auto Dos = core::CharacterSet::Oem850;

// The sample's lines as a file in the set, CR LF at each line end.
QByteArray FileIn(core::CharacterSet set, const char *utf8)
{
    QByteArray bytes = QByteArray::fromStdString(core::Utf8ToBytes(set, utf8));
    return bytes.replace("\n", "\r\n");
}

// Bytes of a fixed pseudo-random sequence between low and high.
QByteArray RandomBytes(int count, int low, int high)
{
    QByteArray bytes;
    unsigned state = 12345;
    for (int i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        bytes += char(low + int((state >> 16) % unsigned(high - low + 1)));
    }
    return bytes;
}

const char *const GermanEcho = "@ECHO OFF\n"
                               "ECHO Grüße aus München: äöüß ÄÖÜ\n"
                               "ECHO Bitte legen Sie die Diskette ein und drücken Sie eine Taste.\n"
                               "PAUSE\n";

const char *const DoubleLineMenu = "@ECHO OFF\n"
                                   "ECHO ╔══════════════════════════╗\n"
                                   "ECHO ║  1  Programme starten    ║\n"
                                   "ECHO ║  2  Daten sichern        ║\n"
                                   "ECHO ╚══════════════════════════╝\n"
                                   "CHOICE /C:12\n";

const char *const SingleLineMenu = "ECHO ┌────────────────┐\n"
                                   "ECHO │ A  BACKUP      │\n"
                                   "ECHO ├────────────────┤\n"
                                   "ECHO │ B  ENDE        │\n"
                                   "ECHO └────────────────┘\n";

const char *const MenuWithUmlauts = "ECHO ╔═══════════════════╗\n"
                                    "ECHO ║ Menü für Übungen  ║\n"
                                    "ECHO ╚═══════════════════╝\n"
                                    "ECHO ░▒▓█ Bitte wählen Sie: ▄▄▄\n"
                                    "IF ERRORLEVEL 2 GOTO Größe\n";

} // namespace

class CharacterSetGuessTest : public QObject
{
    Q_OBJECT

private slots:
    void guess_data();
    void guess();
    void runAcrossEveryStepOfTheScan();
    void inPiecesCutAnywhere();
};

void CharacterSetGuessTest::guess_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<core::CharacterSet>("expected");

    QTest::newRow("empty") << QByteArray() << Ansi;
    QTest::newRow("pure ASCII") << FileIn(Ansi, "@ECHO OFF\nIF \"%1\"==\"\" GOTO ENDE\nCOPY *.TXT A:\\\n:ENDE\n") << Ansi;

    // German ECHO lines in each set.
    QTest::newRow("German ECHO lines, DOS") << FileIn(Dos, GermanEcho) << Dos;
    QTest::newRow("German ECHO lines, Windows") << FileIn(Ansi, GermanEcho) << Ansi;
    QTest::newRow("one DOS word") << FileIn(Dos, "ECHO Größe\n") << Dos;
    QTest::newRow("one Windows word") << FileIn(Ansi, "ECHO Größe\n") << Ansi;
    // A lone Ä (0xC4) is Windows' Ä as well as DOS's ─: in doubt, ANSI.
    QTest::newRow("Windows capitals, Ä alone") << FileIn(Ansi, "ECHO ÄNDERUNGEN WERDEN GESPEICHERT\n") << Ansi;
    QTest::newRow("Windows capitals") << FileIn(Ansi, "ECHO ÄNDERUNGEN FÜR DIE ÖFFENTLICHKEIT\n") << Ansi;
    QTest::newRow("Windows ß after ü") << FileIn(Ansi, "ECHO süß und Füße\n") << Ansi;
    QTest::newRow("Windows quotes and dash") << FileIn(Ansi, "ECHO „Hallo“ – sagte er\n") << Ansi;
    QTest::newRow("Windows Western letters") << FileIn(Ansi, "ECHO Café, crème brûlée, naïve: 5 €\n") << Ansi;
    // 0x84 and 0x94 alone are also Windows' „ and ”: not enough for DOS.
    QTest::newRow("DOS ä and ö alone") << FileIn(Dos, "ECHO Bitte wählen: öffnen\n") << Ansi;

    // Line drawing in DOS.
    QTest::newRow("double-line menu, DOS") << FileIn(Dos, DoubleLineMenu) << Dos;
    QTest::newRow("single-line menu, DOS") << FileIn(Dos, SingleLineMenu) << Dos;
    QTest::newRow("a line alone, DOS") << FileIn(Dos, "ECHO ────────────\n") << Dos;
    QTest::newRow("menu with umlauts and blocks, DOS") << FileIn(Dos, MenuWithUmlauts) << Dos;

    // Mixed files: the set with clearly more weight wins.
    QTest::newRow("Windows text, one stray DOS byte")
        << FileIn(Ansi, GermanEcho) + FileIn(Dos, "ECHO ü\n") << Ansi;
    QTest::newRow("DOS menu, one stray Windows umlaut")
        << FileIn(Dos, DoubleLineMenu) + FileIn(Ansi, "ECHO ä\n") << Dos;
    QTest::newRow("DOS menu with Windows quotes")
        << FileIn(Dos, MenuWithUmlauts) + FileIn(Ansi, "ECHO „Ende“\n") << Dos;
    QTest::newRow("half Windows text, half DOS text")
        << FileIn(Ansi, GermanEcho) + FileIn(Dos, GermanEcho) << Ansi;

    // No text at all.
    QTest::newRow("random high bytes") << RandomBytes(100000, 0x80, 0xFF) << Ansi;
    QTest::newRow("random bytes") << RandomBytes(100000, 0x00, 0xFF) << Ansi;
    QByteArray everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += char(b);
    QTest::newRow("every byte once") << everyByte << Ansi;
}

void CharacterSetGuessTest::guess()
{
    QFETCH(QByteArray, bytes);
    QFETCH(core::CharacterSet, expected);
    QCOMPARE(core::GuessCharacterSet(std::string_view(bytes.constData(), size_t(bytes.size()))), expected);
}

// ASCII is skipped eight bytes at a time: a line of ─ is seen as a run, and so as DOS,
// wherever it starts; a lone Ä is Windows wherever it stands.
void CharacterSetGuessTest::runAcrossEveryStepOfTheScan()
{
    for (int at = 0; at <= 17; ++at) {
        const QByteArray prefix(at, 'A');
        const QByteArray line = prefix + FileIn(Dos, "──────");
        QCOMPARE(core::GuessCharacterSet(std::string_view(line.constData(), size_t(line.size()))), Dos);
        const QByteArray word = prefix + FileIn(Ansi, "Ä") + prefix;
        QCOMPARE(core::GuessCharacterSet(std::string_view(word.constData(), size_t(word.size()))), Ansi);
    }
}

// The tally over pieces sees a run of bytes above 0x7F across a cut as one run.
void CharacterSetGuessTest::inPiecesCutAnywhere()
{
    const QByteArray file = FileIn(Dos, "ECHO ────── ") + FileIn(Ansi, "Ä") + QByteArray("ABCDEFGHIJ") + FileIn(Dos, "══");
    const std::string_view bytes(file.constData(), size_t(file.size()));
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        core::CharacterSetTally whole, pieces;
        whole.Add(bytes);
        pieces.Add(bytes.substr(0, cut));
        pieces.Add(bytes.substr(cut));
        QVERIFY(whole.Counts == pieces.Counts);
        QCOMPARE(pieces.Guess(), core::GuessCharacterSet(bytes));
    }
}

QTEST_APPLESS_MAIN(CharacterSetGuessTest)
#include "tst_charactersetguess.moc"
