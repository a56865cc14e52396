// SPDX-License-Identifier: GPL-3.0-or-later
// Find, find again, replace and go to line in the main window: the dialogs answered as a
// user answers them, the editor's selection and its indicator of the current match, the
// messages, undo, and the keyboard back in the editor after each dialog.
#include "tests/TestSupport.h"
#include "ui/editor/EditUnit.h"
#include "ui/ErsetzenDlgUnit.h"
#include "ui/MainUnit.h"
#include "ui/PruefergebnisUnit.h"
#include "ui/SuchenDlgUnit.h"
#include "ui/WrapNotice.h"
#include "ui/ZeileDlgUnit.h"
#include "core/TextSearch.h"
#include "platform/SystemMemory.h"

#include <QCheckBox>
#include <QClipboard>
#include <QRegularExpression>
#include <QStatusBar>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>

namespace {

using testsupport::Anchor;
using testsupport::Caret;

// Every message box is answered with "OK" and its text kept here.
QStringList Boxes;

// Runs on a timer because a modal box blocks the code that opened it: the timer still fires inside
// the box's own event loop. The timer is a child of qApp and is found again by its object name
// when it is to stop.
void AnswerBoxes()
{
    auto *timer = new QTimer(qApp);
    timer->setObjectName(QStringLiteral("BoxAnswerer"));
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            // A box not yet shown or already closed is left for a later tick, so that its text is
            // not kept twice. Once 101 texts are kept no further box is answered, which bounds the
            // list if a box keeps coming back.
            if (!box->isVisible() || Boxes.size() > 100)
                return;
            // Title and text are joined as "Title: text", the form that NotFound() and the
            // expected counts are written in.
            Boxes << box->windowTitle() + QStringLiteral(": ") + box->text();
            testsupport::ClickButton(box, QStringLiteral("OK"));
        }
    });
    timer->start();
}

// Deleting the null pointer that findChild() gives when there is no timer does nothing, so this
// also works after an init() that failed before AnswerBoxes().
void StopAnsweringBoxes() { delete qApp->findChild<QTimer *>(QStringLiteral("BoxAnswerer")); }

QString NotFound(const QString &text) { return QStringLiteral("Information: „%1“ wurde nicht gefunden.").arg(text); }

// Both halves are needed: the window must be active and the editor itself, not some other widget
// of the window, must have the focus.
bool KeyboardInEditor() { return Main->isActiveWindow() && QApplication::focusWidget() == Main->Edit; }

// The document is a saved file of this text in ANSI (lines end in "\n"), the caret at caret.
void UseText(const QString &text, int caret = 0)
{
    QByteArray bytes = QByteArray::fromStdString(core::Utf8ToAnsi(text.toUtf8().toStdString()));
    bytes.replace("\n", "\r\n");
    testsupport::UseSavedDocument(testsupport::NewScratchFolder() + QStringLiteral("/TEST.BAT"), bytes);
    testsupport::PlaceCaret(caret);
}

void SetOption(QCheckBox *box, bool on)
{
    // A click toggles, so it is made only when the state differs. It also emits the signals of a
    // real click, which setChecked() would not do in full.
    if (box->isChecked() != on)
        box->click();
}

// Types into the field that has the keyboard focus, over its selected text.
void TypeIntoFocus(QWidget *dialog, const QString &text)
{
    // This is the dialog's own focus widget, so it moves along when a mnemonic or setFocus()
    // changes the field. A failing check here leaves this helper only; the caller goes on.
    QWidget *focus = dialog->focusWidget();
    QVERIFY(focus);
    for (const QChar ch : text) // as a keyboard with that character gives it
        QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Opens the dialog by its shortcut and answers it with answer, which is to close it; a
// dialog still open afterwards is rejected, so that a failing check cannot block.
void WithDialog(const QKeySequence &key, const std::function<void(QDialog *)> &answer)
{
    // The answer is registered before the shortcut is sent, since a modal dialog opened by the key
    // holds up the last line of this function until it is closed.
    testsupport::AnswerNextModal([answer](QWidget *modal) {
        auto *dialog = qobject_cast<QDialog *>(modal);
        // A failing QVERIFY or QCOMPARE returns from the function it stands in, so the closing is
        // tied to leaving this scope. Declared ahead of the check for null, the guard has to test
        // the pointer itself.
        const auto closeAnyway = qScopeGuard([dialog] {
            if (dialog && dialog->isVisible())
                dialog->reject();
        });
        QVERIFY(dialog);
        answer(dialog);
    });
    QTest::keySequence(Main->Edit, key);
}

// Searches through the dialog "Suchen", as the keyboard fills and closes it.
void SearchByDialog(const QString &text, bool matchCase = false, bool wholeWords = false)
{
    WithDialog(QKeySequence(Qt::CTRL | Qt::Key_F), [&](QDialog *) {
        QTRY_COMPARE(QApplication::focusWidget(), SuchenDlg->ESuchen);
        TypeIntoFocus(SuchenDlg, text);
        SetOption(SuchenDlg->CBGross, matchCase);
        SetOption(SuchenDlg->CBWort, wholeWords);
        SuchenDlg->ESuchen->setFocus();
        testsupport::PressKey(SuchenDlg, Qt::Key_Return);
    });
    QTRY_VERIFY(KeyboardInEditor());
}

// The ranges (in characters) that show the current match.
QList<QPair<int, int>> CurrentMatchShown()
{
    TEdit *edit = Main->Edit;
    // Scintilla's positions are bytes, the tests' are characters. Counting the characters from 0
    // to the position converts one to the other wherever a character takes more than one byte.
    const auto characters = [edit](long byte) {
        return int(edit->SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, 0UL, byte));
    };
    QList<QPair<int, int>> ranges;
    const long length = edit->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    for (long at = 0; at < length;) {
        // The end of the run at this position, whether the indicator is set in it or not; the
        // value read next tells which. With a match at 7 to 11 in 21 characters the runs are 0–7,
        // 7–11 and 11–21, and the middle one is kept.
        const long end = edit->SendScintilla(QsciScintillaBase::SCI_INDICATOREND, TEdit::CurrentMatchIndicator, at);
        if (edit->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, TEdit::CurrentMatchIndicator, at))
            ranges.append({characters(at), characters(end)});
        // An end that is not beyond the position would keep the loop at the same place for ever.
        if (end <= at)
            break;
        at = end;
    }
    return ranges;
}

