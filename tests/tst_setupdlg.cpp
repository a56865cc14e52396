// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog, opened from the main window and answered while it is really open:
// how it is filled from the settings, what OK stores, that cancelling stores nothing,
// its keys and tab order, and the settings reaching the configuration file.
#include "tests/TestSupport.h"
#include "ui/MainUnit.h"
#include "ui/SetupDlgUnit.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <functional>

namespace {

// Opens the real settings dialog as a modal window and checks it against the globals
// CloseAfterRun, Interpreter and InterpreterPath. A typical test sets the globals through
// SetSettings, passes OpenSettings a function that works in the open dialog, and compares the
// globals after the dialog has closed. Opening loads the globals into the controls, OK writes them
// back, and closing the main window writes the configuration file. The program is started anew for
// every data row, because several expectations depend on what the dialog showed at an earlier
// opening, or on there having been none.
const QString CommandCom = QStringLiteral("COMMAND.COM");
const QString NdosCom = QStringLiteral("NDOS.COM");
const QString FourDosCom = QStringLiteral("4DOS.COM");

void SetSettings(bool closeAfterRun, const QString &interpreter, const QString &path)
{
    // Goes straight to the program's globals, past the dialog, so the next opening has to pick the
    // values up. The configuration file is not touched here.
    CloseAfterRun = closeAfterRun;
    Interpreter = interpreter;
    InterpreterPath = path;
}

// Opens the settings dialog as the user does (by default the menu item's handler); act
// works in the open dialog and normally closes it. A dialog that a failed check left
// open is closed here, so that the test goes on instead of hanging.
bool OpenSettings(const std::function<void(TSetupDlg &)> &act,
                  const std::function<void()> &open = [] { Main->MEinstellungenClick(); })
{
    // Has to be set up before open(), which does not come back until the dialog is closed. For the
    // same reason act may be captured by reference: it runs while this call is still active.
    auto *answer = testsupport::AnswerNextModal([&](QWidget *modal) {
        // Any other modal window gets no act and is merely closed. The class name check at the end
        // then reports the failure.
        if (modal == SetupDlg)
            act(*SetupDlg);
        // A failed QVERIFY or QCOMPARE inside act returns only from act, not from the test, so the
        // dialog can still be open at this point. Such a failure is recorded by Qt Test but does
        // not make OpenSettings return false.
        if (modal->isVisible())
            modal->close();
    });
    open();
    // False when no modal window came up, or when it was not the settings dialog.
    return answer->seen && answer->className == QStringLiteral("TSetupDlg");
}

// Has the signature of act, so it can be handed to OpenSettings as it is or called as the last
// step of a longer act.
void CloseWithEscape(TSetupDlg &dialog) { testsupport::PressKey(&dialog, Qt::Key_Escape); }

// A real mouse click, on the indicator of a check box or radio button.
void Click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(7, widget->height() / 2)); }

// Gives an empty string when no widget has the focus, so a comparison fails with a readable
// message instead of dereferencing null.
QString FocusName()
{
    QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared. A
// slot ending in _data fills the table for the slot of the same name, which then runs once per
// row, with init before and cleanup after each run. Since a Q_OBJECT class lives in this .cpp, its
// moc output is included at the end.
class SetupDlgTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlsAtStart();
    void prepare_data();
    void prepare();
    void okStoresChoice_data();
    void okStoresChoice();
    void pathStoredFromDisabledField();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void keys_data();
    void keys();
    void tabOrder_data();
    void tabOrder();
    void arrowKeysChooseWithinGroup();
    void pastedPathKeepsFirstLine_data();
    void pastedPathKeepsFirstLine();
    void settingsReachConfigurationFile();
    void assistiveActions_data();
    void assistiveActions();
};

void SetupDlgTest::init()
{
    // Comes before StartProgram so that the file is in place when the program starts.
    // settingsReachConfigurationFile relies on the content written here.
    testsupport::WriteValidConfiguration();
    testsupport::StartProgram();
}

void SetupDlgTest::cleanup()
{
    // Runs after a failed check too, so the next row does not inherit a running program or the
    // control states left in its dialog.
    testsupport::StopProgram();
    testsupport::ClearModalAnswers();
}

