// SPDX-License-Identifier: GPL-3.0-or-later
// DOSBox as the DOS machine: which way a run takes, how the current folder, the
// document and the interpreter become drives, and real runs of DOSBox from the main
// window, headless and each bounded in time.
#include "core/CodePage.h"
#include "core/DosBoxLanguage.h"
#include "core/DosKeyboard.h"
#include "platform/DesktopKeyboard.h"
#include "platform/DosBox.h"
#include "platform/Launch.h"
#include "platform/SteppingFiles.h"
#include "platform/WaitProgram.h"
#include "tests/PinnedTexts.h"
#include "tests/TestSupport.h"
#include "ui/MainUnit.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <sys/stat.h>

#include <cstdio>
#include <functional>

using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// The wrapper on PATH in place of DOSBox: it runs the real one for at most this long
// and leaves DOSBox's exit code in an end mark.
constexpr int DosBoxSecondsAtMost = 40;
// 60000 ms, 20 seconds more than the wrapper's own limit. A DOSBox that hangs is thus killed and
// reported as 137 before the wait gives up with -1.
constexpr int WaitMsAtMost = (DosBoxSecondsAtMost + 20) * 1000;
// Names the environment variable that holds the path of the end mark. The wrapper script is
// written once and looks the path up when it runs, so WaitForDosBox can choose a new one for each
// run.
const char EndMarkVariable[] = "TAMREL_TEST_DOSBOX_END";
// Passes the scratch folder to the child process of linkFoldersGoWhenProgramEnds. When it is
// unset, childMakesLinks knows that it runs in the parent and skips.
const char ChildVariable[] = "TAMREL_TEST_LINK_CHILD";
using pinned::LaunchFailed;
using testsupport::UseSavedDocument;
using testsupport::WriteProgram;

QString RealDosBox;
QString SettingsName; // the user's settings file that this DOSBox reads, in ~/.dosbox
// The scratch folder that holds the wrapper and stands first on the PATH of the tests.
QString Bin;
QString KeyboardCommand; // the start-up command for the desktop's layout
// The PATH with Bin already in front of it, not the one the test was started with. cleanup puts it
// back, so the wrapper is found again after a slot that replaced PATH.
QByteArray OriginalPath;
QString OriginalFolder;

// Writes a DOSBox stand-in: the real DOSBox under a time limit, or, where there is none,
// a program that only ends, so that the argument lists can still be checked.
void WriteDosBoxWrapper()
{
    const QString timeout = QStandardPaths::findExecutable(QStringLiteral("timeout"));
    QByteArray script = "#!/bin/sh\n";
    if (!RealDosBox.isEmpty() && !timeout.isEmpty()) {
        // Asked for its version, it only prints it: that is no run.
        script += QFile::encodeName(QStringLiteral("[ \"$1\" = -version ] && exec \"%1\" -version\n").arg(RealDosBox));
        script += QFile::encodeName(QStringLiteral("\"%1\" -s KILL %2 \"%3\" \"$@\" >\"$%4.log\" 2>&1\n")
                                        .arg(timeout)
                                        .arg(DosBoxSecondsAtMost)
                                        .arg(RealDosBox, QString::fromLatin1(EndMarkVariable)));
        script += QByteArray("echo $? >\"$") + EndMarkVariable + ".part\" && mv \"$" + EndMarkVariable
                + ".part\" \"$" + EndMarkVariable + "\"\n";
    }
    WriteProgram(Bin + QStringLiteral("/dosbox"), script);
}

// Starts a run and waits until DOSBox has ended. Returns DOSBox's exit code (137 when
// the time limit killed it), or -1 when it did not run.
int WaitForDosBox(const std::function<void()> &start, int waitMs = WaitMsAtMost)
{
    // A new scratch folder for each run, so the end mark of an earlier run cannot end this wait.
    const QString endMark = testsupport::NewScratchFolder() + QStringLiteral("/end");
    // Must be set before start() is called, since a process inherits the environment as it is when
    // it starts.
    qputenv(EndMarkVariable, QFile::encodeName(endMark));
    QElapsedTimer clock;
    clock.start();
    start();
    // qWait handles events while it waits, so the main window goes on working during the run; a
    // plain sleep would hold it up.
    while (!QFile::exists(endMark) && clock.elapsed() < waitMs)
        QTest::qWait(20);
    if (!QFile::exists(endMark))
        return -1;
    qInfo("DOSBox ran %lld ms", static_cast<long long>(clock.elapsed()));
    return ReadFile(endMark).trimmed().toInt();
}

// Runs the document from the main window until DOSBox has ended.
int RunToEnd(bool debugRun, int waitMs = WaitMsAtMost)
{
    // The lambda is called once the path of the end mark is set. The buttons take the interpreter,
    // start parameter and close setting from the globals, so a slot sets these before it calls
    // RunToEnd.
    return WaitForDosBox([debugRun] { debugRun ? Main->TBDebugClick() : Main->TBStartClick(); }, waitMs);
}

// Makes the folder with its parents, if need be, and hands the path back, so the call can stand
// inside a larger expression.
QString MakeFolder(const QString &path)
{
    QDir().mkpath(path);
    return path;
}

QString DosBoxSettingsFolder()
{
    return QDir::home().filePath(QStringLiteral(".dosbox"));
}

// Makes an entry of this kind: "file" (with the bytes), "fifo", "folder" or "dangling" (a
// link to nowhere). "VERSION" in the name stands for the settings this DOSBox reads.
QString MakeEntry(QString path, const QString &kind, const QByteArray &bytes = QByteArray())
{
    path.replace(QStringLiteral("VERSION.conf"), SettingsName);
    MakeFolder(QFileInfo(path).absolutePath());
    if (kind == QLatin1String("file"))
        WriteFile(path, bytes);
    else if (kind == QLatin1String("fifo"))
        mkfifo(QFile::encodeName(path).constData(), 0600);
    else if (kind == QLatin1String("folder"))
        MakeFolder(path);
    else if (kind == QLatin1String("dangling"))
        QFile::link(path + QStringLiteral(".nowhere"), path);
    return path;
}

// Everything below the folder, by relative path.
QStringList Entries(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

// The tiny DOS interpreter of the tests: writes its command tail to C:\TAIL.TXT.
QString AssembleTailProgram(const QString &folder, const QString &name)
{
    // The program comes from the same source whatever name it gets, so it can stand in for
    // 4DOS.COM or be called by a batch file as REC.COM. Callers treat an empty path as a failure
    // of nasm.
    return testsupport::AssembleDosProgram(QStringLiteral("tail.asm"), QDir(folder).filePath(name));
}

// DOSBox's start-up commands, the ones after the settings, with the test's folder shown
// as "~" and the program's link folder as "@" (the number of the run left out).
QStringList ReadableCommands(const platform::DosBoxCall &call, const QString &root)
{
    QStringList commands;
    // A command is the argument that follows a -c. The loop stops one before the end so that i + 1
    // stays a valid index, and passes over other arguments such as -conf with its path.
    for (qsizetype i = 0; i + 1 < call.arguments.size(); ++i) {
        if (call.arguments[i] != QStringLiteral("-c"))
            continue;
        QString command = call.arguments[i + 1];
        command.replace(root, QStringLiteral("~"));
        // A run's folder is the working folder followed by a slash and a number. With both
        // replaced, a mount of subfolder D in it reads @MOUNT D "@/D" whatever number the run got.
        // escape() keeps dots and similar signs in the path from acting as a pattern.
        command.replace(QRegularExpression(QRegularExpression::escape(call.workingFolder) + QStringLiteral("/\\d+")),
                        QStringLiteral("@"));
        commands << command;
    }
    return commands;
}

// The run's folder of links, or an empty string when the run has none.
QString RunFolder(const platform::DosBoxCall &call)
{
    // Looks for the folder in the arguments alone: the working folder, a slash and digits. The
    // line feeds between the joined arguments keep the end of one from running into the start of
    // the next, and captured() is empty when nothing matches.
    const QRegularExpression runFolder(QRegularExpression::escape(call.workingFolder) + QStringLiteral("/\\d+"));
    return runFolder.match(call.arguments.join(QLatin1Char('\n'))).captured();
}

// Every link of the run as "link=target", in the same notation.
QStringList ReadableLinks(const platform::DosBoxCall &call, const QString &root)
{
    const QString runFolder = RunFolder(call);
    if (runFolder.isEmpty())
        return {};
    QStringList links;
    // System brings in links whose target is gone as well. The walk goes into subfolders because a
    // link can be a whole drive, as @/C, or a file on one, as @/D/T.BAT. Without FollowSymlinks it
    // does not enter the folder that a link points to.
    QDirIterator it(runFolder, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (!info.isSymLink())
            continue;
        // The link's own path is shown beside its target, so a row can tell both where the link
        // stands and what it leads to.
        QString link = info.filePath();
        link.replace(QRegularExpression(QRegularExpression::escape(call.workingFolder) + QStringLiteral("/\\d+")),
                     QStringLiteral("@"));
        QString target = info.symLinkTarget();
        target.replace(root, QStringLiteral("~"));
        links << link + QLatin1Char('=') + target;
    }
    // The iterator promises no order, so the list is sorted before it is compared with a row.
    links.sort();
    return links;
}

} // namespace

class DosBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void route_data();
    void route();
    void drives_data();
    void drives();
    void usersOwnSettingsComeFirst_data();
    void usersOwnSettingsComeFirst();
    void keyboardLayout_data();
    void keyboardLayout();
    void layoutsKnownToDosBox();
    void commandLineBeyondAscii_data();
    void commandLineBeyondAscii();
    void documentSetReachesDos_data();
    void documentSetReachesDos();
    void shellRunsBatchFile_data();
    void shellRunsBatchFile();
    void shellKeepsQuotes_data();
    void shellKeepsQuotes();
    void quoteInPathRuns_data();
    void quoteInPathRuns();
    void interpreterGetsTranslatedTail_data();
    void interpreterGetsTranslatedTail();
    void tooLongTailIsNotLaunched();
    void tooLargeToStep();
    void steppingJob_data();
    void steppingJob();
    void failedSwitchIsMadeByTheNext();
    void languageFile_data();
    void languageFile();
    void userSettingsRun_data();
    void userSettingsRun();
    void germanTextsLoaded();
    void germanTextsKeepDosBoxFields();
    void linkFoldersGoWhenProgramEnds();
    void childMakesLinks();
    void dosBoxNotTakenFromCurrentFolder();
};