// Anchor first, then caret: comparing with (start, end) therefore also checks that the caret
// stands at the end of the match.
QPair<int, int> Selection() { return {Anchor(), Caret()}; }

} // namespace

class SearchTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void find_data();
    void find();
    void findAgain();
    void searchRemembered();
    void emptySearchKeepsDialog();
    void replaceOneByOne();
    void currentMatchBesideDialog_data();
    void currentMatchBesideDialog();
    void replaceAll_data();
    void replaceAll();
    void goToLine_data();
    void goToLine();
    void caseFoldingOfEverySet_data();
    void caseFoldingOfEverySet();
    void wrapNotice();
    void foundLineKeepsLinesBelow();
    void longTextsKeptWhole();
    void replaceAllWithinMemory_data();
    void replaceAllWithinMemory();
};

void SearchTest::init()
{
    // The last search and replacement are globals that outlive the main window, so a restart of
    // the program alone would carry them from one test into the next.
    LastSearch = {};
    LastReplacement.clear();
    Boxes.clear();
    testsupport::WriteValidConfiguration();
    testsupport::StartProgram();
    // Shortcuts and focus checks need the active window; if it does not become active the test
    // ends here. Boxes are answered from the next line on, not during the start.
    QVERIFY(QTest::qWaitForWindowActive(Main));
    AnswerBoxes();
}

void SearchTest::cleanup()
{
    StopAnsweringBoxes();
    testsupport::ClearModalAnswers();
    // Main can be null if the start failed. The document is marked unmodified before the program
    // stops, because by now nothing would answer a question about unsaved changes.
    if (Main)
        Main->Edit->SetModified(false);
    testsupport::StopProgram();
}

void SearchTest::find_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWords");
    QTest::addColumn<int>("start"); // of the match selected, -1 for none
    QTest::addColumn<int>("length");

    const QString echoes = QStringLiteral("ECHO a\nECHO b\nECHO c\n");
    QTest::newRow("downwards from the caret") << echoes << 7 << "ECHO" << false << false << 7 << 4;
    QTest::newRow("from inside a match, the next one") << echoes << 1 << "ECHO" << false << false << 7 << 4;
    QTest::newRow("wraps to the top") << echoes << 15 << "ECHO" << false << false << 0 << 4;
    QTest::newRow("a match around the caret comes last") << echoes << 2 << "ECHO a" << false << false << 0 << 6;
    QTest::newRow("case ignored") << echoes << 0 << "echo b" << false << false << 7 << 6;
    QTest::newRow("umlauts, case ignored") << "ECHO öl\nECHO ÖL\n" << 1 << "öl" << false << false << 5 << 2;
    QTest::newRow("umlauts, case ignored, after the lower-case match") << "ECHO öl\nECHO ÖL\n" << 8 << "öl" << false << false
                                                                      << 13 << 2;
    QTest::newRow("capitals searched, small letters found") << "ECHO ÖL\nECHO öl\n" << 8 << "ÖL" << false << false << 13 << 2;
    QTest::newRow("ß stays ß, never SS") << "SET größe=1\nSET GRÖSSE=2\nSET GRÖßE=3\n" << 12 << "größe" << false << false
                                         << 29 << 5;
    QTest::newRow("accents, case ignored") << "ECHO é\nECHO É\n" << 7 << "é" << false << false << 12 << 1;
    QTest::newRow("Ÿ and ÿ in ANSI") << "ECHO ÿ\nECHO Ÿ\n" << 7 << "ÿ" << false << false << 12 << 1;
    QTest::newRow("umlauts, case matched") << "ECHO ÖL\nECHO öl\n" << 0 << "öl" << true << false << 13 << 2;
    QTest::newRow("counted in characters") << "REM äöü ECHO\n" << 0 << "ECHO" << false << false << 8 << 4;
    QTest::newRow("case matched") << "ECHO a\necho b\n" << 0 << "echo" << true << false << 7 << 4;
    QTest::newRow("case matched, none") << "ECHO a\n" << 0 << "echo" << true << false << -1 << 0;
    QTest::newRow("part of a word") << "GOTO ENDE\n:END\n" << 0 << "END" << false << false << 5 << 3;
    QTest::newRow("whole words") << "GOTO ENDE\n:END\n" << 0 << "END" << false << true << 11 << 3;
    QTest::newRow("whole words, none") << "GOTO ENDE\n" << 0 << "END" << false << true << -1 << 0;
    QTest::newRow("whole words, an umlaut is a word character") << "SET GRÖSSE=1\nSET GR=2\n" << 0 << "GR" << false << true
                                                                << 17 << 2;
    QTest::newRow("whole words, from punctuation") << "SET A=1\nECHO %A% ist gesetzt\n" << 0 << "%A%" << false << true << 13 << 3;
    QTest::newRow("whole words, punctuation runs on") << "ECHO %A%=1\n" << 0 << "%A%" << false << true << -1 << 0;
    QTest::newRow("none") << echoes << 3 << "GOTO" << false << false << -1 << 0;
    QTest::newRow("empty document") << "" << 0 << "GOTO" << false << false << -1 << 0;
}

