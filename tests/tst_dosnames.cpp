// SPDX-License-Identifier: GPL-3.0-or-later
// Names and command tails as DOS holds them.
#include "core/DosNames.h"

#include <QTest>

#include <string>
#include <vector>

// Runs the core functions for DOS names, paths, words and command tails against tables of input
// and expected result. Each slot ending in _data fills a table, and its partner slot then runs
// once per row, fetching the columns by name. The checks lean on each other: a shortened name must
// pass the name check, and split words must survive being joined into a tail and split again. The
// vector of strings is declared as a metatype because lists of words serve as table columns.
Q_DECLARE_METATYPE(std::vector<std::string>)

class DosNamesTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs the slots by name and calls dosName_data before dosName. Renaming only one of
    // a pair leaves QFETCH without its table.
    void dosName_data();
    void dosName();
    void shortName_data();
    void shortName();
    void pathBelow_data();
    void pathBelow();
    void splitWords_data();
    void splitWords();
    void commandTail_data();
    void commandTail();
};

void DosNamesTest::dosName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("dos");

    QTest::newRow("8.3") << "FILE.BAT" << true;
    QTest::newRow("lower case") << "test.bat" << true;
    QTest::newRow("no extension") << "MAKEFILE" << true;
    // Both parts are at their limit here: A-B_C~1! has eight characters and $#& has three.
    QTest::newRow("special characters") << "A-B_C~1!.$#&" << true;
    QTest::newRow("a command separator of 4DOS") << "A^B.BAT" << false;
    QTest::newRow("a variable sign") << "100%.BAT" << false;
    QTest::newRow("nine characters") << "ABCDEFGHI.BAT" << false;
    QTest::newRow("long extension") << "FILE.BATCH" << false;
    QTest::newRow("two dots") << "A.B.C" << false;
    QTest::newRow("blank") << "MY FILE.BAT" << false;
    QTest::newRow("plus") << "A+B.BAT" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("only extension") << ".BAT" << false;
    QTest::newRow("dot without extension") << "FILE." << false;
    // In UTF-8 the name before the dot takes six bytes, still under eight, so the letter itself is
    // the reason for refusal, not the length.
    QTest::newRow("umlaut") << "ÜBUNG.BAT" << false;
    // The part before the dot decides, in either case of letters: con.bat is refused, while
    // CONFIG.SYS passes because only its beginning matches a device.
    QTest::newRow("device with extension") << "con.bat" << false;
    QTest::newRow("device") << "NUL" << false;
    QTest::newRow("device-like name") << "CONFIG.SYS" << true;
}

void DosNamesTest::dosName()
{
    QFETCH(QString, name);
    QFETCH(bool, dos);
    QCOMPARE(core::IsDosName(name.toStdString()), dos);
}

void DosNamesTest::shortName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shortName");

    // Blanks go first, then the name is cut: EinlangerName becomes EINLANGE, its first eight
    // letters in upper case.
    QTest::newRow("long name with blanks") << "Ein langer Name.bat" << "EINLANGE.BAT";
    QTest::newRow("long extension") << "test.batch" << "TEST.BAT";
    // Only the last dot separates the extension. The earlier one is dropped, which joins x and tar
    // to XTAR.
    QTest::newRow("several dots") << "x.tar.gz" << "XTAR.GZ";
    QTest::newRow("no name characters") << "äöü.btm" << "DATEI.BTM";
    // A leading dot starts no extension here, so the seven letters after it become the name.
    QTest::newRow("hidden file") << ".profile" << "PROFILE";
    QTest::newRow("device name") << "con.bat" << "CON_.BAT";
    // With no usable character left in the extension the dot goes too, since a name such as
    // "FILE." is not a DOS name.
    QTest::newRow("no extension left") << "abc.+++" << "ABC";
}

void DosNamesTest::shortName()
{
    QFETCH(QString, name);
    QFETCH(QString, shortName);
    const std::string made = core::ShortDosName(name.toStdString());
    QCOMPARE(QString::fromStdString(made), shortName);
    // Ties the two functions together: whatever the shortening yields must itself be accepted,
    // which is why con.bat has to become CON_.BAT.
    QVERIFY(core::IsDosName(made));
}

