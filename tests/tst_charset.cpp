// SPDX-License-Identifier: GPL-3.0-or-later
// The document's character set through the main window: Open recognises it, Save writes
// in it (a UTF-8 file's byte-order mark too), the radio items of "Zeichensatz" convert
// (asking before characters are lost), the items "Als ... lesen" read the same bytes
// again, and the editor's filter follows it.
#include "tests/TestSupport.h"
#include "ui/MainUnit.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScrollBar>
#include <QStatusBar>

using testsupport::AnswerModals;
using testsupport::ChooseFile;
using testsupport::Click;
using testsupport::ReadFile;
using testsupport::WriteFile;

// Drives the running program through its menu actions and checks what the editor shows, which set
// is in force and which bytes reach the disk. A typical test writes a file of known bytes, opens
// it, triggers an item, saves, and compares the file byte for byte. The helpers register the
// answers to modal dialogs before they trigger an action, and they read the program's global
// state: Main, DocumentPath and DocumentCharacterSet. Data rows carry bytes, expected text and
// set; this declaration lets the enum travel through QVariant in them.
Q_DECLARE_METATYPE(core::CharacterSet)

namespace {

constexpr auto Ansi = core::CharacterSet::Ansi;
constexpr auto Dos = core::CharacterSet::Oem850;
constexpr auto Utf8 = core::CharacterSet::Utf8;

// "ECHO Grüße: äöüß" and a box, in code page 850.
const QByteArray DosFile("@ECHO OFF\r\n"
                         "ECHO Gr\x81\xE1" "e: \x84\x94\x81\xE1\r\n"
                         "ECHO \xC9\xCD\xCD\xBB\r\n"
                         "ECHO \xBA\x8E\x99\x9A\xBA\r\n"
                         "ECHO \xC8\xCD\xCD\xBC\r\n");
const QString DosText = QStringLiteral("@ECHO OFF\nECHO Grüße: äöüß\nECHO ╔══╗\nECHO ║ÄÖÜ║\nECHO ╚══╝\n");
// "ECHO Grüße: äöüß ÄÖÜ" in Windows-1252.
const QByteArray AnsiFile("@ECHO OFF\r\nECHO Gr\xFC\xDF" "e: \xE4\xF6\xFC\xDF \xC4\xD6\xDC\r\n");
const QString AnsiText = QStringLiteral("@ECHO OFF\nECHO Grüße: äöüß ÄÖÜ\n");
// A box, umlauts and a character beyond U+FFFF in UTF-8; and the same after the byte-order
// mark, which the editor does not show.
const QByteArray Utf8File("@ECHO OFF\r\nECHO \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80\r\n");
const QString Utf8Text = QStringLiteral("@ECHO OFF\nECHO ╔═╗ Grüße \U0001F600\n");
const QByteArray Utf8FileWithMark = "\xEF\xBB\xBF" + Utf8File;

using testsupport::MenuAction;

QString Text() { return Main->Edit->PlainText(); }
bool Modified() { return Main->Edit->IsModified(); }

// The set in force as the application state and as the radio items show it; they must
// agree, or the result is the Ansi item's "set" -1.
core::CharacterSet ShownSet()
{
    const std::pair<const char *, core::CharacterSet> items[] = {
        {"MZeichensatzAnsi", Ansi}, {"MZeichensatzOem", Dos}, {"MZeichensatzUtf8", Utf8}};
    std::vector<core::CharacterSet> checked;
    for (const auto &[name, set] : items)
        if (MenuAction(name)->isChecked())
            checked.push_back(set);
    if (checked.size() != 1 || checked.front() != DocumentCharacterSet) {
        qWarning("the radio items do not show DocumentCharacterSet");
        return core::CharacterSet(-1);
    }
    return checked.front();
}

// Types the text into the editor, a key press for each character.
void Type(const QString &text)
{
    // The key code is unknown on purpose of the test: the editor has to take the character from
    // the event's text. sendEvent delivers before it returns and takes no ownership, so the event
    // may live on the stack.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(Main->Edit, &press);
    }
}

