// SPDX-License-Identifier: GPL-3.0-or-later
// "tamrel --check": the built program run without any display on real files, its rows
// FILE:LINE: MESSAGE in file and line order, its exit status 0, 1 or 2, unreadable files
// among readable ones, the interpreter's rules and the character set of each file.
#include "core/StartArguments.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

// POSIX leaves this declaration to the program; fileNames passes it to posix_spawn so that the
// child gets the test's own environment.
extern char **environ;

namespace {

// What one call of Check brings back. exitCode keeps -1 when the program did not start, ran out of
// time or crashed, so it can never match the 0, 1 or 2 a test expects.
struct Run {
    int exitCode = -1;
    QString output;
    QString errors;
};

// The bare wording, as the JSON form carries it, without the code. It names ENDE, so it fits only
// files whose GOTO looks for that label.
const QByteArray MissingLabelMessage = "Die Sprungmarke ENDE gibt es nicht: DOS bricht die Batchdatei hier mit „Sprungmarke "
                                       "nicht gefunden“ ab.";
// Text rows end with the code in brackets. The message has to stay defined above its row, since
// these constants are initialised in the order they stand in.
const QByteArray MissingLabelRow = MissingLabelMessage + " [TB101]";
const QByteArray LonePercentMessage = "Ein einzelnes % ohne Variable: DOS lässt es weg. Ein Prozentzeichen schreibt man %%.";
const QByteArray LonePercentRow = LonePercentMessage + " [TB401]";

// A file as DOS-era installers write it: comment labels alike, "&" and an odd quote as
// text, Ctrl+Z padding. Nothing in it trips DOS.
const QByteArray DosEraInstaller = "@ECHO OFF\r\n"
                                   ":----------------------------------------\r\n"
                                   ": Installation von SPIEL auf die Festplatte\r\n"
                                   ":----------------------------------------\r\n"
                                   "IF \"%1\"==\"\" GOTO HILFE\r\n"
                                   "MD %1\\SPIEL\r\n"
                                   "COPY *.* %1\\SPIEL /V\r\n"
                                   "IF ERRORLEVEL 1 GOTO FEHLER\r\n"
                                   "PAUSE Diskette 2 einlegen & eine Taste druecken\r\n"
                                   "ECHO Er sagte \" fertig\r\n"
                                   "GOTO ENDE\r\n"
                                   ":HILFE\r\n"
                                   "ECHO Aufruf: INSTALL C:\r\n"
                                   "GOTO ENDE\r\n"
                                   ":FEHLER\r\n"
                                   "ECHO Kopieren fehlgeschlagen.\r\n"
                                   ":ENDE\r\n"
                                   "\x1a\x1a\x1a\x1a\x1a\x1a\x1a\x1a";

// A script for cmd.exe: the first row says so, on line 1.
const QByteArray CmdScript = "@ECHO OFF\r\n"
                             "SETLOCAL\r\n"
                             "SET /P NAME=Name? \r\n"
                             "IF DEFINED NAME ECHO %NAME:~0,3%\r\n"
                             "CALL :UNTER %*\r\n"
                             "EXIT /B 0\r\n"
                             ":UNTER\r\n"
                             "GOTO :EOF\r\n";

} // namespace

// The tests share one temporary folder. initTestCase fills it with the files several tests read; a
// test that needs other contents writes a file under a name of its own, so no test changes what
// another one expects.
class CheckCommandTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rowsInFileAndLineOrder();
    void exitStatus_data();
    void exitStatus();
    void unreadableAmongReadable_data();
    void unreadableAmongReadable();
    void interpreterRules();
    void characterSetOfEachFile();
    void wholeFileRowOnLineOne();
    void formats();
    void excludeAndSeverity_data();
    void excludeAndSeverity();
    void silencingComments();
    void dosBoxShell();
    void fileNames();

private:
    Run Check(const QStringList &arguments);
    void Write(const QString &name, const QByteArray &bytes);
    // Has to be an absolute path: in fileNames the child changes to the folder before the program
    // is executed, so a relative path would be looked up there.
    QString Program;
    // Working folder of each run, which lets the tests pass bare names and expect the same bare
    // names in the rows. It is removed with the test object.
    QTemporaryDir Folder;
};