void SearchTest::find()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, search);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWords);
    QFETCH(int, start);
    QFETCH(int, length);

    UseText(text, caret);
    SearchByDialog(search, matchCase, wholeWords);
    QVERIFY(!SuchenDlg->isVisible());
    if (start >= 0) {
        QCOMPARE(Selection(), qMakePair(start, start + length));
        QCOMPARE(Boxes, QStringList());
    } else {
        // A search without a match leaves the caret where it was, with nothing selected.
        QCOMPARE(Selection(), qMakePair(caret, caret));
        QCOMPARE(Boxes, QStringList{NotFound(search)});
    }
    // The search is remembered with its options whether or not it found anything.
    QCOMPARE(LastSearch.Text, search);
    QCOMPARE(LastSearch.MatchCase, matchCase);
    QCOMPARE(LastSearch.WholeWords, wholeWords);
    QTRY_VERIFY(KeyboardInEditor());
    QVERIFY(!Main->Edit->IsModified());
}

// F3 searches again for the last text without a dialog, round and round.
void SearchTest::findAgain()
{
    UseText(QStringLiteral("ECHO a\nECHO b\n"));
    // Case is ignored here, and F3 has to keep to that option: "echo" goes on finding "ECHO".
    SearchByDialog(QStringLiteral("echo"));
    QCOMPARE(Selection(), qMakePair(0, 4));
    // The search starts with 0 to 4 selected, so the first F3 goes to the second line, the next
    // wraps to the top and the third comes down again.
    const QList<QPair<int, int>> walk = {{7, 11}, {0, 4}, {7, 11}};
    for (const auto &match : walk) {
        QTest::keyClick(Main->Edit, Qt::Key_F3);
        QCOMPARE(Selection(), match);
        // Wrapping round is silent: no box is open after any step.
        QVERIFY(!QApplication::activeModalWidget());
    }
    // The only match is the one selected: found again.
    UseText(QStringLiteral("CLS\nECHO\n"));
    // The new document has its caret at 0, so the first F3 selects 4 to 8. The second starts from
    // that selection and has to come all the way round to it.
    QTest::keyClick(Main->Edit, Qt::Key_F3);
    QTest::keyClick(Main->Edit, Qt::Key_F3);
    QCOMPARE(Selection(), qMakePair(4, 8));
    QCOMPARE(Boxes, QStringList());
    // None left.
    UseText(QStringLiteral("CLS\n"), 2);
    // The last search survives a change of document, so the message names "echo" although no
    // dialog was opened for this text.
    QTest::keyClick(Main->Edit, Qt::Key_F3);
    QCOMPARE(Boxes, QStringList{NotFound(QStringLiteral("echo"))});
    QCOMPARE(Selection(), qMakePair(2, 2));
    QTRY_VERIFY(KeyboardInEditor());
}

// Both dialogs show the last search, selected, for as long as the program runs; the
// configuration file keeps its four lines.
void SearchTest::searchRemembered()
{
    const QByteArray configuration = testsupport::ReadFile(testsupport::ConfigFile());
    UseText(QStringLiteral("ECHO a\n"));
    SearchByDialog(QStringLiteral("ECHO"), true, true);
    bool shown = false;
    WithDialog(QKeySequence(Qt::CTRL | Qt::Key_H), [&](QDialog *dialog) {
        QCOMPARE(ErsetzenDlg->ESuchen->text(), QStringLiteral("ECHO"));
        QCOMPARE(ErsetzenDlg->ESuchen->selectedText(), QStringLiteral("ECHO"));
        QTRY_COMPARE(QApplication::focusWidget(), ErsetzenDlg->ESuchen);
        QVERIFY(ErsetzenDlg->CBGross->isChecked() && ErsetzenDlg->CBWort->isChecked());
        TypeIntoFocus(dialog, QStringLiteral("a"));
        testsupport::PressKey(dialog, Qt::Key_D, Qt::AltModifier);
        TypeIntoFocus(dialog, QStringLiteral("b"));
        testsupport::PressKey(dialog, Qt::Key_Escape);
        shown = true;
    });
    QVERIFY(shown);
    QTRY_VERIFY(KeyboardInEditor());
    // Escape keeps nothing of what was typed: the last search is still "ECHO".
    WithDialog(QKeySequence(Qt::CTRL | Qt::Key_F), [&](QDialog *dialog) {
        QCOMPARE(SuchenDlg->ESuchen->selectedText(), QStringLiteral("ECHO"));
        QVERIFY(SuchenDlg->CBGross->isChecked() && SuchenDlg->CBWort->isChecked());
        testsupport::PressKey(dialog, Qt::Key_Escape);
    });
    QTRY_VERIFY(KeyboardInEditor());
    Main->WriteConfiguration();
    QCOMPARE(testsupport::ReadFile(testsupport::ConfigFile()), configuration);
}

// With nothing to look for, "Weitersuchen" leaves the dialog open.
void SearchTest::emptySearchKeepsDialog()
{
    UseText(QStringLiteral("ECHO a\n"));
    bool stayed = false;
    WithDialog(QKeySequence(Qt::CTRL | Qt::Key_F), [&](QDialog *dialog) {
        testsupport::PressKey(dialog, Qt::Key_Return);
        // Read before Escape closes the dialog, and checked outside, where a failure ends the test
        // itself.
        stayed = dialog->isVisible();
        testsupport::PressKey(dialog, Qt::Key_Escape);
    });
    QVERIFY(stayed);
    QCOMPARE(Boxes, QStringList());
    QVERIFY(LastSearch.Text.isEmpty());
    QTRY_VERIFY(KeyboardInEditor());
}

