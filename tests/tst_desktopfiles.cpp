// SPDX-License-Identifier: GPL-3.0-or-later
// The installed program as the desktop sees it: cmake --install into a fresh prefix, the
// desktop's own databases built there as a package's installation builds them, then the
// desktop's own lookups asked which type a batch file is and which program edits it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

const QString BatchType = QStringLiteral("application/x-bat");

// An exitCode of -1 stands for a tool that did not start, did not finish in time or crashed, so a
// comparison with 0 covers those cases too.
struct ToolRun {
    int exitCode = -1;
    QString output;
    QString errors;
};

} // namespace

class DesktopFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void typeByName_data();
    void typeByName();
    void tamrelIsTheDefaultEditor();
    void openingFromTheDesktopPassesTheFile();
    void desktopEntryIsValid();

private:
    // Skips, or fails where the test set-up installs every tool (CI runs as root).
    bool RequireTools(const QStringList &tools);
    ToolRun Run(const QString &tool, const QStringList &arguments, bool gnome = true) const;

    QTemporaryDir Scratch;
    QString Prefix;
    QString Files;
    QString FakeBin; // a "tamrel" of the test's own, found first on PATH
    // Becomes true only as the last step of initTestCase, so it vouches for the installation and
    // both databases together.
    bool Installed = false;
};

// Collects every absent tool before reporting, so one message names them all. qFail and qSkip only
// record the result and do not leave the calling test, so the caller has to return when this gives
// false.
bool DesktopFilesTest::RequireTools(const QStringList &tools)
{
    QStringList missing;
    for (const QString &tool : tools)
        if (QStandardPaths::findExecutable(tool).isEmpty())
            missing << tool;
    if (missing.isEmpty())
        return true;
    const QByteArray reason = "not installed: " + missing.join(QStringLiteral(", ")).toUtf8()
                              + " (./setup.sh test installs them)";
    if (geteuid() == 0)
        QTest::qFail(reason.constData(), __FILE__, __LINE__);
    else
        QTest::qSkip(reason.constData(), __FILE__, __LINE__);
    return false;
}

// The lookups see the prefix first and the system after it, and no settings of the user's.
ToolRun DesktopFilesTest::Run(const QString &tool, const QStringList &arguments, bool gnome) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The first folder wins, so the prefix's entries come before those of the system, which still
    // supplies the shared MIME data.
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), Prefix + QStringLiteral("/share:/usr/share"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), Scratch.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Scratch.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), Scratch.filePath(QStringLiteral("config-dirs")));
    environment.insert(QStringLiteral("PATH"), FakeBin + QLatin1Char(':') + Prefix + QStringLiteral("/bin:")
                                                   + environment.value(QStringLiteral("PATH")));
    // Without a desktop, xdg-mime asks "file", which reads the contents and ignores the
    // database; as GNOME it asks gio, which knows names.
    if (gnome)
        environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
    else
        environment.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    // Without this address the tools do not use it to hand work to services of the running
    // session, which have an environment of their own.
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(tool, arguments);
    ToolRun run;
    // After a failed start or 60 seconds the untouched ToolRun goes back, with exitCode -1 and
    // empty texts.
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Trimmed, so that the tests can compare a one-line answer without its line break.
    run.output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    run.errors = QString::fromUtf8(process.readAllStandardError()).trimmed();
    return run;
}

void DesktopFilesTest::initTestCase()
{
    const QString program = qEnvironmentVariable("TAMREL_PROGRAM");
    if (program.isEmpty())
        QSKIP("needs the built program (TAMREL_PROGRAM)");
    QVERIFY(Scratch.isValid());
    Prefix = Scratch.filePath(QStringLiteral("prefix"));
    Files = Scratch.filePath(QStringLiteral("files"));
    FakeBin = Scratch.filePath(QStringLiteral("fakebin"));
    for (const char *folder : {"home", "config", "config-dirs", "files", "fakebin"})
        QVERIFY(QDir(Scratch.path()).mkpath(QString::fromLatin1(folder)));
    // A plain return is enough: RequireTools has already recorded the failure or skip, and
    // Installed stays false.
    if (!RequireTools({QStringLiteral("cmake"), QStringLiteral("update-mime-database"),
                       QStringLiteral("update-desktop-database")}))
        return;

    // cmake --install expects the build folder, which is taken to be the folder the program lies
    // in.
    const ToolRun install = Run(QStringLiteral("cmake"), {QStringLiteral("--install"), QFileInfo(program).absolutePath(),
                                                          QStringLiteral("--prefix"), Prefix});
    QVERIFY2(install.exitCode == 0, qPrintable(install.errors));
    // This is the source from which the next step builds the MIME database; if it is absent, the
    // lookups later would fail with a less clear message.
    QVERIFY(QFile::exists(Prefix + QStringLiteral("/share/mime/packages/tamrel.xml")));
    // What a package's installation triggers do.
    const ToolRun mime = Run(QStringLiteral("update-mime-database"), {Prefix + QStringLiteral("/share/mime")});
    QVERIFY2(mime.exitCode == 0, qPrintable(mime.errors));
    const ToolRun desktop =
        Run(QStringLiteral("update-desktop-database"), {Prefix + QStringLiteral("/share/applications")});
    QVERIFY2(desktop.exitCode == 0, qPrintable(desktop.errors));
    Installed = true;
}