void CheckCommandTest::initTestCase()
{
    Program = qEnvironmentVariable("TAMREL_PROGRAM");
    // A skip in initTestCase skips every test of the class, so none of them runs with an empty
    // Program.
    if (Program.isEmpty())
        QSKIP("needs the built program (TAMREL_PROGRAM)");
    QVERIFY(Folder.isValid());
    Write(QStringLiteral("FEHLER.BAT"), "@ECHO OFF\r\nGOTO ENDE\r\nCLS\r\nREM\r\nECHO 100% sicher\r\n");
    Write(QStringLiteral("PROZENT.BAT"), "ECHO 50% \r\n");
    Write(QStringLiteral("SAUBER.BAT"), "@ECHO OFF\r\nGOTO ENDE\r\n:ENDE\r\n");
    Write(QStringLiteral("INSTALL.BAT"), DosEraInstaller);
    Write(QStringLiteral("CMD.BAT"), CmdScript);
    // A folder with the ending of a batch file, for the unreadable files further down.
    QDir(Folder.path()).mkpath(QStringLiteral("Ordner.bat"));
    // The path ./sub/../FEHLER.BAT can only be resolved when sub exists, even though it leads
    // straight out again.
    QDir(Folder.path()).mkpath(QStringLiteral("sub"));
}

// Writes the bytes as they are: without the Text flag no line end is converted, so CR LF and
// single bytes above 127 reach the disk unchanged. An existing file is replaced, which lets a
// data-driven test write the same name for each row. A failed check here marks the running test as
// failed but returns only from this method.
void CheckCommandTest::Write(const QString &name, const QByteArray &bytes)
{
    QFile file(Folder.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Runs the program in the folder with no display at all: none is needed.
Run CheckCommandTest::Check(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removed from a copy of the environment, so the test process itself keeps its variables.
    // Without them the program cannot find a display by accident, and a run that needs one shows
    // up as a failure.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(Folder.path());
    process.start(Program, arguments);
    Run run;
    // False after 30 seconds, and also when the program could not be started. Either way the Run
    // goes back untouched, with -1 and empty texts.
    if (!process.waitForFinished(30000)) {
        process.kill();
        // Waits for the killed process to be gone before the QProcess object is destroyed.
        process.waitForFinished();
        return run;
    }
    // exitCode() means something only after a normal exit. After a crash the -1 stays, while the
    // output written so far is still returned for the failure message.
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    // Bytes that are not valid UTF-8 turn into U+FFFD here, which is why fileNames reads the
    // output by a way of its own.
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Files in the order given, each file's rows in line order, the file as given; nothing for
// a clean file.
void CheckCommandTest::rowsInFileAndLineOrder()
{
    // The order is deliberately not alphabetical, and one path takes a detour: a program that
    // sorted its files or tidied their paths would fail the comparison. The two clean files stand
    // between and after the others and must leave no trace.
    const Run run = Check({"--check", "PROZENT.BAT", "SAUBER.BAT", "./sub/../FEHLER.BAT", "INSTALL.BAT"});
    QCOMPARE(run.errors, QString());
    QCOMPARE(run.output, QString::fromUtf8("PROZENT.BAT:1: " + LonePercentRow + "\n"
                                           "./sub/../FEHLER.BAT:2: " + MissingLabelRow + "\n"
                                           "./sub/../FEHLER.BAT:5: " + LonePercentRow + "\n"));
    QCOMPARE(run.exitCode, 1);
}

void CheckCommandTest::exitStatus_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errors");
    // Only the problem itself is spelled out in the rows below; whatever the program puts around
    // it comes from the same core function here, so a change of that frame needs no change in this
    // table.
    const auto refusal = [](const char *problem) { return QString::fromStdString(core::CheckRefusalText(problem)); };

    QTest::newRow("clean files") << QStringList{"--check", "SAUBER.BAT", "INSTALL.BAT"} << 0 << QString();
    // --check may stand after a file name; both files are still checked.
    QTest::newRow("a finding") << QStringList{"SAUBER.BAT", "--check", "FEHLER.BAT"} << 1 << QString();
    // FEHLER.BAT alone would give 1. The missing file raises the status to 2.
    QTest::newRow("a file that cannot be read wins over findings")
        << QStringList{"--check", "FEHLER.BAT", "FEHLT.BAT"} << 2 << "FEHLT.BAT: Diese Datei gibt es nicht.\n";
    QTest::newRow("no file") << QStringList{"--check"} << 2 << refusal("--check braucht mindestens eine Datei.");
    // The interpreter is a valid one, so the refusal can only come from the missing --check.
    QTest::newRow("--interpreter without --check")
        << QStringList{"--interpreter=4DOS.COM", "FEHLER.BAT"} << 2
        << refusal("--interpreter= gilt nur zusammen mit --check.");
    QTest::newRow("unknown interpreter")
        << QStringList{"--check", "--interpreter=CMD.EXE", "FEHLER.BAT"} << 2
        << refusal("Den Befehlsinterpreter \"CMD.EXE\" kennt --interpreter= nicht: COMMAND.COM, NDOS.COM, 4DOS.COM oder "
                   "DOSBOX.");
    // Qt's widget programs take -style themselves; together with --check it must be refused by
    // name instead of being swallowed or read as a file.
    QTest::newRow("Qt's option") << QStringList{"--check", "-style=Fusion", "FEHLER.BAT"} << 2
                                 << refusal("Die Option \"-style=Fusion\" von Qt gilt nicht mit --check, das ohne Fenster "
                                            "prüft.");
}

void CheckCommandTest::exitStatus()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, errors);
    const Run run = Check(arguments);
    // The error text is compared first, because it tells more about a failure than the bare
    // number.
    QCOMPARE(run.errors, errors);
    QCOMPARE(run.exitCode, exitCode);
}

