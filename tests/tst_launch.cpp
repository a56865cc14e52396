// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the interpreter end to end: the test's own interpreters and terminals are
// small shell scripts on PATH that record their arguments and working folder, started
// for real from the main window's keys, menu items and toolbar buttons.
#include "platform/Launch.h"
#include "tests/PinnedTexts.h"
#include "tests/TestSupport.h"
#include "ui/MainUnit.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QToolButton>

#include <unistd.h>

namespace {

using pinned::LaunchFailed;
using testsupport::ReadRecords;
using testsupport::Record;
using testsupport::RecordingScript;
using testsupport::WaitForRecords;
using testsupport::WriteProgram;

// Children of this process that have ended but were never reaped.
int ZombieChildren()
{
    // A child counts when its stat file gives state Z and this process as the parent; the loop
    // looks at every folder under /proc, so no list of started processes has to be kept.
    int zombies = 0;
    const QString self = QString::number(getpid());
    // The listing also holds folders that are no process. "." leads to /proc/stat, which has no
    // bracket: lastIndexOf() gives -1, the text is taken from index 1 and its first field reads
    // "pu", so it is not counted.
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        const QByteArray stat = testsupport::ReadFile(QStringLiteral("/proc/%1/stat").arg(pid));
        // The second field is the program's name in brackets and may itself hold blanks and
        // brackets, so the cut comes after the last closing one: "12 (a b) Z 7 1" becomes "Z 7 1",
        // with the state first and the parent second.
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        // The size is tested first because a file that yields no text still splits into one empty
        // field, and fields[1] would then lie past the end.
        if (fields.size() > 1 && fields[0] == "Z" && fields[1] == self.toLatin1())
            ++zombies;
    }
    return zombies;
}

// F9 and F7 go to the editor as key presses. Other names are looked up as a toolbar button first
// and as a menu action second, so a button would win if both had the same object name. QFAIL
// leaves just this helper: the failure is recorded, but the calling test runs on.
void Trigger(const QString &trigger)
{
    if (trigger == QLatin1String("F9"))
        QTest::keyClick(Main->Edit, Qt::Key_F9);
    else if (trigger == QLatin1String("F7"))
        QTest::keyClick(Main->Edit, Qt::Key_F7);
    else if (auto *button = Main->findChild<QToolButton *>(trigger))
        QTest::mouseClick(button, Qt::LeftButton);
    else if (auto *action = Main->findChild<QAction *>(trigger))
        action->trigger();
    else
        QFAIL(qPrintable(QStringLiteral("no trigger ") + trigger));
}

} // namespace

// Tests of two kinds share this class. splitTail() and findProgram() call the platform functions
// directly; the others start a run from the main window and then read the files the scripts left
// in "records". A record's kind tells who wrote it: "interpreter" for a script that may be
// started, "terminal" for the terminal around it, "decoy" for one that must not be reached. init()
// builds a new folder tree and program for each data row, so rows do not see each other's records.
class LaunchTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test; init() and cleanup() run around each data
    // row, and cleanup() also after a row that failed halfway.
    void initTestCase();
    void init();
    void cleanup();

    void splitTail_data();
    void splitTail();
    void findProgram_data();
    void findProgram();

    void launch_data();
    void launch();
    void untitled_data();
    void untitled();
    void twiceInARowRunsTwoAtOnce();
    void xtermWhenNoDebianTerminal();
    void failures_data();
    void failures();
    void failedOpenKeepsFolder_data();
    void failedOpenKeepsFolder();
    void saveNotAdoptedKeepsFolder();

private:
    // Gives the document fixed text with DOS line ends; the tests vary its path, not its content,
    // since the interpreters are scripts that record their arguments.
    static void UseSavedDocument(const QString &path)
    {
        testsupport::UseSavedDocument(path, "@ECHO OFF\r\nECHO %1\r\n");
    }

    // Kept as raw bytes, the form in which the environment holds it, so that putting it back
    // changes nothing.
    QByteArray originalPath;
    QString originalFolder;
    QString root;    // scratch folder of the test
    QString bin;     // first on PATH: the test's interpreters and terminal
    QString alt;     // an alternative interpreter folder with lower-case names
    QString work;    // the document's folder and so the current one, holding decoy interpreters
    QString records; // what the scripts record
    // Full path of the saved document in "work"; tests that need another name, or none, build
    // their own.
    QString document;
};

void LaunchTest::initTestCase()
{
    // Both values are taken before init() first changes them: init() appends this PATH to the
    // test's own, and cleanup() restores both.
    originalPath = qgetenv("PATH");
    originalFolder = QDir::currentPath();
}

