// SPDX-License-Identifier: GPL-3.0-or-later
// The debug run through DOSBox's own shell, for real: DOSBox runs in an X server of the
// test's own (Xvfb), Tamrel steps, goes on and ends the run, and the editor's mark and the
// panel "Ablauf" follow. Keys go to DOSBox's window only where the batch file reads them.
// Each DOSBox is bounded in time by a wrapper on PATH.
#include "platform/DosBoxDrives.h"
#include "tests/TestSupport.h"
#include "tests/XServer.h"
#include "ui/AblaufUnit.h"
#include "ui/MainUnit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>

using testsupport::ReadFile;
using testsupport::RunXdotool;
using testsupport::Tool;
using testsupport::UseSavedDocument;

namespace {

// The wrapper runs the real DOSBox for at most this long.
constexpr int DosBoxSecondsAtMost = 60;
// How long a step may take to show: DOSBox's start, or the next line's run.
constexpr int StepMsAtMost = 20000;


// DOSBox's windows in the test's X server.
QStringList DosBoxWindows() { return testsupport::XWindows(QStringLiteral("^DOSBox")); }

QString WaitForDosBoxWindow()
{
    for (int i = 0; i < StepMsAtMost / 100; ++i) {
        const QStringList windows = DosBoxWindows();
        if (!windows.isEmpty())
            return windows.first();
        QTest::qWait(100);
    }
    return QString();
}

bool WaitForNoDosBoxWindow()
{
    for (int i = 0; i < StepMsAtMost / 100; ++i) {
        if (DosBoxWindows().isEmpty())
            return true;
        QTest::qWait(100);
    }
    return false;
}

// Keys to DOSBox's window, as the X server delivers them.
void PressKeys(const QString &window, const QStringList &keys)
{
    RunXdotool(QStringList{QStringLiteral("key"), QStringLiteral("--window"), window} + keys);
}

QStringList Rows()
{
    QStringList rows;
    for (int row = 0; row < Main->Ablauf->AblaufListe->count(); ++row)
        rows << Main->Ablauf->AblaufListe->item(row)->text();
    return rows;
}

QString FirstRow()
{
    const QStringList rows = Rows();
    return rows.isEmpty() ? QString() : rows.first();
}

const QString EndRow = QStringLiteral("Die Batchdatei ist beendet.");
const QString AbortRow = QStringLiteral("Der Lauf wurde abgebrochen.");

void Trigger(const char *item) { testsupport::MenuAction(item)->trigger(); }

} // namespace

class SteppingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void stepsLineByLine();
    void continuesToAStopSetDuringTheRun();
    void runsToTheCaret();
    void runToTheCaretKeepsItsLine();
    void unswitchableWaitAbortsTheRun();
    void abortEndsDosBox();
    void errorLevelKeepsItsMeaning();
    void stepsIntoACalledFile();
    void ownPauseTakesOneKey();
    void markFollowsInsertedLines();
    void lastStateKeptAfterExit_data();
    void lastStateKeptAfterExit();
    void endsWithoutItsLastLine();

private:
    // Waits until the panel's first row is this and the mark is on line (from 1; 0: none).
    bool WaitsAt(const QString &row, int line);
    bool WaitsBefore(int line, const QString &text)
    {
        return WaitsAt(QStringLiteral("Zeile %1: %2").arg(line).arg(text), line);
    }
    bool Ends(const QString &row);

    QProcess Xvfb;
    QString Folder;
    QString Window;
};