// Through the matches one by one: the current match shown by the indicator while the
// dialog is open, each replacement one undo step, the replacement through the character
// set (ANSI has no arrow), and no indicator after the dialog.
void SearchTest::replaceOneByOne()
{
    UseText(QStringLiteral("ECHO a\nECHO b\nECHO c\n"), 3);
    // Created after the document is loaded, so that loading does not count as a change.
    QSignalSpy changes(Main->Edit, &QsciScintilla::textChanged);
    const auto click = [](QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); };
    WithDialog(QKeySequence(Qt::CTRL | Qt::Key_H), [&](QDialog *dialog) {
        TypeIntoFocus(dialog, QStringLiteral("ECHO"));
        testsupport::PressKey(dialog, Qt::Key_D, Qt::AltModifier);
        TypeIntoFocus(dialog, QStringLiteral("R→M"));
        QVERIFY(CurrentMatchShown().isEmpty());

        testsupport::PressKey(dialog, Qt::Key_Return); // "&Weitersuchen" is the default button
        // The caret at 3 lies inside the first "ECHO", so the first match is the one on the second
        // line.
        QCOMPARE(Selection(), qMakePair(7, 11));
        QCOMPARE(CurrentMatchShown(), (QList<QPair<int, int>>{{7, 11}}));
        click(ErsetzenDlg->BErsetzen);
        // The arrow becomes "?" in the text. The same click goes on to the next match, which has
        // moved from 14 to 13 because "R?M" is one character shorter than "ECHO".
        QCOMPARE(Main->Edit->PlainText(), QStringLiteral("ECHO a\nR?M b\nECHO c\n"));
        QCOMPARE(CurrentMatchShown(), (QList<QPair<int, int>>{{13, 17}}));
        click(ErsetzenDlg->BErsetzen);
        // The match on the third line was the last one below, so the search wraps to the one on
        // the first line, without a message.
        QCOMPARE(CurrentMatchShown(), (QList<QPair<int, int>>{{0, 4}}));
        QCOMPARE(Boxes, QStringList());
        click(ErsetzenDlg->BErsetzen);
        QCOMPARE(Main->Edit->PlainText(), QStringLiteral("R?M a\nR?M b\nR?M c\n"));
        // The third click replaces the last match and then finds no other: the message comes, the
        // indicator goes and the dialog stays open.
        QCOMPARE(Boxes, QStringList{NotFound(QStringLiteral("ECHO"))});
        QVERIFY(CurrentMatchShown().isEmpty());
        QVERIFY(dialog->isVisible());
        click(ErsetzenDlg->BSchliessen);
    });
    QVERIFY(!ErsetzenDlg->isVisible());
    QVERIFY(CurrentMatchShown().isEmpty());
    QTRY_VERIFY(KeyboardInEditor());
    QVERIFY(Main->Edit->IsModified());
    QVERIFY(!changes.isEmpty());
    // What is remembered is the text as typed, with its arrow, not what the character set made of
    // it.
    QCOMPARE(LastReplacement, QStringLiteral("R→M"));

    // "Ersetzen" on a selection that is no match finds the first match only.
    Main->MRueckgaengigClick();
    // The first line was replaced last, so one undo brings back that line alone. Two more restore
    // the rest, and the document then counts as unmodified again.
    QCOMPARE(Main->Edit->PlainText(), QStringLiteral("ECHO a\nR?M b\nR?M c\n"));
    Main->MRueckgaengigClick();
    Main->MRueckgaengigClick();
    QCOMPARE(Main->Edit->PlainText(), QStringLiteral("ECHO a\nECHO b\nECHO c\n"));
    QVERIFY(!Main->Edit->IsModified());
    testsupport::PlaceCaret(3);
    WithDialog(QKeySequence(Qt::CTRL | Qt::Key_H), [&](QDialog *) {
        // Both fields still hold the last search and replacement, so nothing is typed. The caret
        // at 3 selects nothing, hence the click changes no text and just moves to the match at 7.
        click(ErsetzenDlg->BErsetzen);
        QCOMPARE(Main->Edit->PlainText(), QStringLiteral("ECHO a\nECHO b\nECHO c\n"));
        QCOMPARE(Selection(), qMakePair(7, 11));
        ErsetzenDlg->reject();
    });
    // Opened again on a selected match, the dialog shows it as the current one.
    WithDialog(QKeySequence(Qt::CTRL | Qt::Key_H), [&](QDialog *dialog) {
        QCOMPARE(CurrentMatchShown(), (QList<QPair<int, int>>{{7, 11}}));
        testsupport::PressKey(dialog, Qt::Key_Escape);
    });
    QVERIFY(CurrentMatchShown().isEmpty());
    QTRY_VERIFY(KeyboardInEditor());
}

// The current match is never hidden behind the dialog: the text scrolls it above or below.
void SearchTest::currentMatchBesideDialog_data()
{
    QTest::addColumn<int>("line");  // of the match, from 0
    QTest::addColumn<int>("lines"); // of the text
    QTest::newRow("in the middle of the view") << 9 << 60;
    QTest::newRow("near the top") << 2 << 60;
    QTest::newRow("near the end") << 58 << 60;
    // Too short to scroll: the dialog moves out of the way.
    QTest::newRow("short text") << 7 << 14;
}