void LaunchTest::init()
{
    root = testsupport::NewScratchFolder();
    bin = root + QStringLiteral("/bin");
    alt = root + QStringLiteral("/alt");
    // A folder and a document whose path a shell would take apart in several ways.
    work = root + QStringLiteral("/Meine 'Batch' Dateien");
    records = root + QStringLiteral("/records");
    // The folders have to exist before the scripts are written into them; "rel" lies under "work"
    // so that the relative PATH entry of that name has something to lead to.
    for (const QString &folder : {bin, alt, work, records, work + QStringLiteral("/rel")})
        QDir().mkpath(folder);
    // The same three names go into "bin" and, as decoys, into the current folder and its "rel"
    // folder. A search that followed an empty, "." or relative PATH entry could thus start a
    // program and leave a "decoy" record.
    for (const char *name : {"COMMAND.COM", "NDOS.COM", "4DOS.COM"}) {
        WriteProgram(bin + QLatin1Char('/') + QLatin1String(name), RecordingScript(records, "interpreter"));
        WriteProgram(work + QLatin1Char('/') + QLatin1String(name), RecordingScript(records, "decoy"));
        WriteProgram(work + QStringLiteral("/rel/") + QLatin1String(name), RecordingScript(records, "decoy"));
    }
    // Lower case here against upper case in "bin" lets launch() tell from the path alone which
    // folder a program came from, and shows that the lookup ignores case.
    for (const char *name : {"command.com", "ndos.com", "4dos.com"})
        WriteProgram(alt + QLatin1Char('/') + QLatin1String(name), RecordingScript(records, "interpreter"));
    WriteProgram(bin + QStringLiteral("/x-terminal-emulator"), RecordingScript(records, "terminal"));
    // Empty, "." and relative entries all mean the current folder: none of them is searched.
    qputenv("PATH", QFile::encodeName(bin) + "::.:rel:" + originalPath);
    // From here on "." and "rel" in PATH point at the decoys; "work" is also the folder in which a
    // run of an untitled document is expected to start.
    QDir::setCurrent(work);

    // Read by a shell, this name would end a command at the semicolon and create the files w and
    // v; launch() checks that neither exists.
    document = work + QStringLiteral("/Test ; $(touch w) `touch v`.bat");

    testsupport::WriteValidConfiguration();
    testsupport::StartProgram();
    Main->activateWindow();
    // The function keys are sent to the editor as key presses and act as shortcuts of its window,
    // so the tests may not begin before that window is active.
    QVERIFY(QTest::qWaitForWindowActive(Main));
}

void LaunchTest::cleanup()
{
    // Lets go of scripts that still wait for this file when twiceInARowRunsTwoAtOnce() failed
    // before removing it itself.
    QFile::remove(records + QStringLiteral("/hold"));
    // Clears the modified mark before the program is stopped, so that typed test text is not taken
    // for unsaved work.
    Main->Edit->SetModified(false);
    testsupport::StopProgram();
    testsupport::ClearModalAnswers();
    qputenv("PATH", originalPath);
    QDir::setCurrent(originalFolder);
    // launch() sets this global, and a run appends it to the arguments; left standing, "/F:720" of
    // one row would turn up in the next test's run.
    StartParameter.clear();
}

void LaunchTest::splitTail_data()
{
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QStringList>("arguments");

    // The blank at the end closes the last argument and opens no new one: two arguments come out,
    // not three.
    QTest::newRow("run tail with its trailing blank")
        << QStringLiteral("/C \"/tmp/a b/T.BAT\" ") << QStringList{"/C", "/tmp/a b/T.BAT"};
    // Quotes make an argument even with nothing between them, which blanks alone do not. An
    // untitled document's run depends on this, as its tail is exactly this shape.
    QTest::newRow("empty quotes are an empty argument") << QStringLiteral("/K \"\" ") << QStringList{"/K", ""};
    QTest::newRow("runs of blanks and tabs") << QStringLiteral("  a \t  b  ") << QStringList{"a", "b"};
    // A quote starts no new argument, it only switches whether blanks separate: ab, then "c d",
    // then e give the single word "abc de", and the blank before f ends it.
    QTest::newRow("quote in the middle of a word")
        << QStringLiteral("ab\"c d\"e f") << QStringList{"abc de", "f"};
    // Doubled quotes are no escape for a quote sign. The second word, four quotes in a row, is two
    // empty pairs joined into one empty argument.
    QTest::newRow("adjacent quoted parts join") << QStringLiteral("\"a\"\"b\" \"\"\"\"") << QStringList{"ab", ""};
    // Without a closing quote the rest of the tail belongs to the argument, its double blank
    // included.
    QTest::newRow("unclosed quote runs to the end") << QStringLiteral("x \"y  z") << QStringList{"x", "y  z"};
    QTest::newRow("shell characters are plain text")
        << QStringLiteral("$(touch x); echo `id` & del *.* | >y")
        << QStringList{"$(touch", "x);", "echo", "`id`", "&", "del", "*.*", "|", ">y"};
    // A backslash before a quote does not escape it, so a quoted DOS folder such as "D:\" ends at
    // its second quote and keeps its backslash.
    QTest::newRow("backslashes stay") << QStringLiteral("C:\\BATCH\\ \"D:\\\"") << QStringList{"C:\\BATCH\\", "D:\\"};
    // The result is an empty list, not a list with one empty string.
    QTest::newRow("empty tail") << QString() << QStringList{};
    QTest::newRow("blanks only") << QStringLiteral("   ") << QStringList{};
}