// A file that is not regular or too large counts as unreadable; the others are checked.
void CheckCommandTest::unreadableAmongReadable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    QTest::newRow("missing") << "FEHLT.BAT" << "FEHLT.BAT: Diese Datei gibt es nicht.\n";
    QTest::newRow("a folder") << "Ordner.bat" << "Ordner.bat: Das ist keine gewöhnliche Datei, sie wird nicht gelesen.\n";
    // Opening a pipe for reading blocks until somebody writes to it, and nobody does here. A
    // program that simply opened it would hang until Check gives up after 30 seconds and returns
    // -1.
    QTest::newRow("a named pipe") << "ROHR.BAT" << "ROHR.BAT: Das ist keine gewöhnliche Datei, sie wird nicht gelesen.\n";
    QTest::newRow("larger than the editor holds")
        << "GROSS.BAT" << "GROSS.BAT: Die Datei GROSS.BAT ist zu groß: der Editor fasst höchstens 2.048 MB.\n";
    // An empty argument still counts as a file. Its name is empty, so the error line starts with
    // the colon.
    QTest::newRow("an empty word") << "" << ": Diese Datei gibt es nicht.\n";
}

void CheckCommandTest::unreadableAmongReadable()
{
    QFETCH(QString, name);
    QFETCH(QString, error);
    // mkfifo fails when the name is taken, so the pipe is made only once. execute returns the
    // command's exit status, 0 when it worked.
    if (name == QStringLiteral("ROHR.BAT") && !QFile::exists(Folder.filePath(name)))
        QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {Folder.filePath(name)}), 0);
    if (name == QStringLiteral("GROSS.BAT")) {
        QFile large(Folder.filePath(name));
        QVERIFY(large.open(QIODevice::WriteOnly));
        // qint64 is needed for the product: 2048 * 1024 * 1024 is 2147483648, one more than a
        // 32-bit int holds.
        QVERIFY(large.resize(qint64(2048) * 1024 * 1024)); // sparse: nothing is written
    }
    // The unreadable file stands in the middle, so the rows of the first file show that earlier
    // results are kept and those of the last that checking went on.
    const Run run = Check({"--check", "PROZENT.BAT", name, "FEHLER.BAT"});
    QCOMPARE(run.errors, error);
    QVERIFY2(run.output.startsWith(QStringLiteral("PROZENT.BAT:1: ")), qPrintable(run.output));
    // The leading line break makes sure that the name starts a row and is not part of another one.
    QVERIFY2(run.output.contains(QStringLiteral("\nFEHLER.BAT:2: ")), qPrintable(run.output));
    QCOMPARE(run.exitCode, 2);
}

