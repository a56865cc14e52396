// SPDX-License-Identifier: GPL-3.0-or-later
// "tamrel --check": the built program run without any display on real files, its rows
// FILE:LINE: MESSAGE in file and line order, its exit status 0, 1 or 2, unreadable files
// among readable ones, the interpreter's rules and the character set of each file.
#include "core/StartArguments.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    int exitCode = -1;
    QString output;
    QString errors;
};

const QByteArray MissingLabelRow = "Die Sprungmarke ENDE gibt es nicht: DOS bricht die Batchdatei hier mit „Sprungmarke "
                                   "nicht gefunden“ ab.";
const QByteArray LonePercentRow = "Ein einzelnes % ohne Variable: DOS lässt es weg. Ein Prozentzeichen schreibt man %%.";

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

private:
    Run Check(const QStringList &arguments);
    void Write(const QString &name, const QByteArray &bytes);
    QString Program;
    QTemporaryDir Folder;
};

void CheckCommandTest::initTestCase()
{
    Program = qEnvironmentVariable("TAMREL_PROGRAM");
    if (Program.isEmpty())
        QSKIP("needs the built program (TAMREL_PROGRAM)");
    QVERIFY(Folder.isValid());
    Write(QStringLiteral("FEHLER.BAT"), "@ECHO OFF\r\nGOTO ENDE\r\nCLS\r\nREM\r\nECHO 100% sicher\r\n");
    Write(QStringLiteral("PROZENT.BAT"), "ECHO 50% \r\n");
    Write(QStringLiteral("SAUBER.BAT"), "@ECHO OFF\r\nGOTO ENDE\r\n:ENDE\r\n");
    Write(QStringLiteral("INSTALL.BAT"), DosEraInstaller);
    Write(QStringLiteral("CMD.BAT"), CmdScript);
    QDir(Folder.path()).mkpath(QStringLiteral("Ordner.bat"));
    QDir(Folder.path()).mkpath(QStringLiteral("sub"));
}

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
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(Folder.path());
    process.start(Program, arguments);
    Run run;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Files in the order given, each file's rows in line order, the file as given; nothing for
// a clean file.
void CheckCommandTest::rowsInFileAndLineOrder()
{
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
    const auto refusal = [](const char *problem) { return QString::fromStdString(core::CheckRefusalText(problem)); };

    QTest::newRow("clean files") << QStringList{"--check", "SAUBER.BAT", "INSTALL.BAT"} << 0 << QString();
    QTest::newRow("a finding") << QStringList{"SAUBER.BAT", "--check", "FEHLER.BAT"} << 1 << QString();
    QTest::newRow("a file that cannot be read wins over findings")
        << QStringList{"--check", "FEHLER.BAT", "FEHLT.BAT"} << 2 << "FEHLT.BAT: Diese Datei gibt es nicht.\n";
    QTest::newRow("no file") << QStringList{"--check"} << 2 << refusal("--check braucht mindestens eine Datei.");
    QTest::newRow("--interpreter without --check")
        << QStringList{"--interpreter=4DOS.COM", "FEHLER.BAT"} << 2
        << refusal("--interpreter= gilt nur zusammen mit --check.");
    QTest::newRow("unknown interpreter")
        << QStringList{"--check", "--interpreter=CMD.EXE", "FEHLER.BAT"} << 2
        << refusal("Den Befehlsinterpreter \"CMD.EXE\" kennt --interpreter= nicht: COMMAND.COM, NDOS.COM oder 4DOS.COM.");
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
    QTest::newRow("a named pipe") << "ROHR.BAT" << "ROHR.BAT: Das ist keine gewöhnliche Datei, sie wird nicht gelesen.\n";
    QTest::newRow("larger than the editor holds")
        << "GROSS.BAT" << "GROSS.BAT: Die Datei GROSS.BAT ist zu groß: der Editor fasst höchstens 2.048 MB.\n";
    QTest::newRow("an empty word") << "" << ": Diese Datei gibt es nicht.\n";
}

void CheckCommandTest::unreadableAmongReadable()
{
    QFETCH(QString, name);
    QFETCH(QString, error);
    if (name == QStringLiteral("ROHR.BAT") && !QFile::exists(Folder.filePath(name)))
        QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {Folder.filePath(name)}), 0);
    if (name == QStringLiteral("GROSS.BAT")) {
        QFile large(Folder.filePath(name));
        QVERIFY(large.open(QIODevice::WriteOnly));
        QVERIFY(large.resize(qint64(2048) * 1024 * 1024)); // sparse: nothing is written
    }
    const Run run = Check({"--check", "PROZENT.BAT", name, "FEHLER.BAT"});
    QCOMPARE(run.errors, error);
    QVERIFY2(run.output.startsWith(QStringLiteral("PROZENT.BAT:1: ")), qPrintable(run.output));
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
                                               "Batchdatei hier mit „Sprungmarke nicht gefunden“ ab.\n"));
    QCOMPARE(fourDos.exitCode, 1);
}

// Each file's character set is guessed as Open guesses it: umlauts in Windows (ANSI) bytes
// are reported, the same umlauts in DOS (OEM 850) bytes are not.
void CheckCommandTest::characterSetOfEachFile()
{
    Write(QStringLiteral("ANSI.BAT"), "ECHO Gr\xFC\xDF" "e aus K\xF6ln\r\nECHO \xC4pfel\r\n");
    Write(QStringLiteral("OEM.BAT"), "ECHO Gr\x81\xE1" "e aus K\x94ln\r\nECHO \x8E" "pfel\r\n");
    const Run run = Check({"--check", "ANSI.BAT", "OEM.BAT", "--", "-x.bat"});
    QVERIFY2(run.output.startsWith(QString::fromUtf8("ANSI.BAT:1: DOS zeigt „ü“ als „³“ … und in 1 weiteren Zeile: ")),
             qPrintable(run.output));
    QCOMPARE(run.output.count(QLatin1Char('\n')), 1);
    QCOMPARE(run.errors, QStringLiteral("-x.bat: Diese Datei gibt es nicht.\n"));
}

void CheckCommandTest::wholeFileRowOnLineOne()
{
    const Run run = Check({"--check", "CMD.BAT"});
    const QStringList rows = run.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(rows.first(), QString::fromUtf8("CMD.BAT:1: Diese Datei ist für cmd.exe (Windows) geschrieben: 8 Stellen kennt "
                                             "COMMAND.COM nicht."));
    QCOMPARE(rows.size(), 9);
    QVERIFY(rows.at(1).startsWith(QStringLiteral("CMD.BAT:2: SETLOCAL")));
    QVERIFY(rows.last().startsWith(QStringLiteral("CMD.BAT:8: GOTO :EOF")));
}

QTEST_GUILESS_MAIN(CheckCommandTest)
#include "tst_checkcommand.moc"