void DosBoxTest::initTestCase()
{
    RealDosBox = QStandardPaths::findExecutable(QStringLiteral("dosbox"));
    Bin = testsupport::NewScratchFolder();
    WriteDosBoxWrapper();
    OriginalPath = QFile::encodeName(Bin) + ':' + qgetenv("PATH");
    OriginalFolder = QDir::currentPath();
    qputenv("PATH", OriginalPath);
    // Headless and silent; DOSBox reads and writes nothing of the user's.
    qputenv("SDL_VIDEODRIVER", "dummy");
    qputenv("SDL_AUDIODRIVER", "dummy");
    qputenv("HOME", QFile::encodeName(testsupport::NewScratchFolder()));
    QCOMPARE(platform::DosBoxProgram(), Bin + QStringLiteral("/dosbox"));
    if (!RealDosBox.isEmpty()) {
        QProcess version;
        version.start(RealDosBox, {QStringLiteral("-version")});
        QVERIFY(version.waitForFinished(10000));
        const QString answer = QString::fromLatin1(version.readAllStandardOutput());
        SettingsName = QStringLiteral("dosbox-%1.conf")
                           .arg(QRegularExpression(QStringLiteral("DOSBox version ([^,\\s]+)")).match(answer).captured(1));
    }
    KeyboardCommand =
        QStringLiteral("@KEYB %1 850 >NUL")
            .arg(QString::fromStdString(core::DosKeyboardLayout(platform::DesktopKeyboardLayout().toStdString()))
                     .toUpper());

    testsupport::WriteValidConfiguration();
    testsupport::StartProgram();
}

// Qt Test calls this after each row, also after one that failed or was skipped. A slot can
// therefore leave at a failed check without putting anything back itself.
void DosBoxTest::cleanup()
{
    qputenv("PATH", OriginalPath);
    QDir::setCurrent(OriginalFolder);
    Main->Edit->SetModified(false);
    testsupport::ClearModalAnswers();
    Interpreter = QStringLiteral("COMMAND.COM");
    InterpreterPath.clear();
    StartParameter.clear();
    CloseAfterRun = false;
}

// Which way a run takes for the files found, told by the stand-ins that get started. The
// file's contents decide, not its execute bit.
void DosBoxTest::route_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("found");     // "path/NAME", "folder/NAME" or empty
    QTest::addColumn<QString>("kind");      // "script", "elf" or "dos", and " 0644" or " 0755"
    QTest::addColumn<bool>("dosBox");       // DOSBox is installed
    QTest::addColumn<bool>("debugRun");
    QTest::addColumn<bool>("untitled");
    QTest::addColumn<int>("result");        // platform::LaunchResult
    QTest::addColumn<QString>("started");   // "terminal", "dosbox" or empty
    QTest::addColumn<QStringList>("run");   // DOSBox's commands after the mounts

    const int started = int(platform::LaunchResult::Started);
    const int failed = int(platform::LaunchResult::Failed);
    const int noDosBox = int(platform::LaunchResult::NoDosBox);
    const QStringList none;
    QTest::newRow("Linux script on PATH") << "COMMAND.COM" << "path/COMMAND.COM" << "script 0755" << true << false
                                          << false << started << "terminal" << none;
    QTest::newRow("Linux script in the folder, debug run")
        << "4DOS.COM" << "folder/4dos.com" << "script 0755" << true << true << false << started << "terminal" << none;
    QTest::newRow("Linux script without its execute bit")
        << "NDOS.COM" << "path/NDOS.COM" << "script 0644" << true << false << false << started << "terminal" << none;
    QTest::newRow("ELF program") << "COMMAND.COM" << "path/COMMAND.COM" << "elf 0755" << true << false << false
                                 << started << "terminal" << none;
    QTest::newRow("DOS program on PATH")
        << "COMMAND.COM" << "path/command.com" << "dos 0644" << true << false << false << started << "dosbox"
        << QStringList{"@C:", "@D:\\COMMAND.COM /C C:\\FILE.BAT", "@EXIT"};
    QTest::newRow("DOS program with its execute bit set")
        << "COMMAND.COM" << "path/COMMAND.COM" << "dos 0755" << true << false << false << started << "dosbox"
        << QStringList{"@C:", "@D:\\COMMAND.COM /C C:\\FILE.BAT", "@EXIT"};
    QTest::newRow("DOS program steps")
        << "COMMAND.COM" << "path/COMMAND.COM" << "dos 0644" << true << true << false << started << "dosbox"
        << QStringList{"@C:", "@D:\\COMMAND.COM /Y /C C:\\FILE.BAT", "@EXIT"};
    QTest::newRow("DOS program in the folder, untitled")
        << "NDOS.COM" << "folder/NDOS.COM" << "dos 0755" << true << true << true << started << "dosbox"
        << QStringList{"@C:", "@D:\\NDOS.COM /Y /C", "@EXIT"};
    QTest::newRow("DOS program without DOSBox")
        << "4DOS.COM" << "folder/4DOS.COM" << "dos 0755" << false << false << false << noDosBox << "" << none;
    QTest::newRow("DOS program without DOSBox, debug run")
        << "4DOS.COM" << "folder/4DOS.COM" << "dos 0644" << false << true << false << noDosBox << "" << none;
    QTest::newRow("no COMMAND.COM: DOSBox's shell")
        << "COMMAND.COM" << "" << "" << true << false << false << started << "dosbox"
        << QStringList{"@C:", "@CALL C:\\FILE.BAT", "@EXIT"};
    QTest::newRow("DOSBox's shell, untitled") << "COMMAND.COM" << "" << "" << true << false << true << started
                                              << "dosbox" << QStringList{"@C:", "@EXIT"};
    QTest::newRow("name compared without regard to case")
        << "command.com" << "" << "" << true << false << false << started << "dosbox"
        << QStringList{"@C:", "@CALL C:\\FILE.BAT", "@EXIT"};
    // DOSBox's own shell steps through a copy of the document in the run's folder.
    QTest::newRow("DOSBox's shell steps")
        << "COMMAND.COM" << "" << "" << true << true << false << started << "dosbox"
        << QStringList{"@C:", "@CALL D:\\FILE.BAT", "@D:\\W.COM ENDE", "@EXIT"};
    QTest::newRow("DOSBox's shell, untitled, debug run")
        << "COMMAND.COM" << "" << "" << true << true << true << started << "dosbox" << QStringList{"@C:", "@EXIT"};
    QTest::newRow("no COMMAND.COM, no DOSBox")
        << "COMMAND.COM" << "" << "" << false << false << false << noDosBox << "" << none;
    QTest::newRow("no COMMAND.COM, no DOSBox, debug run")
        << "COMMAND.COM" << "" << "" << false << true << false << noDosBox << "" << none;
    QTest::newRow("no 4DOS.COM") << "4DOS.COM" << "" << "" << true << false << false << failed << "" << none;
    QTest::newRow("no name") << "" << "" << "" << true << false << false << failed << "" << none;
}

void DosBoxTest::route()
{
    QFETCH(QString, program);
    QFETCH(QString, found);
    QFETCH(QString, kind);
    QFETCH(bool, dosBox);
    QFETCH(bool, debugRun);
    QFETCH(bool, untitled);
    QFETCH(int, result);
    QFETCH(QString, started);
    QFETCH(QStringList, run);

    const QString root = testsupport::NewScratchFolder();
    const QString records = MakeFolder(root + QStringLiteral("/records"));
    const QString path = MakeFolder(root + QStringLiteral("/path"));
    const QString folder = MakeFolder(root + QStringLiteral("/folder"));
    const QString work = MakeFolder(root + QStringLiteral("/work"));
    WriteProgram(path + QStringLiteral("/x-terminal-emulator"), testsupport::RecordingScript(records, QStringLiteral("terminal")));
    // Left out in the rows without DOSBox. The wrapper in Bin does not step in, as PATH is
    // replaced as a whole below.
    if (dosBox)
        WriteProgram(path + QStringLiteral("/dosbox"), testsupport::RecordingScript(records, QStringLiteral("dosbox")));
    if (!found.isEmpty()) {
        const QString file = root + QLatin1Char('/') + found;
        if (kind.startsWith(QStringLiteral("script")))
            WriteFile(file, testsupport::RecordingScript(records, QStringLiteral("interpreter")));
        else if (kind.startsWith(QStringLiteral("elf")))
            QVERIFY(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("true")), file));
        else
            WriteFile(file, "\xCD\x20"); // INT 20h: a DOS program that ends
        const QFile::Permissions readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        const QFile::Permissions executable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        // The kind holds contents and mode in one string: "dos 0644" starts with what is written
        // into the file and ends with the mode. The mode is set explicitly either way, so it does
        // not hang on how the file came about.
        QVERIFY(QFile::setPermissions(file, kind.endsWith(QStringLiteral("0755")) ? readable | executable : readable));
    }
    // Nothing but the test's own folder is left on PATH, so a dosbox or an interpreter installed
    // on the machine cannot change the route. This comes after the file is made, because the
    // lookup of "true" above still needs the usual PATH.
    qputenv("PATH", QFile::encodeName(path));
    QDir::setCurrent(work);
    QString document;
    if (!untitled) {
        document = work + QStringLiteral("/FILE.BAT");
        WriteFile(document, "@echo off\r\n");
    }
    // As the main window asks for it, here without a start parameter.
    const platform::LaunchRequest request{program, document, QString(), folder, debugRun, true};
    QCOMPARE(int(platform::LaunchInterpreter(request)), result);
    if (started.isEmpty()) {
        // Nothing may have been started. The pause gives a process started by mistake the time to
        // write its record before the folder is checked.
        QTest::qWait(200);
        QCOMPARE(QDir(records).entryList(QDir::Files), QStringList());
        return;
    }
    const QList<testsupport::Record> runs = testsupport::WaitForRecords(records, started, 1);
    QCOMPARE(runs.size(), 1);
    // One route only: no DOSBox beside a terminal, no terminal beside DOSBox.
    const QString other = started == QLatin1String("terminal") ? QStringLiteral("dosbox") : QStringLiteral("terminal");
    QVERIFY(testsupport::ReadRecords(records, other).isEmpty());
    if (started == QLatin1String("terminal"))
        return;
    const QStringList &arguments = runs.constFirst().arguments;
    QStringList commands;
    // From @C: on, commands and their -c take turns, so steps of two collect the commands alone.
    // Mounts and keyboard come earlier and are left to drives(). Without @C: indexOf gives -1, the
    // loop does not run, and the comparison fails on the empty list.
    for (qsizetype i = arguments.indexOf(QStringLiteral("@C:")); i >= 0 && i < arguments.size(); i += 2)
        commands << arguments[i];
    QCOMPARE(commands, run);
}

