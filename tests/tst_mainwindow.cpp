// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: start-up, menus, toolbar, editor, status bar, message boxes and the
// routing of every command.
#include "platform/HelpViewer.h"
#include "platform/MessageBoxes.h"
#include "tests/TestSupport.h"
#include "ui/AblaufUnit.h"
#include "ui/BefehlDlgUnit.h"
#include "ui/ErsetzenDlgUnit.h"
#include "ui/InfoDlgUnit.h"
#include "ui/MainUnit.h"
#include "ui/ParameterDlgUnit.h"
#include "ui/PruefergebnisUnit.h"
#include "ui/SetupDlgUnit.h"
#include "ui/Startup.h"
#include "ui/SuchenDlgUnit.h"
#include "ui/ZeileDlgUnit.h"

#include <QAction>
#include <QClipboard>
#include <QDockWidget>
#include <QLabel>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

using testsupport::MenuAction;
// The name has to be that of an existing button: findChild() gives null otherwise, and the callers
// use the result untested.
QToolButton *ToolButton(const char *name) { return Main->findChild<QToolButton *>(QString::fromLatin1(name)); }

// Types into whatever widget has the keyboard focus, as the keyboard does.
bool TypeIntoFocus(const QString &text)
{
    // With no focus anywhere the function reports false, so the caller's check fails there instead
    // of typing into a null widget.
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return false;
    QTest::keyClicks(focus, text);
    return true;
}

// The keyboard is with the editor of the active main window.
bool KeyboardInEditor()
{
    // Both halves are needed: a floating toolbar is a window of its own and could be the active
    // one while the editor is still the focus widget within the main window.
    return QApplication::activeWindow() == Main && QApplication::focusWidget() == Main->Edit;
}

// Drags the docked toolbar off by its grip.
void DragToolbarOff()
{
    // The toolbar has to be docked, since a floating one has no title bar widget and the grip
    // would be null.
    QWidget *grip = Main->Toolbar1->titleBarWidget();
    QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(3, 10));
    // The move is built by hand to say that no button changes while the left one stays down, which
    // is what makes it a drag. Its point lies far outside the grip, which is 6 pixels wide.
    QMouseEvent drag(QEvent::MouseMove, QPointF(60, 120), grip->mapToGlobal(QPointF(60, 120)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grip, &drag);
    QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(60, 120));
}

} // namespace

// Each test gets a freshly started program from init() and reaches it through globals such as
// Main, InfoDlg and DocumentName. Modal windows run their own event loop and hold the call that
// opens them, so the answer is registered first, with AnswerNextModal() or AnswerModals(), and the
// command given after it. What a test wants to know about such a window is copied into local
// variables by the answer function while the window is still open.
class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startupState();
    void restAfterFirstPaint();
    void menuItems_data();
    void menuItems();
    void menuOrder();
    void accessLettersUnique();
    void editingCommands_data();
    void editingCommands();
    void toolbarButtons();
    void toolbarFloatsAndCloses();
    void toolbarNeverTakesKeyboard();
    void menuBarKeys_data();
    void menuBarKeys();
    void tabStopsOnCharacterGrid_data();
    void tabStopsOnCharacterGrid();
    void editorProperties();
    void tabInsertsTab();
    void longLineScrollsSideways();
    void statusBarStaysEmpty();
    void clipboardCommands_data();
    void clipboardCommands();
    void routing_data();
    void routing();
    void messageBoxKeys_data();
    void messageBoxKeys();
    void messageBoxPlacement();
    void generalErrorBox_data();
    void generalErrorBox();
    void dialogsReopenWhereClosed();
    void accessibleNames();
};

void MainWindowTest::init()
{
    // These globals last as long as the process, not the window. With a search left over from an
    // earlier test, F3 in routing() would search on instead of opening "SuchenDlg".
    LastSearch = {};
    LastReplacement.clear();
    testsupport::WriteValidConfiguration();
    testsupport::StartProgram();
    // Shortcuts and focus are tested right away, and both depend on the window being active.
    QVERIFY(QTest::qWaitForWindowActive(Main));
}

void MainWindowTest::cleanup()
{
    // The window may be missing when a test failed between stopping the program and building it
    // again, as restAfterFirstPaint() does.
    if (Main)
        Main->Edit->SetModified(false);
    testsupport::StopProgram();
}