void SteppingTest::initTestCase()
{
    const QString dosBox = Tool("dosbox");
    if (dosBox.isEmpty())
        QSKIP("DOSBox is not installed");
    if (Tool("Xvfb").isEmpty() || Tool("xdotool").isEmpty())
        QSKIP("no X server for DOSBox's window: Xvfb or xdotool is not installed (./setup.sh test installs them)");
    if (Tool("nasm").isEmpty() || Tool("timeout").isEmpty())
        QSKIP("nasm or timeout is not installed");
    // An X server of our own, which does not reset when its last client goes, or the next
    // DOSBox could find no display.
    const QString display = testsupport::StartXServer(Xvfb, QStringLiteral("1024x768x24"));
    if (display.isEmpty())
        QSKIP("the X server Xvfb could not be started here");
    qputenv("DISPLAY", display.toLatin1());
    qunsetenv("SDL_VIDEODRIVER");
    qputenv("SDL_AUDIODRIVER", "dummy");
    qputenv("HOME", QFile::encodeName(testsupport::NewScratchFolder()));
    const QString bin = testsupport::NewScratchFolder();
    testsupport::WriteProgram(bin + QStringLiteral("/dosbox"),
                              QFile::encodeName(QStringLiteral("#!/bin/sh\nexec \"%1\" -s KILL %2 \"%3\" \"$@\"\n")
                                                    .arg(Tool("timeout"))
                                                    .arg(DosBoxSecondsAtMost)
                                                    .arg(dosBox)));
    qputenv("PATH", QFile::encodeName(bin) + ':' + qgetenv("PATH"));
    testsupport::WriteValidConfiguration();
    testsupport::StartProgram();
    Main->show();
    QVERIFY(QTest::qWaitForWindowActive(Main));
}

void SteppingTest::cleanupTestCase()
{
    testsupport::StopXServer(Xvfb);
}

void SteppingTest::init()
{
    Folder = testsupport::NewScratchFolder();
    Interpreter = QStringLiteral("COMMAND.COM");
    CloseAfterRun = true;
    StartParameter.clear();
    Window.clear();
}

void SteppingTest::cleanup()
{
    Trigger("MAbbrechen");
    // A DOSBox left over from a failed step goes, so that the next test finds its own.
    for (const QString &window : DosBoxWindows())
        RunXdotool({QStringLiteral("windowkill"), window});
    WaitForNoDosBoxWindow();
    for (int line : Main->Edit->StopLines())
        Main->Edit->ToggleStop(line);
    Main->Edit->SetModified(false);
}

bool SteppingTest::WaitsAt(const QString &row, int line)
{
    QElapsedTimer clock;
    clock.start();
    while ((FirstRow() != row || Main->Edit->WaitingLine() != line - 1) && clock.elapsed() < StepMsAtMost)
        QTest::qWait(20);
    if (FirstRow() != row || Main->Edit->WaitingLine() != line - 1) {
        qWarning("expected \"%s\" and the mark on line %d; the panel shows \"%s\", the mark is on line %d",
                 qPrintable(row), line, qPrintable(FirstRow()), Main->Edit->WaitingLine() + 1);
        return false;
    }
    if (Window.isEmpty())
        Window = WaitForDosBoxWindow();
    return !Window.isEmpty();
}

bool SteppingTest::Ends(const QString &row)
{
    QElapsedTimer clock;
    clock.start();
    while (FirstRow() != row && clock.elapsed() < StepMsAtMost)
        QTest::qWait(20);
    if (FirstRow() != row)
        qWarning("expected \"%s\"; the panel shows \"%s\"", qPrintable(row), qPrintable(FirstRow()));
    return FirstRow() == row && Main->Edit->WaitingLine() == -1;
}