void DosBoxTest::drives_data()
{
    QTest::addColumn<QString>("current");     // below the test's folder
    QTest::addColumn<QString>("document");    // empty: untitled
    QTest::addColumn<QString>("interpreter"); // empty: DOSBox's own shell
    QTest::addColumn<bool>("debugRun");
    QTest::addColumn<bool>("closeAfterRun");
    QTest::addColumn<QString>("parameter");   // as typed
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QStringList>("links");

    const QStringList none;
    // The document lies below the current folder, so C: covers it and no second drive is needed:
    // work/sub/t.bat becomes C:\SUB\T.BAT. The parameter follows as typed.
    QTest::newRow("document below the current folder")
        << "work" << "work/sub/t.bat" << "" << false << true << "/F:720"
        << QStringList{"@MOUNT C \"~/work\"", "@C:", "@CALL C:\\SUB\\T.BAT /F:720", "@EXIT"} << none;
    // Without the wish to close after the run there is no @EXIT, and DOSBox's shell stays at its
    // prompt.
    QTest::newRow("stay open")
        << "work" << "work/T.BAT" << "" << false << false << ""
        << QStringList{"@MOUNT C \"~/work\"", "@C:", "@CALL C:\\T.BAT"} << none;
    QTest::newRow("untitled document")
        << "work" << "" << "" << false << false << "" << QStringList{"@MOUNT C \"~/work\"", "@C:"} << none;
    QTest::newRow("current folder with blanks")
        << "Mein Ordner" << "Mein Ordner/T.BAT" << "" << false << true << ""
        << QStringList{"@MOUNT C \"~/Mein Ordner\"", "@C:", "@CALL C:\\T.BAT", "@EXIT"} << none;
    // The document's folder cannot be reached from C:, so it becomes D:. The blank does no harm
    // inside the quotes of MOUNT, and the DOS path D:\X.BAT no longer contains it.
    QTest::newRow("document in another folder with blanks")
        << "work" << "Andere Dateien/X.BAT" << "" << false << true << ""
        << QStringList{"@MOUNT C \"~/work\"", "@MOUNT D \"~/Andere Dateien\"", "@C:", "@CALL D:\\X.BAT", "@EXIT"}
        << none;
    // The name is too long for DOS, so D: becomes a folder of ours with a link in it. Its name
    // leaves out the blanks and keeps eight characters: Ein langer Name gives EINLANGE.
    QTest::newRow("long name")
        << "work" << "work/Ein langer Name.bat" << "" << false << true << ""
        << QStringList{"@MOUNT C \"~/work\"", "@MOUNT D \"@/D\"", "@C:", "@CALL D:\\EINLANGE.BAT", "@EXIT"}
        << QStringList{"@/D/EINLANGE.BAT=~/work/Ein langer Name.bat"};
    // A folder name with a blank cannot stand in the DOS path, although the folder lies below C:.
    // It is mounted as a drive of its own, which needs no link because T.BAT itself is a valid DOS
    // name.
    QTest::newRow("folder below with blanks")
        << "work" << "work/a b/T.BAT" << "" << false << true << ""
        << QStringList{"@MOUNT C \"~/work\"", "@MOUNT D \"~/work/a b\"", "@C:", "@CALL D:\\T.BAT", "@EXIT"} << none;
    // Linux keeps t.bat and T.BAT apart, DOS does not. The link folder holds one of them alone, so
    // D:\T.BAT can mean no other file than the document.
    QTest::newRow("names that differ only in case")
        << "twins" << "twins/t.bat" << "" << false << true << ""
        << QStringList{"@MOUNT C \"~/twins\"", "@MOUNT D \"@/D\"", "@C:", "@CALL D:\\T.BAT", "@EXIT"}
        << QStringList{"@/D/T.BAT=~/twins/t.bat"};
    // A double quote in the path would end the quoted argument of MOUNT early. The link @/C has a
    // path without one and points to the whole folder.
    QTest::newRow("folder DOSBox cannot quote")
        << "say \"hi\"" << "work/T.BAT" << "" << false << true << ""
        << QStringList{"@MOUNT C \"@/C\"", "@MOUNT D \"~/work\"", "@C:", "@CALL D:\\T.BAT", "@EXIT"}
        << QStringList{"@/C=~/say \"hi\""};
    const QString longFolder(210, QLatin1Char('x'));
    // A name of 210 characters is still valid on Linux, which allows 255 bytes, but makes the path
    // too long here. The link gives the same folder a short path.
    QTest::newRow("folder too long for DOSBox's MOUNT")
        << longFolder << "work/T.BAT" << "" << false << true << ""
        << QStringList{"@MOUNT C \"@/C\"", "@MOUNT D \"~/work\"", "@C:", "@CALL D:\\T.BAT", "@EXIT"}
        << QStringList{"@/C=~/" + longFolder};
    // 4DOS and NDOS would expand "%" and split at "^" in a name: such a file goes through a link.
    QTest::newRow("percent signs reach DOS as they are, a name with one through a link")
        << "100%" << "100%/50%.BAT" << "" << false << true << "%PATH%"
        << QStringList{"@MOUNT C \"~/100%%\"", "@MOUNT D \"@/D\"", "@C:", "@CALL D:\\50.BAT %%PATH%%", "@EXIT"}
        << QStringList{"@/D/50.BAT=~/100%/50%.BAT"};
    // The caret is left out of the link's name, so a^b.bat is reached as AB.BAT. The letters
    // follow the order of the mounts: D: for the document, E: for the interpreter.
    QTest::newRow("a caret in the document's name, through a link")
        << "work" << "work/a^b.bat" << "4dos/4dos.com" << false << true << ""
        << QStringList{"@MOUNT C \"~/work\"", "@MOUNT D \"@/D\"", "@MOUNT E \"~/4dos\"", "@C:",
                       "@E:\\4DOS.COM /C D:\\AB.BAT", "@EXIT"}
        << QStringList{"@/D/AB.BAT=~/work/a^b.bat"};
    // The quotes have to get through to the shell, or else >OUT.TXT would redirect the output of
    // the CALL line.
    QTest::newRow("quoted redirection stays quoted for DOSBox's shell")
        << "work" << "work/T.BAT" << "" << false << true << "\"a>OUT.TXT\" y"
        << QStringList{"@MOUNT C \"~/work\"", "@C:", "@CALL C:\\T.BAT \"a>OUT.TXT\" y", "@EXIT"} << none;
    // Outside quotes, runs of blanks and tabs shrink to one blank and the leading ones go; inside
    // quotes both blanks of "a  b" stay. The last quote is not closed and reaches to the end of
    // the parameter.
    QTest::newRow("quotes as typed, words between them as today")
        << "work" << "work/T.BAT" << "" << false << false << "  \"a  b\"\t\"\" x\"y z\"w a>b  \"c|d"
        << QStringList{"@MOUNT C \"~/work\"", "@C:", "@CALL C:\\T.BAT \"a  b\" \"\" x\"y z\"w a>b \"c|d"} << none;
    QTest::newRow("quoted pipe and caret stay quoted for the interpreter")
        << "work" << "work/FILE.BAT" << "4dos/4dos.com" << false << true << "\"a b\" \"c|sort\" z \"x^y\""
        << QStringList{"@MOUNT C \"~/work\"", "@MOUNT D \"~/4dos\"", "@C:",
                       "@D:\\4DOS.COM /C C:\\FILE.BAT \"a b\" \"c|sort\" z \"x^y\"", "@EXIT"}
        << none;
    // The interpreter's folder gets the next free letter after C:. The document stays on C:, so
    // the command line names two drives.
    QTest::newRow("interpreter on a drive of its own")
        << "work" << "work/FILE.BAT" << "4dos/4dos.com" << true << true << "/F:720"
        << QStringList{"@MOUNT C \"~/work\"", "@MOUNT D \"~/4dos\"", "@C:", "@D:\\4DOS.COM /Y /C C:\\FILE.BAT /F:720",
                       "@EXIT"}
        << none;
    // /K instead of /C keeps the interpreter open. @EXIT follows all the same: DOSBox comes to it
    // once the user leaves the interpreter, and the window then closes.
    QTest::newRow("interpreter for an untitled document")
        << "work" << "" << "4dos/4dos.com" << false << false << ""
        << QStringList{"@MOUNT C \"~/work\"", "@MOUNT D \"~/4dos\"", "@C:", "@D:\\4DOS.COM /K", "@EXIT"} << none;
    // An interpreter in the current folder is already reached through C:, so it gets no drive of
    // its own.
    QTest::newRow("interpreter in the current folder")
        << "work" << "work/FILE.BAT" << "work/NDOS.COM" << false << false << ""
        << QStringList{"@MOUNT C \"~/work\"", "@C:", "@C:\\NDOS.COM /K C:\\FILE.BAT", "@EXIT"} << none;
    // Three folders, three drives: the document's folder is mounted ahead of the interpreter's,
    // hence D: and E:.
    QTest::newRow("interpreter in a folder with blanks")
        << "work" << "Andere Dateien/X.BAT" << "Meine DOS-Programme/4DOS.COM" << false << true << ""
        << QStringList{"@MOUNT C \"~/work\"", "@MOUNT D \"~/Andere Dateien\"", "@MOUNT E \"~/Meine DOS-Programme\"",
                       "@C:", "@E:\\4DOS.COM /C D:\\X.BAT", "@EXIT"}
        << none;
}

void DosBoxTest::drives()
{
    QFETCH(QString, current);
    QFETCH(QString, document);
    QFETCH(QString, interpreter);
    QFETCH(bool, debugRun);
    QFETCH(bool, closeAfterRun);
    QFETCH(QString, parameter);
    QFETCH(QStringList, commands);
    QFETCH(QStringList, links);

    const QString root = testsupport::NewScratchFolder();
    // Makes the file below root, with its folders, and returns its path. An empty name stays empty
    // and makes nothing, which stands for an untitled document or for DOSBox's own shell.
    auto file = [&root](const QString &relative) {
        if (relative.isEmpty())
            return QString();
        const QString path = root + QLatin1Char('/') + relative;
        MakeFolder(QFileInfo(path).absolutePath());
        WriteFile(path, "@echo off\r\n");
        return path;
    };
    // Writes the twin in capitals, since the row itself can name just one document. The pair needs
    // a file system that tells capitals from small letters.
    if (document.startsWith(QStringLiteral("twins/")))
        file(QStringLiteral("twins/T.BAT"));
    // The files and folders are made while the braces are filled in, so they exist when
    // PrepareDosBox looks at them. T.BAT and its like hold a real batch line, but nothing is
    // started here.
    const platform::DosBoxJob job{file(interpreter), file(document), parameter,
                                  MakeFolder(root + QLatin1Char('/') + current), debugRun, closeAfterRun};
    const auto call = platform::PrepareDosBox(job);
    // A job that cannot be run gives an empty result, so this has to hold before call is used.
    QVERIFY(call);
    QCOMPARE(call->program, platform::DosBoxProgram());
    // The keyboard comes after the mounts, before the run (keyboardLayout() tests it).
    commands.insert(commands.indexOf(QStringLiteral("@C:")), KeyboardCommand);
    QCOMPARE(ReadableCommands(*call, root), commands);
    QCOMPARE(ReadableLinks(*call, root), links);
    // DOSBox starts in the program's own folder, where no dosbox.conf of a download lies.
    QVERIFY(!call->workingFolder.startsWith(root));
}

