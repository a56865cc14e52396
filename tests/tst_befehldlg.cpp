// SPDX-License-Identifier: GPL-3.0-or-later
// The command dialog, opened as the user opens it: help text for the selected entry,
// insertion at the end of the document, the information box, the keys of the help field,
// and what the dialog keeps between openings.
#include "core/CommandCatalogue.h"
#include "tests/TestSupport.h"
#include "ui/BefehlDlgUnit.h"
#include "ui/MainUnit.h"

#include <QAction>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include <functional>

namespace {

// Converts from the UTF-8 that the catalogue holds, so umlauts compare equal to what the widgets
// show. Neither this nor Help checks the row: callers pass 0 to 37.
QString Entry(int row) { return QString::fromUtf8(core::CommandCatalogue[size_t(row)].Entry); }
QString Help(int row) { return QString::fromUtf8(core::CommandCatalogue[size_t(row)].HelpText); }

// Reads the selection, not currentRow(): in Qt a list can have a current row with nothing
// selected, and the tests need to tell these apart. Gives -1 when nothing is selected.
int SelectedRow(const TBefehlDlg &dialog)
{
    const QList<QListWidgetItem *> selected = dialog.BefehlsBox->selectedItems();
    return selected.isEmpty() ? -1 : dialog.BefehlsBox->row(selected.first());
}

QString DocumentText() { return Main->Edit->PlainText(); }

// The document's end, where the caret stands after an insertion.
int EndPosition() { return testsupport::TextLength(); }

using Opener = std::function<void()>;

// Calls the handler directly, so these tests depend on no active window, shortcut or action;
// opened() covers those ways in.
void OpenByMenuHandler() { Main->MBefehlClick(); }

// Opens the dialog and runs steps while it is open. Returns whether it opened and the
// steps closed it; a dialog the steps left open is closed here, so that a failed check
// never leaves the test waiting on it.
bool RunDialog(const std::function<void(TBefehlDlg &)> &steps, const Opener &open = OpenByMenuHandler)
{
    // Both flags start false, so a dialog that does not appear makes the result false as well.
    bool opened = false;
    bool closedBySteps = false;
    // Registered before open() runs, because a modal dialog can hold its caller until it closes;
    // registered afterwards, the steps would come too late.
    testsupport::ModalAnswer *answer = testsupport::AnswerNextModal([&](QWidget *modal) {
        // Another kind of window skips the steps and leaves opened false. It is still closed
        // below, so the test goes on and fails at its check of the result.
        if (auto *dialog = qobject_cast<TBefehlDlg *>(modal)) {
            opened = true;
            steps(*dialog);
        }
        // Read before the forced close; afterwards the window would be hidden in either case and
        // the flag would say nothing about the steps.
        closedBySteps = !modal->isVisible();
        if (modal->isVisible())
            modal->close();
    });
    open();
    // Waits up to 6000 ms with events running, for an opener that returns before the dialog has
    // been dealt with. If open() held until the dialog closed, done is normally set already and
    // this ends at once.
    if (!QTest::qWaitFor([answer] { return answer->done; }, 6000))
        qWarning("the dialog did not open");
    return opened && closedBySteps;
}

// Answers the next message box with Enter.
testsupport::ModalAnswer *AnswerBoxWithEnter()
{
    // Call this before the step that raises the box, since that step may not return until the box
    // is answered. Called from within the steps of RunDialog, it serves the next modal window, the
    // box above the dialog. The caller keeps the pointer and reads seen, caption and text once the
    // dialog has closed.
    return testsupport::AnswerNextModal([](QWidget *box) { testsupport::PressKey(box, Qt::Key_Return); });
}

// The key is addressed to the dialog as a whole, not to one of its children. The tests rely on it
// reaching whichever child has the focus: the same Escape closes the dialog from the list but not
// from the help field.
void PressKey(TBefehlDlg &dialog, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    testsupport::PressKey(&dialog, key, modifiers);
}

} // namespace

// The tests work on the global Main and BefehlDlg. Qt Test runs init() and cleanup() around each
// test function and each data row, so every row starts with a newly started program and no entry
// selected. Most tests pass their steps to RunDialog, then check the result, the document and the
// caret after the dialog has closed.
class BefehlDlgTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void controls();
    void insert_data();
    void insert();
    void nothingSelectedShowsInformation();
    void helpFollowsSelection();
    void firstKeyWithNothingSelected_data();
    void firstKeyWithNothingSelected();
    void reopeningKeepsSelectionHelpAndFocus();
    void helpFieldKeepsEnterAndEscape();
    void tabOrderAndFocusedButton();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void doubleClickInserts();
    void doubleClickWithNothingSelected();
    void opened_data();
    void opened();
};