void LaunchTest::splitTail()
{
    QFETCH(QString, tail);
    QFETCH(QStringList, arguments);
    QCOMPARE(platform::SplitCommandTail(tail), arguments);
}

// The rows rest on the tree that findProgram() builds: "a" and then "b" on PATH, "i" as
// interpreter folder, "cwd" as current folder. Together they fix the order of the search:
// interpreter folder, Tamrel DOS folder, PATH; within one folder the exact spelling comes before
// one that differs in case.
void LaunchTest::findProgram_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("interpreterFolder"); // relative to the scratch folder, or as it stands
    QTest::addColumn<QString>("found");             // relative to the scratch folder; empty: not found
    QTest::addColumn<QStringList>("tamrelDos");     // the files in the user's Tamrel DOS folder

    QTest::newRow("empty name") << QString() << QString() << QString() << QStringList();
    // "a" comes first on PATH, but its COMMAND.COM is a folder, so the search goes on to the file
    // in "b".
    QTest::newRow("a folder of that name is passed over")
        << QStringLiteral("COMMAND.COM") << QString() << QStringLiteral("b/COMMAND.COM") << QStringList();
    QTest::newRow("exact case wins in its folder")
        << QStringLiteral("command.com") << QString() << QStringLiteral("b/command.com") << QStringList();
    // "b" holds the exact spelling NDOS.COM, yet the ndos.com of "a" is found: the order of the
    // folders counts before the spelling.
    QTest::newRow("case is ignored")
        << QStringLiteral("NDOS.COM") << QString() << QStringLiteral("a/ndos.com") << QStringList();
    QTest::newRow("interpreter folder before PATH")
        << QStringLiteral("NDOS.COM") << QStringLiteral("i") << QStringLiteral("i/Ndos.Com") << QStringList();
    const QStringList dos{QStringLiteral("COMMAND.COM"), QStringLiteral("ndos.com")};
    QTest::newRow("Tamrel DOS folder before PATH")
        << QStringLiteral("COMMAND.COM") << QString() << QStringLiteral("data/tamrel/dos/COMMAND.COM") << dos;
    // The interpreter folder does not exist, which ends nothing: the search moves on to the next
    // place.
    QTest::newRow("Tamrel DOS folder, case ignored")
        << QStringLiteral("NDOS.COM") << QStringLiteral("/nonexistent") << QStringLiteral("data/tamrel/dos/ndos.com")
        << dos;
    QTest::newRow("interpreter folder before Tamrel DOS folder")
        << QStringLiteral("NDOS.COM") << QStringLiteral("i") << QStringLiteral("i/Ndos.Com") << dos;
    QTest::newRow("missing interpreter folder") << QStringLiteral("NDOS.COM") << QStringLiteral("/nonexistent")
                                                << QStringLiteral("a/ndos.com") << QStringList();
    // "." would lead to cwd/4DOS.COM, which exists; finding b/4dos.com instead shows that the
    // setting was passed over.
    QTest::newRow("relative interpreter folder is not used")
        << QStringLiteral("4DOS.COM") << QStringLiteral(".") << QStringLiteral("b/4dos.com") << QStringList();
    // X.COM exists in "cwd" alone, and PATH holds both an empty entry and ".", so it would be
    // found if either were followed.
    QTest::newRow("current folder never searched")
        << QStringLiteral("X.COM") << QString() << QString() << QStringList();
    QTest::newRow("relative PATH entry never searched")
        << QStringLiteral("Y.COM") << QString() << QString() << QStringList();
    // Joined to the PATH folder "a", this name would reach an existing file, b/COMMAND.COM; it
    // still has to come back empty.
    QTest::newRow("a name with a folder part is no bare name")
        << QStringLiteral("../b/COMMAND.COM") << QString() << QString() << QStringList();
}

