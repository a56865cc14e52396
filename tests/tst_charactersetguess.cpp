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
constexpr auto Utf8 = core::CharacterSet::Utf8;

// The sample's lines as a file in the set, CR LF at each line end.
QByteArray FileIn(core::CharacterSet set, const char *utf8)
{
    QByteArray bytes = QByteArray::fromStdString(core::Utf8ToBytes(set, utf8));
    return bytes.replace("\n", "\r\n");
}

std::string_view View(const QByteArray &bytes) { return std::string_view(bytes.constData(), size_t(bytes.size())); }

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

// A long batch file of plain ASCII with one line of the set's in the middle.
QByteArray LongFileWith(core::CharacterSet set, const char *line)
{
    QByteArray file;
    for (int i = 0; i < 500; ++i)
        file += i == 250 ? FileIn(set, line) : "COPY C:\\DATEN\\TEIL" + QByteArray::number(i) + ".TXT A:\\ >NUL\r\n";
    return file;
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
    void malformedUtf8_data();
    void malformedUtf8();
    void byteOrderMark_data();
    void byteOrderMark();
    void aloneAtEveryStepOfTheScan();
    void inPiecesCutAnywhere();
    void kindsAgreeWithUnicode();
};

void CharacterSetGuessTest::guess_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<core::CharacterSet>("expected");

    QTest::newRow("empty") << QByteArray() << Ansi;
    QTest::newRow("pure ASCII") << FileIn(Ansi, "@ECHO OFF\nIF \"%1\"==\"\" GOTO ENDE\nCOPY *.TXT A:\\\n:ENDE\n") << Ansi;

    // German lines in Windows-1252.
    QTest::newRow("German ECHO lines, Windows") << FileIn(Ansi, GermanEcho) << Ansi;
    QTest::newRow("one Windows word") << FileIn(Ansi, "ECHO Größe\n") << Ansi;
    QTest::newRow("Windows ä, a letter in DOS too") << FileIn(Ansi, "ECHO Das Programm läuft noch.\n") << Ansi;
    QTest::newRow("Windows ü between letters") << FileIn(Ansi, "ECHO Bitte drücken Sie eine Taste\n") << Ansi;
    // A lone Ä (0xC4) is Windows' Ä as well as DOS's ─: in doubt, ANSI.
    QTest::newRow("Windows capitals, Ä alone") << FileIn(Ansi, "ECHO ÄNDERUNGEN WERDEN GESPEICHERT\n") << Ansi;
    QTest::newRow("Windows capitals") << FileIn(Ansi, "ECHO ÄNDERUNGEN FÜR DIE ÖFFENTLICHKEIT\n") << Ansi;
    QTest::newRow("Windows Ü beside ß, two DOS blocks") << FileIn(Ansi, "ECHO HERZLICHE GRÜßE\n") << Ansi;
    QTest::newRow("Windows ß after ü") << FileIn(Ansi, "ECHO süß und Füße\n") << Ansi;
    QTest::newRow("Windows quotes and dash") << FileIn(Ansi, "ECHO „Hallo“ – sagte er\n") << Ansi;
    QTest::newRow("Windows Western letters") << FileIn(Ansi, "ECHO Café, crème brûlée, naïve: 5 €\n") << Ansi;
    QTest::newRow("Windows degrees") << FileIn(Ansi, "ECHO Temperatur: 20 °C\n") << Ansi;
    // Signs that stand inside words in Windows are no DOS letters there.
    QTest::newRow("Windows apostrophe in a word") << FileIn(Ansi, "ECHO Los geht’s\n") << Ansi;
    QTest::newRow("Windows dash between words") << FileIn(Ansi, "ECHO Strecke Berlin–Hamburg\n") << Ansi;
    QTest::newRow("Windows no-break space") << FileIn(Ansi, "ECHO Herr\u00A0Meier\n") << Ansi;

    // German lines in code page 850.
    QTest::newRow("German ECHO lines, DOS") << FileIn(Dos, GermanEcho) << Dos;
    QTest::newRow("one DOS word") << FileIn(Dos, "ECHO Größe\n") << Dos;
    QTest::newRow("DOS ä between letters") << FileIn(Dos, "ECHO Das Programm läuft noch.\n") << Dos;
    QTest::newRow("DOS ä, once in 500 lines") << LongFileWith(Dos, "ECHO Das Programm läuft noch.\n") << Dos;
    QTest::newRow("DOS ä and ö") << FileIn(Dos, "ECHO Bitte wählen: öffnen\n") << Dos;
    QTest::newRow("DOS ö between letters") << FileIn(Dos, "ECHO Die Datei konnte nicht gelöscht werden\n") << Dos;
    QTest::newRow("DOS Ñ between letters") << FileIn(Dos, "SET LAND=ESPAÑA\n") << Dos;
    QTest::newRow("DOS é between letters") << FileIn(Dos, "ECHO Sélection du lecteur\n") << Dos;
    // 0x81, 0x8D, 0x8F, 0x90, 0x9D are undefined in Windows-1252.
    QTest::newRow("DOS ü, undefined in Windows") << FileIn(Dos, "ECHO Tür zu\n") << Dos;
    QTest::newRow("DOS É, undefined in Windows") << FileIn(Dos, "ECHO ÉTAPE 2\n") << Dos;
    // 0xE1 is ß in 850 and á in Windows, a letter in both: the weight of ß decides.
    QTest::newRow("DOS ß, a letter in Windows too") << FileIn(Dos, "ECHO Fuß\n") << Dos;

    // Line drawing in DOS.
    QTest::newRow("double-line menu, DOS") << FileIn(Dos, DoubleLineMenu) << Dos;
    QTest::newRow("single-line menu, DOS") << FileIn(Dos, SingleLineMenu) << Dos;
    QTest::newRow("a line alone, DOS") << FileIn(Dos, "ECHO ────────────\n") << Dos;
    QTest::newRow("menu with umlauts and blocks, DOS") << FileIn(Dos, MenuWithUmlauts) << Dos;
    QTest::newRow("single line characters in an ECHO line") << FileIn(Dos, "ECHO ─ 1 ─ Programme starten\n") << Dos;
    QTest::newRow("single blocks in an ECHO line") << FileIn(Dos, "  @echo ▄ Bitte warten ▄\n") << Dos;
    // Outside ECHO lines a single ─ is as likely Windows' Ä.
    QTest::newRow("single line character outside ECHO") << FileIn(Dos, "REM ─ 1 ─\n") << Ansi;
    QTest::newRow("ECHOES is no ECHO") << FileIn(Dos, "ECHOES ─ 1 ─\n") << Ansi;

    // Mixed files: the set with clearly more weight wins.
    QTest::newRow("Windows text, one stray DOS byte")
        << FileIn(Ansi, GermanEcho) + FileIn(Dos, "ECHO ü\n") << Ansi;
    QTest::newRow("DOS menu, one stray Windows umlaut")
        << FileIn(Dos, DoubleLineMenu) + FileIn(Ansi, "ECHO ä\n") << Dos;
    QTest::newRow("DOS menu with Windows quotes")
        << FileIn(Dos, MenuWithUmlauts) + FileIn(Ansi, "ECHO „Ende“\n") << Dos;
    QTest::newRow("half Windows text, half DOS text")
        << FileIn(Ansi, GermanEcho) + FileIn(Dos, GermanEcho) << Ansi;

    // UTF-8: valid, and with a character beyond ASCII.
    QTest::newRow("UTF-8 German") << FileIn(Utf8, GermanEcho) << Utf8;
    QTest::newRow("UTF-8 line drawing and emoji") << FileIn(Utf8, "ECHO ╔══╗ \U0001F600\n") << Utf8;
    QTest::newRow("UTF-8 byte-order mark, ASCII") << QByteArray("\xEF\xBB\xBF@ECHO OFF\r\n") << Utf8;

    // No text at all.
    QTest::newRow("random high bytes") << RandomBytes(100000, 0x80, 0xFF) << Ansi;
    QTest::newRow("random bytes") << RandomBytes(100000, 0x00, 0xFF) << Ansi;
    QTest::newRow("random letters and high bytes") << RandomBytes(100000, 0x61, 0xFF) << Ansi;
    QByteArray everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += char(b);
    QTest::newRow("every byte once") << everyByte << Ansi;
}