void MainWindowTest::startupState()
{
    QCOMPARE(ProgramTitle, QStringLiteral("Tamrel 1.0"));
    QCOMPARE(DocumentName, QStringLiteral("Unbenannt"));
    QVERIFY(DocumentPath.isEmpty());
    QVERIFY(StartParameter.isEmpty());
    // 0 is the value before a dialog has been answered; the answers checked in messageBoxKeys()
    // are 2, 6 and 7.
    QCOMPARE(DialogAnswer, 0);
    QCOMPARE(Main->windowTitle(), QStringLiteral("Unbenannt - Tamrel 1.0"));
    QCOMPARE(platform::HelpFile(), QStringLiteral("Tamrel.hlp"));
    QVERIFY(Main->isVisible());
    QVERIFY(!Main->Edit->IsModified());
    // The dialogs exist, hidden, created in this order after the main window.
    QList<QDialog *> dialogs = Main->findChildren<QDialog *>(Qt::FindDirectChildrenOnly);
    // Direct children are listed in the order in which they were added to the window, so this
    // comparison checks the order of creation too. A dialog added to the main window has to be
    // entered here.
    QCOMPARE(dialogs, (QList<QDialog *>{InfoDlg, BefehlDlg, SetupDlg, ParameterDlg, SuchenDlg, ErsetzenDlg, ZeileDlg}));
    for (QDialog *dialog : dialogs)
        QVERIFY(!dialog->isVisible());
    // Nothing that is only needed later is made at start-up.
    QVERIFY(!Main->OpenDialog1 && !Main->SaveDialog1 && !Main->Printer);
    // family() returns the name that was asked for, so this holds even where the font is not
    // installed and another one is drawn.
    QCOMPARE(Main->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(Main->font().pixelSize(), 11);
    QCOMPARE(InfoDlg->font().pixelSize(), 11);
}

// As the program starts: what the first window does without (dialogs, the hidden panels,
// the window's icon) comes once it has shown; a file opened before that opens.
void MainWindowTest::restAfterFirstPaint()
{
    // init() has already built the complete program; it is taken down so that the forms can be
    // made again in the other order.
    testsupport::StopProgram();
    const QString path = testsupport::NewScratchFolder() + QStringLiteral("/ERST.BAT");
    testsupport::WriteFile(path, "ECHO erst\r\n");
    CreateForms(FormsOrder::RestAfterFirstPaint);
    // No events have been processed since CreateForms(), so the first paint cannot have happened
    // and the later part has to be absent still.
    QVERIFY(!InfoDlg && !Main->Pruefergebnis && !Main->Ablauf && Main->windowIcon().isNull());
    // The file is opened while the dialogs and panels do not exist yet, so opening may not rely on
    // them.
    OpenStartFile(path);
    QCOMPARE(Main->windowTitle(), QStringLiteral("ERST.BAT - Tamrel 1.0"));
    QVERIFY(QTest::qWaitForWindowExposed(Main));
    // The two names are the first and the last dialog in the order of creation, as startupState()
    // lists them; with both there, the whole row has been made.
    QTRY_VERIFY(InfoDlg && ZeileDlg);
    QVERIFY(Main->Pruefergebnis && Main->Ablauf && !Main->windowIcon().isNull());
    QVERIFY(!Main->Pruefergebnis->isVisible() && !Main->Ablauf->isVisible());
    // Shows that a panel made late is connected like one made at start: F8 brings up the result of
    // the check.
    QTest::keyClick(Main->Edit, Qt::Key_F8);
    QTRY_VERIFY(Main->Pruefergebnis->isVisible());
}

void MainWindowTest::menuItems_data()
{
    // The captions include the "&" of their access letter, and an empty shortcut means that the
    // item must not have one.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    const char *rows[][3] = {
        {"MNeu", "&Neu", "Strg+N"},
        {"MOeffnen", "Ö&ffnen...", "Strg+O"},
        {"MSpeichern", "&Speichern", "Strg+S"},
        {"MSpeichernunter", "Speichern &unter...", ""},
        {"MZeichensatz", "&Zeichensatz", ""},
        {"MZeichensatzAnsi", "&Windows (ANSI)", ""},
        {"MZeichensatzOem", "&DOS (OEM 850)", ""},
        {"MAlsAnsiLesen", "Als W&indows-Text lesen", ""},
        {"MAlsOemLesen", "Als D&OS-Text lesen", ""},
        {"MDrucken", "&Drucken...", "Strg+P"},
        {"MDruckereinrichtung", "Drucker&einrichtung", ""},
        {"MBeenden", "&Beenden", ""},
        {"MRueckgaengig", "&Rückgängig", "Strg+Z"},
        {"MWiederherstellen", "Wieder&herstellen", "Strg+Y"},
        {"MAusschneiden", "&Ausschneiden", "Strg+X"},
        {"MKopieren", "&Kopieren", "Strg+C"},
        {"MEinfuegen", "&Einfügen", "Strg+V"},
        {"MAllesMarkieren", "Alles &markieren", "Strg+A"},
        {"MSuchen", "&Suchen...", "Strg+F"},
        {"MWeitersuchen", "&Weitersuchen", "F3"},
        {"MErsetzen", "Erse&tzen...", "Strg+H"},
        {"MGeheZuZeile", "&Gehe zu Zeile...", "Strg+G"},
        {"MBefehl", "&Befehl einfügen...", "Strg+B"},
        {"MPruefen", "&Batchdatei prüfen", "F8"},
        {"MDebug", "Im &Debug-Modus starten", "F7"},
        {"MHaltepunkt", "&Haltepunkt ein/aus", "F5"},
        {"MStarten", "&Starten", "F9"},
        {"MParameter", "&Parameter...", ""},
        {"MEinstellungen", "&Einstellungen", ""},
        {"MHilfe", "&Hilfe", "F1"},
        {"MInfo", "&Info...", ""},
    };
    // The object name doubles as the row's name, so a failure names the menu item directly.
    for (const auto &row : rows)
        QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << QString::fromUtf8(row[1]) << QString::fromUtf8(row[2]);
}

void MainWindowTest::menuItems()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QAction *action = Main->findChild<QAction *>(name);
    QVERIFY(action);
    QCOMPARE(action->text(), caption);
    // The native form gives the translated key names, "Strg" for Ctrl, as the user reads them in
    // the menu; the portable form would not match these rows.
    QCOMPARE(action->shortcut().toString(QKeySequence::NativeText), shortcut);
    QVERIFY(action->isEnabled());
    QVERIFY(action->isVisible());
}

void MainWindowTest::menuOrder()
{
    // Menus and items go into one flat list, a menu as "name=caption" and its items by name after
    // it. A moved, missing or additional entry therefore fails the comparison, separators (N1, N2
    // and so on) included.
    QStringList seen;
    for (QAction *menuAction : Main->menuBar()->actions()) {
        seen << menuAction->menu()->objectName() + QLatin1Char('=') + menuAction->text();
        for (QAction *item : menuAction->menu()->actions())
            seen << item->objectName();
    }
    // The character set submenu appears as its one entry "MZeichensatz"; what it holds is checked
    // further down.
    QCOMPARE(seen, (QStringList{"Datei1=&Datei", "MNeu", "MOeffnen", "MSpeichern", "MSpeichernunter", "MZeichensatz", "N1",
                                "MDrucken", "MDruckereinrichtung", "N2", "MBeenden",
                                "Bearbeiten1=&Bearbeiten", "MRueckgaengig", "MWiederherstellen", "N8", "MAusschneiden",
                                "MKopieren", "MEinfuegen", "MAllesMarkieren", "N9", "MSuchen", "MWeitersuchen", "MErsetzen",
                                "MGeheZuZeile", "N6", "MBefehl",
                                "Ansicht1=&Ansicht", "MZeilennummern", "MFarbigeHervorhebung",
                                "Ausfhren1=Aus&führen", "MPruefen", "MDebug", "MHaltepunkt", "N10", "MEinzelschritt",
                                "MFortsetzen", "MBisEinfuegemarke", "MAbbrechen", "N11", "MStarten", "N3", "MParameter", "N4", "MEinstellungen",
                                "Hilfe1=&Hilfe", "MHilfe", "N5", "MInfo"}));
    QVERIFY(MenuAction("N1")->isSeparator());
    QVERIFY(MenuAction("N8")->isSeparator() && MenuAction("N9")->isSeparator());

    // The submenu "Zeichensatz": three exclusive radio items, the one of the set in force
    // checked, then two plain items.
    QMenu *charset = MenuAction("MZeichensatz")->menu();
    QVERIFY(charset);
    QCOMPARE(charset->objectName(), QStringLiteral("MZeichensatz"));
    QStringList items;
    // An item's state is written into its string, for example "MZeichensatzAnsi radio checked", so
    // that a single comparison covers order, kind and check mark.
    for (QAction *item : charset->actions())
        items << item->objectName() + (item->isCheckable() ? QStringLiteral(" radio") : QString())
                     + (item->isChecked() ? QStringLiteral(" checked") : QString());
    QCOMPARE(items, (QStringList{"MZeichensatzAnsi radio checked", "MZeichensatzOem radio", "MZeichensatzUtf8 radio",
                                 "N7", "MAlsAnsiLesen", "MAlsOemLesen"}));
    QVERIFY(MenuAction("N7")->isSeparator());
    QCOMPARE(MenuAction("MZeichensatzUtf8")->text(), QStringLiteral("&Unicode (UTF-8)"));
    // Two comparisons with the same first item put the three sets into one group; being exclusive,
    // that group keeps a single one checked.
    QCOMPARE(MenuAction("MZeichensatzAnsi")->actionGroup(), MenuAction("MZeichensatzOem")->actionGroup());
    QCOMPARE(MenuAction("MZeichensatzAnsi")->actionGroup(), MenuAction("MZeichensatzUtf8")->actionGroup());
    QVERIFY(MenuAction("MZeichensatzAnsi")->actionGroup()->isExclusive());
}

