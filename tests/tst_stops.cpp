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

// The panel shows when a stepping run starts, with the waiting line and the environment,
// then the end; a newer stepping run takes the panel and the mark over. Docked below,
// closable only, never with the keyboard.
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
    first.started();
    QVERIFY(panel->isVisible());
    QCOMPARE(Rows(), QStringList());
    first.waiting(2, {QStringLiteral("PATH=Z:\\"), QStringLiteral("NAME=WERT")});
    QCOMPARE(Rows(), (QStringList{"Zeile 2: ECHO b", "PATH=Z:\\", "NAME=WERT"}));
    QCOMPARE(Main->Edit->WaitingLine(), 1);

    // Edited meanwhile: the row and the mark go by line number.
    testsupport::PlaceCaret(0);
    QTest::keyClick(Main->Edit, Qt::Key_Return);
    first.waiting(3, {});
    QCOMPARE(Rows(), QStringList{"Zeile 3: ECHO b"});
    QCOMPARE(Main->Edit->WaitingLine(), 2);
    QCOMPARE(QApplication::focusWidget(), keyboard);

    const platform::SteppingReports second = panel->Follow();
    second.started();
    QCOMPARE(Main->Edit->WaitingLine(), -1);
    first.waiting(1, {});
    first.ended();
    QCOMPARE(Rows(), QStringList());
    second.waiting(4, {QStringLiteral("A=1")});
    QCOMPARE(Rows(), (QStringList{"Zeile 4: ECHO c", "A=1"}));
    second.ended();
    QCOMPARE(Rows(), QStringList{"Die Batchdatei ist beendet."});
    QCOMPARE(Main->Edit->WaitingLine(), -1);
    // A line beyond the text has no mark.
    const platform::SteppingReports third = panel->Follow();
    third.started();
    third.waiting(99, {});
    QCOMPARE(Rows(), QStringList{"Zeile 99: "});
    QCOMPARE(Main->Edit->WaitingLine(), -1);
    third.ended();
}

TAMREL_TEST_MAIN(StopsTest)
#include "tst_stops.moc"
