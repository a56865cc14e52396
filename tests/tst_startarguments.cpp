// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: which words are ours, which go to Qt, which file is opened, and the
// start with a file through the program's own start-up functions and the built program.
#include "core/StartArguments.h"
#include "tests/TestSupport.h"
#include "ui/MainUnit.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using testsupport::TextThenOK;

namespace {

// The tables are written as QStringList, while ParseStartArguments() takes std::string words.
// toStdString() gives UTF-8, and List() turns it back the same way, so a word outside ASCII
// survives the round trip.
std::vector<std::string> Words(const QStringList &list)
{
    std::vector<std::string> words;
    for (const QString &word : list)
        words.push_back(word.toStdString());
    return words;
}

QStringList List(const std::vector<std::string> &words)
{
    QStringList list;
    for (const std::string &word : words)
        list << QString::fromStdString(word);
    return list;
}

// Starts as the program's entry does: the command line read, the windows made, then the
// file opened.
void StartWith(const QStringList &arguments)
{
    // The parser expects the program name as the first word, as in argv, so it is put before the
    // row's arguments; without it the first argument would be taken for the name.
    const core::StartArguments start = core::ParseStartArguments(Words(QStringList{"tamrel"} + arguments));
    QCOMPARE(start.Action, core::StartAction::Run);
    // The windows must exist before OpenStartFile(). The order also decides which message box
    // comes first, and configurationMessagesComeFirst() checks that.
    testsupport::StartProgram();
    // File is unset when the command line names none, and then nothing is opened. The name is
    // decoded with QFile::decodeName() because it stands for a file name's bytes, not for ordinary
    // text.
    if (start.File)
        OpenStartFile(QFile::decodeName(start.File->c_str()));
}

// Runs the built program with no display at all.
struct ProgramRun {
    // Look at finished first: it is false when the program had to be killed and also when it could
    // not be started. exitCode has a meaning only if the program finished and did not crash.
    bool finished = false;
    bool crashed = false;
    int exitCode = -1;
    QString output;
    QString errors;
};

ProgramRun RunProgramWithoutDisplay(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // These variables could lead Qt to a display or choose its platform plugin. A test run is
    // often started with QT_QPA_PLATFORM set, and the child would inherit it; the rest of the
    // environment is passed on unchanged.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.start(qEnvironmentVariable("TAMREL_PROGRAM"), arguments);
    ProgramRun run;
    // A program that gets as far as its windows stays in its event loop and does not end by
    // itself. Running into the 30 seconds is therefore the sign that it did start, which
    // argumentsAfterEndOfOptionsNeverReachQt() relies on.
    run.finished = process.waitForFinished(30000);
    if (!run.finished) {
        // After the kill a second wait collects the ended process, so that its status and output
        // can be read below and the QProcess is not destroyed while its child runs.
        process.kill();
        process.waitForFinished();
    }
    // A killed program reports CrashExit as well, so crashed alone does not tell a crash from a
    // timeout; finished does.
    run.crashed = process.exitStatus() == QProcess::CrashExit;
    run.exitCode = process.exitCode();
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

// Each slot ending in _data fills the table for the slot of the same name. Qt Test runs init() and
// cleanup() around every single row, so each row starts in a new folder and what one row opens or
// writes does not reach the next.
class StartArgumentsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void parse_data();
    void parse();
    void parseCheck_data();
    void parseCheck();
    void programWithoutDisplay_data();
    void programWithoutDisplay();
    void argumentsAfterEndOfOptionsNeverReachQt();
    void programOpensFileWithQtsOption();
    void startFile_data();
    void startFile();
    void newFileIsSavedWithoutAsking();
    void configurationMessagesComeFirst();

private:
    QString Folder;   // the folder the program is started in
    // The working directory from before the test. It has to be kept because init() changes it and
    // opening a file moves the process into that file's folder.
    QString StartFolder;
};

void StartArgumentsTest::init()
{
    // Must be read before setCurrent() below, or cleanup() would go back to the scratch folder.
    StartFolder = QDir::currentPath();
    Folder = testsupport::NewScratchFolder();
    // With a readable configuration the start shows no message about it. startFile() depends on
    // that, since it prepares an answer for one box at most; configurationMessagesComeFirst()
    // removes the file again to get the message.
    testsupport::WriteValidConfiguration();
    QDir::setCurrent(Folder);
}

void StartArgumentsTest::cleanup()
{
    // Tests that only parse or run the built program make no windows, hence the check of Main.
    // Clearing the modified state before StopProgram() means that text typed by a test that failed
    // halfway is not left as an unsaved change.
    if (Main)
        Main->Edit->SetModified(false);
    testsupport::StopProgram();
    testsupport::ClearModalAnswers();
    // Undoes both the change made in init() and the move into an opened file's folder, so the next
    // init() saves the same folder again.
    QDir::setCurrent(StartFolder);
}

void StartArgumentsTest::parse_data()
{
    // The values after each newRow() must follow the order and the types of these columns. The
    // action is kept as an int, so the enum needs no registration with Qt's meta-type system;
    // parse() casts its result the same way.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("file");        // "<none>" when no file is named
    QTest::addColumn<QStringList>("toolkit"); // after the program name
    const int run = int(core::StartAction::Run);
    const int usage = int(core::StartAction::ShowUsage);
    const int version = int(core::StartAction::ShowVersion);
    const int refuse = int(core::StartAction::RefuseOption);
    const QString none = QStringLiteral("<none>");

    QTest::newRow("nothing") << QStringList{} << run << none << QStringList{};
    QTest::newRow("one file") << QStringList{"AUTOEXEC.BAT"} << run << "AUTOEXEC.BAT" << QStringList{};
    QTest::newRow("several: the first") << QStringList{"A.BAT", "B.BAT"} << run << "A.BAT" << QStringList{};
    QTest::newRow("leading dash after --") << QStringList{"--", "-x.bat"} << run << "-x.bat" << QStringList{};
    // Only the first "--" ends the options. The second is an ordinary word and, being the first
    // one after it, becomes the file; A.BAT is then a second file and is ignored.
    QTest::newRow("-- twice: the second is a file") << QStringList{"--", "--", "A.BAT"} << run << "--" << QStringList{};
    QTest::newRow("Qt's options after -- are files")
        << QStringList{"--", "-reverse", "-platform", "offscreen"} << run << "-reverse" << QStringList{};
    QTest::newRow("Qt's flag before the file") << QStringList{"-reverse", "A.BAT"} << run << "A.BAT" << QStringList{"-reverse"};
    // The parser has to know which of Qt's options take a value. If "-platform" were treated as a
    // plain flag, "offscreen" would become the file instead of A.BAT.
    QTest::newRow("a value is not the file")
        << QStringList{"-platform", "offscreen", "A.BAT"} << run << "A.BAT" << QStringList{"-platform", "offscreen"};
    QTest::newRow("Qt's option with two dashes")
        << QStringList{"--qwindowtitle", "Mein Titel", "A.BAT"} << run << "A.BAT" << QStringList{"--qwindowtitle", "Mein Titel"};
    // Here the value is part of the option's own word, so the next word must not be consumed as a
    // value: A.BAT stays the file.
    QTest::newRow("value after =") << QStringList{"-style=Fusion", "A.BAT"} << run << "A.BAT" << QStringList{"-style=Fusion"};
    QTest::newRow("Qt before --, file after")
        << QStringList{"-reverse", "--", "-style", "B.BAT"} << run << "-style" << QStringList{"-reverse"};
    // A missing value is not refused by the parser: the option is handed to Qt as it stands, and
    // the action is still Run.
    QTest::newRow("value missing at the end") << QStringList{"-platform"} << run << none << QStringList{"-platform"};
    // "--" is not swallowed as the value of "-style". It ends the options, so Qt gets "-style"
    // without a value and "-reverse" is a file name.
    QTest::newRow("-- where a value is due") << QStringList{"-style", "--", "-reverse"} << run << "-reverse" << QStringList{"-style"};
    QTest::newRow("empty word is no file") << QStringList{"", "B.BAT"} << run << "B.BAT" << QStringList{};
    QTest::newRow("lone dash is a file") << QStringList{"-"} << run << "-" << QStringList{};
    QTest::newRow("--help") << QStringList{"--help"} << usage << none << QStringList{};
    QTest::newRow("-h") << QStringList{"-h"} << usage << none << QStringList{};
    // A file named before "--help" is still recorded in File although the action is no longer Run.
    // Callers must therefore look at Action before they use File.
    QTest::newRow("--help after a file") << QStringList{"A.BAT", "--help"} << usage << "A.BAT" << QStringList{};
    QTest::newRow("--help after -- is a file") << QStringList{"--", "--help"} << run << "--help" << QStringList{};
    QTest::newRow("--version") << QStringList{"-reverse", "--version"} << version << none << QStringList{"-reverse"};
    // The same word as in the row "leading dash after --", but without the "--": it is refused and
    // not guessed to be a file.
    QTest::newRow("unknown option") << QStringList{"-x.bat"} << refuse << none << QStringList{};
    QTest::newRow("unknown long option") << QStringList{"A.BAT", "--neu"} << refuse << "A.BAT" << QStringList{};
}

void StartArgumentsTest::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QString, file);
    QFETCH(QStringList, toolkit);
    // The full path serves as program name here to show that it comes back unchanged as the first
    // toolkit word, where Qt expects argv[0].
    const core::StartArguments start = core::ParseStartArguments(Words(QStringList{"/usr/bin/tamrel"} + arguments));
    QCOMPARE(int(start.Action), action);
    // File is optional, so the unset case is mapped to the marker used in the table; that keeps it
    // apart from a file with any of the names in the rows.
    QCOMPARE(start.File ? QString::fromStdString(*start.File) : QStringLiteral("<none>"), file);
    QCOMPARE(List(start.ToolkitArguments), QStringList{"/usr/bin/tamrel"} + toolkit);
    // For RefuseOption, Refused holds the refused word itself, which begins with a dash. For
    // RefuseCheck it holds a message instead, as parseCheck_data() shows.
    if (start.Action == core::StartAction::RefuseOption)
        QVERIFY(start.Refused.starts_with("-"));
}