// The configuration is written first so that it is in place when the program starts.
void BefehlDlgTest::init()
{
    testsupport::WriteValidConfiguration();
    testsupport::StartProgram();
}

// Runs after a failed test too. Answers still waiting are dropped before the program stops: their
// lambdas refer to locals of a RunDialog call that has already returned, and they must not reach
// the next test.
void BefehlDlgTest::cleanup()
{
    testsupport::ClearModalAnswers();
    testsupport::StopProgram();
}

void BefehlDlgTest::controls()
{
    // The dialog object exists before its first opening, so its empty help field can be checked
    // here.
    QVERIFY(BefehlDlg->Befehlshilfe->toPlainText().isEmpty());
    // A check that fails inside the lambda returns from the lambda, not from the test. The closing
    // key at its end is then skipped, RunDialog closes the dialog and returns false, and the
    // QVERIFY after it ends the test.
    const bool closed = RunDialog([](TBefehlDlg &dialog) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Befehl auswählen"));
        QCOMPARE(dialog.size(), QSize(336, 328));
        QCOMPARE(dialog.GroupBox1->title(), QStringLiteral(" Verfügbare Befehle "));
        QCOMPARE(dialog.GroupBox2->title(), QStringLiteral(" Befehlshilfe "));
        QCOMPARE(dialog.Label1->text(), QStringLiteral("Wählen Sie aus der Liste einen Befehl aus und klicken Sie auf "
                                                       "\"Einfügen\", um ihn in die Datei einzufügen."));
        QVERIFY(dialog.Label1->wordWrap());
        QCOMPARE(dialog.Button1->text(), QStringLiteral("&Einfügen"));
        QCOMPARE(dialog.Button2->text(), QStringLiteral("&Abbrechen"));
        QVERIFY(dialog.Button1->isDefault());

        QListWidget *list = dialog.BefehlsBox;
        QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(list->count(), int(core::CatalogueSize));
        for (int row = 0; row < list->count(); ++row)
            QCOMPARE(list->item(row)->text(), Entry(row));
        QCOMPARE(list->visualItemRect(list->item(0)).height(), 13);
        // Whole rows in view, by integer division: at 13 pixels a row, 7 stands for a viewport 91
        // to 103 pixels high. With 38 entries the list therefore has to show its scroll bar.
        QCOMPARE(list->viewport()->height() / 13, 7);
        QVERIFY(list->verticalScrollBar()->isVisible());

        QPlainTextEdit *help = dialog.Befehlshilfe;
        QVERIFY(help->isReadOnly());
        QCOMPARE(help->frameShape(), QFrame::NoFrame);
        // The scroll bars count as visible only while the dialog is on screen, so this has to be
        // checked before Escape.
        QVERIFY(!help->verticalScrollBar()->isVisible());
        QVERIFY(!help->horizontalScrollBar()->isVisible());
        QCOMPARE(help->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        // The field is meant to blend in with the window: its background is the window colour of
        // menus, not the usual white of an input field.
        QCOMPARE(help->palette().color(QPalette::Base), QApplication::palette("QMenu").color(QPalette::Window));
        QVERIFY(help->focusPolicy() & Qt::TabFocus);

        // The longest help text fits without scrolling.
        help->setPlainText(Help(21));
        // Lets pending layout work finish, so that the scroll range read next belongs to the new
        // text.
        QApplication::processEvents();
        // A maximum of 0 means there is nothing to scroll to.
        QCOMPARE(help->verticalScrollBar()->maximum(), 0);
        // The text was set by hand and matches no selection; the dialog keeps its contents between
        // openings, so it is removed again.
        help->clear();
        PressKey(dialog, Qt::Key_Escape);
    });
    QVERIFY(closed);
}