// F7 on a three-line batch file: the run waits before lines 1, 2 and 3 in turn, each step
// made from Tamrel ("Einzelschritt", then F7 again, which steps and starts no second
// DOSBox); the mark goes at the end. The panel shows ERRORLEVEL and DOS's environment at
// each stop, the variables the document sets first. Nothing of the document changes, and
// no copy is left beside it.
void SteppingTest::stepsLineByLine()
{
    const QString document = Folder + QStringLiteral("/T.BAT");
    const QByteArray bytes = "ECHO eins>OUT.TXT\r\nSET NAME=WERT\r\nECHO %NAME%>>OUT.TXT\r\n";
    UseSavedDocument(document, bytes);
    testsupport::Select(2, 5);
    const testsupport::DocumentState before = testsupport::DocumentNow();

    QTest::keyClick(Main->Edit, Qt::Key_F7);
    QVERIFY(WaitsBefore(1, QStringLiteral("ECHO eins>OUT.TXT")));
    QVERIFY(Main->Ablauf->isVisible());
    QCOMPARE(Rows().mid(1, 2), (QStringList{"ERRORLEVEL 0", "PATH=Z:\\"}));
    QVERIFY(!QFileInfo::exists(Folder + QStringLiteral("/OUT.TXT")));
    QCOMPARE(LaunchParameters, QStringLiteral("/Y /C \"%1\" ").arg(document));

    Trigger("MEinzelschritt");
    QVERIFY(WaitsBefore(2, QStringLiteral("SET NAME=WERT")));
    QCOMPARE(ReadFile(Folder + QStringLiteral("/OUT.TXT")), QByteArray("eins\r\n"));
    QVERIFY(!Rows().contains(QStringLiteral("NAME=WERT")));

    QTest::keyClick(Main->Edit, Qt::Key_F7);
    QVERIFY(WaitsBefore(3, QStringLiteral("ECHO %NAME%>>OUT.TXT")));
    QCOMPARE(Rows().mid(1, 3), (QStringList{"ERRORLEVEL 0", "→ ECHO WERT>>OUT.TXT", "NAME=WERT"}));
    QCOMPARE(DosBoxWindows().size(), 1);
    QCOMPARE(testsupport::DocumentNow(), before);

    Trigger("MEinzelschritt");
    QVERIFY(Ends(EndRow));
    QCOMPARE(Rows().mid(1, 2), (QStringList{"ERRORLEVEL 0", "NAME=WERT"}));
    QCOMPARE(ReadFile(Folder + QStringLiteral("/OUT.TXT")), QByteArray("eins\r\nWERT\r\n"));
    QCOMPARE(testsupport::DocumentNow(), before);
    QCOMPARE(ReadFile(document), bytes);
    QCOMPARE(QDir(Folder).entryList(QDir::Files, QDir::Name), (QStringList{"OUT.TXT", "T.BAT"}));
    QVERIFY(WaitForNoDosBoxWindow());
}

// "Fortsetzen" (F9 while a run goes) runs on to the next stop, one set during the run too,
// through a loop; then to the end.
void SteppingTest::continuesToAStopSetDuringTheRun()
{
    UseSavedDocument(Folder + QStringLiteral("/T.BAT"), "@ECHO OFF\r\nSET N=\r\n:SCHLEIFE\r\nSET N=%N%x\r\n"
                                                        "IF NOT \"%N%\"==\"xxx\" GOTO SCHLEIFE\r\nECHO %N%>OUT.TXT\r\n");
    QTest::keyClick(Main->Edit, Qt::Key_F7);
    QVERIFY(WaitsBefore(2, QStringLiteral("SET N=")));
    Main->Edit->ToggleStop(5);
    QTest::keyClick(Main->Edit, Qt::Key_F9);
    QVERIFY(WaitsBefore(6, QStringLiteral("ECHO %N%>OUT.TXT")));
    QVERIFY(Rows().contains(QStringLiteral("N=xxx")));
    QVERIFY(!QFileInfo::exists(Folder + QStringLiteral("/OUT.TXT")));
    Trigger("MFortsetzen");
    QVERIFY(Ends(EndRow));
    QCOMPARE(ReadFile(Folder + QStringLiteral("/OUT.TXT")), QByteArray("xxx\r\n"));
    QVERIFY(WaitForNoDosBoxWindow());
}