void StartArgumentsTest::parseCheck_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QStringList>("files");     // for Check
    QTest::addColumn<QString>("interpreter");   // for Check
    QTest::addColumn<QString>("refused");       // a part of what RefuseCheck says
    const int check = int(core::StartAction::Check);
    const int refuse = int(core::StartAction::RefuseCheck);
    const QString dos = QStringLiteral("COMMAND.COM");

    QTest::newRow("one file, COMMAND.COM") << QStringList{"--check", "A.BAT"} << check << QStringList{"A.BAT"} << dos << "";
    // With --check every file word counts, in the order given, and words before --check are
    // included. A plain start opens just the first one.
    QTest::newRow("--check anywhere before --")
        << QStringList{"A.BAT", "B.BAT", "--check", "C.BAT"} << check << QStringList{"A.BAT", "B.BAT", "C.BAT"} << dos << "";
    // After "--" even --check and --interpreter=4DOS.COM are file names, so the interpreter stays
    // at the default COMMAND.COM.
    QTest::newRow("words after -- are files")
        << QStringList{"--check", "--", "-x.bat", "--check", "--interpreter=4DOS.COM", "-reverse"} << check
        << QStringList{"-x.bat", "--check", "--interpreter=4DOS.COM", "-reverse"} << dos << "";
    QTest::newRow("--check after -- is a file") << QStringList{"--", "--check"} << int(core::StartAction::Run)
                                                << QStringList{} << "" << "";
    // The interpreter may come before --check and in any case; it is reported in capitals, so
    // "4dos.com" gives "4DOS.COM". Whether it was allowed can be decided only once all options are
    // read, as the row without --check shows.
    QTest::newRow("interpreter in any case, before --check")
        << QStringList{"--interpreter=4dos.com", "--check", "A.BAT"} << check << QStringList{"A.BAT"} << "4DOS.COM" << "";
    QTest::newRow("NDOS") << QStringList{"--check", "--interpreter=Ndos.Com", "A.BAT"} << check << QStringList{"A.BAT"}
                          << "NDOS.COM" << "";
    QTest::newRow("the last interpreter counts")
        << QStringList{"--check", "--interpreter=4DOS.COM", "--interpreter=command.com", "A.BAT"} << check
        << QStringList{"A.BAT"} << dos << "";
    // In check mode both words are kept as files. The row "empty word is no file" in parse_data()
    // expects the opposite for a plain start.
    QTest::newRow("empty word and lone dash are files")
        << QStringList{"--check", "", "-"} << check << QStringList{"", "-"} << dos << "";
    QTest::newRow("unknown interpreter") << QStringList{"--check", "--interpreter=CMD.EXE", "A.BAT"} << refuse
                                         << QStringList{} << "" << "\"CMD.EXE\"";
    QTest::newRow("empty interpreter") << QStringList{"--check", "--interpreter=", "A.BAT"} << refuse << QStringList{}
                                       << "" << "\"\"";
    // The name must be joined to the option by "=". The following 4DOS.COM is not taken as the
    // value, and the message has to mention the missing sign.
    QTest::newRow("interpreter as a word of its own")
        << QStringList{"--check", "--interpreter", "4DOS.COM", "A.BAT"} << refuse << QStringList{} << "" << "\"=\"";
    QTest::newRow("interpreter without --check") << QStringList{"--interpreter=4DOS.COM", "A.BAT"} << refuse
                                                 << QStringList{} << "" << "nur zusammen mit --check";
    // A check hands nothing to Qt, so one of its options is refused and named in the message
    // rather than silently dropped.
    QTest::newRow("Qt's option with --check") << QStringList{"-platform", "offscreen", "--check", "A.BAT"} << refuse
                                              << QStringList{} << "" << "\"-platform\" von Qt";
    QTest::newRow("no file") << QStringList{"--check"} << refuse << QStringList{} << "" << "mindestens eine Datei";
    QTest::newRow("no file, only --") << QStringList{"--check", "--"} << refuse << QStringList{} << ""
                                      << "mindestens eine Datei";
    // Help takes precedence over the complaint about the missing file, which "--check" alone would
    // bring.
    QTest::newRow("--help wins") << QStringList{"--check", "--help"} << int(core::StartAction::ShowUsage)
                                 << QStringList{} << "" << "";
    // An unknown option is reported as RefuseOption even with --check, and before the missing file
    // is noticed.
    QTest::newRow("unknown option") << QStringList{"--check", "-x.bat"} << int(core::StartAction::RefuseOption)
                                    << QStringList{} << "" << "-x.bat";
}

