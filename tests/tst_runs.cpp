// SPDX-License-Identifier: GPL-3.0-or-later
// Runs and the program's end, with the real program and real DOSBox in an X server of the
// test's own: a run (F9) goes on to its end after the program has quit, and its folder
// goes when that DOSBox ends; a killed program's debug run ends with it, and the next start
// removes what it left, but nothing that is in use or someone else's.
#include "tests/TestSupport.h"
#include "tests/XServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <signal.h>
#include <unistd.h>

using testsupport::ReadFile;
using testsupport::RunXdotool;
using testsupport::Tool;
using testsupport::WriteFile;

namespace {

constexpr int DosBoxSecondsAtMost = 60;
constexpr int WaitMsAtMost = 20000;


// The visible windows whose title matches.
QStringList Windows(const QString &name) { return testsupport::XWindows(name, true); }

QStringList DosBoxWindows() { return Windows(QStringLiteral("^DOSBox")); }

bool WaitFor(const std::function<bool()> &condition, int waitMs = WaitMsAtMost)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < waitMs)
        QTest::qWait(50);
    return condition();
}

// The window that is there now and was not before, once there is one.
QString NewWindow(const QStringList &before, const QString &name)
{
    QString found;
    WaitFor([&] {
        for (const QString &window : Windows(name)) {
            if (!before.contains(window))
                found = window;
        }
        return !found.isEmpty();
    });
    return found;
}

// Keys as the keyboard gives them, to the window given the focus.
void PressKeys(const QString &window, const QStringList &keys)
{
    RunXdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    RunXdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100")} + keys);
}

} // namespace

class RunsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void runGoesOnAfterQuit_data();
    void runGoesOnAfterQuit();
    void killedProgramLeavesNothing();

private:
    // Starts the real program in the folder, on the document if one is given; returns its
    // main window.
    QString StartTamrel(QProcess &tamrel, const QString &folder, const QString &document);
    QStringList OwnFolders() const;

    QProcess Xvfb;
    QString Program;
    QString Temporary; // the programs' temporary folder
    QProcessEnvironment Environment;
};

void RunsTest::initTestCase()
{
    Program = qEnvironmentVariable("TAMREL_PROGRAM");
    if (Program.isEmpty())
        QSKIP("needs the built program (TAMREL_PROGRAM)");
    const QString dosBox = Tool("dosbox");
    if (dosBox.isEmpty())
        QSKIP("DOSBox is not installed");
    if (Tool("Xvfb").isEmpty() || Tool("xdotool").isEmpty())
        QSKIP("Xvfb or xdotool is not installed (./setup.sh test installs them)");
    const QString display = testsupport::StartXServer(Xvfb, QStringLiteral("1024x768x24"));
    if (display.isEmpty())
        QSKIP("the X server Xvfb could not be started here");
    qputenv("DISPLAY", display.toLatin1());

    // DOSBox under a time limit; the programs with a home, a configuration and a
    // temporary folder of their own.
    const QString bin = testsupport::NewScratchFolder();
    // The time limit is one of processor time, so that DOSBox is the program started and
    // ends with the program where it should. DOSBox starts late, so that the program has
    // quit before DOSBox reads the files it was given.
    testsupport::WriteProgram(bin + QStringLiteral("/dosbox"),
                              QFile::encodeName(QStringLiteral("#!/bin/sh\nsleep 2\nulimit -t %1\nexec \"%2\" \"$@\"\n")
                                                    .arg(DosBoxSecondsAtMost)
                                                    .arg(dosBox)));
    Temporary = testsupport::NewScratchFolder();
    testsupport::WriteValidConfiguration("1\r\n0\r\n\r\n@\r\n"); // DOS ends after the run
    Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + Environment.value(QStringLiteral("PATH")));
    Environment.insert(QStringLiteral("HOME"), testsupport::NewScratchFolder());
    Environment.insert(QStringLiteral("TMPDIR"), Temporary);
    Environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    Environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    Environment.remove(QStringLiteral("SDL_VIDEODRIVER"));
}

void RunsTest::cleanupTestCase()
{
    testsupport::StopXServer(Xvfb);
}

void RunsTest::cleanup()
{
    for (const QString &window : DosBoxWindows())
        RunXdotool({QStringLiteral("windowkill"), window});
    WaitFor([] { return DosBoxWindows().isEmpty(); });
    // Their folders go with them.
    WaitFor([this] { return OwnFolders().isEmpty(); });
}

QString RunsTest::StartTamrel(QProcess &tamrel, const QString &folder, const QString &document)
{
    const QString mainWindow = QStringLiteral(" - Tamrel ");
    const QStringList before = Windows(mainWindow);
    tamrel.setProcessEnvironment(Environment);
    tamrel.setWorkingDirectory(folder);
    tamrel.setStandardOutputFile(QProcess::nullDevice());
    tamrel.setStandardErrorFile(Temporary + QStringLiteral("/../tamrel.log"), QIODevice::Append);
    tamrel.start(Program, document.isEmpty() ? QStringList() : QStringList{document});
    const QString window = NewWindow(before, mainWindow);
    QTest::qWait(500); // until the window takes keys
    return window;
}

QStringList RunsTest::OwnFolders() const
{
    return QDir(Temporary).entryList({QStringLiteral("tamrel-*")}, QDir::Dirs | QDir::Hidden, QDir::Name);
}