// Captions, names, places and the states before the first opening.
void SetupDlgTest::controlsAtStart()
{
    // The dialog object exists as soon as the program has started. It is not opened in this test,
    // so what is seen here is the state before any settings were loaded into it.
    TSetupDlg &dlg = *SetupDlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Einstellungen"));
    QCOMPARE(dlg.size(), QSize(295, 255));
    // Equal minimum and maximum sizes mean the user cannot resize the dialog.
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());

    // One row of the table: text is the expected caption, shown the caption read from the widget.
    // The caller reads it because group boxes have title() where the other controls have text().
    // Panel1 has no caption, so both are empty.
    struct Control {
        QWidget *widget;
        QString name;
        QString text;
        QString shown;
        QWidget *parent;
    };
    const Control controls[] = {
        {dlg.GroupBox1, "GroupBox1", " Ausführung ", dlg.GroupBox1->title(), &dlg},
        {dlg.CBClose, "CBClose", "Befehlsinterpreter beim Beenden schließen", dlg.CBClose->text(), dlg.GroupBox1},
        {dlg.GroupBox2, "GroupBox2", " Befehlsinterpreter ", dlg.GroupBox2->title(), &dlg},
        {dlg.RBCommand, "RBCommand", "COMMAND.COM", dlg.RBCommand->text(), dlg.GroupBox2},
        {dlg.RBAlternativ, "RBAlternativ", "Alternativer Befehlsinterpreter", dlg.RBAlternativ->text(), dlg.GroupBox2},
        {dlg.Panel1, "Panel1", "", "", dlg.GroupBox2},
        {dlg.RBNdos, "RBNdos", "NDOS-Befehlsinterpreter der Norton Utilities", dlg.RBNdos->text(), dlg.Panel1},
        {dlg.RB4dos, "RB4dos", "4DOS-Befehlsinterpreter", dlg.RB4dos->text(), dlg.Panel1},
        {dlg.Label1, "Label1", "Pfad:", dlg.Label1->text(), dlg.GroupBox2},
        {dlg.NdosPfad, "NdosPfad", "", dlg.NdosPfad->text(), dlg.GroupBox2},
        {dlg.Button1, "Button1", "&OK", dlg.Button1->text(), &dlg},
        {dlg.Button2, "Button2", "&Abbrechen", dlg.Button2->text(), &dlg},
    };
    for (const Control &c : controls) {
        QVERIFY2(c.widget, qPrintable(c.name));
        QCOMPARE(c.widget->objectName(), c.name);
        QCOMPARE(c.shown, c.text);
        QCOMPARE(c.widget->parentWidget(), c.parent);
        // The accessible name is the caption without outer spaces and without the mnemonic sign: "
        // Ausführung " gives "Ausführung" and "&OK" gives "OK". Panel1 and NdosPfad have no
        // caption and must carry their object name instead.
        QString accessible = c.text.trimmed().remove(QLatin1Char('&'));
        QCOMPARE(c.widget->accessibleName(), accessible.isEmpty() ? c.name : accessible);
        // Inside its container, and its caption is not cut off.
        QVERIFY2(c.parent->rect().contains(c.widget->geometry()), qPrintable(c.name));
        // The size hint tells whether a caption fits only for controls that show one as their main
        // content. Group boxes are left out, as are the controls without a caption.
        if (!c.text.isEmpty() && !qobject_cast<QGroupBox *>(c.widget)) {
            QVERIFY2(c.widget->sizeHint().width() <= c.widget->width(), qPrintable(c.name));
            QVERIFY2(c.widget->sizeHint().height() <= c.widget->height(), qPrintable(c.name));
        }
    }
    // Panel1 is there for grouping, not for show. It is the parent of RBNdos and RB4dos, while
    // RBCommand and RBAlternativ belong to GroupBox2, so the four radio buttons form two
    // independent pairs.
    QCOMPARE(dlg.Panel1->frameShape(), QFrame::NoFrame);

    QVERIFY(!dlg.CBClose->isChecked());
    QVERIFY(dlg.RBCommand->isChecked());
    QVERIFY(!dlg.RBAlternativ->isChecked());
    // The lower pair has a checked button even while it is disabled. Choosing RBAlternativ
    // therefore yields a definite interpreter without a further click.
    QVERIFY(dlg.RBNdos->isChecked());
    QVERIFY(!dlg.RBNdos->isEnabled());
    QVERIFY(!dlg.RB4dos->isChecked());
    QVERIFY(!dlg.RB4dos->isEnabled());
    QVERIFY(dlg.NdosPfad->text().isEmpty());
    QVERIFY(!dlg.NdosPfad->isEnabled());
    QVERIFY(dlg.Button1->isDefault());
    QVERIFY(!dlg.Button2->isDefault());
}