void StartArgumentsTest::parseCheck()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QStringList, files);
    QFETCH(QString, interpreter);
    QFETCH(QString, refused);
    const core::StartArguments start = core::ParseStartArguments(Words(QStringList{"tamrel"} + arguments));
    QCOMPARE(int(start.Action), action);
    // Files, interpreter and toolkit words are compared only for a check; in the other rows these
    // columns are mere fillers. The toolkit list must hold just the program name, since Qt's
    // options are refused together with --check.
    if (start.Action == core::StartAction::Check) {
        QCOMPARE(List(start.CheckFiles), files);
        QCOMPARE(QString::fromStdString(start.CheckInterpreter), interpreter);
        QCOMPARE(List(start.ToolkitArguments), QStringList{"tamrel"});
    }
    // The table gives only a part of the message, so its wording around that part can change
    // without breaking the test. On failure the whole message is printed.
    QVERIFY2(QString::fromStdString(start.Refused).contains(refused), start.Refused.c_str());
}

void StartArgumentsTest::programWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("errors");
    // The expected text comes from the same function the program's core offers. The row thus
    // checks that it reaches standard output complete and with exit code 0, not how it is worded.
    QTest::newRow("--help") << QStringList{"--help"} << 0
                            << QString::fromStdString(core::UsageText()) << QString();
    // "-platform xcb" without a display would make Qt give up. Exit code 0 and empty error output
    // show that help is printed before Qt is started.
    QTest::newRow("--help with Qt's options") << QStringList{"-platform", "xcb", "-reverse", "--help"} << 0
                                              << QString::fromStdString(core::UsageText()) << QString();
    QTest::newRow("--version") << QStringList{"--version"} << 0 << QStringLiteral("Tamrel 1.0\n") << QString();
    // Refusals go to standard error with exit code 2 and leave standard output empty, so a script
    // can tell them from requested output.
    QTest::newRow("unknown option") << QStringList{"-x.bat"} << 2 << QString()
                                    << QString::fromStdString(core::RefusalText("-x.bat"));
    // The complete sentence is needed here because programWithoutDisplay() compares the whole
    // error output, while parseCheck() looks for a part of it.
    QTest::newRow("--check without a file")
        << QStringList{"--check"} << 2 << QString()
        << QString::fromStdString(core::CheckRefusalText("--check braucht mindestens eine Datei."));
}