void DosBoxTest::usersOwnSettingsComeFirst_data()
{
    QTest::addColumn<QString>("entry");  // "name=kind" in ~/.dosbox, as MakeEntry makes it; empty: no ~/.dosbox
    QTest::addColumn<bool>("given");     // DOSBox gets the user's settings
    QTest::addColumn<bool>("told");      // the user is told that DOSBox starts without them

    QTest::newRow("no ~/.dosbox") << "" << false << false;
    QTest::newRow("~/.dosbox without the settings") << "notes.txt=file" << false << false;
    QTest::newRow("the settings") << "VERSION.conf=file" << true << false;
    QTest::newRow("only another version's settings") << "dosbox-0.72.conf=file" << false << false;
    QTest::newRow("a named pipe") << "VERSION.conf=fifo" << false << true;
    QTest::newRow("a folder") << "VERSION.conf=folder" << false << true;
    QTest::newRow("a link to nowhere") << "VERSION.conf=dangling" << false << true;
}

// DOSBox reads the user's own settings first, its one file of this version, and only
// where that is a regular file: "-userconf" without one makes DOSBox write a default file
// into the home, and a named pipe would hold it up for ever.
void DosBoxTest::usersOwnSettingsComeFirst()
{
    if (RealDosBox.isEmpty())
        QSKIP("DOSBox is not installed: its version names the settings");
    QFETCH(QString, entry);
    QFETCH(bool, given);
    QFETCH(bool, told);
    QString path;
    if (!entry.isEmpty())
        path = MakeEntry(DosBoxSettingsFolder() + QLatin1Char('/') + entry.section(QLatin1Char('='), 0, 0),
                         entry.section(QLatin1Char('='), 1), "[sdl]\nfullscreen=false\n");
    const auto call = platform::PrepareDosBox({QString(), QString(), {}, MakeFolder(testsupport::NewScratchFolder())});
    QDir(DosBoxSettingsFolder()).removeRecursively();
    QVERIFY(call);
    QStringList settings{"-conf", call->workingFolder + "/dosbox.conf", "-noautoexec"};
    if (given)
        settings.prepend(QStringLiteral("-userconf"));
    QCOMPARE(call->arguments.mid(0, settings.size()), settings);
    QCOMPARE(call->unreadableSettings, told ? path : QString());
}

void DosBoxTest::keyboardLayout_data()
{
    QTest::addColumn<QString>("settingsFile"); // in ~/.dosbox; empty: no such folder
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("keyb");

    QTest::newRow("no settings of the user's") << "" << QByteArray() << true;
    QTest::newRow("layout left to DOSBox")
        << "VERSION.conf" << QByteArray("[dos]\nxms=true\nkeyboardlayout=auto\n") << true;
    QTest::newRow("no layout") << "VERSION.conf" << QByteArray("[dos]\nkeyboardlayout=none\n") << true;
    QTest::newRow("layout of the user's") << "VERSION.conf" << QByteArray("[dos]\nkeyboardlayout=sg\n") << false;
    // DOSBox reads no other version's settings.
    QTest::newRow("in another version's settings") << "dosbox-0.72.conf" << QByteArray("[dos]\nkeyboardlayout=gr\n")
                                                   << true;
    QTest::newRow("not a settings file") << "notes.conf" << QByteArray("[dos]\nkeyboardlayout=gr\n") << true;
}

// DOSBox starts with the desktop's keyboard and code page 850, unless the user's own
// DOSBox settings choose a keyboard layout.
void DosBoxTest::keyboardLayout()
{
    QFETCH(QString, settingsFile);
    QFETCH(QByteArray, settings);
    QFETCH(bool, keyb);
    if (RealDosBox.isEmpty() && !settingsFile.isEmpty())
        QSKIP("DOSBox is not installed: its version names the settings");
    const QString dosBoxSettings = DosBoxSettingsFolder();
    if (!settingsFile.isEmpty())
        MakeEntry(dosBoxSettings + QLatin1Char('/') + settingsFile, QStringLiteral("file"), settings);
    const QString folder = MakeFolder(testsupport::NewScratchFolder());
    const auto call = platform::PrepareDosBox({QString(), QString(), {}, folder});
    QDir(dosBoxSettings).removeRecursively();
    QVERIFY(call);
    const QStringList commands = ReadableCommands(*call, folder);
    QStringList expected{"@MOUNT C \"~\"", "@C:"};
    if (keyb)
        expected.insert(1, KeyboardCommand);
    QCOMPARE(commands, expected);
}

// Every DOSBox layout of the table is one that this DOSBox loads for code page 850.
void DosBoxTest::layoutsKnownToDosBox()
{
    if (RealDosBox.isEmpty())
        QSKIP("DOSBox is not installed");
    const QString folder = testsupport::NewScratchFolder();
    QByteArray batch = "@echo off\r\n";
    QStringList expected;
    // The batch line and the expected report are added in the same turn, so both lists keep the
    // table's order. >> appends; with > the file would hold the last report alone.
    for (const core::KeyboardLayoutName &entry : core::KeyboardLayoutNames) {
        const QString code = QString::fromLatin1(entry.dos.data(), entry.dos.size());
        batch += "KEYB " + code.toLatin1() + " 850 >>C:\\KEYB.TXT\r\n";
        expected << QStringLiteral("Keyboard layout %1 loaded for codepage 850").arg(code);
    }
    WriteFile(folder + QStringLiteral("/KEYS.BAT"), batch);
    // Given with -conf so that DOSBox runs with its defaults and no settings file of a user takes
    // part.
    WriteFile(folder + QStringLiteral("/empty.conf"), "");

    QProcess dosBox;
    dosBox.setWorkingDirectory(folder);
    // Runs the installed DOSBox directly and not the wrapper, because no end mark is needed here;
    // the time limit comes from waitForFinished and kill below. CALL brings control back, so that
    // EXIT ends the program.
    dosBox.start(RealDosBox, {QStringLiteral("-conf"), folder + QStringLiteral("/empty.conf"),
                              QStringLiteral("-noautoexec"), QStringLiteral("-c"),
                              QStringLiteral("MOUNT C \"%1\"").arg(folder), QStringLiteral("-c"), QStringLiteral("C:"),
                              QStringLiteral("-c"), QStringLiteral("CALL KEYS.BAT"), QStringLiteral("-c"),
                              QStringLiteral("EXIT")});
    const bool ended = dosBox.waitForFinished(WaitMsAtMost);
    // Killed before the check, as QVERIFY leaves the slot when it fails.
    if (!ended)
        dosBox.kill();
    QVERIFY(ended);
    const QString reports = QString::fromLatin1(ReadFile(folder + QStringLiteral("/KEYB.TXT")));
    // The last report ends with CR LF too, which would give an empty entry at the end of the list
    // if empty parts were kept.
    QCOMPARE(reports.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts), expected);
}

void DosBoxTest::commandLineBeyondAscii_data()
{
    QTest::addColumn<int>("set");             // core::CharacterSet of the document
    QTest::addColumn<QString>("interpreter"); // empty: DOSBox's own shell
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QStringList>("commands"); // empty: no run
    QTest::addColumn<QByteArray>("batch");     // our batch file's bytes; empty: none

    const int ansi = int(core::CharacterSet::Ansi);
    const int oem = int(core::CharacterSet::Oem850);
    // The run's folder itself becomes D: and holds RUN.BAT. What DOSBox gets as an argument is
    // then plain ASCII, whatever the parameter contains.
    const QStringList callsBatch{"@MOUNT C \"~/work\"", "@MOUNT D \"@\"", "@C:", "@CALL D:\\RUN.BAT", "@EXIT"};
    // The literal is split after \xDF, as the e that follows would otherwise be read as part of
    // the hex escape.
    QTest::newRow("Windows document") << ansi << "" << "Gr\u00F6\u00DFe" << callsBatch
                                      << QByteArray("@CALL C:\\T.BAT Gr\xF6\xDF" "e\r\n");
    // The same parameter as above with other bytes: ö and ß are F6 DF in the Windows set and 94 E1
    // in the DOS set.
    QTest::newRow("DOS document") << oem << "" << "Gr\u00F6\u00DFe" << callsBatch
                                  << QByteArray("@CALL C:\\T.BAT Gr\x94\xE1" "e\r\n");
    // The line now stands in a batch file, where a single percent sign starts a variable or a
    // parameter. Doubled, %PATH% reaches the document as it was typed.
    QTest::newRow("percent signs doubled, quotes kept")
        << oem << "" << "\"100% \u00E4u\u00DFerst\" %PATH%" << callsBatch
        << QByteArray("@CALL C:\\T.BAT \"100%% \x84u\xE1" "erst\" %%PATH%%\r\n");
    // The interpreter's folder is mounted first and keeps D:, so our own folder moves on to E:.
    // The batch file needs no CALL here, because it starts a program and not another batch file.
    QTest::newRow("DOS interpreter")
        << oem << "4dos/4DOS.COM" << "Gr\u00FC\u00DF" "e aus M\u00FCnchen"
        << QStringList{"@MOUNT C \"~/work\"", "@MOUNT D \"~/4dos\"", "@MOUNT E \"@\"", "@C:", "@CALL E:\\RUN.BAT",
                       "@EXIT"}
        << QByteArray("@D:\\4DOS.COM /C C:\\T.BAT Gr\x81\xE1" "e aus M\x81nchen\r\n");
    QTest::newRow("ASCII: no batch file") << oem << "" << "hallo" << QStringList{"@MOUNT C \"~/work\"", "@C:",
                                                                               "@CALL C:\\T.BAT hallo", "@EXIT"}
                                          << QByteArray();
    // The euro is not in the DOS set and becomes a question mark. What remains is ASCII, so the
    // command can go through the arguments and no batch file is written.
    QTest::newRow("what the set lacks becomes ?")
        << oem << "" << "5\u20AC" << QStringList{"@MOUNT C \"~/work\"", "@C:", "@CALL C:\\T.BAT 5?", "@EXIT"}
        << QByteArray();
    // "/C C:\T.BAT " and the parameter: with DOS's separator blank, 126 bytes fit.
    const QString longest(125 - 12, QChar(0x00E4));
    // The 12 characters in front leave 125 - 12 = 113 for the parameter. In the DOS set these are
    // 113 bytes, in UTF-8 they would be 226, so a count in UTF-8 would refuse a line that fits.
    QTest::newRow("longest tail counted in DOS bytes")
        << oem << "" << longest << callsBatch << "@CALL C:\\T.BAT " + QByteArray(125 - 12, '\x84') + "\r\n";
    // 12 + 114 = 126, and the separator blank makes 127, one more than fits. The job is refused as
    // a whole and the parameter is not cut short.
    QTest::newRow("one byte too long") << oem << "" << longest + QChar(0x00E4) << QStringList() << QByteArray();
}