void LaunchTest::findProgram()
{
    QFETCH(QString, name);
    QFETCH(QString, interpreterFolder);
    QFETCH(QString, found);
    QFETCH(QStringList, tamrelDos);

    const QString base = testsupport::NewScratchFolder();
    for (const char *folder : {"a/COMMAND.COM", "b", "i", "cwd/rel", "data/tamrel/dos"})
        QDir(base).mkpath(QLatin1String(folder));
    for (const char *file : {"a/ndos.com", "b/COMMAND.COM", "b/command.com", "b/NDOS.COM", "b/4dos.com",
                             "i/Ndos.Com", "cwd/4DOS.COM", "cwd/X.COM", "cwd/rel/Y.COM"})
        WriteProgram(base + QLatin1Char('/') + QLatin1String(file), "#!/bin/sh\n");
    // These files hold two bytes of DOS code and no script line; they are looked up by name and
    // not started here.
    for (const QString &file : tamrelDos)
        WriteProgram(base + QStringLiteral("/data/tamrel/dos/") + file, "\xCD\x20");
    qputenv("PATH", QFile::encodeName(base) + "/a:" + QFile::encodeName(base) + "/b::.:rel");
    const QByteArray originalData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(base) + "/data");
    // The guard puts the variable back on every way out, including the early return of a failed
    // QCOMPARE; cleanup() does not know about it.
    const auto restoreData = qScopeGuard([&] { qputenv("XDG_DATA_HOME", originalData); });
    QDir::setCurrent(base + QStringLiteral("/cwd"));

    // "i" becomes a full path below the scratch folder. An empty value, an absolute path and "."
    // are handed on as they stand, because the rows are about those very values.
    const QString folder = interpreterFolder.isEmpty() || !QDir::isRelativePath(interpreterFolder)
                               || interpreterFolder == QLatin1String(".")
                               ? interpreterFolder
                               : base + QLatin1Char('/') + interpreterFolder;
    QCOMPARE(platform::FindProgram(name, folder), found.isEmpty() ? QString() : base + QLatin1Char('/') + found);
}

// The rows show how a command line is put together. F7, MDebug and TBDebug put "/Y" in front, the
// other triggers do not; closeAfterRun chooses "/C" over "/K"; then come the document and the
// split parameter. NDOS.COM and 4DOS.COM are taken from the interpreter folder where it exists,
// while COMMAND.COM comes from PATH even with "alt" set.
void LaunchTest::launch_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("interpreter");
    QTest::addColumn<QString>("interpreterPath"); // "alt": the test's alternative folder
    QTest::addColumn<bool>("closeAfterRun");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("program");         // the interpreter started, relative to the scratch folder
    QTest::addColumn<QStringList>("arguments");   // "DOC" stands for the document's path

    const QString alternative = QStringLiteral("alt");
    QTest::newRow("F9, stay open") << "F9" << "COMMAND.COM" << alternative << false << QString()
                                   << "bin/COMMAND.COM" << QStringList{"/K", "DOC"};
    QTest::newRow("F7, close, parameter") << "F7" << "COMMAND.COM" << alternative << true << "/F:720"
                                          << "bin/COMMAND.COM" << QStringList{"/Y", "/C", "DOC", "/F:720"};
    QTest::newRow("menu Starten, NDOS.COM from its folder")
        << "MStarten" << "NDOS.COM" << alternative << true << QString() << "alt/ndos.com"
        << QStringList{"/C", "DOC"};
    QTest::newRow("menu Debug, 4DOS.COM from its folder")
        << "MDebug" << "4DOS.COM" << alternative << false << "-e" << "alt/4dos.com"
        << QStringList{"/Y", "/K", "DOC", "-e"};
    // A DOS path is just a relative name on Linux, so it is not used as a folder and the program
    // comes from PATH.
    QTest::newRow("toolbar Starten, 4DOS.COM folder no folder here")
        << "TBStart" << "4DOS.COM" << "D:\\4DOS" << false << QString() << "bin/4DOS.COM"
        << QStringList{"/K", "DOC"};
    // The parameter splits by the rules of splitTail(): a, then "b  c" with both blanks, then an
    // empty argument.
    QTest::newRow("toolbar Debug, NDOS.COM, quoted parameter")
        << "TBDebug" << "NDOS.COM" << QString() << true << "a \"b  c\" \"\"" << "bin/NDOS.COM"
        << QStringList{"/Y", "/C", "DOC", "a", "b  c", ""};
    QTest::newRow("shell text in the parameter runs nothing")
        << "F9" << "COMMAND.COM" << alternative << true << "$(touch x); echo y `touch z` & del *.*"
        << "bin/COMMAND.COM"
        << QStringList{"/C", "DOC", "$(touch", "x);", "echo", "y", "`touch", "z`", "&", "del", "*.*"};
}