// No display is needed: the program ends before Qt would look for one.
void StartArgumentsTest::programWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, errors);
    if (qEnvironmentVariableIsEmpty("TAMREL_PROGRAM"))
        QSKIP("needs the built program (TAMREL_PROGRAM)");
    const ProgramRun run = RunProgramWithoutDisplay(arguments);
    // These two checks come first because the exit code says nothing about a program that was
    // killed or crashed. The outputs are compared exactly, so even one additional warning on
    // standard error fails the row.
    QVERIFY(run.finished);
    QVERIFY(!run.crashed);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.output, output);
    QCOMPARE(run.errors, errors);
}

// "-platform offscreen" after "--" names a file: Qt, had it seen the option, would have
// started without a display; it looks for the display and gives up.
void StartArgumentsTest::argumentsAfterEndOfOptionsNeverReachQt()
{
    if (qEnvironmentVariableIsEmpty("TAMREL_PROGRAM"))
        QSKIP("needs the built program (TAMREL_PROGRAM)");
    const ProgramRun run = RunProgramWithoutDisplay({"--", "-platform", "offscreen"});
    QVERIFY2(run.finished, "the program started: Qt took options from after \"--\"");
    // Qt ends the program by a fatal message, which usually aborts it; an ordinary exit with an
    // error code is accepted too.
    QVERIFY(run.crashed || run.exitCode != 0);
    // Shows that the program failed over the display and not for some other reason. The text is
    // Qt's own, so a Qt that words it differently would fail here.
    QVERIFY2(run.errors.contains(QStringLiteral("no Qt platform plugin could be initialized")), qPrintable(run.errors));
}