void SearchTest::currentMatchBesideDialog()
{
    QFETCH(int, line);
    QFETCH(int, lines);
    QString text;
    // "ZIEL" starts 5 characters into its line and is 4 long, which the offsets below rely on. The
    // text is plain ASCII, so bytes and characters agree.
    for (int i = 0; i < lines; ++i)
        text += i == line ? QStringLiteral("GOTO ZIEL\n") : QStringLiteral("ECHO %1\n").arg(i);
    UseText(text);
    if (line > 30)
        Main->Edit->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 44UL);
    // Measured while the dialog is open but checked after it has closed, in the test function
    // itself, where a failing check ends the test.
    QRect match, dialogFrame, view;
    WithDialog(QKeySequence(Qt::CTRL | Qt::Key_H), [&](QDialog *dialog) {
        TypeIntoFocus(dialog, QStringLiteral("ZIEL"));
        testsupport::PressKey(dialog, Qt::Key_Return);
        TEdit *edit = Main->Edit;
        const long start = edit->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)) + 5;
        const auto at = [edit](long position) {
            return QPoint(int(edit->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position)),
                          int(edit->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position)));
        };
        const int height = int(edit->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
        // From the top left of "ZIEL" to the bottom of its line at its end. It is mapped to screen
        // coordinates because the dialog's frame is given in those, and the two could not be
        // compared otherwise.
        match = QRect(at(start), at(start + 4) + QPoint(0, height)).translated(edit->viewport()->mapToGlobal(QPoint(0, 0)));
        view = QRect(edit->viewport()->mapToGlobal(QPoint(0, 0)), edit->viewport()->size());
        dialogFrame = dialog->frameGeometry();
        QCOMPARE(CurrentMatchShown(), (QList<QPair<int, int>>{{testsupport::LineStart(line) + 5, testsupport::LineStart(line) + 9}}));
        testsupport::PressKey(dialog, Qt::Key_Escape);
    });
    QVERIFY(view.intersects(dialogFrame)); // else there is nothing to show
    QVERIFY2(view.contains(match), qPrintable(QStringLiteral("%1 %2").arg(match.top()).arg(view.bottom())));
    QVERIFY(!match.intersects(dialogFrame));
    // A dialog that moved aside must still lie wholly on the screen.
    QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(dialogFrame));
}

// "Alle ersetzen": every match from the top as one undo step, the count in a message.
void SearchTest::replaceAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWords");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("dos"); // the document's set is DOS (OEM 850), else ANSI
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("count");

    const QString echoes = QStringLiteral("ECHO a\necho b\nECHO c\n");
    QTest::newRow("all, whatever the case") << echoes << "echo" << false << false << "REM" << false
                                            << "REM a\nREM b\nREM c\n" << 3;
    QTest::newRow("case matched") << echoes << "echo" << true << false << "REM" << false << "ECHO a\nREM b\nECHO c\n" << 1;
    // "A" counts in "SET A" and between the percent signs, but not in "AB", giving 2.
    QTest::newRow("whole words") << "SET A=1\nSET AB=2\nECHO %A%\n" << "A" << true << true << "X" << false
                                 << "SET X=1\nSET AB=2\nECHO %X%\n" << 2;
    // The search has to go on behind each inserted "aa"; looking into it again would find an "a"
    // for ever. Three matches give six letters.
    QTest::newRow("replacement holds the search") << "aaa" << "a" << false << false << "aa" << false << "aaaaaa" << 3;
    QTest::newRow("replacement empty") << echoes << "ECHO " << false << false << "" << false << "a\nb\nc\n" << 3;
    QTest::newRow("none") << echoes << "GOTO" << false << false << "REM" << false << echoes << 0;
    // A character the document's set lacks becomes "?", one by one: the euro stays and the omega
    // does not. With the DOS set in the next row it is the euro that is lost.
    QTest::newRow("ANSI has the euro, no omega") << echoes << "echo" << true << false << "€Ω" << false
                                                 << "ECHO a\n€? b\nECHO c\n" << 1;
    QTest::newRow("DOS has the umlaut, no euro") << echoes << "echo" << true << false << "€Ä" << true
                                                 << "ECHO a\n?Ä b\nECHO c\n" << 1;
    // Beyond 1 MB the editor tells of changes in its own way.
    QString large;
    // Each line has 21 characters besides its number, so 50000 lines come to about 1.29 million
    // characters, beyond the limit.
    for (int i = 0; i < 50000; ++i)
        large += QStringLiteral("ECHO Zeile %1 mit Text\n").arg(i);
    // The expected text is made by QString, independently of the editor. The replacement holds the
    // search text here too.
    QString replaced = large;
    replaced.replace(QStringLiteral("ECHO"), QStringLiteral("@ECHO"));
    QTest::newRow("large text") << large << "ECHO" << true << false << "@ECHO" << false << replaced << 50000;
}