// The interpreter's name in any case; 4DOS knows no lone-% rule and compares labels in full.
void CheckCommandTest::interpreterRules()
{
    Write(QStringLiteral("MARKEN.BAT"), ":SPRUNGMARKE1\r\nGOTO SPRUNGMARKE2\r\nECHO 100% sicher\r\n");
    const Run dos = Check({"--check", "MARKEN.BAT"});
    QCOMPARE(dos.output.count(QStringLiteral("MARKEN.BAT:")), 2);
    QVERIFY2(dos.output.startsWith(QStringLiteral("MARKEN.BAT:2: GOTO SPRUNGMARKE2 erreicht unter MS-DOS :SPRUNGMARKE1")),
             qPrintable(dos.output));
    const Run fourDos = Check({"--interpreter=4dos.com", "--check", "MARKEN.BAT"});
    QCOMPARE(fourDos.output, QString::fromUtf8("MARKEN.BAT:2: Die Sprungmarke SPRUNGMARKE2 gibt es nicht: DOS bricht die "
                                               "Batchdatei hier mit „Sprungmarke nicht gefunden“ ab. [TB101]\n"));
    QCOMPARE(fourDos.exitCode, 1);
}

// Each file's character set is guessed as Open guesses it: umlauts in Windows (ANSI) bytes
// are reported, the same umlauts in DOS (OEM 850) bytes are not.
void CheckCommandTest::characterSetOfEachFile()
{
    // The literals are split after \xDF because a hex escape takes in every hex digit that
    // follows, and the e of "Grüße" is one. Byte FC is ü in Windows-1252 and ³ in code page 850,
    // which is the pair the expected row names.
    Write(QStringLiteral("ANSI.BAT"), "ECHO Gr\xFC\xDF" "e aus K\xF6ln\r\nECHO \xC4pfel\r\n");
    Write(QStringLiteral("OEM.BAT"), "ECHO Gr\x81\xE1" "e aus K\x94ln\r\nECHO \x8E" "pfel\r\n");
    // After "--" a word with a leading dash is a file name. -x.bat does not exist, so it shows up
    // as a missing file and not as an unknown option.
    const Run run = Check({"--check", "ANSI.BAT", "OEM.BAT", "--", "-x.bat"});
    QVERIFY2(run.output.startsWith(QString::fromUtf8("ANSI.BAT:1: DOS zeigt „ü“ als „³“ … und in 1 weiteren Zeile: ")),
             qPrintable(run.output));
    QCOMPARE(run.output.count(QLatin1Char('\n')), 1);
    QCOMPARE(run.errors, QStringLiteral("-x.bat: Diese Datei gibt es nicht.\n"));

    // UTF-8, with a byte-order mark that is no part of the first line.
    Write(QStringLiteral("UTF8.BAT"), "\xEF\xBB\xBF" "ECHO Gr\xC3\xBC\xC3\x9F" "e\r\nECHO \xC3\x84pfel\r\n");
    // The gcc form shows the column. In "ECHO Grüße" the ü is character 8; a counted byte-order
    // mark would move it to 9, or to 11 if its three bytes counted singly.
    const Run utf8 = Check({"--check", "--format=gcc", "UTF8.BAT"});
    QVERIFY2(utf8.output.startsWith(QString::fromUtf8("UTF8.BAT:1:8: error: DOS zeigt „ü“ falsch … und in 1 weiteren Zeile: "
                                                      "Die Datei ist in UTF-8 geschrieben")),
             qPrintable(utf8.output));
    QCOMPARE(utf8.output.count(QLatin1Char('\n')), 1);
}

void CheckCommandTest::wholeFileRowOnLineOne()
{
    const Run run = Check({"--check", "CMD.BAT"});
    const QStringList rows = run.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(rows.first(), QString::fromUtf8("CMD.BAT:1: Diese Datei ist für cmd.exe (Windows) geschrieben: 8 Stellen kennt "
                                             "COMMAND.COM nicht. [TB301]"));
    // The row for the whole file plus one for each of the 8 places it announces. Both numbers
    // change together when CmdScript does.
    QCOMPARE(rows.size(), 9);
    QVERIFY(rows.at(1).startsWith(QStringLiteral("CMD.BAT:2: SETLOCAL")));
    QVERIFY(rows.last().startsWith(QStringLiteral("CMD.BAT:8: GOTO :EOF")));
}