// shownBefore: the interpreter of an opening before this one (cancelled), or null.
void SetupDlgTest::prepare_data()
{
    // A null QString means there was no earlier opening. An empty but non-null string would count
    // as one, which is why the rows use QString() and not "".
    QTest::addColumn<QString>("shownBefore");
    QTest::addColumn<QString>("interpreter");
    QTest::addColumn<bool>("closeAfterRun");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("alternative"); // RBAlternativ checked, its controls enabled
    QTest::addColumn<bool>("fourDos");     // RB4dos checked rather than RBNdos

    QTest::newRow("COMMAND.COM") << QString() << CommandCom << true << "D:\\NU" << false << false;
    QTest::newRow("NDOS.COM") << QString() << NdosCom << false << "" << true << false;
    QTest::newRow("4DOS.COM") << QString() << FourDosCom << true << "C:\\4DOS" << true << true;
    // Loading COMMAND.COM changes only the upper pair. RB4dos stays checked from the earlier
    // opening, though disabled.
    QTest::newRow("COMMAND.COM keeps 4DOS below") << FourDosCom << CommandCom << false << "" << false << true;
    QTest::newRow("NDOS.COM after 4DOS.COM") << FourDosCom << NdosCom << false << "" << true << false;
    // An empty interpreter matches none of the three names, so both radio pairs stay as they were:
    // here the start state, RBCommand and RBNdos. The path "X" is loaded all the same.
    QTest::newRow("empty at the first opening") << QString() << QString() << false << "X" << false << false;
    // The same rule after an earlier opening: RBAlternativ and RB4dos are still checked and the
    // lower controls still enabled, because 4DOS.COM was shown last.
    QTest::newRow("empty after 4DOS.COM") << FourDosCom << QString() << true << "" << true << true;
    QTest::newRow("empty after NDOS.COM") << NdosCom << QString() << false << "" << true << false;
}

void SetupDlgTest::prepare()
{
    QFETCH(QString, shownBefore);
    QFETCH(QString, interpreter);
    QFETCH(bool, closeAfterRun);
    QFETCH(QString, path);
    QFETCH(bool, alternative);
    QFETCH(bool, fourDos);

    if (!shownBefore.isNull()) {
        // The earlier opening gets the opposite check box value and a different path, so a control
        // that is not refilled at the second opening shows up as a mismatch.
        SetSettings(!closeAfterRun, shownBefore, QStringLiteral("vorher"));
        QVERIFY(OpenSettings(CloseWithEscape));
    }
    SetSettings(closeAfterRun, interpreter, path);
    QVERIFY(OpenSettings([&](TSetupDlg &dlg) {
        QCOMPARE(dlg.CBClose->isChecked(), closeAfterRun);
        QCOMPARE(dlg.RBCommand->isChecked(), !alternative);
        QCOMPARE(dlg.RBAlternativ->isChecked(), alternative);
        QCOMPARE(dlg.RBNdos->isChecked(), !fourDos);
        QCOMPARE(dlg.RB4dos->isChecked(), fourDos);
        QCOMPARE(dlg.NdosPfad->text(), path);
        QVERIFY(dlg.RBCommand->isEnabled());
        QVERIFY(dlg.RBAlternativ->isEnabled());
        QCOMPARE(dlg.RBNdos->isEnabled(), alternative);
        QCOMPARE(dlg.RB4dos->isEnabled(), alternative);
        QCOMPARE(dlg.NdosPfad->isEnabled(), alternative);
        CloseWithEscape(dlg);
    }));
    // Matters most for the rows with an empty interpreter: the dialog shows a choice, yet the
    // setting stays empty after Escape.
    QCOMPARE(Interpreter, interpreter); // only OK stores
}