// The answer is registered first because the dialog comes up inside trigger(). A failed QCOMPARE
// in here marks the test as failed but leaves this helper alone, so the calling test runs on.
void OpenThroughMenu(const QString &path)
{
    auto seen = AnswerModals({ChooseFile(path)});
    MenuAction("MOeffnen")->trigger();
    // The whole list is compared, so an additional modal, such as a question about unsaved
    // changes, fails here as well.
    QCOMPARE(*seen, QStringList{QStringLiteral("OpenDialog1")});
    QCOMPARE(DocumentPath, path);
}

void SaveAsThroughMenu(const QString &path)
{
    auto seen = AnswerModals({ChooseFile(path)});
    MenuAction("MSpeichernunter")->trigger();
    QCOMPARE(*seen, QStringList{QStringLiteral("SaveDialog1")});
    // The document has to move to the new path, so that a later plain save goes there.
    QCOMPARE(DocumentPath, path);
}

// What the question box showed, and the buttons it offered.
struct Question {
    QString text;
    QStringList buttons;
};

// Wraps an answer so that the box is read before it is answered. The question is captured by
// reference and must outlive the modal; the answer is copied into the lambda.
testsupport::Answer Note(Question &question, testsupport::Answer answer)
{
    return [&question, answer](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        // On failure this returns from the lambda, and the wrapped answer is not given.
        QVERIFY(box);
        question.text = box->text();
        // The captions are appended, so the Question has to be a fresh one; a second box noted in
        // the same object would leave both sets of buttons in it.
        for (QAbstractButton *button : box->buttons())
            question.buttons << button->text();
        answer(modal);
    };
}

} // namespace

class CharsetTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void openShowsAndSavesUnchanged_data();
    void openShowsAndSavesUnchanged();
    void convertWritesTheNewSet_data();
    void convertWritesTheNewSet();
    void lostCharactersAskFirst_data();
    void lostCharactersAskFirst();
    void readAgainKeepsBytesAndMark_data();
    void readAgainKeepsBytesAndMark();
    void itemOfTheSetInForceDoesNothing();
    void readAgainKeepsTheView();
    void utf8ReadAgainKeepsItsBytes_data();
    void utf8ReadAgainKeepsItsBytes();
    void radioItemsFollowTheDocument();
    void enteredTextFollowsTheSet_data();
    void enteredTextFollowsTheSet();

private:
    // Renewed by init, which is why the tests can use fixed file names in it.
    QString folder;
};

void CharsetTest::init()
{
    // The configuration is in place before the program starts, and Main is used by the tests from
    // then on.
    testsupport::WriteValidConfiguration();
    testsupport::StartProgram();
    folder = testsupport::NewScratchFolder();
}

void CharsetTest::cleanup()
{
    // Drops answers that were registered but never used, so they cannot reply to a dialog of the
    // next test.
    testsupport::ClearModalAnswers();
    // Some tests end with a modified document, such as the one that types X and never saves. The
    // mark is taken off before the program stops; the guard covers a Main that is null.
    if (Main)
        Main->Edit->SetModified(false);
    testsupport::StopProgram();
}

void CharsetTest::openShowsAndSavesUnchanged_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<core::CharacterSet>("set");
    QTest::newRow("DOS 850 with umlauts and line drawing") << DosFile << DosText << Dos;
    QTest::newRow("ANSI with umlauts") << AnsiFile << AnsiText << Ansi;
    QTest::newRow("UTF-8") << Utf8File << Utf8Text << Utf8;
    QTest::newRow("UTF-8 with byte-order mark") << Utf8FileWithMark << Utf8Text << Utf8;
    QTest::newRow("UTF-8 byte-order mark alone") << QByteArray("\xEF\xBB\xBF") << QString() << Utf8;
}

void CharsetTest::openShowsAndSavesUnchanged()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, shown);
    QFETCH(core::CharacterSet, set);
    const QString path = folder + QStringLiteral("/menu.bat");
    WriteFile(path, file);
    OpenThroughMenu(path);
    QCOMPARE(Text(), shown);
    QCOMPARE(ShownSet(), set);
    // Recognising the set and decoding the bytes must not count as a change by the user.
    QVERIFY(!Modified());
    MenuAction("MSpeichern")->trigger();
    // Equal bytes cover the line ends too: the editor held LF, the file has CR LF again.
    QCOMPARE(ReadFile(path), file);
    QVERIFY(Main->statusBar()->currentMessage().isEmpty());
}