// Within each menu and each dialog of the search, no two captions share an access letter.
void MainWindowTest::accessLettersUnique()
{
    // Gives the letter after the first "&", in lower case because access letters ignore case:
    // "Drucker&einrichtung" gives e. With no "&", or one at the very end, the result is a null
    // character, which the loop below skips.
    const auto letter = [](const QString &caption) {
        const qsizetype at = caption.indexOf(QLatin1Char('&'));
        return at >= 0 && at + 1 < caption.size() ? caption.at(at + 1).toLower() : QChar();
    };
    QList<QPair<QString, QStringList>> groups;
    QStringList bar;
    // The captions in the menu bar compete with one another as well, so they form a group of their
    // own beside the items of each menu.
    for (QAction *menuAction : Main->menuBar()->actions()) {
        bar << menuAction->text();
        QStringList items;
        for (QAction *item : menuAction->menu()->actions())
            if (!item->isSeparator())
                items << item->text();
        groups.append({menuAction->menu()->objectName(), items});
    }
    groups.append({QStringLiteral("MainMenu1"), bar});
    // The three pointers have different types; the casts give the list the one common type that it
    // needs.
    for (QDialog *dialog : {static_cast<QDialog *>(SuchenDlg), static_cast<QDialog *>(ErsetzenDlg),
                            static_cast<QDialog *>(ZeileDlg)}) {
        QStringList captions;
        for (QLabel *label : dialog->findChildren<QLabel *>())
            captions << label->text();
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
            captions << button->text();
        groups.append({dialog->objectName(), captions});
    }
    for (const auto &[group, captions] : groups) {
        // A new set for each group: the same letter may appear in two different menus or dialogs,
        // but not twice within one.
        QSet<QChar> seen;
        for (const QString &caption : captions) {
            const QChar key = letter(caption);
            if (key.isNull())
                continue;
            QVERIFY2(!seen.contains(key), qPrintable(group + QStringLiteral(": ") + caption));
            seen.insert(key);
        }
    }
}

// Each editing command by its menu item and by its shortcuts.
void MainWindowTest::editingCommands_data()
{
    // A row gives either an item or a key, and both must lead to the same text and selection.
    // "before" names the state that editingCommands() prepares.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QKeySequence>("key"); // empty: the menu item is chosen
    QTest::addColumn<QString>("before");   // typed: "X" typed; undone: typed and undone; lines; modified
    QTest::addColumn<QString>("text");     // the text afterwards
    QTest::addColumn<QString>("selected");

    const QString lines = QStringLiteral("ECHO a\nECHO b\n");
    QTest::newRow("undo") << "MRueckgaengig" << QKeySequence() << "typed" << "" << "";
    QTest::newRow("undo Strg+Z") << "" << QKeySequence(Qt::CTRL | Qt::Key_Z) << "typed" << "" << "";
    QTest::newRow("redo") << "MWiederherstellen" << QKeySequence() << "undone" << "X" << "";
    QTest::newRow("redo Strg+Y") << "" << QKeySequence(Qt::CTRL | Qt::Key_Y) << "undone" << "X" << "";
    // Redo answers to a second key combination, which the menu does not show: its caption names
    // Strg+Y.
    QTest::newRow("redo Strg+Umschalt+Z") << "" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) << "undone" << "X" << "";
    // Selecting must not change the text, so the same lines are expected as text and as selection.
    QTest::newRow("select all") << "MAllesMarkieren" << QKeySequence() << "lines" << lines << lines;
    QTest::newRow("select all Strg+A") << "" << QKeySequence(Qt::CTRL | Qt::Key_A) << "lines" << lines << lines;
    // "&Nein" in the unsaved-changes question, then an empty untitled document.
    QTest::newRow("new") << "MNeu" << QKeySequence() << "modified" << "" << "";
    QTest::newRow("new Strg+N") << "" << QKeySequence(Qt::CTRL | Qt::Key_N) << "modified" << "" << "";
}