// Where the entry goes, whatever the caret and selection: columns are the document, the
// caret or selection (start and end), the catalogue row and the document afterwards.
void BefehlDlgTest::insert_data()
{
    // The last line decides. If it is empty, the entry goes there and a break follows: "CLS\n"
    // with row 20 would become "CLS\nCLS\n". If it holds characters, a break goes in front and
    // none follows: "CLS" with row 4 becomes "CLS\nECHO ". The caret and selection columns differ
    // from row to row to show that they have no influence.
    QTest::addColumn<QString>("document");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty document gets entry and break") << QString() << 0 << 0 << 4 << QStringLiteral("ECHO \n");
    QTest::newRow("last line without break") << QStringLiteral("CLS") << 3 << 3 << 4 << QStringLiteral("CLS\nECHO ");
    QTest::newRow("blank line at the end stays") << QStringLiteral("ECHO OFF\n\n") << 0 << 0 << 20
                                                 << QStringLiteral("ECHO OFF\n\nCLS\n");
    // Two blanks count as characters, so the line is left as it is and the entry starts a new one.
    QTest::newRow("last line of blanks holds characters") << QStringLiteral("CLS\n  ") << 0 << 0 << 20
                                                          << QStringLiteral("CLS\n  \nCLS");
    QTest::newRow("caret at the start") << QStringLiteral("@ECHO OFF\nPAUSE") << 0 << 0 << 19
                                        << QStringLiteral("@ECHO OFF\nPAUSE\n:");
    // Positions 6 to 9 cover "OFF" in the first line; it must still be there afterwards.
    QTest::newRow("selection in the middle stays text") << QStringLiteral("@ECHO OFF\nPAUSE\n") << 6 << 9 << 6
                                                        << QStringLiteral("@ECHO OFF\nPAUSE\n@\n");
    QTest::newRow("whole text selected") << QStringLiteral("CLS\n") << 0 << 4 << 17
                                         << QStringLiteral("CLS\n") + Entry(17) + QStringLiteral("\n");
    QTest::newRow("entry with quotes and backslashes") << QStringLiteral("ECHO") << 2 << 2 << 12
                                                       << QStringLiteral("ECHO\nIF NOT \"%COMSPEC%\"==\"C:\\COMMAND.COM\"");
}

void BefehlDlgTest::insert()
{
    QFETCH(QString, document);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(int, row);
    QFETCH(QString, expected);

    // The text goes in before the selection, because anchor and position are offsets into it.
    Main->Edit->SetPlainText(document);
    testsupport::Select(anchor, position);

    const bool closed = RunDialog([row](TBefehlDlg &dialog) {
        // In a single-selection list setCurrentRow also selects the row, which sets it apart from
        // a mere change of the current item.
        dialog.BefehlsBox->setCurrentRow(row);
        // The button is found by its full text, including the "&" of its shortcut letter.
        testsupport::ClickButton(&dialog, QStringLiteral("&Einfügen"));
    });
    QVERIFY(closed);
    QCOMPARE(BefehlDlg->result(), int(QDialog::Accepted));
    QCOMPARE(DocumentText(), expected);
    QVERIFY(!Main->Edit->hasSelectedText());
    // For "CLS" and row 4 the text becomes "CLS\nECHO ", so the caret has to stand at 3 + 1 + 5 =
    // 9.
    QCOMPARE(testsupport::Caret(), EndPosition());
}

// Right after start-up nothing is selected: the information box, and the dialog stays.
void BefehlDlgTest::nothingSelectedShowsInformation()
{
    Main->Edit->SetPlainText(QStringLiteral("CLS"));
    // Cleared after the text is set, so that a modified flag at the end can come only from the
    // dialog.
    Main->Edit->SetModified(false);
    // Declared outside the steps because its contents are checked after the dialog has closed. It
    // stays null if a check fails before the box is expected, hence the null test below.
    testsupport::ModalAnswer *box = nullptr;
    bool openAfterBox = false;
    const bool closed = RunDialog([&](TBefehlDlg &dialog) {
        QCOMPARE(SelectedRow(dialog), -1);
        box = AnswerBoxWithEnter();
        testsupport::ClickButton(&dialog, QStringLiteral("&Einfügen"));
        // Noted here because Escape closes the dialog next; after that, nobody could tell whether
        // the box had closed it too.
        openAfterBox = dialog.isVisible();
        PressKey(dialog, Qt::Key_Escape);
    });
    QVERIFY(closed);
    QVERIFY(box && box->seen);
    QCOMPARE(box->caption, QStringLiteral("Information"));
    QCOMPARE(box->text, QStringLiteral("Sie müssen einen Befehl auswählen, bevor Sie ihn einfügen können."));
    QVERIFY(openAfterBox);
    QCOMPARE(DocumentText(), QStringLiteral("CLS"));
    QVERIFY(!Main->Edit->IsModified());
}

