// SPDX-License-Identifier: GPL-3.0-or-later
// The debug run through DOSBox's own shell, for real: DOSBox runs in an X server of the
// test's own (Xvfb), a key sent to its window steps on, and the editor's mark and the
// panel "Ablauf" follow. Each DOSBox is bounded in time by a wrapper on PATH.
#include "tests/TestSupport.h"
#include "ui/AblaufUnit.h"
#include "ui/MainUnit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QStandardPaths>

using testsupport::ReadFile;
using testsupport::UseSavedDocument;

namespace {

// The wrapper runs the real DOSBox for at most this long.
constexpr int DosBoxSecondsAtMost = 60;
// How long a step may take to show: DOSBox's start, or the next line's run.
constexpr int StepMsAtMost = 20000;

QString Tool(const char *name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

QByteArray RunTool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(Tool("xdotool"), arguments);
    tool.waitForFinished(10000);
    return tool.readAllStandardOutput();
}

// DOSBox's windows in the test's X server.
QStringList DosBoxWindows()
{
    return QString::fromLatin1(RunTool({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^DOSBox")}))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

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
    RunTool(QStringList{QStringLiteral("key"), QStringLiteral("--window"), window} + keys);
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
    void stopOnLineThreeOnly();
    void errorLevelKeepsItsMeaning();
    void endsWithoutItsLastLine_data();
    void endsWithoutItsLastLine();

private:
    // Waits until the run waits before line (from 1) and the panel says so.
    bool WaitsBefore(int line, const QString &text);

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
    // An X server of our own; it tells its display's number when it is ready. It must not
    // reset when its last client goes, or the next DOSBox may find no display.
    Xvfb.start(Tool("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                              QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"),
                              QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QByteArray display;
    for (int i = 0; i < 100 && !display.contains('\n'); ++i) {
        Xvfb.waitForReadyRead(100);
        display += Xvfb.readAllStandardOutput();
    }
    if (!display.contains('\n'))
        QSKIP("the X server Xvfb could not be started here");
    qputenv("DISPLAY", ":" + display.trimmed());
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
    if (Xvfb.state() != QProcess::NotRunning) {
        Xvfb.terminate();
        Xvfb.waitForFinished(5000);
    }
}

void SteppingTest::init()
{
    Folder = testsupport::NewScratchFolder();
    Interpreter = QStringLiteral("COMMAND.COM");
    CloseAfterRun = true;
    StartParameter.clear();
}

void SteppingTest::cleanup()
{
    // A DOSBox left over from a failed step goes, so that the next test finds its own.
    for (const QString &window : DosBoxWindows())
        RunTool({QStringLiteral("windowkill"), window});
    WaitForNoDosBoxWindow();
    for (int line : Main->Edit->StopLines())
        Main->Edit->ToggleStop(line);
    Main->Edit->SetModified(false);
}

bool SteppingTest::WaitsBefore(int line, const QString &text)
{
    const QString row = QStringLiteral("Zeile %1: %2").arg(line).arg(text);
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

// F7 on a three-line batch file: the run waits before lines 1, 2 and 3 in turn, a key in
// DOSBox's window steps on, and the mark goes at the end. The panel shows DOS's
// environment at each stop. Nothing of the document changes, and no copy is left beside it.
void SteppingTest::stepsLineByLine()
{
    const QString document = Folder + QStringLiteral("/T.BAT");
    const QByteArray bytes = "ECHO eins>OUT.TXT\r\nSET NAME=WERT\r\nECHO drei>>OUT.TXT\r\n";
    UseSavedDocument(document, bytes);
    testsupport::Select(2, 5);
    const testsupport::DocumentState before = testsupport::DocumentNow();
    Window.clear();

    QTest::keyClick(Main->Edit, Qt::Key_F7);
    QVERIFY(WaitsBefore(1, QStringLiteral("ECHO eins>OUT.TXT")));
    QVERIFY(Main->Ablauf->isVisible());
    QVERIFY(Rows().contains(QStringLiteral("PATH=Z:\\")));
    QVERIFY(!QFileInfo::exists(Folder + QStringLiteral("/OUT.TXT")));
    QCOMPARE(LaunchParameters, QStringLiteral("/Y /C \"%1\" ").arg(document));
    QCOMPARE(SwitchLetter, QLatin1Char('C'));

    PressKeys(Window, {QStringLiteral("space")});
    QVERIFY(WaitsBefore(2, QStringLiteral("SET NAME=WERT")));
    QCOMPARE(ReadFile(Folder + QStringLiteral("/OUT.TXT")), QByteArray("eins\r\n"));
    QVERIFY(!Rows().contains(QStringLiteral("NAME=WERT")));

    PressKeys(Window, {QStringLiteral("Return")});
    QVERIFY(WaitsBefore(3, QStringLiteral("ECHO drei>>OUT.TXT")));
    QVERIFY(Rows().contains(QStringLiteral("NAME=WERT")));
    QCOMPARE(testsupport::DocumentNow(), before);

    PressKeys(Window, {QStringLiteral("x")});
    QTRY_COMPARE_WITH_TIMEOUT(Rows(), QStringList{EndRow}, StepMsAtMost);
    QCOMPARE(Main->Edit->WaitingLine(), -1);
    QCOMPARE(ReadFile(Folder + QStringLiteral("/OUT.TXT")), QByteArray("eins\r\ndrei\r\n"));
    QCOMPARE(testsupport::DocumentNow(), before);
    QCOMPARE(ReadFile(document), bytes);
    QCOMPARE(QDir(Folder).entryList(QDir::Files, QDir::Name), (QStringList{"OUT.TXT", "T.BAT"}));
    QVERIFY(WaitForNoDosBoxWindow());
}

// With a stop on line 3, the run goes through lines 1 and 2 and waits there only.
void SteppingTest::stopOnLineThreeOnly()
{
    UseSavedDocument(Folder + QStringLiteral("/T.BAT"), "ECHO eins>OUT.TXT\r\nSET NAME=WERT\r\nECHO drei>>OUT.TXT\r\n");
    Main->Edit->ToggleStop(2);
    Window.clear();

    QTest::keyClick(Main->Edit, Qt::Key_F7);
    QVERIFY(WaitsBefore(3, QStringLiteral("ECHO drei>>OUT.TXT")));
    QCOMPARE(ReadFile(Folder + QStringLiteral("/OUT.TXT")), QByteArray("eins\r\n"));
    QVERIFY(Rows().contains(QStringLiteral("NAME=WERT")));

    PressKeys(Window, {QStringLiteral("space")});
    QTRY_COMPARE_WITH_TIMEOUT(Rows(), QStringList{EndRow}, StepMsAtMost);
    QCOMPARE(ReadFile(Folder + QStringLiteral("/OUT.TXT")), QByteArray("eins\r\ndrei\r\n"));
}

// The lines the copy inserts between a program and IF ERRORLEVEL keep the program's exit
// code: a program of the test's own ends with code 3.
void SteppingTest::errorLevelKeepsItsMeaning()
{
    QVERIFY2(!testsupport::AssembleDosProgram(QStringLiteral("exit3.asm"), Folder + QStringLiteral("/EXIT3.COM")).isEmpty(),
             "nasm could not assemble tests/fixtures/exit3.asm");
    UseSavedDocument(Folder + QStringLiteral("/E.BAT"), "@ECHO OFF\r\nEXIT3\r\nIF ERRORLEVEL 3 ECHO drei>OUT.TXT\r\n"
                                                        "IF ERRORLEVEL 4 ECHO vier>>OUT.TXT\r\n");
    Main->Edit->ToggleStop(2);
    Main->Edit->ToggleStop(3);
    Window.clear();

    QTest::keyClick(Main->Edit, Qt::Key_F7);
    QVERIFY(WaitsBefore(3, QStringLiteral("IF ERRORLEVEL 3 ECHO drei>OUT.TXT")));
    PressKeys(Window, {QStringLiteral("space")});
    QVERIFY(WaitsBefore(4, QStringLiteral("IF ERRORLEVEL 4 ECHO vier>>OUT.TXT")));
    PressKeys(Window, {QStringLiteral("space")});
    QTRY_COMPARE_WITH_TIMEOUT(Rows(), QStringList{EndRow}, StepMsAtMost);
    QCOMPARE(ReadFile(Folder + QStringLiteral("/OUT.TXT")), QByteArray("drei\r\n"));
}

void SteppingTest::endsWithoutItsLastLine_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QByteArray>("output"); // OUT.TXT at the end
    QTest::addColumn<bool>("dosBoxEnds");   // else DOSBox stays at its prompt

    // EXIT ends DOSBox's shell, and with it DOSBox, before the end marker.
    QTest::newRow("EXIT in the batch file") << QByteArray("ECHO a>OUT.TXT\r\nEXIT\r\nECHO nie>>OUT.TXT\r\n")
                                            << QByteArray("a\r\n") << true;
    // A batch file started without CALL takes the place of the first: the end marker comes
    // after it.
    QTest::newRow("chained into another batch file")
        << QByteArray("ECHO a>OUT.TXT\r\nZWEI.BAT\r\nECHO nie>>OUT.TXT\r\n") << QByteArray("a\r\nzwei\r\n") << false;
}

// The run ends in the panel and the mark goes however the batch file ends, with
// DOSBox's window left open after the run.
void SteppingTest::endsWithoutItsLastLine()
{
    QFETCH(QByteArray, document);
    QFETCH(QByteArray, output);
    QFETCH(bool, dosBoxEnds);
    testsupport::WriteFile(Folder + QStringLiteral("/ZWEI.BAT"), "ECHO zwei>>OUT.TXT\r\n");
    UseSavedDocument(Folder + QStringLiteral("/T.BAT"), document);
    CloseAfterRun = false;
    Window.clear();

    QTest::keyClick(Main->Edit, Qt::Key_F7);
    QVERIFY(WaitsBefore(1, QStringLiteral("ECHO a>OUT.TXT")));
    PressKeys(Window, {QStringLiteral("space")});
    QVERIFY(WaitsBefore(2, QString::fromLatin1(document.split('\r').at(1).mid(1))));
    PressKeys(Window, {QStringLiteral("space")});
    QTRY_COMPARE_WITH_TIMEOUT(Rows(), QStringList{EndRow}, StepMsAtMost);
    QCOMPARE(Main->Edit->WaitingLine(), -1);
    QCOMPARE(ReadFile(Folder + QStringLiteral("/OUT.TXT")), output);
    if (dosBoxEnds) {
        QVERIFY(WaitForNoDosBoxWindow());
        return;
    }
    // DOSBox is still at its prompt; EXIT ends it.
    QVERIFY(!DosBoxWindows().isEmpty());
    PressKeys(Window, {QStringLiteral("e"), QStringLiteral("x"), QStringLiteral("i"), QStringLiteral("t"),
                       QStringLiteral("Return")});
    QVERIFY(WaitForNoDosBoxWindow());
    QCOMPARE(Rows(), QStringList{EndRow});
}

TAMREL_TEST_MAIN(SteppingTest)
#include "tst_stepping.moc"