void MainWindowTest::editingCommands()
{
    QFETCH(QString, item);
    QFETCH(QKeySequence, key);
    QFETCH(QString, before);
    QFETCH(QString, text);
    QFETCH(QString, selected);

    if (before == QLatin1String("lines")) {
        testsupport::UseSavedDocument(testsupport::NewScratchFolder() + QStringLiteral("/A.BAT"), "ECHO a\r\nECHO b\r\n");
        // Puts the caret inside the first word with nothing selected, so that the selection found
        // later must come from the command.
        testsupport::PlaceCaret(3);
    } else if (before == QLatin1String("modified")) {
        testsupport::UseSavedDocument(testsupport::NewScratchFolder() + QStringLiteral("/A.BAT"), "ECHO a\r\n");
        // The saved file is marked as changed by hand, which is enough to bring up the question
        // about unsaved changes.
        Main->Edit->SetModified(true);
    } else {
        // The letter is typed, not set, because undo needs an editing step that it can take back.
        QTest::keyClicks(Main->Edit, QStringLiteral("X"));
        if (before == QLatin1String("undone"))
            Main->Edit->undo();
    }
    // Stays null in rows that expect no question, and the checks of the answer below are then left
    // out.
    std::shared_ptr<QStringList> asked;
    if (before == QLatin1String("modified"))
        asked = testsupport::AnswerModals({testsupport::Click(QStringLiteral("&Nein"))});
    if (key.isEmpty())
        MenuAction(qPrintable(item))->trigger();
    else
        QTest::keySequence(Main->Edit, key);
    QCOMPARE(Main->Edit->PlainText(), text);
    QCOMPARE(Main->Edit->selectedText(), selected);
    if (asked) {
        QCOMPARE(*asked, QStringList{QStringLiteral("Bestätigen")});
        QCOMPARE(DocumentName, UntitledName);
        // After the question box this platform does not activate the window by itself, and the
        // focus check below needs an active window.
        Main->activateWindow();
    }
    QTRY_VERIFY(KeyboardInEditor());
}

// Goes through the toolbar's actions in order and notes each button by its hint text; what is no
// button counts as a gap and is noted as "|". The one comparison at the end then covers order and
// grouping.
void MainWindowTest::toolbarButtons()
{
    QStringList seen;
    for (QAction *action : Main->Toolbar1Buttons->actions()) {
        QWidget *widget = Main->Toolbar1Buttons->widgetForAction(action);
        if (auto *button = qobject_cast<QToolButton *>(widget)) {
            seen << button->toolTip();
            QCOMPARE(button->size(), QSize(23, 22));
            QCOMPARE(button->iconSize(), QSize(16, 16));
            QVERIFY(!button->icon().pixmap(16, 16).isNull());
            // A button that took the focus on a click would draw the keyboard away from the
            // editor.
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
            QVERIFY(button->isEnabled());
        } else {
            seen << QStringLiteral("|");
            QCOMPARE(widget->width(), 6);
        }
    }
    QCOMPARE(seen, (QStringList{"Neu", "Öffnen", "Speichern", "|", "Ausschneiden", "Kopieren", "Einfügen", "|",
                                "Befehl einfügen", "Einstellungen", "Starten", "Start im Debug-Modus", "|",
                                "Drucken", "|", "Info", "Hilfe"}));
    // The four run-and-settings buttons carry a grey picture for the disabled look.
    const QIcon befehl = ToolButton("TBBefehl")->icon();
    // Compares the picture for the disabled state with the normal one, pixel by pixel; one button
    // is looked at for the group.
    QVERIFY(befehl.pixmap(16, 16, QIcon::Disabled).toImage() != befehl.pixmap(16, 16).toImage());
}

void MainWindowTest::toolbarFloatsAndCloses()
{
    QDockWidget *toolbar = Main->Toolbar1;
    QCOMPARE(toolbar->windowTitle(), QStringLiteral("Werkzeugleiste"));
    QCOMPARE(Main->dockWidgetArea(toolbar), Qt::TopDockWidgetArea);
    // The title bar widget tells the two states apart throughout: docked it is the narrow grip,
    // floating there is none, so that the window gets an ordinary caption.
    QWidget *grip = toolbar->titleBarWidget(); // docked: the grip only
    QVERIFY(grip);
    QCOMPARE(grip->width(), 6);
    QVERIFY(Main->Toolbar1Buttons->geometry().left() >= grip->geometry().right());
    // Dragging the grip floats the toolbar.
    QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(3, 10));
    QMouseEvent drag(QEvent::MouseMove, QPointF(60, 120), grip->mapToGlobal(QPointF(60, 120)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grip, &drag);
    QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(60, 120));
    // Waited for, since the toolbar need not have become a window of its own as soon as the mouse
    // button is released.
    QTRY_VERIFY(toolbar->isFloating());
    QVERIFY(toolbar->isWindow());
    QVERIFY(!toolbar->titleBarWidget()); // floating: caption and close button
    QVERIFY(toolbar->features() & QDockWidget::DockWidgetClosable);
    toolbar->close();
    QVERIFY(!toolbar->isVisible());
    // By default a main window offers a menu that lists its dock widgets; a null menu means that
    // the closed toolbar cannot be brought back that way.
    QVERIFY(!Main->createPopupMenu()); // nothing offers to show it again
    // Docking again must bring the grip back, or the toolbar could not be dragged off a second
    // time.
    toolbar->setFloating(false);
    QVERIFY(toolbar->titleBarWidget());
}

// Floating and docked again, the toolbar leaves the keyboard with the editor, also when
// the window manager would activate the floating window (as it does a window it maps or
// that is clicked).
void MainWindowTest::toolbarNeverTakesKeyboard()
{
    QDockWidget *toolbar = Main->Toolbar1;
    DragToolbarOff();
    QTRY_VERIFY(toolbar->isFloating());
    QTRY_VERIFY(KeyboardInEditor());
    // Plays the part of the window manager; the keyboard has to come back to the editor without a
    // click there.
    toolbar->activateWindow();
    // Lets the activation take effect first. Checked at once, the keyboard might still be with the
    // editor simply because nothing had happened yet.
    QApplication::processEvents();
    QTRY_VERIFY(KeyboardInEditor());
    QVERIFY(TypeIntoFocus(QStringLiteral("a")));

    toolbar->setFloating(false);
    QTRY_VERIFY(KeyboardInEditor());
    QVERIFY(TypeIntoFocus(QStringLiteral("b")));
    // Both letters have to be there in this order: "a" typed while the toolbar floated, "b" after
    // it was docked again.
    QCOMPARE(Main->Edit->PlainText(), QStringLiteral("ab"));
}

// F10 opens the menu bar at "Datei", as Alt+D does; one Escape leaves the menu bar, and
// the next letter goes into the editor, not to a menu of that letter.
void MainWindowTest::menuBarKeys_data()
{
    // Key and modifiers are stored as plain integers and turned back into Qt's types in
    // menuBarKeys().
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("F10") << int(Qt::Key_F10) << int(Qt::NoModifier);
    QTest::newRow("Alt+D") << int(Qt::Key_D) << int(Qt::AltModifier);
}