void SearchTest::replaceAll()
{
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWords);
    QFETCH(QString, replacement);
    QFETCH(bool, dos);
    QFETCH(QString, expected);
    QFETCH(int, count);

    UseText(text);
    if (dos)
        Main->AdoptCharacterSet(core::CharacterSet::Oem850);
    Interpreter = QStringLiteral("COMMAND.COM");
    Main->MPruefenClick();
    // The check must have left at least one entry, as the first one is read below to see whether
    // the list was marked as out of date.
    QVERIFY(Main->Pruefergebnis->PruefListe->count() > 0);
    QSignalSpy changes(Main->Edit, &QsciScintilla::textChanged);
    WithDialog(QKeySequence(Qt::CTRL | Qt::Key_H), [&](QDialog *dialog) {
        TypeIntoFocus(dialog, search);
        ErsetzenDlg->EErsetzen->setFocus();
        TypeIntoFocus(dialog, replacement);
        SetOption(ErsetzenDlg->CBGross, matchCase);
        SetOption(ErsetzenDlg->CBWort, wholeWords);
        testsupport::PressKey(dialog, Qt::Key_A, Qt::AltModifier);
        // The count is reported even when it is 0, in the same words, where a plain search would
        // say that nothing was found.
        QTRY_COMPARE(Boxes, QStringList{QStringLiteral("Information: %1 Stellen ersetzt.").arg(count)});
        QVERIFY(dialog->isVisible());
        QTest::mouseClick(ErsetzenDlg->BSchliessen, Qt::LeftButton);
    });
    QTRY_VERIFY(KeyboardInEditor());
    QCOMPARE(Main->Edit->PlainText(), expected);
    QCOMPARE(Main->Edit->IsModified(), count > 0);
    // The check's findings belong to the text before.
    QTest::qWait(20);
    // Told of as one change, however many places changed: each report of a change costs
    // the widget's accessibility a count from the start of the text.
    QCOMPARE(changes.count(), count > 0 ? 1 : 0);
    // Two truth values are compared: the note must stand first if something was replaced and must
    // not if nothing was, since the findings still fit an unchanged text.
    QCOMPARE(Main->Pruefergebnis->PruefListe->item(0)->text() == QStringLiteral("Geändert – F8 prüft erneut."), count > 0);
    if (count == 0)
        return;
    changes.clear();
    // One undo takes back every replacement and returns to the saved state; one redo brings them
    // all again.
    QTest::keyClick(Main->Edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Main->Edit->PlainText(), text);
    QVERIFY(!Main->Edit->IsModified());
    QTest::keyClick(Main->Edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Main->Edit->PlainText(), expected);
    QVERIFY(Main->Edit->IsModified());
    QTest::qWait(20);
    // One report for the undo and one for the redo, even with 50000 places changed. The wait
    // before it lets late reports arrive, so that too many would be noticed as well.
    QCOMPARE(changes.count(), 2);
}

void SearchTest::goToLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caretLine"); // from 1
    QTest::addColumn<QString>("typed"); // over the preselected number; empty: nothing typed
    QTest::addColumn<int>("key");       // that closes the dialog
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("line");      // where the caret is afterwards, from 1

    const QString three = QStringLiteral("ECHO a\nECHO b\nECHO c\n");
    const int enter = Qt::Key_Return;
    QTest::newRow("line 1") << three << 2 << "1" << enter << "&Zeilennummer (1–3):" << 1;
    QTest::newRow("last line") << three << 1 << "3" << enter << "&Zeilennummer (1–3):" << 3;
    QTest::newRow("beyond the last line") << three << 1 << "99" << enter << "&Zeilennummer (1–3):" << 3;
    QTest::newRow("0 is line 1") << three << 3 << "0" << enter << "&Zeilennummer (1–3):" << 1;
    QTest::newRow("the caret's line, as preselected") << three << 2 << "" << enter << "&Zeilennummer (1–3):" << 2;
    QTest::newRow("no line end at the end") << "ECHO a\nECHO b" << 1 << "2" << enter << "&Zeilennummer (1–2):" << 2;
    // The two empty lines each have a line end of their own and count, which makes 3 with the
    // first.
    QTest::newRow("empty lines count") << "ECHO a\n\n\n" << 1 << "3" << enter << "&Zeilennummer (1–3):" << 3;
    QTest::newRow("empty document") << "" << 1 << "5" << enter << "&Zeilennummer (1–1):" << 1;
    QTest::newRow("Escape") << three << 2 << "3" << int(Qt::Key_Escape) << "&Zeilennummer (1–3):" << 2;
    QString many;
    for (int i = 1; i <= 2000; ++i)
        many += QStringLiteral("ECHO %1\n").arg(i);
    QTest::newRow("far down, into view") << many << 1 << "1500" << enter << "&Zeilennummer (1–2000):" << 1500;
}

void SearchTest::goToLine()
{
    QFETCH(QString, text);
    QFETCH(int, caretLine);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QString, label);
    QFETCH(int, line);

    UseText(text);
    testsupport::PlaceCaret(std::min(testsupport::LineStart(caretLine - 1) + 1, testsupport::TextLength()));
    const int caretBefore = Caret();
    WithDialog(QKeySequence(Qt::CTRL | Qt::Key_G), [&](QDialog *dialog) {
        QCOMPARE(ZeileDlg->LZeile->text(), label);
        QTRY_COMPARE(QApplication::focusWidget(), ZeileDlg->EZeile);
        QCOMPARE(ZeileDlg->EZeile->text(), QString::number(caretLine));
        QCOMPARE(ZeileDlg->EZeile->findChild<QLineEdit *>()->selectedText(), QString::number(caretLine));
        if (!typed.isEmpty())
            TypeIntoFocus(dialog, typed);
        testsupport::PressKey(dialog, Qt::Key(key));
    });
    QVERIFY(!ZeileDlg->isVisible());
    QTRY_VERIFY(KeyboardInEditor());
    QCOMPARE(Main->Edit->CaretLine() + 1, line);
    if (key == Qt::Key_Escape) {
        QCOMPARE(Caret(), caretBefore);
        return;
    }
    QCOMPARE(Caret(), testsupport::LineStart(line - 1));
    QCOMPARE(Anchor(), Caret());
    const long first = Main->Edit->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    const long shown = Main->Edit->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
    QVERIFY2(first <= line - 1 && line - 1 < first + shown, qPrintable(QStringLiteral("%1 %2").arg(first).arg(shown)));
    QVERIFY(!Main->Edit->IsModified());
}

// Case-blind, every character of a set is its simple lower-case mapping where the set has
// that too, else itself: as Qt's case mapping has it, with ß, ı and µ themselves.
void SearchTest::caseFoldingOfEverySet_data()
{
    QTest::addColumn<int>("set");
    QTest::newRow("ANSI") << int(core::CharacterSet::Ansi);
    QTest::newRow("DOS") << int(core::CharacterSet::Oem850);
}