// Text beyond ASCII cannot pass through DOSBox's arguments, which reach it as UTF-8: the
// run's command line goes into a batch file of ours, in the document's character set.
void DosBoxTest::commandLineBeyondAscii()
{
    QFETCH(int, set);
    QFETCH(QString, interpreter);
    QFETCH(QString, parameter);
    QFETCH(QStringList, commands);
    QFETCH(QByteArray, batch);
    const QString root = testsupport::NewScratchFolder();
    const QString work = MakeFolder(root + QStringLiteral("/work"));
    WriteFile(work + QStringLiteral("/T.BAT"), "@echo off\r\n");
    QString interpreterFile;
    if (!interpreter.isEmpty()) {
        interpreterFile = root + QLatin1Char('/') + interpreter;
        MakeFolder(QFileInfo(interpreterFile).absolutePath());
        // A minimal DOS program is enough, since the job is prepared and not started.
        WriteFile(interpreterFile, "\xCD\x20");
    }
    const platform::DosBoxJob job{interpreterFile, work + QStringLiteral("/T.BAT"), parameter, work, false, true,
                                  core::CharacterSet(set)};
    const auto call = platform::PrepareDosBox(job);
    // No commands in the row stands for a refused job. The slot ends here, because there is no
    // call to look into.
    if (commands.isEmpty()) {
        QVERIFY(!call);
        return;
    }
    QVERIFY(call);
    commands.insert(commands.indexOf(QStringLiteral("@C:")), KeyboardCommand);
    QCOMPARE(ReadableCommands(*call, root), commands);
    // The same file that the commands name as RUN.BAT on the last drive, read here from the Linux
    // side.
    const QString batchFile = RunFolder(*call) + QStringLiteral("/RUN.BAT");
    // Two outcomes are right without a batch file: the arguments name no folder of the run at all,
    // or there is one and it holds no RUN.BAT.
    if (batch.isEmpty())
        QVERIFY(RunFolder(*call).isEmpty() || !QFileInfo::exists(batchFile));
    else
        QCOMPARE(ReadFile(batchFile), batch);
}

void DosBoxTest::documentSetReachesDos_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<bool>("interpreter"); // the test's DOS program as 4DOS.COM; else DOSBox's own shell
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("output"); // the file the run writes in the current folder
    QTest::addColumn<QByteArray>("bytes");

    const int ansi = int(core::CharacterSet::Ansi);
    const int oem = int(core::CharacterSet::Oem850);
    const QString grosse = QStringLiteral("Gr\u00F6\u00DFe");
    // The batch file writes a word of its own, then the parameter, then compares the two. The line
    // gleich appears only if the parameter arrives in the same bytes that the document uses for
    // the word.
    QTest::newRow("DOS document, DOSBox's shell")
        << oem << false
        << QByteArray("@echo off\r\nECHO Gr\x94\xE1" "e > AUS.TXT\r\nECHO %1>> AUS.TXT\r\n"
                      "IF \"%1\"==\"Gr\x94\xE1" "e\" ECHO gleich>> AUS.TXT\r\n")
        << grosse << "AUS.TXT" << QByteArray("Gr\x94\xE1" "e\r\nGr\x94\xE1" "e\r\ngleich\r\n");
    // The comparison now takes place in the Windows bytes. DOS itself knows nothing of the set; it
    // is enough that parameter and document agree.
    QTest::newRow("Windows document, DOSBox's shell")
        << ansi << false
        << QByteArray("@echo off\r\nECHO %1> AUS.TXT\r\nIF \"%1\"==\"Gr\xF6\xDF" "e\" ECHO gleich>> AUS.TXT\r\n")
        << grosse << "AUS.TXT" << QByteArray("Gr\xF6\xDF" "e\r\ngleich\r\n");
    // DOSBox's shell hands a quoted word to %1 without its quotes.
    QTest::newRow("DOS document, percent sign and quotes")
        << oem << false << QByteArray("@echo off\r\nECHO %1> AUS.TXT\r\n") << "\"100% Gr\u00FC\u00DF" "e\""
        << "AUS.TXT" << QByteArray("100% Gr\x81\xE1" "e\r\n");
    // The output is the command tail itself, so it shows the whole line the interpreter got: /C,
    // the document as DOS sees it, and the parameter in the document's bytes.
    QTest::newRow("DOS document, DOS interpreter")
        << oem << true << QByteArray("@echo off\r\n") << "Gr\u00FC\u00DF" "e aus M\u00FCnchen" << "TAIL.TXT"
        << QByteArray(" /C C:\\FILE.BAT Gr\x81\xE1" "e aus M\x81nchen");
    QTest::newRow("Windows document, DOS interpreter")
        << ansi << true << QByteArray("@echo off\r\n") << grosse << "TAIL.TXT"
        << QByteArray(" /C C:\\FILE.BAT Gr\xF6\xDF" "e");
}

// Real runs: what DOS writes of the document's text and of the start parameter holds the
// bytes of the document's character set.
void DosBoxTest::documentSetReachesDos()
{
    if (RealDosBox.isEmpty())
        QSKIP("DOSBox is not installed");
    QFETCH(int, set);
    QFETCH(bool, interpreter);
    QFETCH(QByteArray, document);
    QFETCH(QString, parameter);
    QFETCH(QString, output);
    QFETCH(QByteArray, bytes);
    const QString currentFolder = testsupport::NewScratchFolder();
    const QString documentPath = currentFolder + QStringLiteral("/FILE.BAT");
    WriteFile(documentPath, document);
    QDir::setCurrent(currentFolder);
    // The request goes straight to the platform layer, so the character set comes from the row and
    // not from a document in the main window.
    platform::LaunchRequest request{.program = QStringLiteral("COMMAND.COM"),
                                    .documentPath = documentPath,
                                    .parameter = parameter,
                                    .interpreterFolder = QString(),
                                    .closeAfterRun = true,
                                    .characterSet = core::CharacterSet(set)};
    // The test's program takes the place of 4DOS.COM and writes TAIL.TXT to C:, which is the
    // current folder; that is where the row's output is looked for.
    if (interpreter) {
        request.program = QStringLiteral("4DOS.COM");
        request.interpreterFolder = MakeFolder(testsupport::NewScratchFolder() + QStringLiteral("/4dos"));
        QVERIFY2(!AssembleTailProgram(request.interpreterFolder, request.program).isEmpty(),
                 "nasm could not assemble tests/fixtures/tail.asm");
    }

    // Starts as Failed, so that the check for Started below can pass only if the launch was really
    // made and reported success. The lambda fills it in by reference.
    platform::LaunchResult result = platform::LaunchResult::Failed;
    QCOMPARE(WaitForDosBox([&] { result = platform::LaunchInterpreter(request); }), 0);
    QCOMPARE(result, platform::LaunchResult::Started);
    QCOMPARE(ReadFile(currentFolder + QLatin1Char('/') + output), bytes);
    // Our batch file stays in our own folder.
    QStringList files{"FILE.BAT", output};
    // The folder is listed by name, so the expected names are sorted too: AUS.TXT stands before
    // FILE.BAT, TAIL.TXT after it.
    files.sort();
    QCOMPARE(QDir(currentFolder).entryList(QDir::Files, QDir::Name), files);
}

void DosBoxTest::shellRunsBatchFile_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("document");

    QTest::newRow("batch file in the current folder") << "work" << "work/T.BAT";
    // Both difficulties at once: the folder with the blank is mounted as C:, the long name is
    // reached through a link on D:. The output still has to land in the current folder.
    QTest::newRow("long name in a folder with blanks") << "Mein Ordner" << "Mein Ordner/Ein langer Name.bat";
    QTest::newRow("another folder with blanks") << "work" << "Andere Dateien/X.BAT";
}

// F9 with COMMAND.COM, which Linux does not have: DOSBox's own shell runs the batch file
// with its start parameter and, as the interpreter is to close after the run, ends.
void DosBoxTest::shellRunsBatchFile()
{
    if (RealDosBox.isEmpty())
        QSKIP("DOSBox is not installed");
    QFETCH(QString, current);
    QFETCH(QString, document);
    const QString root = testsupport::NewScratchFolder();
    const QString currentFolder = MakeFolder(root + QLatin1Char('/') + current);
    const QString documentPath = root + QLatin1Char('/') + document;
    MakeFolder(QFileInfo(documentPath).absolutePath());
    UseSavedDocument(documentPath, "@echo off\r\necho %1> C:\\OUT.TXT\r\n");
    // Has to come after UseSavedDocument, which makes the document's folder the current one, as
    // quoteInPathRuns checks. In the row with another folder C: must be work, since OUT.TXT is
    // looked for there.
    QDir::setCurrent(currentFolder);
    Interpreter = QStringLiteral("COMMAND.COM");
    CloseAfterRun = true;
    StartParameter = QStringLiteral("hallo");

    // 0: DOSBox ended by itself after the batch file.
    QCOMPARE(RunToEnd(false), 0);
    QCOMPARE(ReadFile(currentFolder + QStringLiteral("/OUT.TXT")), QByteArray("hallo\r\n"));
}

void DosBoxTest::shellKeepsQuotes_data()
{
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QByteArray>("words"); // %1 to %4 as the batch file got them

    // The batch file puts quotes around each of its four parameters, so y comes back as "y" and a
    // parameter that was not given as "".
    QTest::newRow("quoted redirection") << "\"a>OUT.TXT\" y" << QByteArray(" \"a>OUT.TXT\" \"y\" \"\" \"\"");
    QTest::newRow("quoted blank and pipe")
        << "\"a b\" \"c|sort\" z" << QByteArray(" \"a b\" \"c|sort\" \"z\" \"\"");
    // The empty word counts as a parameter of its own: it is the third, and w comes fourth.
    QTest::newRow("quoted input redirection, caret, empty word")
        << "\"<IN.TXT\" \"x^y\" \"\" w" << QByteArray(" \"<IN.TXT\" \"x^y\" \"\" \"w\"");
    QTest::newRow("unquoted words as before") << "a  b" << QByteArray(" \"a\" \"b\" \"\" \"\"");
}

// F9 through DOSBox's own shell: what the user quoted is neither a redirection nor a pipe
// of the CALL line. The batch file hands its words, each quoted again, to the test's tiny
// DOS program, which writes down the command tail it got.
void DosBoxTest::shellKeepsQuotes()
{
    if (RealDosBox.isEmpty())
        QSKIP("DOSBox is not installed");
    QFETCH(QString, parameter);
    QFETCH(QByteArray, words);
    const QString currentFolder = testsupport::NewScratchFolder();
    // REC.COM has to lie in the current folder, because the batch file calls it as C:\REC.COM.
    QVERIFY2(!AssembleTailProgram(currentFolder, QStringLiteral("REC.COM")).isEmpty(),
             "nasm could not assemble tests/fixtures/tail.asm");
    // The parameters are quoted again so that a > or | in them does no harm on this line either.
    UseSavedDocument(currentFolder + QStringLiteral("/T.BAT"), "@echo off\r\nC:\\REC.COM \"%1\" \"%2\" \"%3\" \"%4\"\r\n");
    QDir::setCurrent(currentFolder);
    Interpreter = QStringLiteral("COMMAND.COM");
    CloseAfterRun = true;
    StartParameter = parameter;

    QCOMPARE(RunToEnd(false), 0);
    QCOMPARE(ReadFile(currentFolder + QStringLiteral("/TAIL.TXT")), words);
    // Guards against a redirection: had the > in "a>OUT.TXT" been acted on, a file OUT.TXT would
    // stand beside these three.
    QCOMPARE(QDir(currentFolder).entryList(QDir::Files, QDir::Name),
             (QStringList{"REC.COM", "T.BAT", "TAIL.TXT"}));
}