// The three forms of the same findings: text with the code, gcc with column and severity,
// and one JSON array that a JSON reader takes.
void CheckCommandTest::formats()
{
    Write(QStringLiteral("FORMEN.BAT"), "@ECHO OFF\r\n\tIF\"%1\"==\"\" GOTO ENDE\r\nPUSHD C:\\\r\n:ENDE\r\n");
    const Run text = Check({"--check", "--format=text", "FORMEN.BAT"});
    QCOMPARE(text.output, QString::fromUtf8("FORMEN.BAT:2: Nach IF fehlt das Leerzeichen: Kein DOS liest „IF\"“ als IF-Befehl. "
                                            "MS-DOS meldet einen Syntaxfehler, FreeDOS „Befehl oder Dateiname nicht "
                                            "gefunden“, DOSBox „Unzulässiger Befehl“; der Befehl der Zeile wird nicht "
                                            "ausgeführt, und die Batchdatei läuft weiter. Man schreibt IF \"%1\"==\"\". [TB203]\n"
                                            "FORMEN.BAT:3: PUSHD kennt MS-DOS nicht: es meldet „Befehl oder Dateiname nicht "
                                            "gefunden“. FreeDOS und cmd.exe kennen PUSHD und POPD. [TB306]\n"));
    const Run gcc = Check({"--check", "--format=gcc", "FORMEN.BAT"});
    const QStringList rows = gcc.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(rows.size(), 2);
    QVERIFY2(rows[0].startsWith(QStringLiteral("FORMEN.BAT:2:2: error: Nach IF fehlt")) && rows[0].endsWith(QStringLiteral(" [TB203]")),
             qPrintable(rows[0]));
    QVERIFY2(rows[1].startsWith(QStringLiteral("FORMEN.BAT:3:1: warning: PUSHD kennt")), qPrintable(rows[1]));
    QCOMPARE(gcc.exitCode, 1);

    // Findings of all files go into a single array: two from FORMEN.BAT, none from SAUBER.BAT, one
    // from PROZENT.BAT, so index 2 is the lone %.
    const Run json = Check({"--check", "--format=json", "FORMEN.BAT", "SAUBER.BAT", "PROZENT.BAT"});
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.output.toUtf8(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonArray findings = document.array();
    QCOMPARE(findings.size(), 3);
    const QJsonObject first = findings[0].toObject();
    // QJsonObject returns its keys sorted, so this checks that exactly these six are there,
    // whatever order the program writes them in.
    QCOMPARE(first.keys(), (QStringList{"code", "column", "file", "line", "message", "severity"}));
    QCOMPARE(first["file"].toString(), QStringLiteral("FORMEN.BAT"));
    QCOMPARE(first["line"].toInt(), 2);
    QCOMPARE(first["column"].toInt(), 2);
    QCOMPARE(first["code"].toString(), QStringLiteral("TB203"));
    // JSON carries the German word for the severity, unlike the "error" of the gcc form.
    QCOMPARE(first["severity"].toString(), QStringLiteral("Fehler"));
    // The message ends with its own last sentence: the code has a key of its own here and is not
    // appended.
    QVERIFY(first["message"].toString().endsWith(QStringLiteral("Man schreibt IF \"%1\"==\"\".")));
    QCOMPARE(findings[2].toObject()["message"].toString(), QString::fromUtf8(LonePercentMessage));
    QCOMPARE(json.exitCode, 1);

    // With nothing found the output is an empty array, and the status is 0 as in the text form.
    const Run none = Check({"--check", "--format=json", "SAUBER.BAT"});
    QCOMPARE(QJsonDocument::fromJson(none.output.toUtf8()).array().size(), 0);
    QCOMPARE(none.exitCode, 0);
}

void CheckCommandTest::excludeAndSeverity_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("all") << QStringList() << QStringList{"TB203", "TB306", "TB401"} << 1;
    // Codes are taken in any case, several of them separated by commas.
    QTest::newRow("--exclude") << QStringList{"--exclude=tb203,TB401"} << QStringList{"TB306"} << 1;
    // The severity is a lower limit: warnung keeps warnings and the errors above them, so nothing
    // is dropped here.
    QTest::newRow("--severity=warnung") << QStringList{"--severity=warnung"} << QStringList{"TB203", "TB306", "TB401"} << 1;
    // TB306 is the one warning of the three and falls away.
    QTest::newRow("--severity=fehler") << QStringList{"--severity=Fehler"} << QStringList{"TB203", "TB401"} << 1;
    // Both filters work together: the severity drops TB306, the list drops the two errors. What is
    // filtered out does not count for the exit status either, so it is 0.
    QTest::newRow("nothing shown, nothing found") << QStringList{"--severity=fehler", "--exclude=TB203,TB401"}
                                                  << QStringList() << 0;
}