void CharacterSetGuessTest::guess()
{
    QFETCH(QByteArray, bytes);
    QFETCH(core::CharacterSet, expected);
    QCOMPARE(core::GuessCharacterSet(View(bytes)), expected);
}

void CharacterSetGuessTest::malformedUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("cut off at the end") << QByteArray("ECHO Gr\xC3");
    QTest::newRow("cut off before ASCII") << QByteArray("ECHO Gr\xC3" "e");
    QTest::newRow("a stray continuation byte") << QByteArray("ECHO \xBC");
    QTest::newRow("an overlong form") << QByteArray("ECHO \xC0\xAF");
    QTest::newRow("an overlong form of three bytes") << QByteArray("ECHO \xE0\x80\xAF");
    QTest::newRow("a surrogate") << QByteArray("ECHO \xED\xA0\x80");
    QTest::newRow("beyond U+10FFFF") << QByteArray("ECHO \xF4\x90\x80\x80");
    QTest::newRow("one Windows byte among UTF-8") << FileIn(Utf8, GermanEcho) + FileIn(Ansi, "ECHO ä\n");
}

// Bytes that are not UTF-8 throughout are read in one of the 8-bit sets.
void CharacterSetGuessTest::malformedUtf8()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(core::GuessCharacterSet(View(bytes)) != Utf8);
    QVERIFY(core::GuessCharacterSet(View(QByteArray("\xC3\xA4") + bytes)) != Utf8);
}