// clicks: controls clicked with the mouse, in order, before "&OK".
void SetupDlgTest::okStoresChoice_data()
{
    QTest::addColumn<QString>("interpreter");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("closeAfterRun");

    // RBNdos is already checked in the lower pair, so one click on RBAlternativ is enough to store
    // NDOS.COM.
    QTest::newRow("alternative with NDOS below") << CommandCom << QStringList{"RBAlternativ"} << NdosCom << false;
    // The order counts: RB4dos accepts a click only after RBAlternativ has enabled it. The click
    // on CBClose turns the stored flag from false to true.
    QTest::newRow("alternative 4DOS, closing") << CommandCom << QStringList{"CBClose", "RBAlternativ", "RB4dos"}
                                               << FourDosCom << true;
    QTest::newRow("NDOS to 4DOS") << NdosCom << QStringList{"RB4dos"} << FourDosCom << false;
    QTest::newRow("4DOS to NDOS") << FourDosCom << QStringList{"RBNdos"} << NdosCom << false;
    QTest::newRow("COMMAND.COM over a checked NDOS") << NdosCom << QStringList{"RBCommand"} << CommandCom << false;
    QTest::newRow("COMMAND.COM over a checked 4DOS") << FourDosCom << QStringList{"CBClose", "RBCommand"}
                                                     << CommandCom << true;
    // RB4dos remains checked below, but with RBCommand chosen in the upper pair OK stores
    // COMMAND.COM.
    QTest::newRow("there and back") << CommandCom << QStringList{"RBAlternativ", "RB4dos", "RBCommand"}
                                    << CommandCom << false;
    QTest::newRow("disabled 4DOS ignores the click") << CommandCom << QStringList{"RB4dos"} << CommandCom << false;
    // Nothing is clicked, so OK stores what a freshly started dialog shows, and the empty
    // interpreter becomes COMMAND.COM.
    QTest::newRow("empty takes the shown choice") << QString() << QStringList{} << CommandCom << false;
}

void SetupDlgTest::okStoresChoice()
{
    QFETCH(QString, interpreter);
    QFETCH(QStringList, clicks);
    QFETCH(QString, stored);
    QFETCH(bool, closeAfterRun);

    // The path "P" is not edited in any row and must come back unchanged. The flag starts as
    // false, so only a click on CBClose can make it true.
    SetSettings(false, interpreter, QStringLiteral("P"));
    QVERIFY(OpenSettings([&](TSetupDlg &dlg) {
        for (const QString &name : clicks)
            Click(dlg.findChild<QWidget *>(name));
        // One of the two alternatives stays checked whatever the first pair shows.
        QVERIFY(dlg.RBNdos->isChecked() != dlg.RB4dos->isChecked());
        QVERIFY(dlg.RBCommand->isChecked() != dlg.RBAlternativ->isChecked());
        Click(dlg.Button1);
        QVERIFY(!dlg.isVisible());
    }));
    QCOMPARE(Interpreter, stored);
    QCOMPARE(CloseAfterRun, closeAfterRun);
    QCOMPARE(InterpreterPath, QStringLiteral("P"));
}

void SetupDlgTest::pathStoredFromDisabledField()
{
    SetSettings(false, NdosCom, QString());
    QVERIFY(OpenSettings([](TSetupDlg &dlg) {
        Click(dlg.NdosPfad);
        QTest::keyClicks(dlg.NdosPfad, QStringLiteral("C:\\NU"));
        // Choosing COMMAND.COM disables the path field but must not clear it.
        Click(dlg.RBCommand);
        QVERIFY(!dlg.NdosPfad->isEnabled());
        QTest::keyClicks(dlg.NdosPfad, QStringLiteral("X")); // no typing into a disabled field
        QCOMPARE(dlg.NdosPfad->text(), QStringLiteral("C:\\NU"));
        Click(dlg.Button1);
    }));
    QCOMPARE(Interpreter, CommandCom);
    // The path is stored although COMMAND.COM does not use the field, so it is still there when
    // the user returns to an alternative interpreter.
    QCOMPARE(InterpreterPath, QStringLiteral("C:\\NU"));
    QVERIFY(OpenSettings([](TSetupDlg &dlg) {
        QCOMPARE(dlg.NdosPfad->text(), QStringLiteral("C:\\NU"));
        QVERIFY(!dlg.NdosPfad->isEnabled());
        CloseWithEscape(dlg);
    }));
}

