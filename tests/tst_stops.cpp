// SPDX-License-Identifier: GPL-3.0-or-later
// Stops and the waiting line in the editor, and the panel "Ablauf": set and cleared by F5,
// the menu and a click in the margin, kept with their lines, gone with New and Open; the
// waiting line marked across the whole width; none of it changes the document. The panel
// follows the newest stepping run as the launch reports it (real runs: tst_stepping).
#include "tests/TestSupport.h"
#include "ui/AblaufUnit.h"
#include "ui/MainUnit.h"
#include "ui/PruefergebnisUnit.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>

using testsupport::MenuAction;

namespace {

using Sci = QsciScintillaBase;

long Send(unsigned int message, unsigned long wParam = 0, long lParam = 0)
{
    return Main->Edit->SendScintilla(message, wParam, lParam);
}

std::vector<int> Stops() { return Main->Edit->StopLines(); }

// The middle of the stop margin beside the line.
QPoint InMargin(int line)
{
    const long start = Send(Sci::SCI_POSITIONFROMLINE, unsigned(line));
    const int y = int(Send(Sci::SCI_POINTYFROMPOSITION, 0, start)) + int(Send(Sci::SCI_TEXTHEIGHT, unsigned(line))) / 2;
    return {int(Send(Sci::SCI_GETMARGINWIDTHN, 1)) / 2, y};
}

QStringList Rows()
{
    QStringList rows;
    for (int row = 0; row < Main->Ablauf->AblaufListe->count(); ++row)
        rows << Main->Ablauf->AblaufListe->item(row)->text();
    return rows;
}

} // namespace

class StopsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void stopsByKeyMenuAndMargin();
    void stopsMoveWithTheirLines();
    void stopsGoWithNewAndOpen();
    void readingAgainKeepsMarks();
    void marksChangeNothing_data();
    void marksChangeNothing();
    void waitingLineAcrossTheWidth();
    void waitingLineScrolledIntoView();
    void panelFollowsTheNewestRun();
    void markKeepsItsLine();
    void rowsOfAStop();
    void debuggerItems();

private:
    QString Folder;
};

void StopsTest::initTestCase()
{
    testsupport::WriteValidConfiguration();
    testsupport::StartProgram();
    Main->show();
    QVERIFY(QTest::qWaitForWindowActive(Main));
}

void StopsTest::init()
{
    Folder = testsupport::NewScratchFolder();
    testsupport::UseSavedDocument(Folder + QStringLiteral("/T.BAT"), "ECHO a\r\nECHO b\r\nECHO c\r\n");
}

void StopsTest::cleanup()
{
    testsupport::ClearModalAnswers();
    Main->Edit->MarkWaitingLine(-1);
    Main->Edit->SetModified(false);
}

void StopsTest::stopsByKeyMenuAndMargin()
{
    testsupport::PlaceCaret(testsupport::LineStart(1) + 2);
    QTest::keyClick(Main->Edit, Qt::Key_F5);
    QCOMPARE(Stops(), std::vector<int>{1});
    MenuAction("MHaltepunkt")->trigger();
    QCOMPARE(Stops(), std::vector<int>{});

    // A click in the margin sets and clears the stop of that line; the caret stays.
    QTest::mouseClick(Main->Edit->viewport(), Qt::LeftButton, Qt::NoModifier, InMargin(2));
    QCOMPARE(Stops(), std::vector<int>{2});
    QTest::mouseClick(Main->Edit->viewport(), Qt::LeftButton, Qt::NoModifier, InMargin(0));
    QCOMPARE(Stops(), (std::vector<int>{0, 2}));
    QTest::mouseClick(Main->Edit->viewport(), Qt::LeftButton, Qt::NoModifier, InMargin(2));
    QCOMPARE(Stops(), std::vector<int>{0});
    QCOMPARE(testsupport::Caret(), testsupport::LineStart(1) + 2);
    QCOMPARE(testsupport::Anchor(), testsupport::LineStart(1) + 2);
    QVERIFY(!Main->Edit->IsModified());
}