void DosNamesTest::pathBelow_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("dosPath"); // empty: not reachable through the folder

    QTest::newRow("in the folder") << "/home/u/bat" << "/home/u/bat/test.bat" << "C:\\TEST.BAT";
    QTest::newRow("below the folder") << "/home/u" << "/home/u/bat/sub/x.bat" << "C:\\BAT\\SUB\\X.BAT";
    QTest::newRow("root folder") << "/" << "/tmp/A.BAT" << "C:\\TMP\\A.BAT";
    QTest::newRow("folder with slash") << "/home/u/" << "/home/u/A.BAT" << "C:\\A.BAT";
    QTest::newRow("not below") << "/home/u/bat" << "/home/u/other/A.BAT" << "";
    // A bare prefix comparison would accept this path; the match has to end at a folder boundary.
    QTest::newRow("name that only starts alike") << "/home/u/bat" << "/home/u/batch/A.BAT" << "";
    QTest::newRow("the folder itself") << "/home/u" << "/home/u" << "";
    QTest::newRow("long name") << "/home/u" << "/home/u/Langer Name.bat" << "";
    QTest::newRow("long folder on the way") << "/home/u" << "/home/u/Meine Dateien/A.BAT" << "";
    // C:\D1XXXXXX\...\D7XXXXXX is 65 characters.
    QString deep = QStringLiteral("/h");
    // Each pass adds a slash and an eight-character folder, nine characters in all, so seven
    // passes give 63 and "C:" makes it 65.
    for (int i = 1; i <= 7; ++i)
        deep += QStringLiteral("/D%1XXXXXX").arg(i);
    // Works on a copy because replace changes the string in place, and deep is still needed as the
    // host path.
    const QString deepDos = QString(deep).replace(QStringLiteral("/h"), QStringLiteral("C:")).replace('/', '\\');
    // 65 characters plus 9 for \EEEEEEEE and 5 for \T.BA make 79. The next row's T.BAT brings it
    // to 80, which must be refused.
    QTest::newRow("longest path DOS opens") << "/h" << deep + "/EEEEEEEE/T.BA" << deepDos + "\\EEEEEEEE\\T.BA";
    QTest::newRow("one character more") << "/h" << deep + "/EEEEEEEE/T.BAT" << "";
    QTest::newRow("blanks above the folder do not matter")
        << "/home/u/Meine Dateien" << "/home/u/Meine Dateien/A.BAT" << "C:\\A.BAT";
}

void DosNamesTest::pathBelow()
{
    QFETCH(QString, folder);
    QFETCH(QString, path);
    QFETCH(QString, dosPath);
    // The drive letter is passed in lower case while the rows expect "C:", so its conversion is
    // checked as well.
    const auto made = core::DosPathBelow(folder.toStdString(), path.toStdString(), 'c');
    // An empty expected path stands for no result, so both sides must agree on whether there is
    // one before the value is read.
    QCOMPARE(made.has_value(), !dosPath.isEmpty());
    if (made)
        QCOMPARE(QString::fromStdString(*made), dosPath);
}

void DosNamesTest::splitWords_data()
{
    using Words = std::vector<std::string>;
    QTest::addColumn<QString>("text");
    QTest::addColumn<Words>("dosWords");  // quotes kept
    QTest::addColumn<Words>("arguments"); // quotes dropped

    QTest::newRow("plain words") << "/F:720 -e" << Words{"/F:720", "-e"} << Words{"/F:720", "-e"};
    QTest::newRow("runs of blanks and tabs") << "  a \t  b  " << Words{"a", "b"} << Words{"a", "b"};
    QTest::newRow("quoted redirection")
        << "\"a>OUT.TXT\" y" << Words{"\"a>OUT.TXT\"", "y"} << Words{"a>OUT.TXT", "y"};
    QTest::newRow("quoted blanks, pipe and caret")
        << "\"a  b\" \"c|sort\" z \"x^y\"" << Words{"\"a  b\"", "\"c|sort\"", "z", "\"x^y\""}
        << Words{"a  b", "c|sort", "z", "x^y"};
    QTest::newRow("unquoted redirection is a word as today") << "a>b c|d" << Words{"a>b", "c|d"} << Words{"a>b", "c|d"};
    // The empty word must not vanish, or x would move up to become the first argument.
    QTest::newRow("empty quotes are an empty word") << "\"\" x" << Words{"\"\"", "x"} << Words{"", "x"};
    // A quote neither starts nor ends a word: ab, the quoted "c d" and e stay together until the
    // blank before f.
    QTest::newRow("quote in the middle of a word")
        << "ab\"c d\"e f" << Words{"ab\"c d\"e", "f"} << Words{"abc de", "f"};
    QTest::newRow("unclosed quote runs to the end") << "x \"y  z" << Words{"x", "\"y  z"} << Words{"x", "y  z"};
    QTest::newRow("UTF-8 stays whole") << "Grüße \"aus München\"" << Words{"Grüße", "\"aus München\""}
                                       << Words{"Grüße", "aus München"};
    QTest::newRow("empty") << "" << Words{} << Words{};
}