void SetupDlgTest::cancelChangesNothing_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Abbrechen") << "Abbrechen";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("close box") << "close box";
}

void SetupDlgTest::cancelChangesNothing()
{
    QFETCH(QString, way);

    SetSettings(false, NdosCom, QStringLiteral("C:\\NU"));
    QVERIFY(OpenSettings([&](TSetupDlg &dlg) {
        // Every setting is changed before cancelling. RB4dos and the path come before RBCommand,
        // because that click disables them.
        Click(dlg.CBClose);
        Click(dlg.RB4dos);
        QTest::keyClicks(dlg.NdosPfad, QStringLiteral("\\BIN"));
        Click(dlg.RBCommand);
        // Any row name other than these two takes the last branch and closes the window as its
        // close box would.
        if (way == QStringLiteral("Abbrechen"))
            Click(dlg.Button2);
        else if (way == QStringLiteral("Escape"))
            CloseWithEscape(dlg);
        else
            dlg.close();
        QVERIFY(!dlg.isVisible());
    }));
    QCOMPARE(CloseAfterRun, false);
    QCOMPARE(Interpreter, NdosCom);
    QCOMPARE(InterpreterPath, QStringLiteral("C:\\NU"));
    QVERIFY(SetupDlg->CBClose->isChecked()); // the controls keep the change until the next opening

    // The second opening loads the globals again, which discards the changes left in the controls
    // and enables the lower pair once more.
    QVERIFY(OpenSettings([](TSetupDlg &dlg) {
        QVERIFY(!dlg.CBClose->isChecked());
        QVERIFY(dlg.RBAlternativ->isChecked());
        QVERIFY(dlg.RBNdos->isChecked());
        QVERIFY(dlg.RB4dos->isEnabled());
        QCOMPARE(dlg.NdosPfad->text(), QStringLiteral("C:\\NU"));
        CloseWithEscape(dlg);
    }));
}

// With NDOS.COM chosen the tab stops are: OK, CBClose, RBAlternativ, NdosPfad, RBNdos,
// Abbrechen. The check box is ticked before the key, so OK shows in CloseAfterRun.
void SetupDlgTest::keys_data()
{
    // The number of Tab presses starting from OK, as an index into the stops listed above: 0 is
    // OK, 1 CBClose, 3 NdosPfad and 5 Abbrechen.
    QTest::addColumn<int>("tabs");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("outcome"); // "ok", "cancel", or "open" (the key did nothing)

    const int none = Qt::NoModifier;
    QTest::newRow("Enter on OK") << 0 << int(Qt::Key_Return) << none << "ok";
    QTest::newRow("keypad Enter on OK") << 0 << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "ok";
    QTest::newRow("Enter in the check box") << 1 << int(Qt::Key_Return) << none << "ok";
    QTest::newRow("Enter in a radio button") << 2 << int(Qt::Key_Return) << none << "ok";
    QTest::newRow("Enter in the path field") << 3 << int(Qt::Key_Return) << none << "ok";
    // Enter presses the focused push button, here Abbrechen, and not the default button OK.
    QTest::newRow("Enter on Abbrechen") << 5 << int(Qt::Key_Return) << none << "cancel";
    QTest::newRow("Escape on OK") << 0 << int(Qt::Key_Escape) << none << "cancel";
    QTest::newRow("Escape in the path field") << 3 << int(Qt::Key_Escape) << none << "cancel";
    // With a modifier held the key must not close the dialog. OpenSettings closes it afterwards,
    // which counts as cancelling.
    QTest::newRow("Ctrl+Enter") << 1 << int(Qt::Key_Return) << int(Qt::ControlModifier) << "open";
    QTest::newRow("Shift+Enter in the path field") << 3 << int(Qt::Key_Return) << int(Qt::ShiftModifier) << "open";
    QTest::newRow("Shift+Escape") << 1 << int(Qt::Key_Escape) << int(Qt::ShiftModifier) << "open";
}