void StopsTest::stopsMoveWithTheirLines()
{
    Main->Edit->ToggleStop(2);
    testsupport::PlaceCaret(0);
    QTest::keyClicks(Main->Edit, QStringLiteral("CLS"));
    QTest::keyClick(Main->Edit, Qt::Key_Return);
    QCOMPARE(Stops(), std::vector<int>{3});
    QCOMPARE(testsupport::LineText(3), QStringLiteral("ECHO c"));
    // The line with the stop goes: the stop joins the line it merges with.
    testsupport::Select(testsupport::LineStart(2), testsupport::LineStart(3));
    QTest::keyClick(Main->Edit, Qt::Key_Delete);
    QCOMPARE(Stops(), std::vector<int>{2});
    QCOMPARE(testsupport::LineText(2), QStringLiteral("ECHO c"));
}

void StopsTest::stopsGoWithNewAndOpen()
{
    Main->Edit->ToggleStop(1);
    Main->Edit->ToggleStop(2);
    MenuAction("MNeu")->trigger();
    QCOMPARE(Stops(), std::vector<int>{});

    testsupport::UseSavedDocument(Folder + QStringLiteral("/U.BAT"), "CLS\r\nCLS\r\n");
    Main->Edit->ToggleStop(1);
    const QString other = Folder + QStringLiteral("/V.BAT");
    testsupport::WriteFile(other, "ECHO\r\nECHO\r\n");
    auto seen = testsupport::AnswerModals({testsupport::ChooseFile(other)});
    MenuAction("MOeffnen")->trigger();
    QCOMPARE(seen->size(), 1);
    QCOMPARE(Main->Edit->PlainText(), QStringLiteral("ECHO\nECHO\n"));
    QCOMPARE(Stops(), std::vector<int>{});
    // Nor does the saved file hold them.
    Main->Edit->ToggleStop(0);
    MenuAction("MSpeichern")->trigger();
    QCOMPARE(testsupport::ReadFile(other), QByteArray("ECHO\r\nECHO\r\n"));
    QCOMPARE(Stops(), std::vector<int>{0});
}

// Reading the same file again in the other character set keeps its lines, and so the
// stops and the mark.
void StopsTest::readingAgainKeepsMarks()
{
    Main->Edit->ToggleStop(0);
    Main->Edit->ToggleStop(2);
    Main->Edit->MarkWaitingLine(1);
    MenuAction("MAlsOemLesen")->trigger();
    QCOMPARE(Stops(), (std::vector<int>{0, 2}));
    QCOMPARE(Main->Edit->WaitingLine(), 1);
}

void StopsTest::marksChangeNothing_data()
{
    QTest::addColumn<bool>("large"); // a text over 1 MB, which the editor follows differently
    QTest::newRow("small text") << false;
    QTest::newRow("large text") << true;
}

// Stops and marks are no change of the document: text, caret, selection, undo history and
// modified mark stay, and nobody is told of a change (the check's panel keeps its rows).
void StopsTest::marksChangeNothing()
{
    QFETCH(bool, large);
    QByteArray text = "ECHO a\r\nECHO b\r\nECHO c\r\n";
    if (large)
        text += QByteArray(2 * 1024 * 1024, 'x') + "\r\n";
    testsupport::UseSavedDocument(Folder + QStringLiteral("/M.BAT"), text);
    QTest::keyClicks(Main->Edit, QStringLiteral("REM "));
    testsupport::Select(2, testsupport::LineStart(1) + 3);
    QTest::qWait(50); // the large text tells of the typing from the event loop
    const testsupport::DocumentState before = testsupport::DocumentNow();
    QVERIFY(before.modified && before.canUndo);
    QSignalSpy changed(Main->Edit, &QsciScintilla::textChanged);

    Main->Edit->MarkWaitingLine(1);
    Main->Edit->ToggleStop(2);
    Main->Edit->MarkWaitingLine(2);
    QTest::mouseClick(Main->Edit->viewport(), Qt::LeftButton, Qt::NoModifier, InMargin(0));
    Main->Edit->MarkWaitingLine(-1);
    QTest::qWait(50);
    QCOMPARE(testsupport::DocumentNow(), before);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(Stops(), (std::vector<int>{0, 2}));

    // Undo undoes the typing, not a mark.
    Main->Edit->MarkWaitingLine(0);
    Send(Sci::SCI_UNDO);
    QCOMPARE(Main->Edit->PlainText().left(6), QStringLiteral("ECHO a"));
    QCOMPARE(Main->Edit->WaitingLine(), 0);
}