// The built program, started with Qt's option before the file: Qt takes "-platform
// offscreen" and needs no display, and the file is opened, which moves the program into
// the file's folder.
void StartArgumentsTest::programOpensFileWithQtsOption()
{
    const QString program = qEnvironmentVariable("TAMREL_PROGRAM");
    if (program.isEmpty())
        QSKIP("needs the built program (TAMREL_PROGRAM)");
    QDir(Folder).mkpath(QStringLiteral("sub"));
    testsupport::WriteFile(Folder + QStringLiteral("/sub/TEST.BAT"), "ECHO\r\n");
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The same variables are removed as in RunProgramWithoutDisplay(). That helper cannot be used
    // because it waits for the end of the program, and this one has to be observed while it runs.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    // "sub/TEST.BAT" is relative and is resolved against this folder. Starting in Folder also
    // makes the later move into Folder/sub visible.
    process.setWorkingDirectory(Folder);
    process.start(program, {"-platform", "offscreen", "sub/TEST.BAT"});
    QVERIFY(process.waitForStarted());
    // Linux shows a process's working directory as the link /proc/PID/cwd. The process ID is valid
    // only after waitForStarted() has succeeded.
    const QString folderOfProgram = QStringLiteral("/proc/%1/cwd").arg(process.processId());
    // The move happens some time after the start, so the link is polled for up to 20 seconds. The
    // kernel reports the real path, so Folder must not contain a symbolic link or the two would
    // never match.
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(folderOfProgram).symLinkTarget(), Folder + QStringLiteral("/sub"), 20000);
    QCOMPARE(process.state(), QProcess::Running);
    process.kill();
    process.waitForFinished();
}