void RunsTest::runGoesOnAfterQuit_data()
{
    QTest::addColumn<QString>("folder");   // the current folder, C:
    QTest::addColumn<QString>("document"); // in it

    QTest::newRow("plain names") << "work" << "LIEF.BAT";
    // DOSBox reaches these through the run's links.
    QTest::newRow("a folder with a quote") << "say \"hi\"" << "LIEF.BAT";
    QTest::newRow("a long name in a long path")
        << QString(QStringLiteral("Ein sehr langer Ordnername/")).repeated(8) << "Ein langer Name.bat";
}

// F9 on a batch file that waits for a key, then Datei > Beenden at once: the program ends,
// the run's DOSBox and its files stay, the batch file runs to its end once a key is
// pressed, and then its folder goes.
void RunsTest::runGoesOnAfterQuit()
{
    QFETCH(QString, folder);
    QFETCH(QString, document);
    const QString current = testsupport::NewScratchFolder() + QLatin1Char('/') + folder;
    QVERIFY(QDir().mkpath(current));
    const QString documentPath = current + QLatin1Char('/') + document;
    WriteFile(documentPath, "PAUSE\r\nECHO gelaufen> LIEF.TXT\r\n");

    QProcess tamrel;
    const QString window = StartTamrel(tamrel, current, documentPath);
    QVERIFY(!window.isEmpty());
    const QStringList before = DosBoxWindows();
    PressKeys(window, {QStringLiteral("F9"), QStringLiteral("alt+d"), QStringLiteral("b")});
    QVERIFY(tamrel.waitForFinished(WaitMsAtMost));
    QVERIFY2(DosBoxWindows() == before, "the program had not quit before DOSBox started");
    QCOMPARE(tamrel.exitStatus(), QProcess::NormalExit);

    const QString dosBox = NewWindow(before, QStringLiteral("^DOSBox"));
    QVERIFY2(!dosBox.isEmpty(), "the run's DOSBox did not start, or did not stay");
    QCOMPARE(OwnFolders().size(), 1);
    QTest::qWait(1000); // DOSBox has reached the PAUSE
    QVERIFY(!QFile::exists(current + QStringLiteral("/LIEF.TXT")));
    PressKeys(dosBox, {QStringLiteral("space")});
    QVERIFY(WaitFor([&] { return QFile::exists(current + QStringLiteral("/LIEF.TXT")); }));
    QVERIFY(WaitFor([this] { return OwnFolders().isEmpty(); }));
    QCOMPARE(ReadFile(current + QStringLiteral("/LIEF.TXT")), QByteArray("gelaufen\r\n"));
    QVERIFY(WaitFor([] { return DosBoxWindows().isEmpty(); }));
}

// A run (F9) and a debug run (F7), then kill -9 of the program: the debug run's DOSBox ends
// with it, the run's goes on. The next start removes the killed program's folder, but not
// the run's, which is in use, nor a folder of another user's or one without the mark.
void RunsTest::killedProgramLeavesNothing()
{
    const QString current = testsupport::NewScratchFolder();
    const QString documentPath = current + QStringLiteral("/LIEF.BAT");
    WriteFile(documentPath, "PAUSE\r\nECHO gelaufen> LIEF.TXT\r\n");
    const QString unmarked = Temporary + QStringLiteral("/tamrel-unmarked");
    QVERIFY(QDir().mkpath(unmarked));
    const QString foreign = Temporary + QStringLiteral("/tamrel-foreign");
    QVERIFY(QDir().mkpath(foreign));
    WriteFile(foreign + QStringLiteral("/.tamrel-in-use"), "");
    if (::geteuid() == 0)
        QCOMPARE(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    const QStringList planted = OwnFolders();

    QProcess tamrel;
    const QString window = StartTamrel(tamrel, current, documentPath);
    QVERIFY(!window.isEmpty());
    const QStringList before = DosBoxWindows();
    PressKeys(window, {QStringLiteral("F9")});
    const QString run = NewWindow(before, QStringLiteral("^DOSBox"));
    QVERIFY(!run.isEmpty());
    const QStringList runFolders = OwnFolders();
    PressKeys(window, {QStringLiteral("F7")});
    const QString debugRun = NewWindow(before + QStringList{run}, QStringLiteral("^DOSBox"));
    QVERIFY(!debugRun.isEmpty());
    const QStringList withDebugRun = OwnFolders();
    QCOMPARE(withDebugRun.size(), planted.size() + 2);

    ::kill(pid_t(tamrel.processId()), SIGKILL);
    QVERIFY(tamrel.waitForFinished(WaitMsAtMost));
    QVERIFY(WaitFor([&] { return !DosBoxWindows().contains(debugRun); }));
    QVERIFY(DosBoxWindows().contains(run));
    QCOMPARE(OwnFolders(), withDebugRun);

    QProcess next;
    QVERIFY(!StartTamrel(next, current, QString()).isEmpty());
    QCOMPARE(OwnFolders(), runFolders); // the killed program's folder went
    QVERIFY(OwnFolders().contains(QStringLiteral("tamrel-unmarked")));
    QVERIFY(OwnFolders().contains(QStringLiteral("tamrel-foreign")));
    next.terminate();
    QVERIFY(next.waitForFinished(WaitMsAtMost));

    PressKeys(run, {QStringLiteral("space")});
    QVERIFY(WaitFor([&] { return QFile::exists(current + QStringLiteral("/LIEF.TXT")); }));
    QVERIFY(WaitFor([&] { return OwnFolders() == planted; }));
    QDir(unmarked).removeRecursively();
    QDir(foreign).removeRecursively();
}

TAMREL_TEST_MAIN(RunsTest)
#include "tst_runs.moc"