// "Bis zur Einfügemarke" (F4) starts a run that waits at the caret's line, then runs on to
// the caret's new line, past a stop.
void SteppingTest::runsToTheCaret()
{
    UseSavedDocument(Folder + QStringLiteral("/T.BAT"), "ECHO a>OUT.TXT\r\nECHO b>>OUT.TXT\r\nECHO c>>OUT.TXT\r\nECHO d>>OUT.TXT\r\n");
    Main->Edit->ToggleStop(2);
    testsupport::PlaceCaret(testsupport::LineStart(1) + 2);
    QTest::keyClick(Main->Edit, Qt::Key_F4);
    QVERIFY(WaitsBefore(2, QStringLiteral("ECHO b>>OUT.TXT")));
    QCOMPARE(ReadFile(Folder + QStringLiteral("/OUT.TXT")), QByteArray("a\r\n"));
    testsupport::PlaceCaret(testsupport::LineStart(3));
    QTest::keyClick(Main->Edit, Qt::Key_F4);
    QVERIFY(WaitsBefore(4, QStringLiteral("ECHO d>>OUT.TXT")));
    QCOMPARE(ReadFile(Folder + QStringLiteral("/OUT.TXT")), QByteArray("a\r\nb\r\nc\r\n"));
    QCOMPARE(DosBoxWindows().size(), 1);
}

// F4 with no run going, on a line below a stop: a stop set while the batch file runs (here
// at its own PAUSE) does not change where the run goes; it waits at the caret's line only.
void SteppingTest::runToTheCaretKeepsItsLine()
{
    UseSavedDocument(Folder + QStringLiteral("/T.BAT"),
                     "ECHO a>OUT.TXT\r\nPAUSE\r\nECHO b>>OUT.TXT\r\nECHO c>>OUT.TXT\r\n");
    Main->Edit->ToggleStop(0);
    testsupport::PlaceCaret(testsupport::LineStart(3));
    QTest::keyClick(Main->Edit, Qt::Key_F4);
    QTRY_COMPARE_WITH_TIMEOUT(ReadFile(Folder + QStringLiteral("/OUT.TXT")), QByteArray("a\r\n"), StepMsAtMost);
    Window = WaitForDosBoxWindow();
    QVERIFY(!Window.isEmpty());
    Main->Edit->ToggleStop(2);
    PressKeys(Window, {QStringLiteral("space")});
    QVERIFY(WaitsBefore(4, QStringLiteral("ECHO c>>OUT.TXT")));
    QCOMPARE(ReadFile(Folder + QStringLiteral("/OUT.TXT")), QByteArray("a\r\nb\r\n"));
}

// A wait line that cannot be written (the copy made unchangeable while the run waits) ends
// the run: DOS would never see the switch, and Tamrel would wait where DOS does not.
void SteppingTest::unswitchableWaitAbortsTheRun()
{
    if (Tool("chattr").isEmpty())
        QSKIP("chattr is not installed");
    UseSavedDocument(Folder + QStringLiteral("/T.BAT"), "ECHO a>OUT.TXT\r\nECHO b>>OUT.TXT\r\nECHO c>>OUT.TXT\r\n");
    QTest::keyClick(Main->Edit, Qt::Key_F7);
    QVERIFY(WaitsBefore(1, QStringLiteral("ECHO a>OUT.TXT")));
    const QString copy = QStringLiteral("%1/%2/T.BAT").arg(platform::Links().root.path()).arg(platform::Links().runs);
    QVERIFY2(QFileInfo(copy).isFile(), qPrintable(copy));
    if (QProcess::execute(Tool("chattr"), {QStringLiteral("+i"), copy}) != 0)
        QSKIP("chattr +i is not permitted here (it needs root and a file system that has the flag)");
    const auto writable = qScopeGuard([&copy] { QProcess::execute(Tool("chattr"), {QStringLiteral("-i"), copy}); });
    QTest::keyClick(Main->Edit, Qt::Key_F9);
    QVERIFY(Ends(AbortRow));
    QVERIFY(WaitForNoDosBoxWindow());
    QVERIFY(!QFileInfo::exists(Folder + QStringLiteral("/OUT.TXT")));
}