// The waiting line is marked from the margin's arrow to the right edge of the view, in a
// colour of its own, not the selection's.
void StopsTest::waitingLineAcrossTheWidth()
{
    Main->Edit->MarkWaitingLine(1);
    const QImage shown = Main->Edit->viewport()->grab().toImage();
    const int y = InMargin(1).y();
    const QColor atRightEdge = shown.pixelColor(shown.width() - 3, y);
    const QColor lineAbove = shown.pixelColor(shown.width() - 3, InMargin(0).y());
    QVERIFY(atRightEdge != lineAbove);
    QVERIFY(atRightEdge != Main->Edit->palette().color(QPalette::Active, QPalette::Highlight));
    QCOMPARE(atRightEdge, shown.pixelColor(shown.width() / 2, y));
    // The arrow in the margin.
    QVERIFY(shown.pixelColor(InMargin(1)) != shown.pixelColor(InMargin(0)));
    Main->Edit->MarkWaitingLine(-1);
    QCOMPARE(Main->Edit->WaitingLine(), -1);
    QCOMPARE(Main->Edit->viewport()->grab().toImage().pixelColor(shown.width() - 3, y), lineAbove);
}

void StopsTest::waitingLineScrolledIntoView()
{
    QByteArray text;
    for (int line = 1; line <= 300; ++line)
        text += "ECHO " + QByteArray::number(line) + "\r\n";
    testsupport::UseSavedDocument(Folder + QStringLiteral("/LONG.BAT"), text);
    const long shown = Send(Sci::SCI_LINESONSCREEN);
    QVERIFY(shown < 250);
    Main->Edit->MarkWaitingLine(250);
    const long first = Send(Sci::SCI_GETFIRSTVISIBLELINE);
    QVERIFY(first <= 250 && 250 < first + shown);
    QCOMPARE(testsupport::Caret(), 0);
    // A line in view is not scrolled to.
    Main->Edit->MarkWaitingLine(251);
    QCOMPARE(Send(Sci::SCI_GETFIRSTVISIBLELINE), first);
}

platform::SteppingStop Stop(std::size_t line, const QString &text, int errorLevel = 0, const QStringList &environment = {})
{
    return {0, QStringLiteral("T.BAT"), line, text, line, errorLevel, environment};
}