void MainWindowTest::menuBarKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    auto *datei = Main->findChild<QMenu *>(QStringLiteral("Datei1"));
    QVERIFY(datei);
    QTest::keyClick(Main->Edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(datei->isVisible());
    QCOMPARE(Main->menuBar()->activeAction(), datei->menuAction());
    // "Datei" must be the popup that is open, not just the highlighted entry of the menu bar.
    QCOMPARE(QApplication::activePopupWidget(), datei);

    // Goes to the open menu, not the editor, since a popup receives the keys while it is open.
    QTest::keyClick(datei, Qt::Key_Escape);
    QTRY_VERIFY(!datei->isVisible());
    // The menu bar no longer holds the keyboard of the main window.
    QTRY_COMPARE(Main->focusWidget(), Main->Edit);
    // The offscreen platform does not hand the activation back from a closed menu as a
    // window system does: the key goes where the main window's keyboard is.
    QTest::keyClicks(Main->focusWidget(), QStringLiteral("d"));
    // "d" is the access letter of "&Datei", so a menu bar still waiting for letters would open
    // that menu again instead of letting the editor have the character.
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(Main->Edit->PlainText(), QStringLiteral("d"));
}

// A tab advances to the next multiple of eight character advances of the editor's
// fixed-pitch font, for the font it starts with and after a change of font. Columns:
// the pixel size (0: the font as started).
void MainWindowTest::tabStopsOnCharacterGrid_data()
{
    // 0 keeps the font from start-up. The other two sizes lie above and below it, so tab stops
    // fixed once in pixels would fail in both directions.
    QTest::addColumn<int>("pixelSize");
    QTest::newRow("13 px, as started") << 0;
    QTest::newRow("changed to 20 px") << 20;
    QTest::newRow("changed to 9 px") << 9;
}

void MainWindowTest::tabStopsOnCharacterGrid()
{
    QFETCH(int, pixelSize);
    TEdit *edit = Main->Edit;
    if (pixelSize) {
        // The editor takes its size in points.
        QFont font = edit->font();
        // A point is 1/72 inch, so at 96 dots per inch 20 pixels are 20 * 72 / 96 = 15 points. The
        // screen's own resolution is used, as it may differ.
        font.setPointSizeF(pixelSize * 72.0 / edit->logicalDpiY());
        edit->setFont(font);
    }
    // In a fixed-pitch font one character's width stands for that of the others; kept as a
    // fraction, because rounding it would add up over 16 columns.
    const qreal advance = QFontMetricsF(edit->font()).horizontalAdvance(QLatin1Char('M'));
    // Each line: its text, where the character after its tabs stands, and that column.
    struct Line {
        QString text;
        int position;
        int column;
    };
    // The cases sit around a stop: one character before the tab leads to column 8; nine are
    // already past it and lead to 16; two tabs give 16; after seven the tab is a single column
    // wide and still ends at 8.
    const Line lines[] = {
        {QStringLiteral("A\tB"), 2, 8},
        {QStringLiteral("ABCDEFGHI\tJ"), 10, 16},
        {QStringLiteral("\t\tK"), 2, 16},
        {QStringLiteral("ABCDEFG\tH"), 8, 8},
    };
    // Asks the editor component where a character is drawn. Positions count from the start of the
    // text, so 0 is the first character of the line.
    const auto xAt = [edit](int position) {
        return int(edit->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, long(position)));
    };
    for (const Line &line : lines) {
        edit->SetPlainText(line.text);
        // Taking off the first character's place removes whatever lies to the left of the text,
        // such as a margin.
        const int x = xAt(line.position) - xAt(0);
        // The editor reports whole pixels while the expected place may be a fraction, hence the
        // tolerance of one pixel.
        QVERIFY2(qAbs(x - line.column * advance) <= 1.0,
                 qPrintable(QStringLiteral("%1: %2 px, column %3 is at %4 px").arg(line.text).arg(x).arg(line.column).arg(line.column * advance)));
    }
    // The lines were set only for measuring and are not to count as unsaved work.
    edit->SetModified(false);
}

void MainWindowTest::editorProperties()
{
    TEdit *edit = Main->Edit;
    QCOMPARE(edit->objectName(), QStringLiteral("Edit"));
    // The text's style: "Courier", 13 pixels high at the screen's resolution, plain.
    QByteArray family(64, '\0');
    // The component writes the font's name and a closing zero into the buffer; building the array
    // below from constData() cuts it off at that zero.
    edit->SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, 0UL, static_cast<void *>(family.data()));
    QCOMPARE(QByteArray(family.constData()), QByteArray("Courier"));
    // The size is returned in hundredths of a point. At 96 dots per inch 13 pixels are 9.75
    // points, reported as 975; the tolerance below allows for the rounding to hundredths.
    const double points = edit->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZEFRACTIONAL, 0UL) / 100.0;
    QVERIFY2(qAbs(points * edit->logicalDpiY() / 72.0 - 13.0) < 0.05, qPrintable(QString::number(points)));
    QVERIFY(!edit->SendScintilla(QsciScintillaBase::SCI_STYLEGETBOLD, 0UL));
    QVERIFY(!edit->SendScintilla(QsciScintillaBase::SCI_STYLEGETITALIC, 0UL));
    QCOMPARE(edit->wrapMode(), QsciScintilla::WrapNone);
    QCOMPARE(edit->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(edit->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(QApplication::focusWidget(), edit);
    // The selection is not shown while the focus is elsewhere, as in a dialog.
    edit->SetPlainText(QStringLiteral("ECHO Hallo"));
    edit->selectAll();
    const QRgb highlight = edit->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    // Draws the editor into an image and looks for one pixel in exactly the highlight colour. With
    // the whole text selected, the area behind the letters supplies plenty of them.
    const auto showsSelection = [edit, highlight] {
        const QImage image = edit->viewport()->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == highlight)
                    return true;
        return false;
    };
    QVERIFY(showsSelection());
    // Starts as true, so the check below fails if the dialog never opens and nothing is measured.
    bool shownBehindDialog = true;
    testsupport::AnswerNextModal([&](QWidget *dialog) {
        shownBehindDialog = showsSelection();
        dialog->close();
    });
    // Returns only after the dialog has closed, by which time the answer function has looked at
    // the editor behind it.
    Main->MInfoClick();
    QVERIFY(!shownBehindDialog);
    // Back in the window (which this platform does not activate by itself), it shows again.
    Main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Main));
    // The other direction is tested as well: the selection was hidden, not lost.
    QTRY_VERIFY(showsSelection());
}