// Strg+F2 ends DOSBox and the run, keeping the last state; so does closing DOSBox's window.
void SteppingTest::abortEndsDosBox()
{
    UseSavedDocument(Folder + QStringLiteral("/T.BAT"), "SET A=1\r\nECHO a>OUT.TXT\r\n");
    QTest::keyClick(Main->Edit, Qt::Key_F7);
    QVERIFY(WaitsBefore(1, QStringLiteral("SET A=1")));
    QTest::keyClick(Main->Edit, Qt::Key_F7);
    QVERIFY(WaitsBefore(2, QStringLiteral("ECHO a>OUT.TXT")));
    QTest::keyClick(Main->Edit, Qt::Key_F2, Qt::ControlModifier);
    QVERIFY(Ends(AbortRow));
    QCOMPARE(Rows().mid(1, 2), (QStringList{"ERRORLEVEL 0", "A=1"}));
    QVERIFY(WaitForNoDosBoxWindow());
    QVERIFY(!QFileInfo::exists(Folder + QStringLiteral("/OUT.TXT")));

    Window.clear();
    QTest::keyClick(Main->Edit, Qt::Key_F7);
    QVERIFY(WaitsBefore(1, QStringLiteral("SET A=1")));
    RunXdotool({QStringLiteral("windowkill"), Window});
    QVERIFY(Ends(AbortRow));
}

// The wait between a program and IF ERRORLEVEL keeps the program's exit code, and the
// panel shows it: a program of the test's own ends with code 3.
void SteppingTest::errorLevelKeepsItsMeaning()
{
    QVERIFY2(!testsupport::AssembleDosProgram(QStringLiteral("exit3.asm"), Folder + QStringLiteral("/EXIT3.COM")).isEmpty(),
             "nasm could not assemble tests/fixtures/exit3.asm");
    UseSavedDocument(Folder + QStringLiteral("/E.BAT"), "@ECHO OFF\r\nEXIT3\r\nIF ERRORLEVEL 3 ECHO drei>OUT.TXT\r\n"
                                                        "IF ERRORLEVEL 4 ECHO vier>>OUT.TXT\r\n");
    QTest::keyClick(Main->Edit, Qt::Key_F7);
    QVERIFY(WaitsBefore(2, QStringLiteral("EXIT3")));
    QCOMPARE(Rows().at(1), QStringLiteral("ERRORLEVEL 0"));
    QTest::keyClick(Main->Edit, Qt::Key_F7);
    QVERIFY(WaitsBefore(3, QStringLiteral("IF ERRORLEVEL 3 ECHO drei>OUT.TXT")));
    QCOMPARE(Rows().at(1), QStringLiteral("ERRORLEVEL 3"));
    QTest::keyClick(Main->Edit, Qt::Key_F7);
    QVERIFY(WaitsBefore(4, QStringLiteral("IF ERRORLEVEL 4 ECHO vier>>OUT.TXT")));
    QCOMPARE(Rows().at(1), QStringLiteral("ERRORLEVEL 3"));
    QTest::keyClick(Main->Edit, Qt::Key_F9);
    QVERIFY(Ends(EndRow));
    QCOMPARE(Rows().at(1), QStringLiteral("ERRORLEVEL 3"));
    QCOMPARE(ReadFile(Folder + QStringLiteral("/OUT.TXT")), QByteArray("drei\r\n"));
}