void SetupDlgTest::keys()
{
    QFETCH(int, tabs);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, outcome);

    SetSettings(false, NdosCom, QString());
    bool openAfterKey = false;
    QVERIFY(OpenSettings([&](TSetupDlg &dlg) {
        // Set in code and not by a mouse click, which could move the focus and upset the count of
        // Tab presses.
        dlg.CBClose->setChecked(true);
        for (int i = 0; i < tabs; ++i)
            testsupport::PressKey(&dlg, Qt::Key_Tab);
        testsupport::PressKey(&dlg, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Noted here because OpenSettings closes a dialog that is still open, after which the
        // "open" outcome could no longer be told from "cancel".
        openAfterKey = dlg.isVisible();
    }));
    QCOMPARE(openAfterKey, outcome == QStringLiteral("open"));
    // The ticked box reaches the setting only through OK, so both "cancel" and "open" must leave
    // it false.
    QCOMPARE(CloseAfterRun, outcome == QStringLiteral("ok"));
}

// Each radio group is one tab stop, at its checked button; disabled controls are skipped.
void SetupDlgTest::tabOrder_data()
{
    QTest::addColumn<QString>("interpreter");
    QTest::addColumn<QStringList>("stops"); // focus after each Tab, starting on OK

    // Both lists with an alternative interpreter have six stops, and the last Tab wraps round to
    // OK.
    QTest::newRow("NDOS.COM") << NdosCom
                              << QStringList{"CBClose", "RBAlternativ", "NdosPfad", "RBNdos", "Button2", "Button1"};
    QTest::newRow("4DOS.COM") << FourDosCom
                              << QStringList{"CBClose", "RBAlternativ", "NdosPfad", "RB4dos", "Button2", "Button1"};
    // Only four stops: the path field and the lower radio pair are disabled.
    QTest::newRow("COMMAND.COM") << CommandCom << QStringList{"CBClose", "RBCommand", "Button2", "Button1"};
}

void SetupDlgTest::tabOrder()
{
    QFETCH(QString, interpreter);
    QFETCH(QStringList, stops);

    SetSettings(false, interpreter, QString());
    QVERIFY(OpenSettings([&](TSetupDlg &dlg) {
        // Walks the circular focus chain once round, back to the dialog. It does not ask whether a
        // control is enabled, so it lists both buttons of each pair and is the same for every
        // interpreter, unlike the stops reached with Tab.
        QStringList chain;
        for (QWidget *w = dlg.nextInFocusChain(); w != &dlg; w = w->nextInFocusChain())
            if (w->focusPolicy() != Qt::NoFocus)
                chain << w->objectName();
        // The parentheses around the list keep its commas from being taken as separators of macro
        // arguments.
        QCOMPARE(chain, (QStringList{"Button1", "CBClose", "RBCommand", "RBAlternativ", "NdosPfad", "RBNdos",
                                     "RB4dos", "Button2"}));

        QCOMPARE(FocusName(), QStringLiteral("Button1")); // the first opening
        QStringList reached;
        for (qsizetype i = 0; i < stops.size(); ++i) {
            testsupport::PressKey(&dlg, Qt::Key_Tab);
            reached << FocusName();
        }
        QCOMPARE(reached, stops);
        // The stops end on OK in every row, so one step back must land on Button2.
        testsupport::PressKey(&dlg, Qt::Key_Backtab);
        QCOMPARE(FocusName(), QStringLiteral("Button2"));
        CloseWithEscape(dlg);
    }));
}