// In many windows Tab moves to the next control. Here it has to put a tab character into the text
// and leave the focus where it is.
void MainWindowTest::tabInsertsTab()
{
    QTest::keyClicks(Main->Edit, QStringLiteral("A"));
    QTest::keyClick(Main->Edit, Qt::Key_Tab);
    QTest::keyClicks(Main->Edit, QStringLiteral("B"));
    QCOMPARE(Main->Edit->PlainText(), QStringLiteral("A\tB"));
    QCOMPARE(QApplication::focusWidget(), Main->Edit);
    QVERIFY(Main->Edit->IsModified());
}

void MainWindowTest::longLineScrollsSideways()
{
    QVERIFY(!Main->Edit->horizontalScrollBar()->isVisible());
    // 503 characters without a line break are wider than the window; since lines are not wrapped,
    // the scroll bar has to appear.
    Main->Edit->SetPlainText(QString(500, QLatin1Char('X')) + QStringLiteral("END"));
    QTRY_VERIFY(Main->Edit->horizontalScrollBar()->isVisible());
    QCOMPARE(Main->Edit->lines(), 1);
    QTest::keyClick(Main->Edit, Qt::Key_End);
    QScrollBar *bar = Main->Edit->horizontalScrollBar();
    QTRY_COMPARE(bar->value(), bar->maximum());
    // Without this check the comparison above would also hold for a bar that cannot move, with 0
    // equal to 0.
    QVERIFY(bar->maximum() > 0);
}