// A step into a called batch file of the document's folder: the rows name it while the
// mark stays on the CALL line; %0 to %2 as DOS gives them; back in the document after.
// "Fortsetzen" runs through it.
void SteppingTest::stepsIntoACalledFile()
{
    testsupport::WriteFile(Folder + QStringLiteral("/hilfe.bat"), "ECHO %0 %1 %2>>OUT.TXT\r\nECHO Hilfe\r\n");
    UseSavedDocument(Folder + QStringLiteral("/T.BAT"), "CALL HILFE eins zwei\r\nECHO zurueck>>OUT.TXT\r\nIF \"a\"==\"a\" CALL HILFE\r\n"
                                                        "ECHO ende>>OUT.TXT\r\n");
    QTest::keyClick(Main->Edit, Qt::Key_F7);
    QVERIFY(WaitsBefore(1, QStringLiteral("CALL HILFE eins zwei")));
    QTest::keyClick(Main->Edit, Qt::Key_F7);
    QVERIFY(WaitsAt(QStringLiteral("HILFE.BAT, Zeile 1: ECHO %0 %1 %2>>OUT.TXT"), 1));
    QTest::keyClick(Main->Edit, Qt::Key_F7);
    QVERIFY(WaitsAt(QStringLiteral("HILFE.BAT, Zeile 2: ECHO Hilfe"), 1));
    const QByteArray called = ReadFile(Folder + QStringLiteral("/OUT.TXT"));
    QVERIFY2(called.endsWith(":\\HILFE.BAT eins zwei\r\n"), called.constData());
    QTest::keyClick(Main->Edit, Qt::Key_F7);
    QVERIFY(WaitsBefore(2, QStringLiteral("ECHO zurueck>>OUT.TXT")));
    Main->Edit->ToggleStop(3);
    QTest::keyClick(Main->Edit, Qt::Key_F9);
    QVERIFY(WaitsBefore(4, QStringLiteral("ECHO ende>>OUT.TXT")));
    QTest::keyClick(Main->Edit, Qt::Key_F9);
    QVERIFY(Ends(EndRow));
    const QList<QByteArray> lines = ReadFile(Folder + QStringLiteral("/OUT.TXT")).split('\n');
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.at(1), QByteArray("zurueck\r"));
    QVERIFY(lines.at(2).contains(":\\HILFE.BAT"));
    QCOMPARE(lines.at(3), QByteArray("ende\r"));
    QCOMPARE(QDir(Folder).entryList(QDir::Files, QDir::Name), (QStringList{"OUT.TXT", "T.BAT", "hilfe.bat"}));
}

// The batch file's own PAUSE takes one key in DOSBox's window; the step is Tamrel's. F7
// while the batch file runs (here at its PAUSE) stops it before the next line.
void SteppingTest::ownPauseTakesOneKey()
{
    UseSavedDocument(Folder + QStringLiteral("/T.BAT"),
                     "@ECHO OFF\r\nPAUSE\r\nECHO a>OUT.TXT\r\nPAUSE\r\nECHO b>>OUT.TXT\r\n");
    QTest::keyClick(Main->Edit, Qt::Key_F7);
    QVERIFY(WaitsBefore(2, QStringLiteral("PAUSE")));
    QTest::keyClick(Main->Edit, Qt::Key_F7);
    QTest::qWait(300);
    QCOMPARE(FirstRow(), QStringLiteral("Zeile 2: PAUSE"));
    PressKeys(Window, {QStringLiteral("space")});
    QVERIFY(WaitsBefore(3, QStringLiteral("ECHO a>OUT.TXT")));
    QVERIFY(!QFileInfo::exists(Folder + QStringLiteral("/OUT.TXT")));

    QTest::keyClick(Main->Edit, Qt::Key_F9);
    QTRY_COMPARE_WITH_TIMEOUT(ReadFile(Folder + QStringLiteral("/OUT.TXT")), QByteArray("a\r\n"), StepMsAtMost);
    QTest::keyClick(Main->Edit, Qt::Key_F7);
    PressKeys(Window, {QStringLiteral("space")});
    QVERIFY(WaitsBefore(5, QStringLiteral("ECHO b>>OUT.TXT")));
    QCOMPARE(DosBoxWindows().size(), 1);
}