void CharacterSetGuessTest::byteOrderMark_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("mark");
    QTest::newRow("UTF-8 with it") << QByteArray("\xEF\xBB\xBF" "ECHO \xC3\xA4") << true;
    QTest::newRow("nothing but it") << QByteArray("\xEF\xBB\xBF") << true;
    QTest::newRow("UTF-8 without it") << QByteArray("ECHO \xC3\xA4") << false;
    QTest::newRow("not at the start") << QByteArray("A\xEF\xBB\xBF") << false;
    QTest::newRow("its bytes, then Windows text") << QByteArray("\xEF\xBB\xBF" "ECHO \xE4") << false;
}

void CharacterSetGuessTest::byteOrderMark()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, mark);
    core::CharacterSetTally tally;
    tally.Add(View(bytes));
    QCOMPARE(tally.ByteOrderMark(), mark);
}

// ASCII is skipped eight bytes at a time: a line of ─ is seen as a run, a DOS ä between
// letters and a ─ apart in an ECHO line as DOS, a lone Ä between letters as Windows,
// wherever they stand.
void CharacterSetGuessTest::aloneAtEveryStepOfTheScan()
{
    for (int at = 0; at <= 17; ++at) {
        const QByteArray letters(at, 'A'), blanks(at, ' ');
        QCOMPARE(core::GuessCharacterSet(View(letters + FileIn(Dos, "──────"))), Dos);
        QCOMPARE(core::GuessCharacterSet(View(letters + FileIn(Ansi, "Ä") + letters)), Ansi);
        QCOMPARE(core::GuessCharacterSet(View("REM " + letters + "\r\nlabel" + letters + FileIn(Dos, "ä") + "uft")), Dos);
        QCOMPARE(core::GuessCharacterSet(View("ECHO " + blanks + FileIn(Dos, "─") + " Ende")), Dos);
        QCOMPARE(core::GuessCharacterSet(View("REM " + blanks + FileIn(Dos, "─") + " Ende")), Ansi);
    }
}

// The tally over pieces is the tally over the whole, however the bytes are cut: between
// a letter and its neighbours, in an ECHO line, inside a UTF-8 sequence or the byte-order
// mark, byte by byte.
void CharacterSetGuessTest::inPiecesCutAnywhere()
{
    const QByteArray dos = FileIn(Dos, "ECHO ────── ") + FileIn(Ansi, "Ä") + QByteArray("ABCDEFGHIJ") + FileIn(Dos, "══")
                         + FileIn(Dos, "\nREM Das Programm läuft\n  ECHO ─ Ende\n");
    const QByteArray utf8 = QByteArray("\xEF\xBB\xBF") + FileIn(Utf8, "ECHO Grüße ╔═╗ \U0001F600\n");
    for (const QByteArray &file : {dos, utf8}) {
        const std::string_view bytes = View(file);
        core::CharacterSetTally whole;
        whole.Add(bytes);
        for (size_t cut = 0; cut <= bytes.size(); ++cut) {
            core::CharacterSetTally pieces;
            pieces.Add(bytes.substr(0, cut));
            pieces.Add(bytes.substr(cut));
            QVERIFY(pieces == whole);
        }
        core::CharacterSetTally bytewise;
        for (const char byte : bytes)
            bytewise.Add(std::string_view(&byte, 1));
        QVERIFY(bytewise == whole);
    }
    core::CharacterSetTally dosTally, utf8Tally;
    dosTally.Add(View(dos));
    utf8Tally.Add(View(utf8));
    QCOMPARE(dosTally.Guess(), Dos);
    QCOMPARE(utf8Tally.Guess(), Utf8);
    QVERIFY(utf8Tally.ByteOrderMark());
}

// The kinds the guess gives the characters of both 8-bit sets are Unicode's: letters but
// accents standing alone; signs are symbols, punctuation and other numbers, but the
// apostrophes, dashes and the middle dot, which stand inside words.
void CharacterSetGuessTest::kindsAgreeWithUnicode()
{
    for (const auto *table : {&core::AnsiDecodeTable, &core::Oem850DecodeTable}) {
        for (int b = 0x80; b < 256; ++b) {
            const char16_t ch = (*table)[size_t(b)];
            const QChar::Category category = QChar::category(char32_t(ch));
            const bool joiner = category == QChar::Punctuation_Dash || ch == 0x2018 || ch == 0x2019 || ch == 0x00B7;
            core::CharacterKind expected = core::CharacterKind::Other;
            if (category >= QChar::Letter_Uppercase && category <= QChar::Letter_Other && category != QChar::Letter_Modifier)
                expected = core::CharacterKind::Letter;
            else if (!joiner
                     && (category == QChar::Letter_Modifier || category == QChar::Number_Other
                         || (category >= QChar::Punctuation_Connector && category <= QChar::Symbol_Other)))
                expected = core::CharacterKind::Sign;
            QVERIFY2(core::KindOf(ch) == expected, qPrintable(QStringLiteral("U+%1").arg(uint(ch), 4, 16, QLatin1Char('0'))));
        }
    }
}

QTEST_APPLESS_MAIN(CharacterSetGuessTest)
#include "tst_charactersetguess.moc"
