// SPDX-License-Identifier: GPL-3.0-or-later
// The DOS machine's keyboard: X layout names become DOSBox's KEYB codes, the layout lists
// of the X server and the system settings are read, and a DOSBox configuration that
// chooses a layout of its own is recognised.
#include "core/DosKeyboard.h"

#include <QTest>

#include <set>
#include <string>

using namespace std::string_literals;

// Checks the functions of core/DosKeyboard.h with tables of text input and expected result. Qt
// Test runs each slot whose name ends in _data first, then calls the slot of the same name without
// that ending once per row. The only state passed between the two is the current row, whose values
// QFETCH reads by column name and type, so both must match the addColumn calls. Inputs and
// expected texts are held as Qt strings or bytes and converted to std::string for the call. One
// slot has no table and walks the layout table of the core code itself.
class DosKeyboardTest : public QObject
{
    Q_OBJECT

private slots:
    void dosLayout_data();
    void dosLayout();
    void eachXLayoutOnce();
    void firstLayout_data();
    void firstLayout();
    void rulesNames_data();
    void rulesNames();
    void keyboardDefaults_data();
    void keyboardDefaults();
    void choosesLayout_data();
    void choosesLayout();
};

// The first column is an X name, the second the DOS code expected for it. The two sets of names
// overlap with different meanings: "gr" is the DOS code for German but the X name for Greek, so
// "de" gives "gr" while "gr" gives "us".
void DosKeyboardTest::dosLayout_data()
{
    QTest::addColumn<QString>("xkb");
    QTest::addColumn<QString>("dos");

    QTest::newRow("German") << "de" << "gr";
    QTest::newRow("Austrian") << "at" << "gr";
    QTest::newRow("Swiss") << "ch" << "sg";
    QTest::newRow("British") << "gb" << "uk";
    QTest::newRow("French") << "fr" << "fr";
    QTest::newRow("US") << "us" << "us";
    QTest::newRow("Belgian") << "be" << "be";
    QTest::newRow("Italian") << "it" << "it";
    QTest::newRow("Spanish") << "es" << "sp";
    QTest::newRow("Dutch") << "nl" << "nl";
    QTest::newRow("Danish") << "dk" << "dk";
    QTest::newRow("Norwegian") << "no" << "no";
    QTest::newRow("Swedish") << "se" << "sv";
    QTest::newRow("Finnish") << "fi" << "su";
    QTest::newRow("Portuguese") << "pt" << "po";
    QTest::newRow("Brazilian") << "br" << "br";
    QTest::newRow("Polish") << "pl" << "pl";
    QTest::newRow("Czech") << "cz" << "cz";
    QTest::newRow("Hungarian") << "hu" << "hu";
    QTest::newRow("Canadian French") << "ca" << "cf";
    QTest::newRow("Latin American") << "latam" << "la";
    QTest::newRow("case ignored") << "DE" << "gr";
    QTest::newRow("blanks ignored") << " de " << "gr";
    // From here on the rows expect the fallback: a name without a DOS layout gives "us", not an
    // empty string or an error.
    QTest::newRow("Cyrillic: not in code page 850") << "ru" << "us";
    QTest::newRow("Greek: not in code page 850") << "gr" << "us";
    QTest::newRow("unknown") << "xx" << "us";
    // "sg" is the result for "ch", but as input it gives "us", so the lookup must go by X names
    // alone.
    QTest::newRow("DOS code is no X name") << "sg" << "us";
    QTest::newRow("empty") << "" << "us";
}

void DosKeyboardTest::dosLayout()
{
    QFETCH(QString, xkb);
    QFETCH(QString, dos);
    QCOMPARE(QString::fromStdString(core::DosKeyboardLayout(xkb.toStdString())), dos);
}

void DosKeyboardTest::eachXLayoutOnce()
{
    std::set<std::string_view> names;
    // insert() returns false in second when the name is already in the set, so a duplicate fails
    // the test and is printed as the message. The set holds views, not copies, of the table's
    // names.
    for (const core::KeyboardLayoutName &entry : core::KeyboardLayoutNames)
        QVERIFY2(names.insert(entry.xkb).second, entry.xkb.data());
}

void DosKeyboardTest::firstLayout_data()
{
    QTest::addColumn<QString>("layouts");
    QTest::addColumn<QString>("first");

    QTest::newRow("one") << "de" << "de";
    QTest::newRow("list") << "de,us" << "de";
    // The variant in parentheses is cut off along with the rest of the list.
    QTest::newRow("variant") << "de(nodeadkeys),us" << "de";
    QTest::newRow("blanks") << " ch , de" << "ch";
    QTest::newRow("empty") << "" << "";
    // An empty first entry stays empty; the search does not move on to "de".
    QTest::newRow("empty first") << ",de" << "";
}

void DosKeyboardTest::firstLayout()
{
    QFETCH(QString, layouts);
    QFETCH(QString, first);
    QCOMPARE(QString::fromStdString(core::FirstXkbLayout(layouts.toStdString())), first);
}