// The keyboard way: the arrow keys choose within a group and run the enabling rules.
void SetupDlgTest::arrowKeysChooseWithinGroup()
{
    SetSettings(false, NdosCom, QString());
    QVERIFY(OpenSettings([](TSetupDlg &dlg) {
        // Two Tabs from OK: CBClose, then the checked button of the upper pair.
        testsupport::PressKey(&dlg, Qt::Key_Tab);
        testsupport::PressKey(&dlg, Qt::Key_Tab);
        QCOMPARE(FocusName(), QStringLiteral("RBAlternativ"));
        // An arrow key moves the focus and checks the button in one step, so the path field must
        // already be disabled without a click or Space.
        testsupport::PressKey(&dlg, Qt::Key_Up);
        QCOMPARE(FocusName(), QStringLiteral("RBCommand"));
        QVERIFY(dlg.RBCommand->isChecked());
        QVERIFY(!dlg.NdosPfad->isEnabled());
        QVERIFY(dlg.RBNdos->isChecked());
        testsupport::PressKey(&dlg, Qt::Key_Down);
        QVERIFY(dlg.RBAlternativ->isChecked());
        QVERIFY(dlg.NdosPfad->isEnabled());
        // Again two Tabs, now by way of the path field, which is a stop only because RBAlternativ
        // has enabled it again.
        testsupport::PressKey(&dlg, Qt::Key_Tab);
        testsupport::PressKey(&dlg, Qt::Key_Tab);
        QCOMPARE(FocusName(), QStringLiteral("RBNdos"));
        testsupport::PressKey(&dlg, Qt::Key_Down);
        QVERIFY(dlg.RB4dos->isChecked());
        QVERIFY(dlg.RBAlternativ->isChecked());
        // Enter on a radio button acts as OK, so the choice made by keyboard alone is stored.
        testsupport::PressKey(&dlg, Qt::Key_Return);
    }));
    QCOMPARE(Interpreter, FourDosCom);
}

// A single-line field: pasted text keeps its first line, so the configuration file keeps
// its four lines.
void SetupDlgTest::pastedPathKeepsFirstLine_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("after");

    QTest::newRow("line copied with its CR LF") << "" << 0 << "C:\\NDOS\r\n" << "C:\\NDOS";
    // Cursor position 3 is the end of "D:\". Only "NU" is inserted there, and "REST" with both
    // line ends is dropped.
    QTest::newRow("second line dropped") << "D:\\" << 3 << "NU\r\nREST\r\n" << "D:\\NU";
    QTest::newRow("LF into the middle") << "AB" << 1 << "x\ny" << "AxB";
    // The text before the CR is empty, so nothing is inserted and "C" does not slip in as a first
    // line.
    QTest::newRow("CR alone") << "AB" << 2 << "\rC" << "AB";
    QTest::newRow("one line") << "AB" << 1 << "xy" << "AxyB";
}

void SetupDlgTest::pastedPathKeepsFirstLine()
{
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, clipboard);
    QFETCH(QString, after);

    SetSettings(false, NdosCom, before);
    QGuiApplication::clipboard()->setText(clipboard);
    QVERIFY(OpenSettings([&](TSetupDlg &dlg) {
        dlg.NdosPfad->setFocus();
        // Comes after setFocus, and also clears any selection, so the paste inserts at the cursor
        // instead of replacing text.
        dlg.NdosPfad->setCursorPosition(cursor);
        QTest::keyClick(dlg.NdosPfad, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(dlg.NdosPfad->text(), after);
        Click(dlg.Button1);
    }));
    QCOMPARE(InterpreterPath, after);
    // The main window's close request writes the file, so it must be accepted before the file is
    // read.
    QVERIFY(Main->close());
    // The lines are the close flag, a number for the interpreter (1 for NDOS.COM), the path and
    // "@". For the row with "AxB" the file is 0, 1, AxB, @, each ended by CR LF. A line break left
    // in the path would push "@" out of the fourth line.
    QCOMPARE(testsupport::ReadFile(testsupport::ConfigFile()), "0\r\n1\r\n" + after.toLatin1() + "\r\n@\r\n");
}