void CharsetTest::convertWritesTheNewSet_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<core::CharacterSet>("set");
    QTest::newRow("ANSI to DOS") << QByteArray("ECHO \xE4\xF6\xFC\xDF\r\n") << QByteArray("MZeichensatzOem")
                                 << QByteArray("ECHO \x84\x94\x81\xE1\r\n") << Dos;
    QTest::newRow("DOS to ANSI") << DosFile.left(DosFile.indexOf("ECHO \xC9")) << QByteArray("MZeichensatzAnsi")
                                 << QByteArray("@ECHO OFF\r\nECHO Gr\xFC\xDF" "e: \xE4\xF6\xFC\xDF\r\n") << Ansi;
    QTest::newRow("ANSI to UTF-8, no byte-order mark")
        << QByteArray("ECHO \xE4\xF6\xFC\xDF \x80\r\n") << QByteArray("MZeichensatzUtf8")
        << QByteArray("ECHO \xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F \xE2\x82\xAC\r\n") << Utf8;
    QTest::newRow("DOS to UTF-8") << DosFile << QByteArray("MZeichensatzUtf8")
                                  << QString(DosText).replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toUtf8() << Utf8;
    // The byte-order mark goes with the set.
    QTest::newRow("UTF-8 with byte-order mark to DOS")
        << QByteArray("\xEF\xBB\xBF" "ECHO \xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\r\n") << QByteArray("MZeichensatzOem")
        << QByteArray("ECHO \x84\x94\x81\xE1\r\n") << Dos;
}

// The characters stay, the modified mark is set, the next save writes the new set's bytes.
void CharsetTest::convertWritesTheNewSet()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, item);
    QFETCH(QByteArray, saved);
    QFETCH(core::CharacterSet, set);
    const QString path = folder + QStringLiteral("/convert.bat");
    WriteFile(path, file);
    OpenThroughMenu(path);
    // Guards the row itself: with the file already in the target set, the item would change
    // nothing and the checks below would prove little.
    QVERIFY(ShownSet() != set);
    const QString before = Text();
    // No question is expected. The answer is there so that an unexpected one is closed and
    // recorded in seen, where the check below finds it, instead of holding up the test.
    auto seen = AnswerModals({Click(QStringLiteral("&Ja"))}, 300);
    MenuAction(item.constData())->trigger();
    QCOMPARE(Text(), before);
    QCOMPARE(ShownSet(), set);
    QVERIFY(Modified());
    QVERIFY(seen->isEmpty()); // every character fits: no question
    // The unused "Ja" must be gone before the file is opened again, since that registers an answer
    // of its own for the file dialog.
    testsupport::ClearModalAnswers();
    MenuAction("MSpeichern")->trigger();
    QCOMPARE(ReadFile(path), saved);
    QVERIFY(!Modified());
    // Opened again, the file is recognised in its new set.
    OpenThroughMenu(path);
    QCOMPARE(Text(), before);
    QCOMPARE(ShownSet(), set);
}