// Two lines inserted at the top during the run: the next wait is marked on its own text,
// never on the label that now has its old number.
void SteppingTest::markFollowsInsertedLines()
{
    UseSavedDocument(Folder + QStringLiteral("/T.BAT"), "@ECHO OFF\r\nSET N=\r\n:SCHLEIFE\r\nSET N=%N%x\r\n"
                                                        "IF NOT \"%N%\"==\"xx\" GOTO SCHLEIFE\r\n");
    QTest::keyClick(Main->Edit, Qt::Key_F7);
    QVERIFY(WaitsBefore(2, QStringLiteral("SET N=")));
    testsupport::PlaceCaret(0);
    QTest::keyClicks(Main->Edit, QStringLiteral("REM eins"));
    QTest::keyClick(Main->Edit, Qt::Key_Return);
    QTest::keyClicks(Main->Edit, QStringLiteral("REM zwei"));
    QTest::keyClick(Main->Edit, Qt::Key_Return);
    QTest::keyClick(Main->Edit, Qt::Key_F7);
    QVERIFY(WaitsBefore(6, QStringLiteral("SET N=%N%x")));
    QTest::keyClick(Main->Edit, Qt::Key_F7);
    QVERIFY(WaitsBefore(7, QStringLiteral("IF NOT \"%N%\"==\"xx\" GOTO SCHLEIFE")));
    QTest::keyClick(Main->Edit, Qt::Key_F7);
    QVERIFY(WaitsBefore(6, QStringLiteral("SET N=%N%x")));
}

void SteppingTest::lastStateKeptAfterExit_data()
{
    QTest::addColumn<bool>("step"); // else the run goes on with no stops
    QTest::newRow("stepped onto EXIT") << true;
    QTest::newRow("through EXIT with no stops") << false;
}

// EXIT ends DOS and DOSBox: the batch file has ended, its last state stays.
void SteppingTest::lastStateKeptAfterExit()
{
    QFETCH(bool, step);
    UseSavedDocument(Folder + QStringLiteral("/T.BAT"), "SET A=1\r\nSET B=2\r\nEXIT\r\nECHO nie>OUT.TXT\r\n");
    QTest::keyClick(Main->Edit, Qt::Key_F7);
    QVERIFY(WaitsBefore(1, QStringLiteral("SET A=1")));
    if (step) {
        Trigger("MEinzelschritt");
        QVERIFY(WaitsBefore(2, QStringLiteral("SET B=2")));
        Trigger("MEinzelschritt");
        QVERIFY(WaitsBefore(3, QStringLiteral("EXIT")));
        Trigger("MEinzelschritt");
    } else {
        Trigger("MFortsetzen");
    }
    QVERIFY(Ends(EndRow));
    QCOMPARE(Rows().mid(1, 3), (QStringList{"ERRORLEVEL 0", "A=1", "B=2"}));
    QVERIFY(WaitForNoDosBoxWindow());
    QVERIFY(!QFileInfo::exists(Folder + QStringLiteral("/OUT.TXT")));
}

// A batch file started without CALL takes the place of the first: the end marker comes
// after it, and DOSBox stays at its prompt after the run when so set.
void SteppingTest::endsWithoutItsLastLine()
{
    testsupport::WriteFile(Folder + QStringLiteral("/ZWEI.BAT"), "ECHO zwei>>OUT.TXT\r\n");
    UseSavedDocument(Folder + QStringLiteral("/T.BAT"), "ECHO a>OUT.TXT\r\nZWEI.BAT\r\nECHO nie>>OUT.TXT\r\n");
    CloseAfterRun = false;
    QTest::keyClick(Main->Edit, Qt::Key_F7);
    QVERIFY(WaitsBefore(1, QStringLiteral("ECHO a>OUT.TXT")));
    QTest::keyClick(Main->Edit, Qt::Key_F7);
    QVERIFY(WaitsBefore(2, QStringLiteral("ZWEI.BAT")));
    QTest::keyClick(Main->Edit, Qt::Key_F7);
    QVERIFY(Ends(EndRow));
    QCOMPARE(ReadFile(Folder + QStringLiteral("/OUT.TXT")), QByteArray("a\r\nzwei\r\n"));
    // DOSBox is still at its prompt; EXIT ends it, and F7 now starts a new run.
    QCOMPARE(DosBoxWindows().size(), 1);
    PressKeys(Window, {QStringLiteral("e"), QStringLiteral("x"), QStringLiteral("i"), QStringLiteral("t"),
                       QStringLiteral("Return")});
    QVERIFY(WaitForNoDosBoxWindow());
    QCOMPARE(FirstRow(), EndRow);
}

TAMREL_TEST_MAIN(SteppingTest)
#include "tst_stepping.moc"