void DosBoxTest::quoteInPathRuns_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<bool>("interpreter"); // the test's DOS program as 4DOS.COM; else DOSBox's own shell
    QTest::newRow("folder with a double quote, DOSBox's shell") << "say \"hi\"/T.BAT" << false;
    QTest::newRow("folder further up with a double quote, DOS interpreter") << "a\"b/unten/T.BAT" << true;
    QTest::newRow("double quotes in the folder and the name") << "say \"hi\"/\"x\".bat" << false;
}

// A path that holds a double quote cannot be quoted in a terminal's command line, but
// DOSBox reaches it through links: F9 runs the document in its own folder.
void DosBoxTest::quoteInPathRuns()
{
    if (RealDosBox.isEmpty())
        QSKIP("DOSBox is not installed");
    QFETCH(QString, document);
    QFETCH(bool, interpreter);
    const QString documentPath = testsupport::NewScratchFolder() + QLatin1Char('/') + document;
    const QString folder = MakeFolder(QFileInfo(documentPath).absolutePath());
    // OUT.TXT is written without a drive or folder, so it shows which folder the DOS side regards
    // as the current one.
    UseSavedDocument(documentPath, "@echo off\r\necho gelaufen> OUT.TXT\r\n");
    // Opening the document has made its folder the current one. That is why this slot calls no
    // setCurrent and looks for the output beside the document.
    QCOMPARE(QDir::currentPath(), folder);
    CloseAfterRun = true;
    if (interpreter) {
        const QString dos = MakeFolder(testsupport::NewScratchFolder() + QStringLiteral("/4dos"));
        QVERIFY2(!AssembleTailProgram(dos, QStringLiteral("4DOS.COM")).isEmpty(),
                 "nasm could not assemble tests/fixtures/tail.asm");
        Interpreter = QStringLiteral("4DOS.COM");
        InterpreterPath = dos;
    }

    // No box: neither the launch error nor the hint after it.
    const auto close = [](QWidget *modal) { modal->close(); };
    // Set up before the run, since a modal window would otherwise hold it up until the time limit.
    // Two answers are ready, one for each box named above, and the list must still be empty after
    // the run.
    auto unexpected = testsupport::AnswerModals({close, close}, 1000);
    QCOMPARE(RunToEnd(false), 0);
    QCOMPARE(*unexpected, QStringList());
    if (interpreter)
        QCOMPARE(ReadFile(folder + QStringLiteral("/TAIL.TXT")), QByteArray(" /C C:\\T.BAT"));
    else
        QCOMPARE(ReadFile(folder + QStringLiteral("/OUT.TXT")), QByteArray("gelaufen\r\n"));
}

void DosBoxTest::interpreterGetsTranslatedTail_data()
{
    QTest::addColumn<bool>("debugRun");
    QTest::addColumn<bool>("executable"); // the DOS program's execute bit
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<QString>("setItem"); // the item of "Zeichensatz" the document is converted with first

    QTest::newRow("debug run") << true << false << "/F:720" << QByteArray(" /Y /C C:\\FILE.BAT /F:720") << "MZeichensatzAnsi";
    QTest::newRow("execute bit set") << false << true << "/F:720" << QByteArray(" /C C:\\FILE.BAT /F:720") << "MZeichensatzAnsi";
    const QString longest(125 - QStringLiteral("/C C:\\FILE.BAT ").size(), QLatin1Char('x'));
    QTest::newRow("longest tail arrives whole") << false << false << longest
                                                << QByteArray(" /C C:\\FILE.BAT ") + longest.toLatin1() << "MZeichensatzAnsi";
    QTest::newRow("quoted redirection") << false << false << "\"a>OUT.TXT\" y"
                                        << QByteArray(" /C C:\\FILE.BAT \"a>OUT.TXT\" y") << "MZeichensatzAnsi";
    QTest::newRow("umlauts in a Windows document")
        << false << false << "Gr\u00FC\u00DF" "e" << QByteArray(" /C C:\\FILE.BAT Gr\xFC\xDF" "e") << "MZeichensatzAnsi";
    QTest::newRow("umlauts in a DOS document")
        << false << false << "Gr\u00FC\u00DF" "e" << QByteArray(" /C C:\\FILE.BAT Gr\x81\xE1" "e") << "MZeichensatzOem";
    // DOS has no code page for UTF-8: the parameter goes in the document's bytes.
    QTest::newRow("umlauts in a UTF-8 document")
        << false << false << "Gr\u00FC\u00DF" "e" << QByteArray(" /C C:\\FILE.BAT Gr\xC3\xBC\xC3\x9F" "e") << "MZeichensatzUtf8";
    QTest::newRow("quoted blank, pipe and caret, as typed")
        << true << false << "\"a b\"  \"c|sort\" z \"x^y\" \"\""
        << QByteArray(" /Y /C C:\\FILE.BAT \"a b\" \"c|sort\" z \"x^y\" \"\"") << "MZeichensatzAnsi";
}

// A DOS interpreter of the test's own stands in for 4DOS.COM in the folder under "Pfad:"
// and writes down the command tail it was given.
void DosBoxTest::interpreterGetsTranslatedTail()
{
    if (RealDosBox.isEmpty())
        QSKIP("DOSBox is not installed");
    QFETCH(bool, debugRun);
    QFETCH(bool, executable);
    QFETCH(QString, parameter);
    QFETCH(QByteArray, tail);
    QFETCH(QString, setItem);
    const QString currentFolder = testsupport::NewScratchFolder();
    UseSavedDocument(currentFolder + QStringLiteral("/FILE.BAT"), "@echo off\r\n");
    Main->findChild<QAction *>(setItem)->trigger();
    QDir::setCurrent(currentFolder);
    const QString folder = MakeFolder(testsupport::NewScratchFolder() + QStringLiteral("/4dos"));
    const QString program = AssembleTailProgram(folder, QStringLiteral("4DOS.COM"));
    QVERIFY2(!program.isEmpty(), "nasm could not assemble tests/fixtures/tail.asm");
    const QFile::Permissions readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions executeBits = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(program, executable ? readable | executeBits : readable));
    Interpreter = QStringLiteral("4DOS.COM");
    InterpreterPath = folder;
    CloseAfterRun = true;
    StartParameter = parameter;

    QCOMPARE(RunToEnd(debugRun), 0);
    // DOS puts the separator blank before the tail.
    QCOMPARE(ReadFile(currentFolder + QStringLiteral("/TAIL.TXT")), tail);
    QCOMPARE(QDir(currentFolder).entryList(QDir::Files, QDir::Name), (QStringList{"FILE.BAT", "TAIL.TXT"}));
}

// A command line that does not fit is refused before DOSBox starts. The user sees the launch
// error, and the parameter is not passed on cut short.
void DosBoxTest::tooLongTailIsNotLaunched()
{
    const QString currentFolder = testsupport::NewScratchFolder();
    UseSavedDocument(currentFolder + QStringLiteral("/A.BAT"), "echo zu lang> C:\\OUT.TXT\r\n");
    QDir::setCurrent(currentFolder);
    Interpreter = QStringLiteral("COMMAND.COM");
    CloseAfterRun = true;
    // "/C C:\A.BAT " and the parameter: with DOS's separator blank, 126 characters fit.
    StartParameter = QString(125 - 12 + 1, QLatin1Char('x'));

    // Has to be ready before the run: the error box is modal, and the click on the start button
    // does not come back until the box is closed.
    auto *error = testsupport::AnswerNextModal([](QWidget *modal) { testsupport::PressKey(modal, Qt::Key_Return); });
    // -1 is the wanted result, as no end mark may appear. A wait of two seconds is enough here,
    // where the usual one would last a minute.
    QCOMPARE(RunToEnd(false, 2000), -1);
    QVERIFY(error->seen);
    QCOMPARE(error->text, LaunchFailed);
    // The batch file would have written OUT.TXT, so its absence shows that the document did not
    // run by some other way either.
    QVERIFY(!QFileInfo::exists(currentFolder + QStringLiteral("/OUT.TXT")));
}

// F7 on a document too large to step through in DOSBox's own shell: the user is told
// that F9 runs it, and no DOSBox starts.
void DosBoxTest::tooLargeToStep()
{
    const QString folder = testsupport::NewScratchFolder();
    QByteArray text;
    while (text.size() <= platform::MaxSteppingDocument)
        text += "REM " + QByteArray(60, 'x') + "\r\n";
    UseSavedDocument(folder + QStringLiteral("/GROSS.BAT"), text);
    QDir::setCurrent(folder);
    Interpreter = QStringLiteral("COMMAND.COM");
    CloseAfterRun = true;

    const QStringList boxes = testsupport::AnswerInTurn([] { QCOMPARE(RunToEnd(true, 2000), -1); });
    QCOMPARE(boxes, QStringList{QStringLiteral("Information: GROSS.BAT ist zu groß, um sie Zeile für Zeile auszuführen "
                                               "(höchstens 8 MB). „Starten“ (F9) führt sie aus.")});
}