void CharsetTest::lostCharactersAskFirst_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("answer"); // a button, "Escape" or "Enter"
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<QByteArray>("savedAfter");

    const QByteArray quotes("ECHO \x84Hallo\x93 kostet 5 \x80 \xE4\r\n"); // „Hallo“ kostet 5 € ä
    const QString many = QStringLiteral(
        "Diese Zeichen gibt es im Zeichensatz DOS (OEM 850) nicht: „ “ €. Sie werden beim Umwandeln zu \"?\". "
        "Trotzdem umwandeln?");
    const QString kept = QStringLiteral("ECHO „Hallo“ kostet 5 € ä\n");
    QTest::newRow("yes") << quotes << QByteArray("MZeichensatzOem") << many << "&Ja" << QStringLiteral("ECHO ?Hallo? kostet 5 ? ä\n")
                         << QByteArray("ECHO ?Hallo? kostet 5 ? \x84\r\n");
    QTest::newRow("no") << quotes << QByteArray("MZeichensatzOem") << many << "&Nein" << kept << quotes;
    QTest::newRow("escape is no") << quotes << QByteArray("MZeichensatzOem") << many << "Escape" << kept << quotes;
    QTest::newRow("enter is no") << quotes << QByteArray("MZeichensatzOem") << many << "Enter" << kept << quotes;

    const QByteArray line("ECHO \xCD\xCD\xCD \x81\r\n"); // ═══ ü
    const QString one = QStringLiteral(
        "Dieses Zeichen gibt es im Zeichensatz Windows (ANSI) nicht: ═. Es wird beim Umwandeln zu \"?\". "
        "Trotzdem umwandeln?");
    QTest::newRow("one character, yes") << line << QByteArray("MZeichensatzAnsi") << one << "&Ja"
                                        << QStringLiteral("ECHO ??? ü\n") << QByteArray("ECHO ??? \xFC\r\n");
    QTest::newRow("one character, no") << line << QByteArray("MZeichensatzAnsi") << one << "&Nein"
                                       << QStringLiteral("ECHO ═══ ü\n") << line;
    // Windows' undefined bytes are invisible controls: the question names their codes.
    QTest::newRow("invisible characters named by code")
        << QByteArray("ECHO \x81\x9D Gr\xFC\xDF" "e aus M\xFC" "nchen\r\n") << QByteArray("MZeichensatzOem")
        << QStringLiteral("Diese Zeichen gibt es im Zeichensatz DOS (OEM 850) nicht: U+0081 U+009D. Sie werden "
                          "beim Umwandeln zu \"?\". Trotzdem umwandeln?")
        << "&Ja" << QStringLiteral("ECHO ?? Grüße aus München\n") << QByteArray("ECHO ?? Gr\x81\xE1" "e aus M\x81" "nchen\r\n");
    // From UTF-8, a character beyond U+FFFF is one character, named once, and one "?".
    QTest::newRow("from UTF-8, beyond U+FFFF")
        << QByteArray("ECHO \xF0\x9F\x98\x80 \xE2\x95\x94 \xF0\x9F\x98\x80\r\n") << QByteArray("MZeichensatzOem")
        << QStringLiteral("Dieses Zeichen gibt es im Zeichensatz DOS (OEM 850) nicht: \U0001F600. Es wird beim "
                          "Umwandeln zu \"?\". Trotzdem umwandeln?")
        << "&Ja" << QStringLiteral("ECHO ? ╔ ?\n") << QByteArray("ECHO ? \xC9 ?\r\n");
}

// "Ja" turns the characters into "?", converts and sets the mark; "Nein" and Escape change
// nothing, and the radio item goes back.
void CharsetTest::lostCharactersAskFirst()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, item);
    QFETCH(QString, question);
    QFETCH(QString, answer);
    QFETCH(QString, textAfter);
    QFETCH(QByteArray, savedAfter);
    const QString path = folder + QStringLiteral("/lost.bat");
    WriteFile(path, file);
    OpenThroughMenu(path);
    const core::CharacterSet before = ShownSet();
    Question asked;
    testsupport::Answer press = Click(answer);
    // "Escape" and "Enter" are no button captions, so the Click made above is replaced before it
    // can be used.
    if (answer == QLatin1String("Escape"))
        press = testsupport::Escape();
    else if (answer == QLatin1String("Enter"))
        press = [](QWidget *modal) { testsupport::PressKey(modal, Qt::Key_Return); };
    auto seen = AnswerModals({Note(asked, press)});
    MenuAction(item.constData())->trigger();
    // One modal and no more: the question is not asked a second time.
    QCOMPARE(*seen, QStringList{QStringLiteral("Bestätigen")});
    QCOMPARE(asked.text, question);
    QCOMPARE(asked.buttons, (QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nein")}));
    QCOMPARE(Text(), textAfter);
    // The four checks and the save that follow serve both outcomes. With two sets, a set different
    // from the one before means that the conversion took place.
    const bool converted = answer == QLatin1String("&Ja");
    QCOMPARE(ShownSet() != before, converted);
    QCOMPARE(Modified(), converted);
    // Saved after a refusal as well, which shows that the original bytes are still what the
    // document stands for.
    MenuAction("MSpeichern")->trigger();
    QCOMPARE(ReadFile(path), savedAfter);
}

void CharsetTest::readAgainKeepsBytesAndMark_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("first");  // shown at Open
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<QString>("second"); // shown after reading again
    QTest::addColumn<bool>("typed");     // the user typed "X" at the end first

    // 0x84 and 0x94 beside blanks are taken for Windows' quotes at Open.
    const QByteArray dosWords("ECHO \x84" "ndern \x94" "ffnen\r\n");
    QTest::newRow("DOS text taken for ANSI") << dosWords << QStringLiteral("ECHO „ndern ”ffnen\n") << QByteArray("MAlsOemLesen")
                                             << QStringLiteral("ECHO ändern öffnen\n") << false;
    QTest::newRow("modified stays modified") << dosWords << QStringLiteral("ECHO „ndern ”ffnen\n") << QByteArray("MAlsOemLesen")
                                             << QStringLiteral("ECHO ändern öffnen\nX") << true;
    QTest::newRow("DOS file read as Windows") << DosFile << DosText << QByteArray("MAlsAnsiLesen")
                                              << QStringLiteral("@ECHO OFF\nECHO Gr\u0081áe: „”\u0081á\nECHO ÉÍÍ»\nECHO ºŽ™šº\nECHO \u00C8\u00CD\u00CD\u00BC\n")
                                              << false;
}