void DosKeyboardTest::rulesNames_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("layouts");

    // The fields are separated by NUL bytes, so the length is given explicitly; without it
    // QByteArray would stop after "evdev". The layouts are the third field. A field starting with
    // a digit from 0 to 7 would need a split literal, since \0 would take that digit into its
    // octal escape.
    QTest::newRow("layout list") << QByteArray("evdev\0pc105\0de,us\0nodeadkeys,\0grp:alt_shift_toggle\0", 50)
                                 << "de,us";
    QTest::newRow("no variant, no options") << QByteArray("evdev\0pc105\0ch\0\0\0", 18) << "ch";
    // 4 + 1 + 5 + 1 + 2 = 13 bytes, so the data ends right after "fr" and the last field must
    // count without a terminator.
    QTest::newRow("without final NUL") << QByteArray("base\0pc104\0fr", 13) << "fr";
    QTest::newRow("only rules and model") << QByteArray("evdev\0pc105\0", 12) << "";
    QTest::newRow("too short") << QByteArray("evdev") << "";
    QTest::newRow("empty") << QByteArray() << "";
}

void DosKeyboardTest::rulesNames()
{
    QFETCH(QByteArray, property);
    QFETCH(QString, layouts);
    QCOMPARE(QString::fromStdString(core::LayoutsOfRulesNames(property.toStdString())), layouts);
}

void DosKeyboardTest::keyboardDefaults_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("layouts");

    QTest::newRow("Debian's file") << "# KEYBOARD CONFIGURATION FILE\n\nXKBMODEL=\"pc105\"\nXKBLAYOUT=\"de\"\n"
                                      "XKBVARIANT=\"nodeadkeys\"\nXKBOPTIONS=\"\"\n\nBACKSPACE=\"guess\"\n"
                                   << "de";
    // The carriage return of a DOS line end must not become part of the value.
    QTest::newRow("list, unquoted") << "XKBLAYOUT=ch,de\r\n" << "ch,de";
    QTest::newRow("single quotes, indented") << "  XKBLAYOUT='gb'\n" << "gb";
    QTest::newRow("last one counts") << "XKBLAYOUT=\"us\"\nXKBLAYOUT=\"fr\"\n" << "fr";
    QTest::newRow("commented out") << "#XKBLAYOUT=\"de\"\n" << "";
    // The value "de" under another key must not be taken for a layout.
    QTest::newRow("other keys only") << "XKBMODEL=\"pc105\"\nXKBVARIANT=\"de\"\n" << "";
    QTest::newRow("empty") << "" << "";
}

void DosKeyboardTest::keyboardDefaults()
{
    QFETCH(QString, text);
    QFETCH(QString, layouts);
    QCOMPARE(QString::fromStdString(core::LayoutsOfKeyboardDefaults(text.toStdString())), layouts);
}

void DosKeyboardTest::choosesLayout_data()
{
    QTest::addColumn<QString>("configuration");
    QTest::addColumn<bool>("chooses");

    QTest::newRow("layout chosen") << "[sdl]\nfullscreen=false\n[dos]\nxms=true\nkeyboardlayout=gr\n" << true;
    QTest::newRow("blanks and case") << "[DOS]\r\n  KeyboardLayout = SG \r\n" << true;
    // "auto", "none" and an empty value all count as no choice, just like a missing setting.
    QTest::newRow("auto, as DOSBox writes it") << "[dos]\nxms=true\nems=true\numb=true\nkeyboardlayout=auto\n"
                                               << false;
    QTest::newRow("none") << "[dos]\nkeyboardlayout=none\n" << false;
    QTest::newRow("empty value") << "[dos]\nkeyboardlayout=\n" << false;
    QTest::newRow("commented out") << "[dos]\n#keyboardlayout=gr\n%keyboardlayout=gr\n" << false;
    QTest::newRow("other section") << "[sdl]\nkeyboardlayout=gr\n[dos]\nxms=true\n" << false;
    // The autoexec section holds DOS commands, so a line that looks like the setting has no effect
    // there.
    QTest::newRow("autoexec line") << "[dos]\nkeyboardlayout=auto\n[autoexec]\nkeyboardlayout=gr\n" << false;
    // A section may appear twice, and the later "auto" takes back the earlier "gr"; stopping at
    // the first match would give true.
    QTest::newRow("last setting counts") << "[dos]\nkeyboardlayout=gr\n[dos]\nkeyboardlayout=auto\n" << false;
    QTest::newRow("no setting") << "[dos]\nxms=true\n" << false;
    QTest::newRow("empty") << "" << false;
}

void DosKeyboardTest::choosesLayout()
{
    QFETCH(QString, configuration);
    QFETCH(bool, chooses);
    QCOMPARE(core::ChoosesKeyboardLayout(configuration.toStdString()), chooses);
}

// Runs the tests without creating an application object. The moc file included next is needed
// because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_APPLESS_MAIN(DosKeyboardTest)
#include "tst_doskeyboard.moc"