void DosBoxTest::steppingJob_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::vector<std::size_t>>("stops");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<bool>("closeAfterRun");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QByteArrayList>("files"); // "NAME=bytes" of the run's folder, but for its links

    // The copies wait at every line, or at the stops only; the wait program beside them.
    const QByteArray on1 = "@D:\\W.COM     W 00 0000001\r\n";
    const QByteArray off1 = "@REM D:\\W.COM W 00 0000001\r\n";
    const QByteArray on2 = "@D:\\W.COM     W 00 0000002\r\n";
    const QByteArray program = "W.COM=" + QByteArray(platform::WaitProgram().data(), qsizetype(platform::WaitProgram().size()));
    QTest::newRow("the copy under the document's name, on the run's drive")
        << "work" << "work/T.BAT" << QByteArray("ECHO a\r\nECHO b\r\n") << std::vector<std::size_t>() << "/F:720" << true
        << QStringList{"@MOUNT C \"~/work\"", "@MOUNT D \"@\"", "@CLS", "@C:", "@CALL D:\\T.BAT /F:720",
                       "@D:\\W.COM ENDE", "@EXIT"}
        << QByteArrayList{"T.BAT=" + on1 + "ECHO a\r\n" + on2 + "ECHO b\r\n", program};
    QTest::newRow("a stop on line 2, stays open")
        << "work" << "work/sub/T.BAT" << QByteArray("ECHO a\r\nECHO b\r\n") << std::vector<std::size_t>{2} << ""
        << false
        << QStringList{"@MOUNT C \"~/work\"", "@MOUNT D \"@\"", "@CLS", "@C:", "@CALL D:\\T.BAT", "@D:\\W.COM ENDE"}
        << QByteArrayList{"T.BAT=" + off1 + "ECHO a\r\n" + on2 + "ECHO b\r\n", program};
    // The document's own folder needs no drive: the copy runs in its place.
    QTest::newRow("a long name in another folder")
        << "work" << "Andere Dateien/Ein langer Name.bat" << QByteArray("CLS") << std::vector<std::size_t>() << ""
        << true
        << QStringList{"@MOUNT C \"~/work\"", "@MOUNT D \"@\"", "@CLS", "@C:", "@CALL D:\\EINLANGE.BAT",
                       "@D:\\W.COM ENDE", "@EXIT"}
        << QByteArrayList{"EINLANGE.BAT=" + on1 + "CLS", program};
    QTest::newRow("a name the run's folder has for itself, beside our batch file")
        << "work" << "work/run.bat" << QByteArray("CLS\r\n") << std::vector<std::size_t>() << "Gr\u00F6\u00DFe" << true
        << QStringList{"@MOUNT C \"~/work\"", "@MOUNT D \"@\"", "@CLS", "@C:", "@CALL D:\\RUN.BAT", "@D:\\W.COM ENDE",
                       "@EXIT"}
        << QByteArrayList{"RUN.BAT=@CALL D:\\_RUN.BAT Gr\xF6\xDF" "e\r\n", program, "_RUN.BAT=" + on1 + "CLS\r\n"};
    QTest::newRow("a name like a marker") << "work" << "work/step.txt" << QByteArray("CLS\r\n")
                                          << std::vector<std::size_t>() << "" << true
                                          << QStringList{"@MOUNT C \"~/work\"", "@MOUNT D \"@\"", "@CLS", "@C:",
                                                         "@CALL D:\\_STEP.TXT", "@D:\\W.COM ENDE", "@EXIT"}
                                          << QByteArrayList{program, "_STEP.TXT=" + on1 + "CLS\r\n"};
    // A batch file called by its bare name from the document's folder gets a copy of its
    // own; a name that a program of the folder takes first does not.
    QTest::newRow("called batch files") << "work" << "work/T.BAT" << QByteArray("CALL hilfe 1\r\nCALL PROG\r\n")
                                        << std::vector<std::size_t>() << "" << true
                                        << QStringList{"@MOUNT C \"~/work\"", "@MOUNT D \"@\"", "@CLS", "@C:",
                                                       "@CALL D:\\T.BAT", "@D:\\W.COM ENDE", "@EXIT"}
                                        << QByteArrayList{"HILFE.BAT=@D:\\W.COM     W 01 0000001\r\nECHO Hilfe\r\n",
                                                          "T.BAT=" + on1 + "CALL D:\\HILFE.BAT 1\r\n" + on2 + "CALL PROG\r\n",
                                                          program};
}

// A debug run in DOSBox's own shell: the copy in the run's own folder, the end marker
// after the run; nothing is written beside the document.
void DosBoxTest::steppingJob()
{
    QFETCH(QString, current);
    QFETCH(QString, document);
    QFETCH(QByteArray, text);
    QFETCH(std::vector<std::size_t>, stops);
    QFETCH(QString, parameter);
    QFETCH(bool, closeAfterRun);
    QFETCH(QStringList, commands);
    QFETCH(QByteArrayList, files);

    const QString root = testsupport::NewScratchFolder();
    const QString documentPath = root + QLatin1Char('/') + document;
    const QString documentFolder = MakeFolder(QFileInfo(documentPath).absolutePath());
    WriteFile(documentPath, text);
    WriteFile(documentFolder + QStringLiteral("/Hilfe.bat"), "ECHO Hilfe\r\n");
    WriteFile(documentFolder + QStringLiteral("/PROG.BAT"), "ECHO Prog\r\n");
    WriteFile(documentFolder + QStringLiteral("/prog.com"), "");
    platform::DosBoxJob job{QString(), documentPath, parameter, MakeFolder(root + QLatin1Char('/') + current), true,
                            closeAfterRun};
    job.stepping = true;
    job.stops = stops;
    const auto call = platform::PrepareDosBox(job);
    QVERIFY(call);
    commands.insert(commands.indexOf(QStringLiteral("@CLS")), KeyboardCommand);
    QCOMPARE(ReadableCommands(*call, root), commands);
    QCOMPARE(call->markerFolder, RunFolder(*call));
    QByteArrayList written;
    for (const QFileInfo &info : QDir(call->markerFolder).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name))
        written << QFile::encodeName(info.fileName()) + '=' + ReadFile(info.filePath());
    QCOMPARE(written, files);
    QCOMPARE(ReadableLinks(*call, root), QStringList());
    QStringList beside = QDir(documentFolder).entryList(QDir::Files);
    QStringList expected{QFileInfo(documentPath).fileName(), "Hilfe.bat", "PROG.BAT", "prog.com"};
    beside.sort();
    expected.sort();
    QCOMPARE(beside, expected);

    // A document that cannot be read cannot be copied.
    job.documentPath = root + QStringLiteral("/missing.bat");
    QVERIFY(!platform::PrepareDosBox(job));
}

// A switch of waits that could not be written (a device that takes no seek or write
// stands for the copy here) is not taken as made: the next switch to the same waits
// writes them.
void DosBoxTest::failedSwitchIsMadeByTheNext()
{
    const QString folder = testsupport::NewScratchFolder();
    WriteFile(folder + QStringLiteral("/T.BAT"), "ECHO a\r\nECHO b\r\n");
    const auto copies = platform::WriteSteppingCopies(folder + QStringLiteral("/T.BAT"),
                                                      MakeFolder(folder + QStringLiteral("/run")), 'D',
                                                      QStringLiteral("T.BAT"), {}, core::CharacterSet::Ansi);
    QVERIFY(copies);
    platform::SteppedFile &copy = copies->files.front();
    const QString path = copy.copyPath;
    copy.copyPath = QStringLiteral("/dev/full");
    QVERIFY(!platform::SwitchWaits(*copies, 0, {false, true}));
    copy.copyPath = path;
    QVERIFY(platform::SwitchWaits(*copies, 0, {false, true}));
    QCOMPARE(ReadFile(path), QByteArray("@REM D:\\W.COM W 00 0000001\r\nECHO a\r\n@D:\\W.COM     W 00 0000002\r\nECHO b\r\n"));
}

void DosBoxTest::languageFile_data()
{
    QTest::addColumn<QString>("settingsFile"); // in ~/.dosbox; empty: no such folder
    QTest::addColumn<QByteArray>("settings");  // "HOME" stands for the home
    QTest::addColumn<QString>("language");     // "path=kind" below the home, as MakeEntry makes it
    QTest::addColumn<bool>("ours");

    QTest::newRow("no settings of the user's") << "" << QByteArray() << "" << true;
    QTest::newRow("no language, as DOSBox writes its settings")
        << "VERSION.conf" << QByteArray("[dosbox]\nlanguage=\nmachine=svga_s3\n") << "" << true;
    QTest::newRow("a language of the user's")
        << "VERSION.conf" << QByteArray("[dosbox]\nlanguage=HOME/lang/french.lng\n") << "lang/french.lng=file" << false;
    QTest::newRow("in the settings' folder, by its name")
        << "VERSION.conf" << QByteArray("[DOSBox]\nLanguage = french.lng\r\n") << ".dosbox/french.lng=file" << false;
    QTest::newRow("in the home, by ~/")
        << "VERSION.conf" << QByteArray("[dosbox]\nlanguage=~/french.lng\n") << "french.lng=file" << false;
    // DOSBox would end at once, or wait for ever: our German file instead.
    QTest::newRow("a language file that is not there")
        << "VERSION.conf" << QByteArray("[dosbox]\nlanguage=HOME/lang/french.lng\n") << "" << true;
    QTest::newRow("a named pipe as the language file")
        << "VERSION.conf" << QByteArray("[dosbox]\nlanguage=~/french.lng\n") << "french.lng=fifo" << true;
    QTest::newRow("a folder as the language file")
        << "VERSION.conf" << QByteArray("[dosbox]\nlanguage=french.lng\n") << ".dosbox/french.lng=folder" << true;
    QTest::newRow("in another version's settings")
        << "dosbox-0.72.conf" << QByteArray("[dosbox]\nlanguage=french.lng\n") << ".dosbox/french.lng=file" << true;
}

// Every DOSBox that Tamrel starts gets our German texts, unless the user's own DOSBox
// settings name a language file that DOSBox can load.
void DosBoxTest::languageFile()
{
    QFETCH(QString, settingsFile);
    QFETCH(QByteArray, settings);
    QFETCH(QString, language);
    QFETCH(bool, ours);
    if (RealDosBox.isEmpty() && !settingsFile.isEmpty())
        QSKIP("DOSBox is not installed: its version names the settings");
    const QString home = QDir::homePath();
    if (!settingsFile.isEmpty())
        MakeEntry(DosBoxSettingsFolder() + QLatin1Char('/') + settingsFile, QStringLiteral("file"),
                  settings.replace("HOME", QFile::encodeName(home)));
    QString languagePath;
    if (!language.isEmpty())
        languagePath = MakeEntry(home + QLatin1Char('/') + language.section(QLatin1Char('='), 0, 0),
                                 language.section(QLatin1Char('='), 1), "\n");
    const auto call = platform::PrepareDosBox({QString(), QString(), {}, MakeFolder(testsupport::NewScratchFolder())});
    QDir(DosBoxSettingsFolder()).removeRecursively();
    if (!languagePath.isEmpty())
        QFile::remove(languagePath) || QDir(languagePath).removeRecursively();
    QVERIFY(call);
    const qsizetype at = call->arguments.indexOf(QStringLiteral("-lang"));
    if (!ours) {
        QCOMPARE(at, -1);
        return;
    }
    // After the settings, before the start-up commands.
    QCOMPARE(call->arguments.at(at - 1), QStringLiteral("-noautoexec"));
    const QString file = call->arguments.at(at + 1);
    QVERIFY(file.startsWith(call->workingFolder + QLatin1Char('/')));
    const std::string german = core::GermanLanguageFile();
    QCOMPARE(ReadFile(file), QByteArray(german.data(), qsizetype(german.size())));
}

void DosBoxTest::userSettingsRun_data()
{
    QTest::addColumn<QString>("settingsKind"); // of ~/.dosbox/VERSION.conf, as MakeEntry makes it; empty: none
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("language");     // "path=kind" below the home
    QTest::addColumn<bool>("told");

    QTest::newRow("no settings file, no ~/.dosbox") << "" << QByteArray() << "" << false;
    QTest::newRow("settings as a named pipe") << "fifo" << QByteArray() << "" << true;
    QTest::newRow("language names a file that is not there")
        << "file" << QByteArray("[dosbox]\nlanguage=french.lng\n") << "" << false;
    QTest::newRow("language names a named pipe")
        << "file" << QByteArray("[dosbox]\nlanguage=~/french.lng\n") << "french.lng=fifo" << false;
}