void CheckCommandTest::excludeAndSeverity()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, codes);
    QFETCH(int, exitCode);
    // One finding per line, in the order of the expected codes: TB203, TB306, TB401.
    Write(QStringLiteral("SCHWERE.BAT"), "IF\"%1\"==\"\" CLS\r\nPUSHD C:\\\r\nECHO 100% fertig\r\n");
    const Run run = Check(QStringList{"--check"} + options + QStringList{"SCHWERE.BAT"});
    QStringList found;
    // The line break in the pattern ties the match to the end of a row, so a code mentioned inside
    // a message would not be collected.
    for (const auto &match : QRegularExpression(QStringLiteral("\\[(TB\\d{3})\\]\n")).globalMatch(run.output))
        found << match.captured(1);
    QCOMPARE(found, codes);
    QCOMPARE(run.exitCode, exitCode);
}

// A comment silences codes for the next command line, at the file's start for all of it;
// an unknown code is a finding. Wrong values of the options are refused.
void CheckCommandTest::silencingComments()
{
    Write(QStringLiteral("STILL.BAT"), ":: tamrel: aus=TB401\r\n@ECHO OFF\r\nECHO 100%\r\nREM tamrel: aus=TB101,TB998\r\n"
                                       "GOTO WEG\r\nGOTO FORT\r\n");
    const Run run = Check({"--check", "--format=gcc", "STILL.BAT"});
    QCOMPARE(run.output, QString::fromUtf8("STILL.BAT:4:23: warning: Den Code TB998 gibt es nicht: diese Zeile schaltet "
                                           "keine Meldung ab. Die Codes stehen in der Hilfe und hinter jeder Meldung. "
                                           "[TB901]\n"
                                           "STILL.BAT:6:6: error: Die Sprungmarke FORT gibt es nicht: DOS bricht die "
                                           "Batchdatei hier mit „Sprungmarke nicht gefunden“ ab. [TB101]\n"));
    const auto refusal = [](const char *problem) { return QString::fromStdString(core::CheckRefusalText(problem)); };
    QCOMPARE(Check({"--check", "--format=xml", "STILL.BAT"}).errors, refusal("--format= nimmt text, gcc oder json."));
    QCOMPARE(Check({"--check", "--severity=stil", "STILL.BAT"}).errors,
             refusal("--severity= nimmt fehler, warnung oder hinweis."));
    // An unknown code on the command line refuses the whole run, while in a comment it is only a
    // warning among the other rows.
    QCOMPARE(Check({"--check", "--exclude=SC2086", "STILL.BAT"}).errors,
             refusal("Den Code \"SC2086\" kennt --exclude= nicht; die Codes stehen hinter jeder Meldung."));
    QCOMPARE(Check({"--format=gcc", "STILL.BAT"}).errors, refusal("--format= gilt nur zusammen mit --check."));
}

// DOSBox's own shell: COMMAND.COM's rules and the commands it lacks.
void CheckCommandTest::dosBoxShell()
{
    Write(QStringLiteral("DOSBOX.BAT"), "FOR %%A IN (*.BAK) DO DEL %%A\r\nVER\r\n");
    QCOMPARE(Check({"--check", "DOSBOX.BAT"}).exitCode, 0);
    const Run run = Check({"--check", "--interpreter=dosbox", "DOSBOX.BAT"});
    QCOMPARE(run.output, QString::fromUtf8("DOSBOX.BAT:1: FOR kennt die eingebaute Befehlszeile von DOSBox nicht: dort "
                                           "meldet sie „Unzulässiger Befehl“. Mit einem eigenen COMMAND.COM, etwa dem von "
                                           "FreeDOS, im Pfad-Ordner (Einstellungen) läuft er. [TB701]\n"));
}