// The bytes a save would write are read again in the other set: the text changes, the
// bytes and the modified mark stay; reading back in the first set restores the text.
void CharsetTest::readAgainKeepsBytesAndMark()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, first);
    QFETCH(QByteArray, item);
    QFETCH(QString, second);
    QFETCH(bool, typed);
    const QString path = folder + QStringLiteral("/again.bat");
    WriteFile(path, file);
    OpenThroughMenu(path);
    QCOMPARE(Text(), first);
    const core::CharacterSet before = ShownSet();
    if (typed) {
        // After Open the caret is at the start, so it is moved to the end first.
        testsupport::PlaceCaret(testsupport::TextLength());
        QTest::keyClicks(Main->Edit, QStringLiteral("X"));
    }
    QCOMPARE(Modified(), typed);
    // Both sets use one byte for one character, so a position in the text means the same place
    // after reading again.
    const int caret = testsupport::Caret();
    MenuAction(item.constData())->trigger();
    QCOMPARE(Text(), second);
    QVERIFY(ShownSet() != before);
    QCOMPARE(Modified(), typed);
    QCOMPARE(testsupport::Caret(), caret);
    // Picks the item of the set found at Open, which undoes the first reading.
    MenuAction(before == Dos ? "MAlsOemLesen" : "MAlsAnsiLesen")->trigger();
    QCOMPARE(Text(), first + (typed ? QStringLiteral("X") : QString()));
    QCOMPARE(ShownSet(), before);
    // Reads in the second set once more, so that the save happens in a set other than the
    // recognised one. The bytes must still be those of the file, with X the same byte in both
    // sets.
    MenuAction(item.constData())->trigger();
    MenuAction("MSpeichern")->trigger();
    QCOMPARE(ReadFile(path), file + (typed ? QByteArray("X") : QByteArray()));
}

void CharsetTest::utf8ReadAgainKeepsItsBytes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("marks"); // how the marks read in Windows-1252
    QTest::newRow("byte-order mark") << Utf8FileWithMark << QStringLiteral("ï»¿");
    // After the mark, U+FEFF is a character of the text, even at its start.
    QTest::newRow("and U+FEFF first in the text") << "\xEF\xBB\xBF" + Utf8FileWithMark << QStringLiteral("ï»¿ï»¿");
}

// A UTF-8 file read as Windows or DOS text: its bytes, the byte-order mark among them,
// become characters of their own, and the next save writes the same bytes.
void CharsetTest::utf8ReadAgainKeepsItsBytes()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, marks);
    const QString path = folder + QStringLiteral("/utf8.bat");
    WriteFile(path, file);
    OpenThroughMenu(path);
    QCOMPARE(ShownSet(), Utf8);
    MenuAction("MAlsAnsiLesen")->trigger();
    QCOMPARE(ShownSet(), Ansi);
    QCOMPARE(Text(), marks + QStringLiteral("@ECHO OFF\nECHO â•”â•\u0090â•— GrÃ¼ÃŸe ðŸ˜€\n"));
    QVERIFY(!Modified());
    MenuAction("MSpeichern")->trigger();
    QCOMPARE(ReadFile(path), file);

    OpenThroughMenu(path);
    MenuAction("MAlsOemLesen")->trigger();
    QCOMPARE(ShownSet(), Dos);
    QVERIFY(Text().endsWith(QStringLiteral("´╗┐@ECHO OFF\nECHO ÔòöÔòÉÔòù Gr├╝├ƒe \u00ADƒÿÇ\n")));
    MenuAction("MSpeichern")->trigger();
    QCOMPARE(ReadFile(path), file);
}