// The panel shows when a stepping run starts, with the waiting line, ERRORLEVEL and the
// environment, then the end under the last state; a newer stepping run takes the panel
// and the mark over. Docked below, closable only, never with the keyboard.
void StopsTest::panelFollowsTheNewestRun()
{
    TAblauf *panel = Main->Ablauf;
    QWidget *const keyboard = QApplication::focusWidget();
    QCOMPARE(Main->dockWidgetArea(panel), Qt::BottomDockWidgetArea);
    QCOMPARE(panel->features(), QDockWidget::DockWidgetClosable);
    QCOMPARE(panel->windowTitle(), QStringLiteral("Ablauf"));
    QCOMPARE(panel->focusPolicy(), Qt::NoFocus);
    QCOMPARE(panel->AblaufListe->focusPolicy(), Qt::NoFocus);
    panel->hide();

    const platform::SteppingReports first = panel->Follow();
    const platform::SteppingReports notStepping = panel->Follow(); // a run that went elsewhere
    Q_UNUSED(notStepping);
    QVERIFY(!panel->isVisible());
    first.started(nullptr);
    QVERIFY(panel->isVisible());
    QCOMPARE(Rows(), QStringList());
    first.waiting(Stop(2, QStringLiteral("ECHO b"), 0, {QStringLiteral("PATH=Z:\\"), QStringLiteral("NAME=WERT")}));
    QCOMPARE(Rows(), (QStringList{"Zeile 2: ECHO b", "ERRORLEVEL 0", "PATH=Z:\\", "NAME=WERT"}));
    QCOMPARE(Main->Edit->WaitingLine(), 1);
    QCOMPARE(QApplication::focusWidget(), keyboard);

    const platform::SteppingReports second = panel->Follow();
    second.started(nullptr);
    QCOMPARE(Main->Edit->WaitingLine(), -1);
    first.waiting(Stop(1, QStringLiteral("ECHO a")));
    first.ended({true, 0, {}});
    QCOMPARE(Rows(), QStringList());
    second.waiting(Stop(3, QStringLiteral("ECHO c"), 2, {QStringLiteral("A=1")}));
    QCOMPARE(Rows(), (QStringList{"Zeile 3: ECHO c", "ERRORLEVEL 2", "A=1"}));
    second.ended({true, 3, {QStringLiteral("A=2")}});
    QCOMPARE(Rows(), (QStringList{"Die Batchdatei ist beendet.", "ERRORLEVEL 3", "A=2"}));
    QCOMPARE(Main->Edit->WaitingLine(), -1);

    // Ended before it ever waited; and New empties the panel.
    const platform::SteppingReports third = panel->Follow();
    third.started(nullptr);
    third.ended({false, 0, {}});
    QCOMPARE(Rows(), QStringList{"Der Lauf wurde abgebrochen."});
    Main->MNeuClick();
    QCOMPARE(Rows(), QStringList());
}

// The mark and the row find the waiting line by what it was when the run started, also
// after lines were added above it; a deleted line has no mark. The row gives the line's
// number as it is now.
void StopsTest::markKeepsItsLine()
{
    testsupport::UseSavedDocument(Folder + QStringLiteral("/T.BAT"), "@ECHO OFF\r\n:SCHLEIFE\r\nECHO a\r\nECHO b\r\n");
    const platform::SteppingReports run = Main->Ablauf->Follow();
    run.started(nullptr);
    testsupport::PlaceCaret(0);
    QTest::keyClicks(Main->Edit, QStringLiteral("REM eins"));
    QTest::keyClick(Main->Edit, Qt::Key_Return);
    QTest::keyClicks(Main->Edit, QStringLiteral("REM zwei"));
    QTest::keyClick(Main->Edit, Qt::Key_Return);
    run.waiting(Stop(3, QStringLiteral("ECHO a")));
    QCOMPARE(Rows().first(), QStringLiteral("Zeile 5: ECHO a"));
    QCOMPARE(Main->Edit->WaitingLine(), 4);

    // "ECHO a" deleted as a whole line: the line below it takes its place, not its mark.
    const int start = testsupport::LineStart(4);
    testsupport::Select(start, testsupport::LineStart(5));
    QTest::keyClick(Main->Edit, Qt::Key_Delete);
    QCOMPARE(testsupport::LineText(4), QStringLiteral("ECHO b"));
    run.waiting(Stop(3, QStringLiteral("ECHO a")));
    QCOMPARE(Rows().first(), QStringLiteral("Zeile gelöscht"));
    QCOMPARE(Main->Edit->WaitingLine(), -1);
    run.waiting(Stop(4, QStringLiteral("ECHO b")));
    QCOMPARE(Rows().first(), QStringLiteral("Zeile 5: ECHO b"));
    QCOMPARE(Main->Edit->WaitingLine(), 4);

    // A stop on an added line counts for the run's next line.
    QCOMPARE(Main->Edit->RunLineAt(0), std::size_t(1));
    QCOMPARE(Main->Edit->RunLineAt(1), std::size_t(1));
    QCOMPARE(Main->Edit->RunLineAt(2), std::size_t(1));
    QCOMPARE(Main->Edit->RunLineAt(4), std::size_t(4));
    QCOMPARE(Main->Edit->RunLineAt(6), std::size_t(0));
    run.ended({true, 0, {}});
}