// F9 runs the batch file in a real DOSBox whatever the user's settings are; DOSBox writes
// nothing into the home, and settings that are no readable file are reported once.
void DosBoxTest::userSettingsRun()
{
    if (RealDosBox.isEmpty())
        QSKIP("DOSBox is not installed");
    QFETCH(QString, settingsKind);
    QFETCH(QByteArray, settings);
    QFETCH(QString, language);
    QFETCH(bool, told);
    const QString home = QDir::homePath();
    QString settingsPath;
    if (!settingsKind.isEmpty())
        settingsPath = MakeEntry(DosBoxSettingsFolder() + QStringLiteral("/VERSION.conf"), settingsKind, settings);
    if (!language.isEmpty())
        MakeEntry(home + QLatin1Char('/') + language.section(QLatin1Char('='), 0, 0), language.section(QLatin1Char('='), 1));
    const QStringList before = Entries(home);
    const QString folder = testsupport::NewScratchFolder();
    UseSavedDocument(folder + QStringLiteral("/LIEF.BAT"), "@echo gelaufen> C:\\LIEF.TXT\r\n");
    QDir::setCurrent(folder);
    CloseAfterRun = true;

    QString text;
    auto *box = testsupport::AnswerNextModal([&text](QWidget *modal) {
        text = qobject_cast<QMessageBox *>(modal) ? qobject_cast<QMessageBox *>(modal)->text() : QString();
        testsupport::PressKey(modal, Qt::Key_Return);
    }, told ? 20000 : 3000);
    const int status = RunToEnd(false);
    while (!box->done)
        QTest::qWait(20);
    const QStringList after = Entries(home);
    QDir(DosBoxSettingsFolder()).removeRecursively();
    if (!language.isEmpty())
        QFile::remove(home + QLatin1Char('/') + language.section(QLatin1Char('='), 0, 0));
    QCOMPARE(status, 0);
    QCOMPARE(ReadFile(folder + QStringLiteral("/LIEF.TXT")), QByteArray("gelaufen\r\n"));
    QCOMPARE(after, before);
    QCOMPARE(box->seen, told);
    if (told)
        QCOMPARE(text, QStringLiteral("Die DOSBox-Einstellungen %1 sind keine lesbare Datei; DOSBox startet ohne sie.")
                           .arg(settingsPath));
}

// The DOS window as Tamrel starts it writes its messages back (CONFIG -writelang writes
// to a path of the Linux side): they are ours, in code page 850.
void DosBoxTest::germanTextsLoaded()
{
    if (RealDosBox.isEmpty())
        QSKIP("DOSBox is not installed");
    const QString folder = testsupport::NewScratchFolder();
    const QString written = folder + QStringLiteral("/written.lng");
    // The document itself is the command: run through the main window, it makes that DOSBox write
    // out the messages it has loaded.
    UseSavedDocument(folder + QStringLiteral("/LANG.BAT"), "@CONFIG -writelang " + QFile::encodeName(written) + "\r\n");
    Interpreter = QStringLiteral("COMMAND.COM");
    CloseAfterRun = true;

    QCOMPARE(RunToEnd(false), 0);
    const QMap<QByteArray, QByteArray> messages = testsupport::ReadDosBoxLanguageFile(ReadFile(written));
    // Guards against a file that was cut short or could not be taken apart, before single messages
    // are looked up in it.
    QVERIFY(messages.size() > 200);
    // Goes through our own table, so a message of DOSBox's without a German text does not count as
    // an error here.
    for (const core::DosBoxMessage &message : core::GermanDosBoxMessages()) {
        const QByteArray name(message.name.data(), qsizetype(message.name.size()));
        // The table holds UTF-8 and DOSBox's file code page 850, so our text is converted before
        // the bytes are compared.
        const std::string text = core::Utf8ToBytes(core::CharacterSet::Oem850, message.text);
        QVERIFY2(messages.contains(name), name.constData());
        QCOMPARE(messages.value(name), QByteArray(text.data(), qsizetype(text.size())));
    }
    // Spelled out in bytes, because the loop above takes its expected values from our own
    // conversion and could not notice a mistake in it. The ü has to be the byte 81.
    QCOMPARE(messages.value("SHELL_CMD_PAUSE"), QByteArray("Dr\x81" "cken Sie eine beliebige Taste . . .\n"));
}

// Each German text names a message of DOSBox's own, keeps its printf fields in their order
// (DOSBox fills them in as they come) and ends with a line break where DOSBox's does.
void DosBoxTest::germanTextsKeepDosBoxFields()
{
    if (RealDosBox.isEmpty())
        QSKIP("DOSBox is not installed");
    const QString folder = testsupport::NewScratchFolder();
    const QString written = folder + QStringLiteral("/english.lng");
    WriteFile(folder + QStringLiteral("/empty.conf"), "");
    QProcess dosBox;
    dosBox.setWorkingDirectory(folder);
    // Started directly and without -lang, so the messages it writes are DOSBox's own.
    dosBox.start(RealDosBox, {QStringLiteral("-conf"), folder + QStringLiteral("/empty.conf"),
                              QStringLiteral("-noautoexec"), QStringLiteral("-c"),
                              QStringLiteral("CONFIG -writelang ") + written, QStringLiteral("-c"),
                              QStringLiteral("EXIT")});
    const bool ended = dosBox.waitForFinished(WaitMsAtMost);
    if (!ended)
        dosBox.kill();
    QVERIFY(ended);
    const QMap<QByteArray, QByteArray> english = testsupport::ReadDosBoxLanguageFile(ReadFile(written));
    QVERIFY(english.size() > 200);
    // Flags, width, precision and one letter: %d, %-10s and %5.2f match, and so does %%, which has
    // to be kept as well.
    const QRegularExpression field(QStringLiteral("%[-+ #0]*[0-9]*(\\.[0-9]+)?[a-zA-Z%]"));
    // Gives the fields in the order they stand in the text, so comparing two lists finds a field
    // that changed its place as well as one that was lost.
    const auto fields = [&field](const QString &text) {
        QStringList found;
        for (const QRegularExpressionMatch &match : field.globalMatch(text))
            found << match.captured();
        return found;
    };
    for (const core::DosBoxMessage &message : core::GermanDosBoxMessages()) {
        const QByteArray name(message.name.data(), qsizetype(message.name.size()));
        QVERIFY2(english.contains(name), name.constData());
        // Latin-1 turns each byte into one character, so line-drawing bytes in the text cannot
        // disturb the search for fields.
        const QString own = QString::fromLatin1(english.value(name));
        const QString german = QString::fromUtf8(message.text.data(), qsizetype(message.text.size()));
        QVERIFY2(fields(german) == fields(own), name.constData());
        // Both texts end with a line break or neither does; a difference would join two messages
        // on the screen or tear them apart.
        QVERIFY2(german.endsWith(QLatin1Char('\n')) == own.endsWith(QLatin1Char('\n')), name.constData());
    }
}

// The links last until the program ends, which a test cannot see from within. So this test program
// is started a second time with childMakesLinks alone, and afterwards the parent checks that the
// folder of links is gone and that the files behind the links are untouched.
void DosBoxTest::linkFoldersGoWhenProgramEnds()
{
    // A current folder that DOSBox must reach through a link, and a document with a long name.
    const QString root = testsupport::NewScratchFolder();
    const QString folder = MakeFolder(root + QStringLiteral("/say \"hi\""));
    // Lies in the folder behind the link @/C. Clearing up that went through the link instead of
    // removing it would delete this file.
    WriteFile(folder + QStringLiteral("/other.txt"), "kept");
    const QString document = MakeFolder(root + QStringLiteral("/docs")) + QStringLiteral("/Ein langer Name.bat");
    WriteFile(document, "@echo off\r\n");

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ChildVariable), root);
    child.setProcessEnvironment(environment);
    // Qt Test runs just the slot named as an argument, with initTestCase and cleanup around it.
    // The variable in the child's environment tells it which folder to use.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("childMakesLinks")});
    QVERIFY(child.waitForFinished(60000));
    const QByteArray output = child.readAllStandardOutput();
    QCOMPARE(child.exitCode(), 0);
    const qsizetype at = output.indexOf("links:");
    QVERIFY2(at >= 0, output.constData());
    // Takes what stands between "links:", six characters long, and the end of that line, as Qt
    // Test writes its own report to the same output.
    const QString links = QString::fromUtf8(output.mid(at + 6, output.indexOf('\n', at) - at - 6));
    // Makes sure that a folder of ours was really read. An empty path does not exist either, and
    // the next check would then prove nothing.
    QVERIFY(links.contains(QStringLiteral("tamrel-")));

    QVERIFY(!QFileInfo::exists(links));
    QCOMPARE(ReadFile(folder + QStringLiteral("/other.txt")), QByteArray("kept"));
    QCOMPARE(ReadFile(document), QByteArray("@echo off\r\n"));
}

// The part of linkFoldersGoWhenProgramEnds that runs in the child. In an ordinary run of all slots
// the variable is not set, and the slot skips.
void DosBoxTest::childMakesLinks()
{
    const QString root = qEnvironmentVariable(ChildVariable);
    if (root.isEmpty())
        QSKIP("runs only as the child process of linkFoldersGoWhenProgramEnds");
    const auto call = platform::PrepareDosBox({QString(), root + QStringLiteral("/docs/Ein langer Name.bat"), {},
                                               root + QStringLiteral("/say \"hi\""), false, true});
    QVERIFY(call);
    // The links have to exist at this point, one to a folder and one to a file; otherwise the
    // parent would find them gone without any clearing up.
    QCOMPARE(ReadableLinks(*call, root),
             (QStringList{"@/C=~/say \"hi\"", "@/D/EINLANGE.BAT=~/docs/Ein langer Name.bat"}));
    // Hands the parent the folder above the run's own, so that the parent's check covers whatever
    // the program made in it.
    printf("links:%s\n", qPrintable(call->workingFolder));
    // Output to a pipe is held back in a buffer; flushing it here keeps the line whole among what
    // Qt Test writes.
    fflush(stdout);
}

// A relative PATH entry means the current folder, which follows the file dialogs: a
// program named dosbox that came with a batch file is not the DOS machine.
void DosBoxTest::dosBoxNotTakenFromCurrentFolder()
{
    const QString folder = testsupport::NewScratchFolder();
    testsupport::WriteFile(folder + QStringLiteral("/dosbox"), "#!/bin/sh\ntouch planted\n");
    // Without its execute bit the file would be passed over for that reason alone, and the test
    // would say nothing about the folder.
    QFile::setPermissions(folder + QStringLiteral("/dosbox"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir::setCurrent(folder);
    // Both entries are relative, the first being the current folder itself. No absolute one is
    // left, so the lookup has to come back empty; cleanup puts the usual PATH back.
    qputenv("PATH", ".:dosbox-nowhere");
    QVERIFY(platform::DosBoxProgram().isEmpty());
    QVERIFY(!platform::DosBoxInstalled());
}

TAMREL_TEST_MAIN(DosBoxTest)
#include "tst_dosbox.moc"