void SearchTest::caseFoldingOfEverySet()
{
    QFETCH(int, set);
    const auto characterSet = core::CharacterSet(set);
    int folded = 0;
    for (int byte = 0; byte < 256; ++byte) {
        const char16_t ch = core::ByteToUnicode(characterSet, static_cast<unsigned char>(byte));
        const char16_t lower = QChar(ch).toLower().unicode();
        const char16_t expected = core::IsRepresentable(characterSet, lower) ? lower : ch;
        QCOMPARE(int(core::FoldCase(characterSet, ch)), int(expected));
        folded += expected != ch;
    }
    QVERIFY(folded > 26); // more than ASCII's letters
    QCOMPARE(int(core::FoldCase(characterSet, u'ß')), int(u'ß'));
}

// A search that goes on from the start says so beside the found line, without a box and
// with the keyboard left where it is; one that finds a match below says nothing.
void SearchTest::wrapNotice()
{
    UseText(QStringLiteral("ECHO a\nREM b\nECHO c\n"));
    const auto noticeNearLine = [] {
        auto *label = Main->Edit->viewport()->findChild<QLabel *>(QStringLiteral("WrapNotice"));
        return label && label->isVisible() && label->text() == QStringLiteral("Suche am Anfang fortgesetzt.");
    };
    SearchByDialog(QStringLiteral("echo"));
    QCOMPARE(Selection(), qMakePair(0, 4));
    QTest::keyClick(Main->Edit, Qt::Key_F3);
    QCOMPARE(Selection(), qMakePair(13, 17));
    QVERIFY(!noticeNearLine());
    QTest::keyClick(Main->Edit, Qt::Key_F3);
    QCOMPARE(Selection(), qMakePair(0, 4));
    QVERIFY(noticeNearLine());
    QVERIFY(KeyboardInEditor());
    QCOMPARE(Boxes, QStringList());
    QVERIFY(Main->statusBar()->currentMessage().isEmpty());
    // Near the found line: just below it.
    auto *label = Main->Edit->viewport()->findChild<QLabel *>(QStringLiteral("WrapNotice"));
    QCOMPARE(label->y(), int(Main->Edit->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL)));
    // Typing goes on into the editor meanwhile; after two seconds the notice is gone.
    QTest::keyClick(Main->Edit, Qt::Key_Right);
    QTest::keyClicks(Main->Edit, QStringLiteral("x"));
    QCOMPARE(testsupport::LineText(0), QStringLiteral("ECHOx a"));
    QTRY_VERIFY_WITH_TIMEOUT(!noticeNearLine(), 3000);
    // The next search that finds a match below takes a notice still shown away.
    testsupport::PlaceCaret(15);
    QTest::keyClick(Main->Edit, Qt::Key_F3);
    QVERIFY(noticeNearLine());
    QTest::keyClick(Main->Edit, Qt::Key_F3);
    QCOMPARE(Selection(), qMakePair(14, 18));
    QVERIFY(!noticeNearLine());

    // In the replace dialog, the notice is the dialog's own line while it is open.
    testsupport::PlaceCaret(15);
    WithDialog(QKeySequence(Qt::CTRL | Qt::Key_H), [&](QDialog *dialog) {
        testsupport::PressKey(dialog, Qt::Key_Return);
        QCOMPARE(Selection(), qMakePair(0, 4));
        QCOMPARE(ErsetzenDlg->LHinweis->text(), QStringLiteral("Suche am Anfang fortgesetzt."));
        QCOMPARE(QApplication::focusWidget(), ErsetzenDlg->ESuchen);
        QVERIFY(!noticeNearLine());
        testsupport::PressKey(dialog, Qt::Key_Return);
        QCOMPARE(Selection(), qMakePair(14, 18));
        QVERIFY(ErsetzenDlg->LHinweis->text().isEmpty());
        testsupport::PressKey(dialog, Qt::Key_Return);
        QCOMPARE(ErsetzenDlg->LHinweis->text(), QStringLiteral("Suche am Anfang fortgesetzt."));
        QTRY_VERIFY_WITH_TIMEOUT(ErsetzenDlg->LHinweis->text().isEmpty(), 3000);
        QVERIFY(dialog->isVisible());
        testsupport::PressKey(dialog, Qt::Key_Escape);
    });
    QCOMPARE(Boxes, QStringList());
    QVERIFY(Main->statusBar()->currentMessage().isEmpty());
}

// A match far below the view is scrolled up from the last row, two lines below it showing;
// a match on the text's last line is on the last row when nothing follows.
void SearchTest::foundLineKeepsLinesBelow()
{
    QString text;
    for (int i = 0; i < 300; ++i)
        text += i == 100 || i == 299 ? QStringLiteral("GOTO ZIEL\n") : QStringLiteral("ECHO %1\n").arg(i);
    UseText(text.chopped(1));
    TEdit *edit = Main->Edit;
    const auto lastShownLine = [edit] {
        return edit->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE)
               + edit->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN) - 1;
    };
    SearchByDialog(QStringLiteral("ZIEL"));
    QCOMPARE(Main->Edit->CaretLine(), 100);
    QVERIFY2(lastShownLine() >= 102, qPrintable(QString::number(lastShownLine())));
    QVERIFY(edit->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE) <= 100);
    // The line just below the view: the same.
    edit->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 0UL);
    testsupport::PlaceCaret(0);
    edit->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE,
                        static_cast<unsigned long>(100 - edit->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN) + 1));
    QCOMPARE(lastShownLine(), 100L);
    QTest::keyClick(Main->Edit, Qt::Key_F3);
    QCOMPARE(Main->Edit->CaretLine(), 100);
    QVERIFY(lastShownLine() >= 102);
    QTest::keyClick(Main->Edit, Qt::Key_F3);
    QCOMPARE(Main->Edit->CaretLine(), 299);
    QCOMPARE(lastShownLine(), 299L);
}