// A long file read again stays where it was scrolled to, caret and selection too.
void CharsetTest::readAgainKeepsTheView()
{
    QByteArray file;
    // C4 is ─ in code page 850 and Ä in Windows-1252, so the reading shows in the text. The 200 x
    // make the lines wide enough to scroll sideways.
    for (int line = 0; line < 500; ++line)
        file += "ECHO \xC4\xC4\xC4 Zeile " + QByteArray::number(line) + " " + QByteArray(200, 'x') + "\r\n";
    const QString path = folder + QStringLiteral("/long.bat");
    WriteFile(path, file);
    OpenThroughMenu(path);
    QCOMPARE(ShownSet(), Dos);
    Main->show();
    // Scroll ranges depend on the size of the view, so the window has to be on screen before they
    // are used.
    QVERIFY(QTest::qWaitForWindowExposed(Main));
    // Column 150 lies among the x, which begin after 19 characters in a line with a three-digit
    // number. Anchor and caret differ by 5, so swapping them would be noticed.
    const int anchor = testsupport::LineStart(300) + 150, position = anchor + 5;
    testsupport::Select(anchor, position);
    Main->Edit->ensureCursorVisible();
    // Scrolled on a little, so that the view is not just the one that shows the caret.
    Main->Edit->verticalScrollBar()->setValue(Main->Edit->verticalScrollBar()->value() + 5);
    Main->Edit->horizontalScrollBar()->setValue(Main->Edit->horizontalScrollBar()->value() + 40);
    const int vertical = Main->Edit->verticalScrollBar()->value();
    const int horizontal = Main->Edit->horizontalScrollBar()->value();
    // A view still at the top left would pass the comparisons below even if reading again had
    // reset it.
    QVERIFY(vertical > 200 && horizontal > 0);
    MenuAction("MAlsAnsiLesen")->trigger();
    QVERIFY(Text().startsWith(QStringLiteral("ECHO ÄÄÄ Zeile 0 ")));
    QCOMPARE(Main->Edit->verticalScrollBar()->value(), vertical);
    QCOMPARE(Main->Edit->horizontalScrollBar()->value(), horizontal);
    QCOMPARE(testsupport::Anchor(), anchor);
    QCOMPARE(testsupport::Caret(), position);
}

// Neither kind of item is ever disabled; the item of the set in force changes nothing.
void CharsetTest::itemOfTheSetInForceDoesNothing()
{
    const QString path = folder + QStringLiteral("/dos.bat");
    WriteFile(path, DosFile);
    OpenThroughMenu(path);
    QTest::keyClicks(Main->Edit, QStringLiteral("X"));
    // The undo step left by the X serves as a marker: an item that loaded the text afresh and
    // cleared the history would lose it.
    QVERIFY(Main->Edit->isUndoAvailable());
    for (const char *name : {"MZeichensatzOem", "MAlsOemLesen"}) {
        QVERIFY(MenuAction(name)->isEnabled());
        MenuAction(name)->trigger();
        QCOMPARE(Text(), QStringLiteral("X") + DosText);
        QCOMPARE(ShownSet(), Dos);
        QVERIFY(Modified());
        QVERIFY(Main->Edit->isUndoAvailable());
    }
    QVERIFY(MenuAction("MZeichensatzAnsi")->isEnabled());
    QVERIFY(MenuAction("MAlsAnsiLesen")->isEnabled());
}