// From the toolbar button to the file: OK changes the settings at once, the next close
// request writes them.
void SetupDlgTest::settingsReachConfigurationFile()
{
    const QByteArray before("0\r\n0\r\n\r\n@\r\n");
    QCOMPARE(testsupport::ReadFile(testsupport::ConfigFile()), before);
    // The toolbar button is the other way into the dialog. It is passed as the second argument of
    // OpenSettings in place of the menu handler.
    auto *button = Main->findChild<QToolButton *>(QStringLiteral("TBEinstellungen"));
    QVERIFY(button);
    QVERIFY(OpenSettings(
        [](TSetupDlg &dlg) {
            Click(dlg.CBClose);
            Click(dlg.RBAlternativ);
            Click(dlg.RB4dos);
            Click(dlg.NdosPfad);
            QTest::keyClicks(dlg.NdosPfad, QStringLiteral("D:\\4DOS"));
            testsupport::PressKey(&dlg, Qt::Key_Return);
        },
        [button] { button->click(); }));
    QCOMPARE(CloseAfterRun, true);
    QCOMPARE(Interpreter, FourDosCom);
    QCOMPARE(InterpreterPath, QStringLiteral("D:\\4DOS"));
    // OK has changed the globals, but the file must still hold its starting content until the main
    // window is closed.
    QCOMPARE(testsupport::ReadFile(testsupport::ConfigFile()), before);

    QVERIFY(Main->close());
    // The flag is now 1 and the interpreter 2, the number for 4DOS.COM.
    QCOMPARE(testsupport::ReadFile(testsupport::ConfigFile()), QByteArray("1\r\n2\r\nD:\\4DOS\r\n@\r\n"));
}

namespace {

// Runs a button's action as assistive technology does, through its accessible interface.
bool DoAccessibleAction(QWidget *button, const QString &action)
{
    // A widget may have no accessible interface, or one without actions. Both cases, and an action
    // it does not offer, give false, so the test fails instead of doing nothing unnoticed.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
    QAccessibleActionInterface *actions = accessible ? accessible->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(action))
        return false;
    actions->doAction(action);
    return true;
}

} // namespace

// A button switched through its accessible action (as voice control and switch access
// switch it) changes the enabling as a click does, and OK stores the state. Columns: the
// interpreter the dialog opens with, the button and the action, and what follows.
void SetupDlgTest::assistiveActions_data()
{
    QTest::addColumn<QString>("interpreter");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("alternativeEnabled");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("closeAfterRun");
    const QString toggle = QAccessibleActionInterface::toggleAction();
    // The lower pair becomes enabled, and since RBNdos is its checked button at the start, OK
    // stores NDOS.COM.
    QTest::newRow("toggle Alternativ") << CommandCom << "RBAlternativ" << toggle << true << NdosCom << false;
    QTest::newRow("toggle COMMAND.COM") << FourDosCom << "RBCommand" << toggle << false << CommandCom << false;
    // The check box has no effect on the enabling: with NDOS.COM the lower controls stay enabled,
    // and only the flag changes.
    QTest::newRow("toggle the check box") << NdosCom << "CBClose" << toggle << true << NdosCom << true;
}

void SetupDlgTest::assistiveActions()
{
    QFETCH(QString, interpreter);
    QFETCH(QString, button);
    QFETCH(QString, action);
    QFETCH(bool, alternativeEnabled);
    QFETCH(QString, stored);
    QFETCH(bool, closeAfterRun);
    SetSettings(false, interpreter, QString());
    const bool opened = OpenSettings([&](TSetupDlg &dlg) {
        auto *target = dlg.findChild<QAbstractButton *>(button);
        QVERIFY(target);
        const bool wasChecked = target->isChecked();
        QVERIFY(DoAccessibleAction(target, action));
        // Keeps the event loop running until the state changes or the wait times out, so an action
        // that takes effect with a delay passes as well. Only then is the enabling checked.
        QTRY_VERIFY(target->isChecked() != wasChecked);
        // The casts give the three pointers one common type, which a braced list in a range-for
        // needs.
        for (QWidget *control : {static_cast<QWidget *>(dlg.RBNdos), static_cast<QWidget *>(dlg.RB4dos),
                                 static_cast<QWidget *>(dlg.NdosPfad)})
            QCOMPARE(control->isEnabled(), alternativeEnabled);
        dlg.Button1->click();
    });
    QVERIFY(opened);
    QCOMPARE(Interpreter, stored);
    QCOMPARE(CloseAfterRun, closeAfterRun);
}

TAMREL_TEST_MAIN(SetupDlgTest)
#include "tst_setupdlg.moc"