void BefehlDlgTest::helpFollowsSelection()
{
    const bool closed = RunDialog([](TBefehlDlg &dialog) {
        QCOMPARE(dialog.focusWidget(), dialog.BefehlsBox);
        QVERIFY(dialog.Befehlshilfe->toPlainText().isEmpty());
        int previous = -1;
        // Starting with nothing selected, ten presses lead through rows 0 to 9. The loop itself
        // asks only that the row grows; the Up key after it confirms a step of one, from 9 back to
        // 8.
        for (int step = 0; step < 10; ++step) {
            PressKey(dialog, Qt::Key_Down);
            const int row = SelectedRow(dialog);
            QVERIFY(row > previous);
            QCOMPARE(dialog.Befehlshilfe->toPlainText(), Help(row));
            previous = row;
        }
        PressKey(dialog, Qt::Key_Up);
        QCOMPARE(SelectedRow(dialog), previous - 1);
        QCOMPARE(dialog.Befehlshilfe->toPlainText(), Help(previous - 1));
        PressKey(dialog, Qt::Key_End);
        QCOMPARE(SelectedRow(dialog), 37);
        QCOMPARE(dialog.Befehlshilfe->toPlainText(), Help(37));

        QListWidgetItem *item = dialog.BefehlsBox->item(33);
        // After End the list stands at its last rows. The item must be in view, since
        // visualItemRect gives its place relative to the visible part.
        dialog.BefehlsBox->scrollToItem(item);
        // The click goes to the viewport, the child widget that takes the mouse in a Qt item view
        // and to which the rectangle's coordinates refer.
        QTest::mouseClick(dialog.BefehlsBox->viewport(), Qt::LeftButton, Qt::NoModifier,
                          dialog.BefehlsBox->visualItemRect(item).center());
        QCOMPARE(SelectedRow(dialog), 33);
        QCOMPARE(dialog.Befehlshilfe->toPlainText(), Help(33));
        PressKey(dialog, Qt::Key_Escape);
    });
    QVERIFY(closed);
}

// With nothing selected, as at the first opening, the first key selects: Down and Up the
// first entry, End the last.
void BefehlDlgTest::firstKeyWithNothingSelected_data()
{
    // The key travels as an int, which QFETCH can read without further registration, and is turned
    // back into Qt::Key when pressed.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("row");
    QTest::newRow("Down") << int(Qt::Key_Down) << 0;
    QTest::newRow("Up") << int(Qt::Key_Up) << 0;
    QTest::newRow("End") << int(Qt::Key_End) << 37;
}

void BefehlDlgTest::firstKeyWithNothingSelected()
{
    QFETCH(int, key);
    QFETCH(int, row);
    const bool closed = RunDialog([&](TBefehlDlg &dialog) {
        QCOMPARE(SelectedRow(dialog), -1);
        QCOMPARE(dialog.focusWidget(), dialog.BefehlsBox);
        PressKey(dialog, Qt::Key(key));
        QCOMPARE(SelectedRow(dialog), row);
        QCOMPARE(dialog.Befehlshilfe->toPlainText(), Help(row));
        // From there the keys move on as usual.
        PressKey(dialog, Qt::Key_Down);
        // Down from row 0 gives 1; from 37, the last row, it stays at 37.
        QCOMPARE(SelectedRow(dialog), std::min(row + 1, 37));
        PressKey(dialog, Qt::Key_Escape);
    });
    QVERIFY(closed);
}