// New is ANSI, Open the recognised set, Save As keeps the set (and a byte-order mark); the
// radio items show it.
void CharsetTest::radioItemsFollowTheDocument()
{
    QCOMPARE(ShownSet(), Ansi);
    const QString dosPath = folder + QStringLiteral("/dos.bat");
    const QString ansiPath = folder + QStringLiteral("/ansi.bat");
    WriteFile(dosPath, DosFile);
    WriteFile(ansiPath, AnsiFile);

    OpenThroughMenu(dosPath);
    QCOMPARE(ShownSet(), Dos);
    const QString copy = folder + QStringLiteral("/copy.bat");
    SaveAsThroughMenu(copy);
    QCOMPARE(ShownSet(), Dos);
    QCOMPARE(ReadFile(copy), DosFile);

    MenuAction("MNeu")->trigger();
    QCOMPARE(ShownSet(), Ansi);
    QVERIFY(Text().isEmpty());

    const QString utf8Path = folder + QStringLiteral("/utf8.bat");
    WriteFile(utf8Path, Utf8FileWithMark);
    OpenThroughMenu(ansiPath);
    QCOMPARE(ShownSet(), Ansi);
    OpenThroughMenu(dosPath);
    QCOMPARE(ShownSet(), Dos);
    OpenThroughMenu(utf8Path);
    QCOMPARE(ShownSet(), Utf8);
    const QString utf8Copy = folder + QStringLiteral("/utf8copy.bat");
    SaveAsThroughMenu(utf8Copy);
    QCOMPARE(ReadFile(utf8Copy), Utf8FileWithMark);
    OpenThroughMenu(ansiPath);
    QCOMPARE(ShownSet(), Ansi);

    // An untitled document converted to DOS is saved in DOS, and stays DOS.
    MenuAction("MNeu")->trigger();
    MenuAction("MZeichensatzOem")->trigger();
    QCOMPARE(ShownSet(), Dos);
    Type(QStringLiteral("ECHO Größe"));
    const QString fresh = folder + QStringLiteral("/fresh.bat");
    SaveAsThroughMenu(fresh);
    QCOMPARE(ReadFile(fresh), QByteArray("ECHO Gr\x94\xE1" "e"));
    QCOMPARE(ShownSet(), Dos);
    MenuAction("MNeu")->trigger();
    QCOMPARE(ShownSet(), Ansi);
    QVERIFY(Main->statusBar()->currentMessage().isEmpty());
}

void CharsetTest::enteredTextFollowsTheSet_data()
{
    QTest::addColumn<core::CharacterSet>("set");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("ANSI") << Ansi << QStringLiteral("€?ä„ ß?? ??ü") << QByteArray("\x80?\xE4\x84 \xDF?? ??\xFC");
    QTest::newRow("DOS") << Dos << QStringLiteral("?╔ä? ß?? ║?ü") << QByteArray("?\xC9\x84? \xE1?? \xBA?\x81");
    QTest::newRow("UTF-8") << Utf8 << QStringLiteral("€╔ä„ ß中\U0001F600 ║\U0001F600ü")
                           << QStringLiteral("€╔ä„ ß中\U0001F600 ║\U0001F600ü").toUtf8();
}

// Pasted, typed and composed text: what the document's set cannot hold becomes "?", one
// for each character; in UTF-8 everything stays. A key may give several characters.
void CharsetTest::enteredTextFollowsTheSet()
{
    QFETCH(core::CharacterSet, set);
    QFETCH(QString, shown);
    QFETCH(QByteArray, saved);
    if (set != Ansi)
        MenuAction(set == Dos ? "MZeichensatzOem" : "MZeichensatzUtf8")->trigger();
    QCOMPARE(ShownSet(), set);
    QApplication::clipboard()->setText(QStringLiteral("€╔ä„ "));
    MenuAction("MEinfuegen")->trigger();
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ß\u4E2D\U0001F600 "));
    QApplication::sendEvent(Main->Edit, &typed);
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("║\U0001F600ü"));
    QApplication::sendEvent(Main->Edit, &composed);
    QCOMPARE(Text(), shown);
    const QString path = folder + QStringLiteral("/typed.bat");
    SaveAsThroughMenu(path);
    QCOMPARE(ReadFile(path), saved);
}

// The class with Q_OBJECT is defined in a source file, so the output of moc is included below;
// without it the program would not link.
TAMREL_TEST_MAIN(CharsetTest)
#include "tst_charset.moc"