void StartArgumentsTest::startFile_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("path");     // relative to the start folder; empty: untitled
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("failed");   // the path in the open failure, else empty
    QTest::addColumn<QString>("folderAfter");

    // "%F" stands for the scratch folder. This function runs before init(), when the row's folder
    // does not exist yet, so startFile() puts it in. The expected text has "\n" where the file on
    // disk has "\r\n".
    QTest::newRow("absolute") << QStringList{"%F/TEST.BAT"} << "TEST.BAT" << "ECHO HALLO\n" << "" << "";
    QTest::newRow("relative, in a subfolder") << QStringList{"sub/TEST.BAT"} << "sub/TEST.BAT" << "ECHO UNTEN\n" << "" << "sub";
    // The document's path is expected without the "..": "sub/../TEST.BAT" becomes Folder/TEST.BAT,
    // and the working directory stays at Folder.
    QTest::newRow("relative with ..") << QStringList{"sub/../TEST.BAT"} << "TEST.BAT" << "ECHO HALLO\n" << "" << "";
    QTest::newRow("several: the first") << QStringList{"sub/TEST.BAT", "TEST.BAT"} << "sub/TEST.BAT" << "ECHO UNTEN\n" << "" << "sub";
    QTest::newRow("leading dash after --") << QStringList{"--", "-x.bat"} << "-x.bat" << "ECHO MINUS\n" << "" << "";
    // A missing file is no failure as long as its folder exists: the document is empty but already
    // has the name, and the program moves into the folder.
    QTest::newRow("missing, in a folder that exists") << QStringList{"sub/NEU.BAT"} << "sub/NEU.BAT" << "" << "" << "sub";
    QTest::newRow("missing folder") << QStringList{"fehlt/NEU.BAT"} << "" << "" << "fehlt/NEU.BAT" << "";
    QTest::newRow("a folder") << QStringList{"ordner.bat"} << "" << "" << "ordner.bat" << "";
    // Opening a named pipe for reading blocks until something writes to it, so the start would
    // hang if the pipe were not turned down first.
    QTest::newRow("named pipe") << QStringList{"pipe.bat"} << "" << "" << "pipe.bat" << "";
    // The working directory may change only once the file is accepted. Changing it too early would
    // leave the program in "sub" with an untitled document.
    QTest::newRow("named pipe in a folder below: the folder stays")
        << QStringList{"sub/pipe.bat"} << "" << "" << "sub/pipe.bat" << "";
    // The link exists but its target does not. This must not pass for a new file like
    // "sub/NEU.BAT"; it is reported as a failure to open.
    QTest::newRow("link to nowhere") << QStringList{"link.bat"} << "" << "" << "link.bat" << "";
}