void LaunchTest::launch()
{
    QFETCH(QString, trigger);
    QFETCH(QString, interpreter);
    QFETCH(QString, interpreterPath);
    QFETCH(bool, closeAfterRun);
    QFETCH(QString, parameter);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);

    Interpreter = interpreter;
    InterpreterPath = interpreterPath == QLatin1String("alt") ? alt : interpreterPath;
    CloseAfterRun = closeAfterRun;
    StartParameter = parameter;
    UseSavedDocument(document);
    // The pattern is anchored, so an argument is replaced only if it is "DOC" as a whole.
    arguments.replaceInStrings(QRegularExpression(QStringLiteral("^DOC$")), document);
    const QString started = root + QLatin1Char('/') + program;

    // Has to be set before Trigger(): an unexpected modal box would hold that call in its own
    // event loop, and the test would hang instead of reporting the box's text.
    auto *unexpected = testsupport::AnswerNextModal([](QWidget *modal) { modal->close(); }, 300);
    Trigger(trigger);
    QTRY_VERIFY(unexpected->done);
    QVERIFY2(!unexpected->seen, qPrintable(unexpected->text));

    const QList<Record> terminal = WaitForRecords(records, QStringLiteral("terminal"), 1);
    const QList<Record> run = WaitForRecords(records, QStringLiteral("interpreter"), 1);
    QCOMPARE(terminal.size(), 1);
    QCOMPARE(terminal[0].program, bin + QStringLiteral("/x-terminal-emulator"));
    // The scratch path may contain symbolic links, whereas a process reports its folder with links
    // resolved; hence the canonical form.
    QCOMPARE(terminal[0].folder, QDir(work).canonicalPath());
    // The terminal gets "-e", the program and each argument separately. The interpreter's own
    // record below shows that they also arrived there unchanged, with no shell taking the path
    // apart.
    QCOMPARE(terminal[0].arguments, QStringList({QStringLiteral("-e"), started}) + arguments);
    QCOMPARE(run.size(), 1);
    QCOMPARE(run[0].program, started);
    QCOMPARE(run[0].folder, QDir(work).canonicalPath());
    QCOMPARE(run[0].arguments, arguments);
    QVERIFY(ReadRecords(records, QStringLiteral("decoy")).isEmpty());

    // Holds the name chosen in the settings, not the path at which the program was found.
    QCOMPARE(LaunchFile, interpreter);
    QCOMPARE(SwitchLetter, QLatin1Char(closeAfterRun ? 'C' : 'K'));
    // Files that "touch" in the document's name or in the parameter would have created in the
    // current folder if a shell had read the command line.
    for (const char *made : {"x", "y", "z", "w", "v"})
        QVERIFY2(!QFile::exists(work + QLatin1Char('/') + QLatin1String(made)), made);
}

// An untitled document: Save asks for a file name. Cancelled, the run goes on with an
// empty quoted path; saved, it runs the new file in the new file's folder.
void LaunchTest::untitled_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("save dialog cancelled") << false;
    QTest::newRow("saved in the dialog") << true;
}

void LaunchTest::untitled()
{
    QFETCH(bool, save);
    Interpreter = QStringLiteral("COMMAND.COM");
    CloseAfterRun = false;
    QTest::keyClicks(Main->Edit, QStringLiteral("ECHO"));
    const QString chosen = root + QStringLiteral("/Andere 'Batch' Dateien/Neu.bat");
    // The folder has to exist already, as the file is to be saved straight into it.
    QDir().mkpath(QFileInfo(chosen).absolutePath());
    QString dialogName;
    auto *answer = testsupport::AnswerNextModal([&](QWidget *dialog) {
        dialogName = dialog->objectName();
        if (save) {
            // Typed key by key, the name would open the dialog's completion list, which
            // takes the Enter.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(chosen);
            testsupport::PressKey(dialog, Qt::Key_Return);
        } else {
            testsupport::PressKey(dialog, Qt::Key_Escape);
        }
        // If the key did not close the dialog, it is closed here; otherwise its event loop, and
        // with it the key press below, would not return.
        if (dialog->isVisible()) {
            qWarning("save dialog still open");
            dialog->close();
        }
    });
    QTest::keyClick(Main->Edit, Qt::Key_F9);
    QTRY_VERIFY(answer->done);
    QVERIFY(answer->seen);
    QCOMPARE(answer->className, QStringLiteral("QFileDialog"));
    QCOMPARE(dialogName, QStringLiteral("SaveDialog1"));

    const QList<Record> run = WaitForRecords(records, QStringLiteral("interpreter"), 1);
    QCOMPARE(run.size(), 1);
    QCOMPARE(run[0].arguments, QStringList({QStringLiteral("/K"), save ? chosen : QString()}));
    // Saving moves the run into the new file's folder; after a cancelled dialog it stays in
    // "work", the current folder since init().
    QCOMPARE(run[0].folder, QDir(save ? QFileInfo(chosen).absolutePath() : work).canonicalPath());
    // The tail ends in a blank and keeps its quotes round an empty name: this form makes splitting
    // yield an empty second argument instead of none.
    QCOMPARE(LaunchParameters, save ? QStringLiteral("/K \"%1\" ").arg(chosen) : QStringLiteral("/K \"\" "));
    QCOMPARE(DocumentName, save ? QStringLiteral("Neu.bat") : UntitledName);
    QCOMPARE(QFile::exists(chosen), save);
}