// The DOS words joined into a tail split back into the same words.
void DosNamesTest::splitWords()
{
    using Words = std::vector<std::string>;
    QFETCH(QString, text);
    QFETCH(Words, dosWords);
    QFETCH(Words, arguments);
    const std::string typed = text.toStdString();
    QCOMPARE(core::SplitDosWords(typed), dosWords);
    QCOMPARE(core::SplitArguments(typed), arguments);
    // Joins the words with their quotes kept. Built from arguments instead, a quoted "a  b" would
    // come back as two words.
    const auto tail = core::DosCommandTail({"/C"}, "C:\\A.BAT", dosWords);
    // Stops the row when no tail was made, since the tail is dereferenced below.
    QVERIFY(tail);
    Words whole{"/C", "C:\\A.BAT"};
    whole.insert(whole.end(), dosWords.begin(), dosWords.end());
    QCOMPARE(core::SplitDosWords(*tail), whole);
}

void DosNamesTest::commandTail_data()
{
    using Words = std::vector<std::string>;
    QTest::addColumn<Words>("before");
    QTest::addColumn<QString>("document");
    QTest::addColumn<Words>("after");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<QString>("tail");

    QTest::newRow("debug run") << Words{"/Y", "/C"} << "C:\\FILE.BAT" << Words{"/F:720"} << true
                               << "/Y /C C:\\FILE.BAT /F:720";
    QTest::newRow("no start parameter") << Words{"/K"} << "D:\\A.BAT" << Words{} << true << "/K D:\\A.BAT";
    // An empty document adds neither a word nor a second blank, so /K stands alone.
    QTest::newRow("untitled document") << Words{"/K"} << "" << Words{} << true << "/K";
    QTest::newRow("untitled with parameter") << Words{"/C"} << "" << Words{"-e"} << true << "/C -e";
    QTest::newRow("parameter words keep their order")
        << Words{"/C"} << "C:\\A.BAT" << Words{"b", "a", ">", "out"} << true << "/C C:\\A.BAT b a > out";
    QTest::newRow("quoted words keep their quotes")
        << Words{"/C"} << "C:\\A.BAT" << Words{"\"zwei Worte\"", "\"\"", "\"a>b\"", "x\"|\"y"} << true
        << "/C C:\\A.BAT \"zwei Worte\" \"\" \"a>b\" x\"|\"y";
    // The prefix "/C C:\A.BAT " has 12 characters, so the filler gets 113 and the tail comes to
    // exactly 125.
    const std::string filler(125 - std::string("/C C:\\A.BAT ").size(), 'x');
    QTest::newRow("125 characters fit beside the separator blank")
        << Words{"/C"} << "C:\\A.BAT" << Words{filler} << true << QString::fromStdString("/C C:\\A.BAT " + filler);
    QTest::newRow("126 characters do not")
        << Words{"/C"} << "C:\\A.BAT" << Words{filler + "x"} << false << "";
    QTest::newRow("line break would end the tail")
        << Words{"/C"} << "C:\\A.BAT" << Words{"a\nEXIT"} << false << "";
    QTest::newRow("carriage return too") << Words{"/C"} << "C:\\A.BAT" << Words{"a\rb"} << false << "";
}

void DosNamesTest::commandTail()
{
    using Words = std::vector<std::string>;
    QFETCH(Words, before);
    QFETCH(QString, document);
    QFETCH(Words, after);
    QFETCH(bool, fits);
    QFETCH(QString, tail);
    const auto made = core::DosCommandTail(before, document.toStdString(), after);
    QCOMPARE(made.has_value(), fits);
    // Rows that do not fit hold no value to dereference; their empty tail column is only a
    // placeholder.
    if (made)
        QCOMPARE(QString::fromStdString(*made), tail);
}

// Creates no application object, as the functions tested work on plain strings and need no event
// loop.
QTEST_APPLESS_MAIN(DosNamesTest)
#include "tst_dosnames.moc"