void DesktopFilesTest::typeByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("capitals, as DOS writes names") << "AUTOEXEC.BAT";
    QTest::newRow("small letters") << "start.bat";
    QTest::newRow("mixed") << "Kopie.Bat";
    QTest::newRow("4DOS and NDOS") << "LOOP.BTM";
    QTest::newRow("blank in the name") << "Mein Test.BAT";
}

// By name alone: the contents are plain text that nothing else claims.
void DesktopFilesTest::typeByName()
{
    QFETCH(QString, name);
    // With Installed false the tools are not asked for at all, and QSKIP leaves the test.
    if (!Installed || !RequireTools({QStringLiteral("xdg-mime"), QStringLiteral("gio"), QStringLiteral("mimetype")}))
        QSKIP("not installed");
    const QString file = Files + QLatin1Char('/') + name;
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("@ECHO OFF\r\nECHO Hallo\r\n");
    out.close();

    // Two independent readers of the database must agree: gio, reached through xdg-mime as under
    // GNOME, and the mimetype program. --brief leaves out the file name, so the output is the bare
    // type.
    const ToolRun gio = Run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), file});
    QCOMPARE(gio.output, BatchType);
    const ToolRun perl = Run(QStringLiteral("mimetype"), {QStringLiteral("--brief"), file}, false);
    QCOMPARE(perl.output, BatchType);
}

void DesktopFilesTest::tamrelIsTheDefaultEditor()
{
    if (!Installed || !RequireTools({QStringLiteral("xdg-mime"), QStringLiteral("gio")}))
        QSKIP("not installed");
    // xdg-mime takes a different way to the answer with and without GNOME, and both must end at
    // the same entry.
    for (const bool gnome : {true, false}) {
        const ToolRun query = Run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), BatchType}, gnome);
        QCOMPARE(query.output, QStringLiteral("tamrel.desktop"));
    }
    const ToolRun gio = Run(QStringLiteral("gio"), {QStringLiteral("mime"), BatchType});
    // Only the end of the first line is compared, since the wording before it depends on the
    // language gio speaks.
    QVERIFY2(gio.output.section(QLatin1Char('\n'), 0, 0).endsWith(QStringLiteral(": tamrel.desktop")), qPrintable(gio.output));
    // A batch file is still text: editors of plain text are offered too.
    QFile subclasses(Prefix + QStringLiteral("/share/mime/subclasses"));
    QVERIFY(subclasses.open(QIODevice::ReadOnly));
    // Each line of this file is a type, a blank and its parent type. Splitting into lines compares
    // the whole entry, not a part of a longer one.
    QVERIFY(QString::fromUtf8(subclasses.readAll()).split(QLatin1Char('\n')).contains(BatchType + QStringLiteral(" text/plain")));
}

// Opening a batch file from the desktop starts "tamrel" with the file as one argument.
void DesktopFilesTest::openingFromTheDesktopPassesTheFile()
{
    if (!Installed || !RequireTools({QStringLiteral("xdg-open"), QStringLiteral("gio")}))
        QSKIP("not installed");
    const QString record = Scratch.filePath(QStringLiteral("arguments"));
    const QString fake = FakeBin + QStringLiteral("/tamrel");
    QFile script(fake);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // Writes each argument on a line of its own. The list is built under the name ending in .part
    // and renamed only when finished, so a file named arguments is always complete. A path split
    // at its blank would show up as two lines.
    script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + QFile::encodeName(record) + ".part\"\n"
                 "mv \"" + QFile::encodeName(record) + ".part\" \"" + QFile::encodeName(record) + "\"\n");
    script.close();
    // Without the execute permission the search along PATH would pass over this file and go on to
    // the installed program.
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString file = Files + QStringLiteral("/Mein Programm.BAT");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("ECHO\r\n");
    out.close();

    const ToolRun open = Run(QStringLiteral("xdg-open"), {file});
    QVERIFY2(open.exitCode == 0, qPrintable(open.errors));
    // xdg-open may return before the program it started has done its work, so the record is waited
    // for, up to 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 20000);
    QFile arguments(record);
    QVERIFY(arguments.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(arguments.readAll()), file + QLatin1Char('\n'));
    QFile::remove(fake);
}

void DesktopFilesTest::desktopEntryIsValid()
{
    if (!Installed || !RequireTools({QStringLiteral("desktop-file-validate")}))
        QSKIP("not installed");
    const ToolRun check = Run(QStringLiteral("desktop-file-validate"),
                              {Prefix + QStringLiteral("/share/applications/tamrel.desktop")});
    // Both streams go into the failure message, since the validator's findings may be in either.
    QVERIFY2(check.exitCode == 0, qPrintable(check.output + check.errors));
    // Hints are advice; errors and warnings are not allowed.
    QVERIFY2(!check.output.contains(QStringLiteral("error:")) && !check.output.contains(QStringLiteral("warning:")),
             qPrintable(check.output));
}

// No window is opened here, so an application without a GUI will do and the tests need no display.
QTEST_GUILESS_MAIN(DesktopFilesTest)
#include "tst_desktopfiles.moc"