// Nothing waits for an interpreter: both runs are under way at the same time, the editor
// takes input meanwhile, and no ended process is left unreaped.
void LaunchTest::twiceInARowRunsTwoAtOnce()
{
    Interpreter = QStringLiteral("COMMAND.COM");
    CloseAfterRun = true;
    UseSavedDocument(document);
    // As long as this file exists the scripts record their start but do not finish, so two quick
    // starts are sure to overlap.
    testsupport::WriteFile(records + QStringLiteral("/hold"), "");
    QTest::keyClick(Main->Edit, Qt::Key_F7);
    QTest::keyClick(Main->Edit, Qt::Key_F7);
    const QList<Record> run = WaitForRecords(records, QStringLiteral("interpreter"), 2);
    QCOMPARE(run.size(), 2);
    for (const Record &record : run)
        QCOMPARE(record.arguments, QStringList({QStringLiteral("/Y"), QStringLiteral("/C"), document}));
    QTest::keyClicks(Main->Edit, QStringLiteral("REM"));
    QVERIFY(Main->Edit->PlainText().contains(QStringLiteral("REM")));
    // No script had finished when the typed text was already in the editor, so neither the second
    // start nor the typing waited for a run to end.
    QVERIFY(QDir(records).entryList({QStringLiteral("finished.*")}, QDir::Files).isEmpty());

    QFile::remove(records + QStringLiteral("/hold"));
    QTRY_COMPARE_WITH_TIMEOUT(QDir(records).entryList({QStringLiteral("finished.*")}, QDir::Files).size(), 2, 10000);
    // Tried repeatedly, because a script writes its "finished" file shortly before it ends and can
    // be reaped only after that.
    QTRY_COMPARE(ZombieChildren(), 0);
}

void LaunchTest::xtermWhenNoDebianTerminal()
{
    QFile::rename(bin + QStringLiteral("/x-terminal-emulator"), bin + QStringLiteral("/xterm"));
    // PATH is cut down to "bin", or an x-terminal-emulator installed on the system would be found
    // in place of the renamed script.
    qputenv("PATH", QFile::encodeName(bin));
    Interpreter = QStringLiteral("COMMAND.COM");
    CloseAfterRun = true;
    UseSavedDocument(document);
    QTest::keyClick(Main->Edit, Qt::Key_F9);
    const QList<Record> terminal = WaitForRecords(records, QStringLiteral("terminal"), 1);
    QCOMPARE(terminal.size(), 1);
    QCOMPARE(terminal[0].program, bin + QStringLiteral("/xterm"));
    QCOMPARE(terminal[0].arguments,
             QStringList({QStringLiteral("-e"), bin + QStringLiteral("/COMMAND.COM"), QStringLiteral("/C"), document}));
    QCOMPARE(WaitForRecords(records, QStringLiteral("interpreter"), 1).size(), 1);
}