void MainWindowTest::statusBarStaysEmpty()
{
    QVERIFY(Main->Status->isSizeGripEnabled());
    QCOMPARE(Main->Status->objectName(), QStringLiteral("Status"));
    QCOMPARE(Main->Status->accessibleName(), QStringLiteral("Statusleiste"));
    // A message is put there first, because an empty bar would prove nothing: the mouse movement
    // has to clear it.
    Main->Status->showMessage(QStringLiteral("leftover"));
    QTest::mouseMove(Main->Status, QPoint(10, 5));
    // Sent directly to the status bar in addition to the simulated movement, so that the event
    // arrives whatever the platform makes of the pointer.
    QMouseEvent move(QEvent::MouseMove, QPointF(12, 5), QPointF(12, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Main->Status, &move);
    QVERIFY(Main->Status->currentMessage().isEmpty());
    // Hovering menu items writes no status text either.
    emit MenuAction("MOeffnen")->hovered();
    // Holds again after a menu item was hovered, which in Qt can put an item's status text into
    // the bar.
    QVERIFY(Main->Status->currentMessage().isEmpty());
}

void MainWindowTest::clipboardCommands_data()
{
    QTest::addColumn<QString>("how"); // menu, button or key
    QTest::newRow("menu") << "menu";
    QTest::newRow("toolbar") << "button";
    QTest::newRow("keys") << "key";
}

void MainWindowTest::clipboardCommands()
{
    QFETCH(QString, how);
    // Carries out one command in the way the row names, so the three steps below are written once
    // and run by menu, button and key.
    auto run = [&](const char *menu, const char *button, Qt::Key key) {
        if (how == QLatin1String("menu"))
            MenuAction(menu)->trigger();
        else if (how == QLatin1String("button"))
            ToolButton(button)->click();
        else
            QTest::keyClick(Main->Edit, key, Qt::ControlModifier);
    };
    Main->Edit->SetPlainText(QStringLiteral("ECHO Hallo"));
    // Characters 5 to 9 of "ECHO Hallo" are the word "Hallo"; the end, 10, is not included.
    testsupport::Select(5, 10);
    run("MKopieren", "TBKopieren", Qt::Key_C);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Hallo"));
    // Needs no new selection: copying leaves the old one in place, and that is what is cut out.
    run("MAusschneiden", "TBAusschneiden", Qt::Key_X);
    QCOMPARE(Main->Edit->PlainText(), QStringLiteral("ECHO "));
    // Another text goes onto the clipboard, so that pasting shows it was read from there and not
    // remembered from the cut.
    QApplication::clipboard()->setText(QStringLiteral("Welt"));
    run("MEinfuegen", "TBEinfuegen", Qt::Key_V);
    // The caret stayed where the word was cut out, behind the blank, so the new text lands in the
    // same place.
    QCOMPARE(Main->Edit->PlainText(), QStringLiteral("ECHO Welt"));
}

// Each command reached by menu item, toolbar button and shortcut shows the same window.
void MainWindowTest::routing_data()
{
    // An empty button or key means that the command has no such way, and routing() leaves it out.
    // "expected" may list alternatives divided by "|".
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("expected"); // objectName or class of the window that opens

    QTest::newRow("open") << "MOeffnen" << "TBOeffnen" << QKeySequence(Qt::CTRL | Qt::Key_O) << "OpenDialog1";
    QTest::newRow("save untitled") << "MSpeichern" << "TBSpeichern" << QKeySequence(Qt::CTRL | Qt::Key_S) << "SaveDialog1";
    QTest::newRow("save as") << "MSpeichernunter" << "" << QKeySequence() << "SaveDialog1";
    QTest::newRow("print") << "MDrucken" << "TBDrucken" << QKeySequence(Qt::CTRL | Qt::Key_P)
                          << "PrintDialog1|QMessageBox"; // the driver message where no printer is installed
    QTest::newRow("command") << "MBefehl" << "TBBefehl" << QKeySequence(Qt::CTRL | Qt::Key_B) << "BefehlDlg";
    // The document is new and has no name, so a run first asks where to save it; the debug run in
    // the next row does the same.
    QTest::newRow("run saves first") << "MStarten" << "TBStart" << QKeySequence(Qt::Key_F9) << "SaveDialog1";
    QTest::newRow("debug saves first") << "MDebug" << "TBDebug" << QKeySequence(Qt::Key_F7) << "SaveDialog1";
    QTest::newRow("parameter") << "MParameter" << "" << QKeySequence() << "ParameterDlg";
    QTest::newRow("settings") << "MEinstellungen" << "TBEinstellungen" << QKeySequence() << "SetupDlg";
    QTest::newRow("info") << "MInfo" << "TBInfo" << QKeySequence() << "InfoDlg";
    QTest::newRow("find") << "MSuchen" << "" << QKeySequence(Qt::CTRL | Qt::Key_F) << "SuchenDlg";
    // With nothing searched for yet, "Weitersuchen" asks what to look for.
    QTest::newRow("find again first") << "MWeitersuchen" << "" << QKeySequence(Qt::Key_F3) << "SuchenDlg";
    QTest::newRow("replace") << "MErsetzen" << "" << QKeySequence(Qt::CTRL | Qt::Key_H) << "ErsetzenDlg";
    QTest::newRow("go to line") << "MGeheZuZeile" << "" << QKeySequence(Qt::CTRL | Qt::Key_G) << "ZeileDlg";
}

void MainWindowTest::routing()
{
    QFETCH(QString, menu);
    QFETCH(QString, button);
    QFETCH(QKeySequence, key);
    QFETCH(QString, expected);

    // No interpreter of this name is installed, so a run ends in the error box and starts
    // no DOS machine.
    Interpreter = QStringLiteral("NDOS.COM");
    // The menu item is tried in every row; button and key are added where the row gives them.
    QStringList ways = {QStringLiteral("menu")};
    if (!button.isEmpty())
        ways << QStringLiteral("button");
    if (!key.isEmpty())
        ways << QStringLiteral("key");
    for (const QString &way : ways) {
        QString opened;
        // Set inside the first answer, so it stays null until a window has really opened.
        testsupport::ModalAnswer *followUp = nullptr;
        // A window without a name of its own, such as a message box, is noted by its class; this
        // is why the print row can expect "QMessageBox".
        auto *answer = testsupport::AnswerNextModal([&](QWidget *modal) {
            opened = modal->objectName().isEmpty() ? QString::fromLatin1(modal->metaObject()->className())
                                                    : modal->objectName();
            // Whatever follows the first window (a launch failure, a printer message) is dismissed.
            followUp = testsupport::AnswerNextModal([](QWidget *next) { next->close(); }, 400);
            modal->close();
        });
        if (way == QLatin1String("menu"))
            Main->findChild<QAction *>(menu)->trigger();
        else if (way == QLatin1String("button"))
            Main->findChild<QToolButton *>(button)->click();
        else
            QTest::keySequence(Main, key);
        // Waits until the watch for a second window is over too; otherwise it would still be
        // active when the next way is tried and could close that window.
        QTRY_VERIFY(answer->done && followUp && followUp->done);
        // The brackets hold the alternatives together: without them "^" would belong to the first
        // one and "$" to the last, and longer names would match.
        QVERIFY2(QRegularExpression(QStringLiteral("^(%1)$").arg(expected)).match(opened).hasMatch(),
                 qPrintable(way + QStringLiteral(": ") + opened));
        QVERIFY(Main->isVisible());
        // The next way may be a shortcut, which needs the main window active and the keyboard back
        // in the editor.
        Main->activateWindow();
        QTRY_COMPARE(QApplication::focusWidget(), Main->Edit);
    }
}

void MainWindowTest::messageBoxKeys_data()
{
    // By the rows' names, 6 is the answer for "Ja" and 2 the one for cancelling; 7 belongs to the
    // button that Tab moves to. A key of -1 stands for the window's close box. Where "closes" is
    // false the answer is not looked at.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("answer");

    QTest::newRow("error Enter") << "error" << int(Qt::Key_Return) << 0 << true << 2;
    QTest::newRow("error Escape") << "error" << int(Qt::Key_Escape) << 0 << true << 2;
    // Escape closes a box only when pressed alone; with Shift, Ctrl or Alt held down, as in the
    // rows below, the box has to stay open.
    QTest::newRow("error Shift+Escape") << "error" << int(Qt::Key_Escape) << int(Qt::ShiftModifier) << false << 2;
    QTest::newRow("information Escape") << "information" << int(Qt::Key_Escape) << 0 << true << 2;
    QTest::newRow("confirm Enter is Ja") << "confirm" << int(Qt::Key_Return) << 0 << true << 6;
    QTest::newRow("confirm Escape is Cancel") << "confirm" << int(Qt::Key_Escape) << 0 << true << 2;
    QTest::newRow("confirm Ctrl+Escape") << "confirm" << int(Qt::Key_Escape) << int(Qt::ControlModifier) << false << 2;
    QTest::newRow("confirm Tab then Enter presses the focused button")
        << "confirm" << int(Qt::Key_Tab) << 0 << true << 7;
    QTest::newRow("confirm Alt+Escape") << "confirm" << int(Qt::Key_Escape) << int(Qt::AltModifier) << false << 2;
    QTest::newRow("confirm close box") << "confirm" << -1 << 0 << true << 2;
}

void MainWindowTest::messageBoxKeys()
{
    QFETCH(QString, kind);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, closes);
    QFETCH(int, answer);

    bool closedByKey = false;
    QString caption;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Everything the checks need is copied out here, because the box belongs to the call that
    // shows it and may be gone once that returns.
    testsupport::AnswerNextModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        caption = box->windowTitle();
        icon = box->icon();
        for (QAbstractButton *b : box->buttons())
            buttons << b->text();
        if (key < 0)
            box->close();
        else
            testsupport::PressKey(box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Tab alone merely moves the focus. Enter then has to press the button reached, not the
        // default one, which would answer 6.
        if (key == Qt::Key_Tab)
            testsupport::PressKey(box, Qt::Key_Return);
        // Gives a box that is closing a moment to disappear before its state is read.
        QTest::qWait(50);
        closedByKey = !box->isVisible();
        // A box that ignored the key is closed by hand, or the call that shows it would not
        // return. The key's effect has been noted just before, so this does not disturb the
        // result.
        if (box->isVisible())
            box->reject();
    });
    // The error and information boxes give no result here, so the value stays 2, which is what
    // their rows expect; the confirm rows overwrite it.
    int result = 2;
    if (kind == QLatin1String("error"))
        platform::ShowError(Main, QStringLiteral("Text"));
    else if (kind == QLatin1String("information"))
        platform::ShowInformation(Main, QStringLiteral("Text"));
    else
        result = platform::Confirm(Main, QStringLiteral("Frage?"));
    QCOMPARE(closedByKey, closes);
    if (closes)
        QCOMPARE(result, answer);
    if (kind == QLatin1String("error")) {
        QCOMPARE(caption, QStringLiteral("Fehler"));
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(buttons, QStringList{"OK"});
    } else if (kind == QLatin1String("information")) {
        QCOMPARE(caption, QStringLiteral("Information"));
        QCOMPARE(icon, QMessageBox::Information);
        QCOMPARE(buttons, QStringList{"OK"});
    } else {
        QCOMPARE(caption, QStringLiteral("Bestätigen"));
        QCOMPARE(icon, QMessageBox::Question);
        QCOMPARE(buttons.size(), 3);
        // Looks for the captions without regard to their order, as a message box arranges its
        // buttons by the rules of the desktop.
        QVERIFY(buttons.contains("&Ja") && buttons.contains("&Nein") && buttons.contains("Abbrechen"));
    }
}