// In a called batch file, the row names it and the mark stays on the document's CALL
// line; the document's own variables come first; "→" shows the line with the values at
// this stop; a value changed since the last stop is bold.
void StopsTest::rowsOfAStop()
{
    testsupport::UseSavedDocument(Folder + QStringLiteral("/T.BAT"),
                                  "SET ZAEHLER=1\r\nCALL HILFE\r\nECHO %ZAEHLER% %1 %%a %LEER%.\r\nSET B=2\r\n");
    const platform::SteppingReports run = Main->Ablauf->Follow();
    run.started(nullptr);
    const QStringList before{"PATH=Z:\\", "B=1", "ZAEHLER=1", "X=0"};
    run.waiting({1, QStringLiteral("HILFE.BAT"), 3, QStringLiteral("ECHO Hilfe"), 2, 0, before});
    QCOMPARE(Rows(), (QStringList{"HILFE.BAT, Zeile 3: ECHO Hilfe", "ERRORLEVEL 0", "ZAEHLER=1", "B=1", "PATH=Z:\\", "X=0"}));
    QCOMPARE(Main->Edit->WaitingLine(), 1);
    for (int row = 0; row < Main->Ablauf->AblaufListe->count(); ++row)
        QVERIFY(!Main->Ablauf->AblaufListe->item(row)->font().bold());

    const QStringList after{"PATH=Z:\\", "B=1", "ZAEHLER=2", "X=0", "NEU=ja"};
    run.waiting(Stop(3, QStringLiteral("ECHO %ZAEHLER% %1 %%a %LEER%."), 1, after));
    QCOMPARE(Rows(), (QStringList{"Zeile 3: ECHO %ZAEHLER% %1 %%a %LEER%.", "ERRORLEVEL 1", "→ ECHO 2 %1 %a .",
                                  "ZAEHLER=2", "B=1", "PATH=Z:\\", "X=0", "NEU=ja"}));
    QStringList bold;
    for (int row = 0; row < Main->Ablauf->AblaufListe->count(); ++row)
        if (Main->Ablauf->AblaufListe->item(row)->font().bold())
            bold << Main->Ablauf->AblaufListe->item(row)->text();
    QCOMPARE(bold, (QStringList{"ZAEHLER=2", "NEU=ja"}));
    run.ended({false, 1, after});
    QCOMPARE(Rows().mid(0, 3), (QStringList{"Der Lauf wurde abgebrochen.", "ERRORLEVEL 1", "ZAEHLER=2"}));
}

// The debugger's items of "Ausführen", after the stop, with their keys; F7 and F9 stay
// with the items that start a run.
void StopsTest::debuggerItems()
{
    QMenu *menu = Main->findChild<QMenu *>(QStringLiteral("Ausfhren1"));
    QStringList items;
    for (QAction *action : menu->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text() + QLatin1Char('|') + action->shortcut().toString());
    QCOMPARE(items, (QStringList{"&Batchdatei prüfen|F8", "Im &Debug-Modus starten|F7", "&Haltepunkt ein/aus|F5",
                                 "-", "Ein&zelschritt\tF7|", "&Fortsetzen\tF9|", "Bis zur Einfüge&marke|F4",
                                 "Debug-Lauf &abbrechen|Ctrl+F2", "-", "&Starten|F9", "-", "&Parameter...|", "-",
                                 "&Einstellungen|"}));
    for (QAction *action : menu->actions())
        QVERIFY(action->isEnabled());
    // With no run, "Fortsetzen" and "Debug-Lauf abbrechen" do nothing.
    const QStringList rows = Rows();
    MenuAction("MFortsetzen")->trigger();
    MenuAction("MAbbrechen")->trigger();
    QCOMPARE(Rows(), rows);
}

TAMREL_TEST_MAIN(StopsTest)
#include "tst_stops.moc"