// The expected hints also show which obstacle is named: a quote in a folder's name comes before
// one in the file name, and a double quote is reported although interpreter, terminal and DOSBox
// could be found.
void LaunchTest::failures_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("interpreter");
    QTest::addColumn<QString>("found");    // "path": a Linux program on PATH; "dos": a DOS program under "Pfad:"; "": none
    QTest::addColumn<bool>("terminal");    // a terminal can be found
    QTest::addColumn<bool>("dosBox");      // DOSBox can be found
    QTest::addColumn<QString>("fileName"); // the document's name, with a folder of its own if any
    QTest::addColumn<QString>("hint");     // the information box after the error; empty: none

    const QString plain = QStringLiteral("TEST.BAT");
    QTest::newRow("no interpreter chosen") << "F9" << QString() << "path" << true << true << plain << QString();
    // The decoys in the current folder and in "rel" remain, and PATH has entries that lead there;
    // the run has to fail all the same.
    QTest::newRow("NDOS.COM only in the current folder")
        << "F7" << "NDOS.COM" << "" << true << true << plain << QString();
    QTest::newRow("4DOS.COM nowhere") << "MStarten" << "4DOS.COM" << "" << true << true << plain << QString();
    QTest::newRow("no terminal")
        << "TBStart" << "COMMAND.COM" << "path" << false << true << plain << pinned::TerminalMissing;
    QTest::newRow("no terminal, debug run")
        << "F7" << "4DOS.COM" << "path" << false << true << plain << pinned::TerminalMissing;
    // Put between quotes, this name would fall apart by the rules of splitTail(): the path up to
    // "Bericht ", then -C, then Mai.bat, three arguments in place of one.
    QTest::newRow("double quote in the document path") << "F9" << "COMMAND.COM" << "path" << true << true
                                                       << QStringLiteral("Bericht \" -C \"Mai.bat") << pinned::QuoteInName;
    QTest::newRow("double quote, debug run")
        << "TBDebug" << "NDOS.COM" << "path" << true << true << QStringLiteral("q\"x.bat") << pinned::QuoteInName;
    QTest::newRow("double quote in the folder's name")
        << "F9" << "COMMAND.COM" << "path" << true << true << QStringLiteral("Bericht \"Mai\"/TEST.BAT")
        << pinned::QuoteInFolder;
    QTest::newRow("double quote in a folder further up, debug run")
        << "F7" << "4DOS.COM" << "path" << true << true << QStringLiteral("a\"b/unten/TEST.BAT") << pinned::QuoteInFolder;
    QTest::newRow("double quote in the folder and the file name")
        << "F9" << "NDOS.COM" << "path" << true << true << QStringLiteral("x\"y/q\"x.bat") << pinned::QuoteInFolder;
    QTest::newRow("F9, no DOSBox, no COMMAND.COM")
        << "F9" << "COMMAND.COM" << "" << true << false << plain << pinned::DosBoxMissing;
    QTest::newRow("F7, no DOSBox, no COMMAND.COM")
        << "F7" << "COMMAND.COM" << "" << true << false << plain << pinned::DosBoxMissing;
    // Here a 4DOS.COM is found, but it is a DOS program, which needs DOSBox to run.
    QTest::newRow("F9, no DOSBox for 4DOS.COM")
        << "F9" << "4DOS.COM" << "dos" << true << false << plain << pinned::DosBoxMissing;
    QTest::newRow("F7, no DOSBox for 4DOS.COM")
        << "F7" << "4DOS.COM" << "dos" << true << false << plain << pinned::DosBoxMissing;
}

// A run that cannot start says once what is missing: the error box, then at most one
// information box. Nothing runs meanwhile.
void LaunchTest::failures()
{
    QFETCH(QString, trigger);
    QFETCH(QString, interpreter);
    QFETCH(QString, found);
    QFETCH(bool, terminal);
    QFETCH(bool, dosBox);
    QFETCH(QString, fileName);
    QFETCH(QString, hint);

    // Takes away the script that init() put on PATH. With no interpreter chosen the path would
    // name the "bin" folder itself, hence the first test.
    if (!interpreter.isEmpty() && found != QLatin1String("path"))
        QVERIFY(QFile::remove(bin + QLatin1Char('/') + interpreter));
    if (!terminal)
        QVERIFY(QFile::remove(bin + QStringLiteral("/x-terminal-emulator")));
    if (dosBox)
        WriteProgram(bin + QStringLiteral("/dosbox"), RecordingScript(records, QStringLiteral("dosbox")));
    // Only the test's folder and the ones that mean the current folder: no terminal or
    // DOSBox of the system's.
    qputenv("PATH", QFile::encodeName(bin) + "::.:rel");
    Interpreter = interpreter;
    // "Pfad:" names a folder, but NDOS.COM and 4DOS.COM lie there only as a DOS program.
    InterpreterPath = alt;
    QFile::remove(alt + QStringLiteral("/ndos.com"));
    QFile::remove(alt + QStringLiteral("/4dos.com"));
    if (found == QLatin1String("dos"))
        WriteProgram(alt + QLatin1Char('/') + interpreter, "\xCD\x20"); // INT 20h, execute bit and all
    // The name may bring folders of its own, as "a"b/unten/TEST.BAT" does, so its parent is made
    // before the document is written.
    const QString path = work + QLatin1Char('/') + fileName;
    QDir().mkpath(QFileInfo(path).absolutePath());
    UseSavedDocument(path);

    QStringList expected{QStringLiteral("Fehler: ") + LaunchFailed};
    if (!hint.isEmpty())
        expected << QStringLiteral("Information: ") + hint;
    // The complete list of boxes is compared, so a second hint or a repeated error fails the row
    // as well.
    QCOMPARE(testsupport::AnswerInTurn([&] { Trigger(trigger); }), expected);
    // The folder has to be empty: no terminal, interpreter, decoy or DOSBox script has run.
    QCOMPARE(QDir(records).entryList(QDir::Files), QStringList());
    QCOMPARE(LaunchFile, interpreter);
}