// A name that is not UTF-8 is a file like any other, written byte for byte, and as U+FFFD
// in JSON; a line break in a name is written as \\n.
void CheckCommandTest::fileNames()
{
    // The byte E4 followed by a dot is not valid UTF-8, so a QString could not carry this name
    // unchanged. The file is therefore made with the system calls and not with Write.
    const std::string oddName = "ALT\xE4.BAT"; // "ALTä.BAT" in Windows-1252 bytes
    const std::string path = QFile::encodeName(Folder.path()).toStdString() + "/" + oddName;
    const int written = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(written >= 0);
    // "ECHO 50%" has 8 characters; CR and LF make 10.
    QCOMPARE(::write(written, "ECHO 50%\r\n", 10), ssize_t(10));
    ::close(written);
    // The name holds a real line break, which would tear a row in two if it were written as it is.
    Write(QStringLiteral("ZEILEN\nUMBRUCH.BAT"), "GOTO ENDE\r\n");

    // Runs the program like Check, but with arguments and output as plain bytes, because QProcess
    // takes its arguments as QString. It returns only the standard output, and an empty string
    // when the pipe or the start fails.
    const auto runRaw = [&](const std::vector<std::string> &arguments) {
        std::vector<std::string> words{QFile::encodeName(Program).toStdString(), "--check"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        // The pointers lead into the strings of words, so words must not change from here until
        // the child is started. The list has to end with a null pointer.
        std::vector<char *> argv;
        for (std::string &word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0)
            return std::string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // These actions run in the child, in the order they are added, before the program starts:
        // the pipe becomes its standard output, then its copy of the reading end is closed.
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        const std::string folder = QFile::encodeName(Folder.path()).toStdString();
        // Makes the folder the child's current one, so the bare names in the arguments are found
        // and come back bare in the rows.
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        pid_t child = 0;
        const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
        // The parent's writing end is closed right after this. As long as it stayed open, the loop
        // below would never see the end of the output.
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeEnds[1]);
        std::string output;
        char buffer[4096];
        // Reads up to the end before waiting for the child: one that had filled the pipe would
        // otherwise block on writing while the test waited for it. The bytes are appended by
        // count, so a zero byte would not cut the text short.
        for (ssize_t got; spawned == 0 && (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            output.append(buffer, size_t(got));
        ::close(pipeEnds[0]);
        int status = 0;
        // Collects the ended child so that no zombie stays behind; its status is not used.
        if (spawned == 0)
            ::waitpid(child, &status, 0);
        return output;
    };
    const std::string text = runRaw({oddName, "ZEILEN\nUMBRUCH.BAT"});
    // The odd byte comes back exactly as it was given, while the line break appears as a backslash
    // and an n, which keeps each finding on one line.
    QCOMPARE(QByteArray::fromStdString(text),
             QByteArray(QByteArray::fromStdString(oddName) + ":1: " + LonePercentRow + "\n" + "ZEILEN\\nUMBRUCH.BAT:1: "
                        + MissingLabelRow + "\n"));
    const std::string gcc = runRaw({"--format=gcc", oddName});
    // Column 8 is the % in "ECHO 50%". The undecodable byte in the name does not disturb the rest
    // of the row.
    QVERIFY(QByteArray::fromStdString(gcc).startsWith(QByteArray::fromStdString(oddName) + ":1:8: error: "));
    const std::string json = runRaw({"--format=json", oddName, "ZEILEN\nUMBRUCH.BAT"});
    const QJsonArray findings = QJsonDocument::fromJson(QByteArray::fromStdString(json)).array();
    QCOMPARE(findings.size(), 2);
    // JSON text has to be valid Unicode, so the byte E4 is replaced. The line break needs no such
    // loss: JSON can escape it, and the reader gives the real one back.
    QCOMPARE(findings[0].toObject()["file"].toString(), QStringLiteral("ALT\uFFFD.BAT"));
    QCOMPARE(findings[1].toObject()["file"].toString(), QStringLiteral("ZEILEN\nUMBRUCH.BAT"));
}

// Sets up a QCoreApplication without any window system, so the test itself needs no display
// either. The moc file is included below because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(CheckCommandTest)
#include "tst_checkcommand.moc"