void BefehlDlgTest::reopeningKeepsSelectionHelpAndFocus()
{
    // Four openings of the same dialog in one run of the program; each depends on what the one
    // before left behind, so their order matters.
    QVERIFY(RunDialog([](TBefehlDlg &dialog) {
        dialog.BefehlsBox->setCurrentRow(20);
        // The list has the focus, so Enter reaches the default button and inserts row 20.
        PressKey(dialog, Qt::Key_Return);
    }));
    QCOMPARE(DocumentText(), QStringLiteral("CLS\n"));

    // Enter at once inserts the same entry again.
    QVERIFY(RunDialog([](TBefehlDlg &dialog) {
        QCOMPARE(SelectedRow(dialog), 20);
        QCOMPARE(dialog.Befehlshilfe->toPlainText(), Help(20));
        QCOMPARE(dialog.focusWidget(), dialog.BefehlsBox);
        PressKey(dialog, Qt::Key_Return);
    }));
    // The first insertion ended with a break, so the last line was empty and the second "CLS" went
    // straight into it, followed by a break of its own.
    QCOMPARE(DocumentText(), QStringLiteral("CLS\nCLS\n"));

    QVERIFY(RunDialog([](TBefehlDlg &dialog) {
        PressKey(dialog, Qt::Key_Tab);
        QCOMPARE(dialog.focusWidget(), dialog.Befehlshilfe);
        // Closes without inserting while the help field has the focus, so that the next opening
        // can show whether the focus is kept.
        dialog.close();
    }));
    QVERIFY(RunDialog([](TBefehlDlg &dialog) {
        QCOMPARE(dialog.focusWidget(), dialog.Befehlshilfe);
        QCOMPARE(SelectedRow(dialog), 20);
        QCOMPARE(dialog.Befehlshilfe->toPlainText(), Help(20));
        testsupport::ClickButton(&dialog, QStringLiteral("&Abbrechen"));
    }));
    QCOMPARE(DocumentText(), QStringLiteral("CLS\nCLS\n"));
}

// Enter and Escape belong to the help field while it has the focus; its text can be
// selected and copied but not changed.
void BefehlDlgTest::helpFieldKeepsEnterAndEscape()
{
    const bool closed = RunDialog([](TBefehlDlg &dialog) {
        dialog.BefehlsBox->setCurrentRow(4);
        PressKey(dialog, Qt::Key_Tab);
        QCOMPARE(dialog.focusWidget(), dialog.Befehlshilfe);
        // In the list, Enter would insert and Escape would cancel. X and Delete would change the
        // text if the field were not read-only. The dialog is checked after each key so that a
        // failure names the key.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_X, Qt::Key_Delete}) {
            PressKey(dialog, key);
            QVERIFY2(dialog.isVisible(), qPrintable(QKeySequence(key).toString()));
        }
        QCOMPARE(dialog.Befehlshilfe->toPlainText(), Help(4));
        PressKey(dialog, Qt::Key_A, Qt::ControlModifier);
        PressKey(dialog, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), Help(4));
        // Back to the list first, because Escape closes the dialog from there.
        PressKey(dialog, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(dialog.focusWidget(), dialog.BefehlsBox);
        PressKey(dialog, Qt::Key_Escape);
    });
    QVERIFY(closed);
    QCOMPARE(BefehlDlg->result(), int(QDialog::Rejected));
    QVERIFY(DocumentText().isEmpty());
}

// Tab runs list, help field, "Einfügen", "Abbrechen"; Enter presses the button that has
// the focus rather than the default one.
void BefehlDlgTest::tabOrderAndFocusedButton()
{
    const bool closed = RunDialog([](TBefehlDlg &dialog) {
        // With a row selected, pressing the default button by mistake would insert "ECHO." and
        // show up in the document check.
        dialog.BefehlsBox->setCurrentRow(5);
        // Seven presses from the list go once round and end on Button2. Enter there must cancel,
        // although Button1 is the default.
        const QList<QWidget *> order = {dialog.Befehlshilfe, dialog.Button1, dialog.Button2, dialog.BefehlsBox,
                                        dialog.Befehlshilfe, dialog.Button1, dialog.Button2};
        for (QWidget *expected : order) {
            PressKey(dialog, Qt::Key_Tab);
            QCOMPARE(dialog.focusWidget(), expected);
        }
        PressKey(dialog, Qt::Key_Return);
    });
    QVERIFY(closed);
    QCOMPARE(BefehlDlg->result(), int(QDialog::Rejected));
    QVERIFY(DocumentText().isEmpty());
}

void BefehlDlgTest::cancelChangesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Abbrechen") << QStringLiteral("button");
    QTest::newRow("Escape") << QStringLiteral("escape");
    QTest::newRow("close box") << QStringLiteral("close");
}

void BefehlDlgTest::cancelChangesNothing()
{
    QFETCH(QString, how);
    Main->Edit->SetPlainText(QStringLiteral("CLS"));
    Main->Edit->SetModified(false);
    // Position 1 is neither the start nor the end, so a caret moved to either would be noticed. An
    // insertion would put it at the end.
    testsupport::PlaceCaret(1);

    const bool closed = RunDialog([how](TBefehlDlg &dialog) {
        // A selected row makes the test meaningful: had the dialog accepted, the document would
        // read "CLS\nECHO ".
        dialog.BefehlsBox->setCurrentRow(4);
        if (how == QLatin1String("button"))
            testsupport::ClickButton(&dialog, QStringLiteral("&Abbrechen"));
        else if (how == QLatin1String("escape"))
            PressKey(dialog, Qt::Key_Escape);
        else
            dialog.close();
    });
    QVERIFY(closed);
    QCOMPARE(BefehlDlg->result(), int(QDialog::Rejected));
    QCOMPARE(DocumentText(), QStringLiteral("CLS"));
    QVERIFY(!Main->Edit->IsModified());
    QCOMPARE(testsupport::Caret(), 1);
}