void StartArgumentsTest::startFile()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, path);
    QFETCH(QString, text);
    QFETCH(QString, failed);
    QFETCH(QString, folderAfter);
    QDir(Folder).mkpath(QStringLiteral("sub"));
    QDir(Folder).mkpath(QStringLiteral("ordner.bat"));
    testsupport::WriteFile(Folder + QStringLiteral("/TEST.BAT"), "ECHO HALLO\r\n");
    testsupport::WriteFile(Folder + QStringLiteral("/sub/TEST.BAT"), "ECHO UNTEN\r\n");
    testsupport::WriteFile(Folder + QStringLiteral("/-x.bat"), "ECHO MINUS\r\n");
    QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {Folder + QStringLiteral("/pipe.bat")}), 0);
    QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {Folder + QStringLiteral("/sub/pipe.bat")}), 0);
    // The first argument is the target, the second the link. The folder "fehlt" is never created,
    // so the link leads nowhere, and the row "missing folder" relies on the same absence.
    QVERIFY(QFile::link(Folder + QStringLiteral("/fehlt/ziel.bat"), Folder + QStringLiteral("/link.bat")));
    arguments.replaceInStrings(QStringLiteral("%F"), Folder);

    QString shown;
    // The answer must be arranged before the start, because the message box blocks inside
    // StartWith() until it is closed. In rows without a failure box stays null and must not be
    // used.
    testsupport::ModalAnswer *box = failed.isEmpty() ? nullptr : testsupport::AnswerNextModal(TextThenOK(shown));
    StartWith(arguments);

    if (failed.isEmpty()) {
        const QString absolute = Folder + QLatin1Char('/') + path;
        QCOMPARE(DocumentPath, absolute);
        QCOMPARE(DocumentName, QFileInfo(absolute).fileName());
        QCOMPARE(Main->windowTitle(), QFileInfo(absolute).fileName() + QStringLiteral(" - Tamrel 1.0"));
    } else {
        QVERIFY(box->seen);
        QCOMPARE(box->caption, QStringLiteral("Tamrel"));
        // The message names the absolute path although the argument was relative: "sub/pipe.bat"
        // is reported as Folder/sub/pipe.bat.
        QCOMPARE(shown, QStringLiteral("Datei %1/%2 kann nicht geöffnet werden.").arg(Folder, failed));
        QCOMPARE(DocumentName, QStringLiteral("Unbenannt"));
        QVERIFY(DocumentPath.isEmpty());
        QCOMPARE(Main->windowTitle(), QStringLiteral("Unbenannt - Tamrel 1.0"));
    }
    QCOMPARE(Main->Edit->PlainText(), text);
    QVERIFY(!Main->Edit->IsModified());
    // cleanPath() removes the slash left at the end when the program is expected to stay in Folder
    // itself.
    QCOMPARE(QDir::currentPath(), QDir::cleanPath(Folder + QLatin1Char('/') + folderAfter));
}

// As other editors do for "editor NEU.BAT": the first Save writes the named file.
void StartArgumentsTest::newFileIsSavedWithoutAsking()
{
    StartWith({"NEU.BAT"});
    QTest::keyClicks(Main->Edit, QStringLiteral("ECHO NEU"));
    // No dialog is expected here. The answer is set up all the same, before the click, because a
    // Save dialog would otherwise block TBSpeichernClick() and hang the test; this one would be
    // closed and show up in seen.
    testsupport::ModalAnswer *box = testsupport::AnswerNextModal([](QWidget *modal) { modal->close(); }, 500);
    Main->TBSpeichernClick();
    // seen can be judged only when the watching is over, so done is awaited first.
    QTRY_VERIFY(box->done);
    QVERIFY(!box->seen);
    // The text is written as typed, with no line end added after the last line.
    QCOMPARE(testsupport::ReadFile(Folder + QStringLiteral("/NEU.BAT")), QByteArray("ECHO NEU"));
    QVERIFY(!Main->Edit->IsModified());
    QCOMPARE(DocumentPath, Folder + QStringLiteral("/NEU.BAT"));
}

// The start is as without a file: the configuration's message, then the file's.
void StartArgumentsTest::configurationMessagesComeFirst()
{
    QFile::remove(testsupport::ConfigFile());
    QString first;
    QString second;
    // Both answers are queued before the start, since each box blocks until it is closed. seen
    // collects the captions in the order the boxes appear, which is what the comparison below
    // checks.
    auto seen = testsupport::AnswerModals({TextThenOK(first), TextThenOK(second)});
    StartWith({"fehlt/NEU.BAT"});
    QCOMPARE(*seen, (QStringList{"Fehler", "Tamrel"}));
    QVERIFY(first.startsWith(QStringLiteral("Kann Konfigurationsdatei nicht lesen.")));
    QCOMPARE(second, QStringLiteral("Datei %1/fehlt/NEU.BAT kann nicht geöffnet werden.").arg(Folder));
}

// The class with Q_OBJECT is defined in a .cpp file, so the code moc generates for it must be
// included here, after the definition.
TAMREL_TEST_MAIN(StartArgumentsTest)
#include "tst_startarguments.moc"