// Centred on the screen every time, the text wrapped at half the screen width.
void MainWindowTest::messageBoxPlacement()
{
    // In the corner, the window's centre will normally differ from the screen's, so a box centred
    // on its parent would be noticed.
    Main->move(0, 0);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The long text is 300 letters turned into 60 times "wort ", still 300 characters but with
    // blanks at which it can wrap; the short one fits on a line.
    for (const QString &text : {QStringLiteral("Kurz."), QString(300, QLatin1Char('w')).replace(QLatin1String("wwwww"), QLatin1String("wort "))}) {
        QRect shown;
        int labelWidth = 0;
        testsupport::AnswerNextModal([&](QWidget *modal) {
            shown = modal->frameGeometry();
            // Qt itself gives the label that holds the text of a message box this name.
            labelWidth = modal->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->width();
            modal->close();
        });
        platform::ShowError(Main, text);
        // Halving odd sizes and the window frame can shift the centre slightly, hence the two
        // pixels.
        QVERIFY(qAbs(shown.center().x() - screen.center().x()) <= 2);
        QVERIFY(qAbs(shown.center().y() - screen.center().y()) <= 2);
        QVERIFY(labelWidth <= screen.width() / 2);
    }
}

void MainWindowTest::generalErrorBox_data()
{
    // The rows trace one rule: a full stop is added when the last character sorts after it. The
    // full stop is code 46, so "!" (33), ")" (41) and "-" (45) leave the text alone, while "/"
    // (47), letters and umlauts get one. A full stop at the end is not doubled, and empty text
    // stays empty.
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Datei x kann nicht geöffnet werden" << "Datei x kann nicht geöffnet werden.";
    QTest::newRow("full stop kept") << "Schon ein Satz." << "Schon ein Satz.";
    QTest::newRow("exclamation sorts before full stop") << "Halt!" << "Halt!";
    QTest::newRow("bracket sorts before full stop") << "Index (-1)" << "Index (-1)";
    QTest::newRow("hyphen sorts before") << "a-" << "a-";
    QTest::newRow("slash sorts after") << "a/" << "a/.";
    QTest::newRow("umlaut sorts after") << "Größe ü" << "Größe ü.";
    QTest::newRow("empty") << "" << "";
}

void MainWindowTest::generalErrorBox()
{
    QFETCH(QString, failure);
    QFETCH(QString, shown);
    // Enter is pressed in the box, and its caption and text are kept in the answer object, where
    // they can be read after the box has gone.
    auto *answer = testsupport::AnswerNextModal([](QWidget *modal) { testsupport::PressKey(modal, Qt::Key_Return); });
    platform::ShowGeneralError(Main, failure);
    QVERIFY(answer->seen);
    QCOMPARE(answer->caption, QStringLiteral("Tamrel"));
    QCOMPARE(answer->text, shown);
}

void MainWindowTest::dialogsReopenWhereClosed()
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QPoint firstCentre;
    // The first opening gives the starting point, the centre of the screen; the dialog is then
    // moved by an uneven amount that no centring would produce, and closed there.
    testsupport::AnswerNextModal([&](QWidget *modal) {
        firstCentre = modal->frameGeometry().center();
        modal->move(modal->pos() + QPoint(37, 23));
        modal->close();
    });
    Main->MParameterClick();
    QVERIFY(qAbs(firstCentre.x() - screen.center().x()) <= 2);
    QPoint second;
    // Looks without moving: the position has to be right as soon as the dialog is shown.
    testsupport::AnswerNextModal([&](QWidget *modal) {
        second = modal->frameGeometry().center();
        modal->close();
    });
    Main->MParameterClick();
    // Compared without tolerance, as the place should be taken over exactly; centring again would
    // miss it by 37 and 23 pixels.
    QCOMPARE(second, firstCentre + QPoint(37, 23));
}

void MainWindowTest::accessibleNames()
{
    // Collects what a user can reach, and the loop at the end checks it in one go. The toolbar's
    // buttons are added separately because they take no focus and a filter by focus would drop
    // them.
    QList<QWidget *> controls;
    controls << Main->Edit << Main->Status;
    // Names beginning with "qt_" belong to parts that Qt makes itself, such as the button for a
    // toolbar that is too narrow; the program does not name those.
    for (QToolButton *button : Main->Toolbar1Buttons->findChildren<QToolButton *>())
        if (!button->objectName().startsWith(QLatin1String("qt_")))
            controls << button;
    // Of each dialog's children, those that take the focus count. The comparison of windows leaves
    // out children that are in a window of their own, such as the list that a combo box opens.
    for (QWidget *dialog : {static_cast<QWidget *>(InfoDlg), static_cast<QWidget *>(BefehlDlg),
                            static_cast<QWidget *>(SetupDlg), static_cast<QWidget *>(ParameterDlg),
                            static_cast<QWidget *>(SuchenDlg), static_cast<QWidget *>(ErsetzenDlg),
                            static_cast<QWidget *>(ZeileDlg)})
        for (QWidget *child : dialog->findChildren<QWidget *>())
            if (child->focusPolicy() != Qt::NoFocus && child->window() == dialog
                && !child->objectName().startsWith(QLatin1String("qt_")))
                controls << child;
    for (QWidget *control : controls) {
        // A button with a caption is announced by that caption; other controls, and buttons
        // showing just a picture, need a name set for them.
        const bool named = !control->accessibleName().isEmpty()
                           || (qobject_cast<QAbstractButton *>(control)
                               && !qobject_cast<QAbstractButton *>(control)->text().isEmpty());
        QVERIFY2(named, qPrintable(control->objectName() + QStringLiteral(" ") + QString::fromLatin1(control->metaObject()->className())));
    }
}

TAMREL_TEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