void BefehlDlgTest::doubleClickInserts()
{
    Main->Edit->SetPlainText(QStringLiteral("GOTO Ende"));
    const bool closed = RunDialog([](TBefehlDlg &dialog) {
        QListWidgetItem *item = dialog.BefehlsBox->item(19);
        dialog.BefehlsBox->scrollToItem(item);
        // Through the window, as the platform delivers a double-click: press, release, press
        // and release again in quick succession.
        const QPoint centre = dialog.BefehlsBox->visualItemRect(item).center();
        // The event goes to the top-level window, so the point is mapped from the viewport's
        // coordinates to the dialog's.
        QTest::mouseDClick(dialog.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                           dialog.BefehlsBox->viewport()->mapTo(&dialog, centre));
    });
    QVERIFY(closed);
    QCOMPARE(DocumentText(), QStringLiteral("GOTO Ende\n:"));
    // The first press of the double-click selects the row, so its help text is there as well.
    QCOMPARE(BefehlDlg->Befehlshilfe->toPlainText(), Help(19));
    QCOMPARE(testsupport::Caret(), EndPosition());
}

// The double-click has no guard of its own: with nothing selected its failure goes to the
// general error box, nothing is inserted and the dialog stays open.
void BefehlDlgTest::doubleClickWithNothingSelected()
{
    Main->Edit->SetPlainText(QStringLiteral("CLS"));
    testsupport::ModalAnswer *box = nullptr;
    bool openAfterBox = false;
    const bool closed = RunDialog([&](TBefehlDlg &dialog) {
        box = AnswerBoxWithEnter();
        // The handler is called directly: a real double-click on an entry would select it with its
        // first press, and the case could not arise.
        dialog.BefehlsBoxDblClick();
        openAfterBox = dialog.isVisible();
        PressKey(dialog, Qt::Key_Escape);
    });
    QVERIFY(closed);
    QVERIFY(box && box->seen);
    QCOMPARE(box->caption, QStringLiteral("Tamrel"));
    // The -1 in the message is the index of a list with nothing selected.
    QCOMPARE(box->text, QStringLiteral("Listenindex überschreitet das Maximum (-1)"));
    QVERIFY(openAfterBox);
    QCOMPARE(DocumentText(), QStringLiteral("CLS"));
}

void BefehlDlgTest::opened_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("menu item") << QStringLiteral("menu");
    QTest::newRow("Ctrl+B") << QStringLiteral("shortcut");
    QTest::newRow("toolbar button") << QStringLiteral("toolbar");
}

void BefehlDlgTest::opened()
{
    QFETCH(QString, how);
    Main->activateWindow();
    // Qt delivers shortcuts only in an active window, so Ctrl+B would have no effect before this.
    QVERIFY(QTest::qWaitForWindowActive(Main));
    const Opener open = [how] {
        // The menu item and the toolbar button are looked up by object name, so renaming either in
        // the program means changing it here; findChild returns null for an unknown name.
        if (how == QLatin1String("menu"))
            Main->findChild<QAction *>(QStringLiteral("MBefehl"))->trigger();
        else if (how == QLatin1String("shortcut"))
            QTest::keyClick(Main->Edit, Qt::Key_B, Qt::ControlModifier);
        else
            Main->findChild<QToolButton *>(QStringLiteral("TBBefehl"))->click();
    };
    const bool closed = RunDialog(
        [](TBefehlDlg &dialog) {
            // Row 0 goes into the empty document, which gives "@ECHO OFF" and a break whichever
            // way the dialog was opened.
            dialog.BefehlsBox->setCurrentRow(0);
            PressKey(dialog, Qt::Key_Return);
        },
        open);
    QVERIFY(closed);
    QCOMPARE(DocumentText(), QStringLiteral("@ECHO OFF\n"));
}

TAMREL_TEST_MAIN(BefehlDlgTest)
#include "tst_befehldlg.moc"