void LaunchTest::failedOpenKeepsFolder_data()
{
    QTest::addColumn<QString>("way");  // "drop", "command line" or "dialog"
    QTest::addColumn<QString>("file"); // "zero": /dev/zero; "pipe": a named pipe in a folder of its own
    for (const char *way : {"drop", "command line", "dialog"}) {
        for (const char *file : {"zero", "pipe"})
            QTest::addRow("%s, %s", way, file) << way << file;
    }
}

// A file that cannot be opened leaves the document and its folder: the next run starts in
// the document's own folder, not in the folder of the file that failed.
void LaunchTest::failedOpenKeepsFolder()
{
    QFETCH(QString, way);
    QFETCH(QString, file);
    Interpreter = QStringLiteral("COMMAND.COM");
    CloseAfterRun = true;
    UseSavedDocument(document);
    // Reading /dev/zero has no end, and opening a pipe waits until someone writes to it. A program
    // that simply opened and read such a file would hang; here it has to answer with its error
    // box.
    QString target = QStringLiteral("/dev/zero");
    if (file == QLatin1String("pipe")) {
        target = root + QStringLiteral("/Andere Dateien/pipe.bat");
        QDir().mkpath(QFileInfo(target).absolutePath());
        QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {target}), 0);
    }

    QString message;
    // The answers are used in order. The way through the dialog needs one more in front, to choose
    // the file; the other two ways go straight to the error box.
    QList<testsupport::Answer> answers{testsupport::TextThenOK(message)};
    if (way == QLatin1String("dialog"))
        answers.prepend(testsupport::ChooseFile(target));
    auto seen = testsupport::AnswerModals(answers);
    if (way == QLatin1String("drop"))
        Main->QueueDroppedFile(target);
    else if (way == QLatin1String("command line"))
        OpenStartFile(target);
    else
        Main->TBOeffnenClick();
    // Waits instead of comparing at once, because the box need not have come up by the time the
    // call above returns.
    QTRY_COMPARE(seen->size(), answers.size());
    QCOMPARE(seen->last(), QStringLiteral("Tamrel"));
    QCOMPARE(message, pinned::CannotOpen.arg(target));
    // The path of the document is unchanged as well; the run below then shows that the current
    // folder did not move either.
    QCOMPARE(DocumentPath, document);

    Main->TBStartClick(); // after the boxes the window need not be active for F9
    const QList<Record> run = WaitForRecords(records, QStringLiteral("interpreter"), 1);
    QCOMPARE(run.size(), 1);
    QCOMPARE(run[0].folder, QDir(work).canonicalPath());
    QCOMPARE(run[0].arguments, QStringList({QStringLiteral("/C"), document}));
}

// "&Ja" before Open saves the untitled document under a name it does not adopt; with the
// open dialog then cancelled, the document runs where it was.
void LaunchTest::saveNotAdoptedKeepsFolder()
{
    Interpreter = QStringLiteral("COMMAND.COM");
    CloseAfterRun = false;
    QTest::keyClicks(Main->Edit, QStringLiteral("ECHO"));
    const QString copy = root + QStringLiteral("/Andere Dateien/Kopie.bat");
    QDir().mkpath(QFileInfo(copy).absolutePath());
    // Three windows come up from one click: "&Ja" agrees to save, the save dialog gets the name of
    // the copy, and Escape cancels the open dialog.
    auto seen = testsupport::AnswerModals(
        {testsupport::Click(QStringLiteral("&Ja")), testsupport::ChooseFile(copy), testsupport::Escape()});
    Main->TBOeffnenClick();
    QCOMPARE(*seen, (QStringList{QStringLiteral("Bestätigen"), QStringLiteral("SaveDialog1"), QStringLiteral("OpenDialog1")}));
    QCOMPARE(testsupport::ReadFile(copy), QByteArray("ECHO"));
    // The copy has been written, yet the document still counts as untitled, so the run below has
    // to ask for a name again.
    QCOMPARE(DocumentName, UntitledName);

    // Run saves first and asks for a name; cancelled, the untitled document runs.
    auto again = testsupport::AnswerModals({testsupport::Escape()});
    Main->TBStartClick(); // after the boxes the window need not be active for F9
    const QList<Record> run = WaitForRecords(records, QStringLiteral("interpreter"), 1);
    QCOMPARE(run.size(), 1);
    QCOMPARE(*again, QStringList{QStringLiteral("SaveDialog1")});
    QCOMPARE(run[0].folder, QDir(work).canonicalPath());
    // The empty argument stands for the untitled document: the path of the copy was not taken
    // over.
    QCOMPARE(run[0].arguments, QStringList({QStringLiteral("/K"), QString()}));
}

TAMREL_TEST_MAIN(LaunchTest)
#include "tst_launch.moc"