// Texts longer than a line field's own limit of 32,767 characters, pasted into the fields,
// are searched and replaced whole.
void SearchTest::longTextsKeptWhole()
{
    QString longText;
    for (int i = 0; longText.size() < 40000; ++i)
        longText += QStringLiteral("ECHO %1 ").arg(i);
    UseText(QStringLiteral("REM\n") + longText + QStringLiteral("\n"));
    QApplication::clipboard()->setText(longText);
    WithDialog(QKeySequence(Qt::CTRL | Qt::Key_F), [&](QDialog *dialog) {
        QTest::keyClick(SuchenDlg->ESuchen, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(SuchenDlg->ESuchen->text(), longText);
        testsupport::PressKey(dialog, Qt::Key_Return);
    });
    QTRY_VERIFY(KeyboardInEditor());
    QCOMPARE(LastSearch.Text, longText);
    QCOMPARE(Selection(), qMakePair(4, 4 + int(longText.size())));
    WithDialog(QKeySequence(Qt::CTRL | Qt::Key_H), [&](QDialog *dialog) {
        QCOMPARE(ErsetzenDlg->ESuchen->text(), longText);
        ErsetzenDlg->EErsetzen->setFocus();
        QTest::keyClick(ErsetzenDlg->EErsetzen, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(ErsetzenDlg->EErsetzen->text(), longText);
        testsupport::PressKey(dialog, Qt::Key_Escape);
    });
    QTRY_VERIFY(KeyboardInEditor());
    QCOMPARE(LastReplacement, QString()); // Escape keeps nothing
}

// "Alle ersetzen" knows the text's new size first: one that does not fit into the memory
// free or into the editor is refused whole, with the figures; one that fits is replaced
// whole, however long the replacement.
void SearchTest::replaceAllWithinMemory_data()
{
    QTest::addColumn<int>("lines");       // of "ECHO x", each with one match of "x"
    QTest::addColumn<int>("freeMb");      // as the system tells it
    QTest::addColumn<QString>("refused"); // the error box's text as a pattern; empty: replaced
    QTest::newRow("100 KB replacement kept whole") << 3 << 4096 << "";
    QTest::newRow("more than the memory free")
        << 200 << 16 << "Alle ersetzen braucht etwa (\\d+) MB Arbeitsspeicher, frei sind 16 MB\\. Es wurde nichts ersetzt\\.";
    // 22,000 times 100 KB: 2,252,932,000 bytes, 2,149 MB.
    QTest::newRow("more than the editor holds")
        << 22000 << 1000000
        << "Alle ersetzen braucht etwa 2\\.149 MB Arbeitsspeicher, der Editor fasst höchstens 2\\.048 MB\\. Es wurde nichts ersetzt\\.";
}

void SearchTest::replaceAllWithinMemory()
{
    QFETCH(int, lines);
    QFETCH(int, freeMb);
    QFETCH(QString, refused);
    QString replacement;
    for (int i = 0; replacement.size() < 102400; ++i)
        replacement += QStringLiteral("ECHO Zeile %1 ").arg(i);
    replacement.truncate(102400);
    const QString text = QStringLiteral("ECHO x\n").repeated(lines);
    UseText(text);
    platform::AvailableMemoryNow = [freeMb]() -> std::optional<qint64> { return qint64(freeMb) * 1024 * 1024; };
    const auto systemMemory = qScopeGuard([] { platform::AvailableMemoryNow = platform::AvailableMemory; });
    QApplication::clipboard()->setText(replacement);
    WithDialog(QKeySequence(Qt::CTRL | Qt::Key_H), [&](QDialog *dialog) {
        TypeIntoFocus(dialog, QStringLiteral("x"));
        ErsetzenDlg->EErsetzen->setFocus();
        QTest::keyClick(ErsetzenDlg->EErsetzen, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(ErsetzenDlg->EErsetzen->text(), replacement);
        testsupport::PressKey(dialog, Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(Boxes.size(), 1);
        QVERIFY(dialog->isVisible());
        QTest::mouseClick(ErsetzenDlg->BSchliessen, Qt::LeftButton);
    });
    QTRY_VERIFY(KeyboardInEditor());
    if (refused.isEmpty()) {
        QCOMPARE(Boxes, QStringList{QStringLiteral("Information: %1 Stellen ersetzt.").arg(lines)});
        QString expected = text;
        expected.replace(QLatin1Char('x'), replacement);
        QCOMPARE(Main->Edit->PlainText(), expected);
        QVERIFY(Main->Edit->IsModified());
        Main->MRueckgaengigClick();
        QCOMPARE(Main->Edit->PlainText(), text);
        return;
    }
    QVERIFY2(Boxes.value(0).startsWith(QStringLiteral("Fehler: ")), qPrintable(Boxes.value(0)));
    const QRegularExpressionMatch match =
        QRegularExpression(QRegularExpression::anchoredPattern(refused)).match(Boxes.value(0).mid(8));
    QVERIFY2(match.hasMatch(), qPrintable(Boxes.value(0)));
    if (match.lastCapturedIndex() >= 1)
        QVERIFY(match.captured(1).toInt() > freeMb);
    QCOMPARE(Main->Edit->PlainText(), text);
    QVERIFY(!Main->Edit->IsModified());
    QVERIFY(!Main->Edit->isUndoAvailable());
}

TAMREL_TEST_MAIN(SearchTest)
#include "tst_search.moc"
