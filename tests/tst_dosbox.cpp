// DOSBox as the DOS machine: how the current folder, the document and the interpreter
// become drives, and real runs of DOSBox, headless and each bounded in time.
#include "platform/DosBox.h"
#include "tests/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstdio>

using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// The wrapper on PATH in place of DOSBox: it runs the real one for at most this long
// and leaves DOSBox's exit code in an end mark.
constexpr int DosBoxSecondsAtMost = 40;
constexpr int WaitMsAtMost = (DosBoxSecondsAtMost + 20) * 1000;
const char EndMarkVariable[] = "TAMREL_TEST_DOSBOX_END";
const char ChildVariable[] = "TAMREL_TEST_LINK_CHILD";

QString RealDosBox;
QString Bin;

void WriteProgram(const QString &path, const QByteArray &text)
{
    WriteFile(path, text);
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
}

// Writes a DOSBox stand-in: the real DOSBox under a time limit, or, where there is none,
// a program that only ends, so that the argument lists can still be checked.
void WriteDosBoxWrapper()
{
    const QString timeout = QStandardPaths::findExecutable(QStringLiteral("timeout"));
    QByteArray script = "#!/bin/sh\n";
    if (!RealDosBox.isEmpty() && !timeout.isEmpty()) {
        script += QFile::encodeName(QStringLiteral("\"%1\" -s KILL %2 \"%3\" \"$@\" >\"$%4.log\" 2>&1\n")
                                        .arg(timeout)
                                        .arg(DosBoxSecondsAtMost)
                                        .arg(RealDosBox, QString::fromLatin1(EndMarkVariable)));
        script += QByteArray("echo $? >\"$") + EndMarkVariable + ".part\" && mv \"$" + EndMarkVariable
                + ".part\" \"$" + EndMarkVariable + "\"\n";
    }
    WriteProgram(Bin + QStringLiteral("/dosbox"), script);
}

// Starts the call detached, as the program does, and waits until DOSBox has ended.
// Returns DOSBox's exit code (137 when the time limit killed it), or -1 when no end came.
int RunToEnd(const platform::DosBoxCall &call)
{
    const QString endMark = testsupport::NewScratchFolder() + QStringLiteral("/end");
    qputenv(EndMarkVariable, QFile::encodeName(endMark));
    QElapsedTimer clock;
    clock.start();
    if (!platform::StartDetached(call))
        return -1;
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(endMark) && waited.elapsed() < WaitMsAtMost)
        QTest::qWait(20);
    if (!QFile::exists(endMark))
        return -1;
    qInfo("DOSBox ran %lld ms", static_cast<long long>(clock.elapsed()));
    return ReadFile(endMark).trimmed().toInt();
}

QString MakeFolder(const QString &path)
{
    QDir().mkpath(path);
    return path;
}

// The tiny DOS interpreter of the tests: writes its command tail to C:\TAIL.TXT.
QString AssembleTailProgram(const QString &folder, const QString &name)
{
    const QString nasm = QStandardPaths::findExecutable(QStringLiteral("nasm"));
    if (nasm.isEmpty())
        return QString();
    const QString source = qEnvironmentVariable("TAMREL_SOURCE_DIR") + QStringLiteral("/tests/fixtures/tail.asm");
    const QString output = QDir(folder).filePath(name);
    QProcess assembler;
    assembler.start(nasm, {QStringLiteral("-f"), QStringLiteral("bin"), QStringLiteral("-o"), output, source});
    if (!assembler.waitForFinished(30000) || assembler.exitCode() != 0)
        return QString();
    return output;
}

// DOSBox's start-up commands, the ones after the settings, with the test's folder shown
// as "~" and the program's link folder as "@" (the number of the run left out).
QStringList ReadableCommands(const platform::DosBoxCall &call, const QString &root)
{
    QStringList commands;
    for (qsizetype i = 0; i + 1 < call.arguments.size(); ++i) {
        if (call.arguments[i] != QStringLiteral("-c"))
            continue;
        QString command = call.arguments[i + 1];
        command.replace(root, QStringLiteral("~"));
        command.replace(QRegularExpression(QRegularExpression::escape(call.workingFolder) + QStringLiteral("/\\d+")),
                        QStringLiteral("@"));
        commands << command;
    }
    return commands;
}

// Every link of the run as "link=target", in the same notation.
QStringList ReadableLinks(const platform::DosBoxCall &call, const QString &root)
{
    const QRegularExpression runFolder(QRegularExpression::escape(call.workingFolder) + QStringLiteral("/\\d+"));
    const QRegularExpressionMatch match = runFolder.match(call.arguments.join(QLatin1Char('\n')));
    if (!match.hasMatch())
        return {};
    QStringList links;
    QDirIterator it(match.captured(), QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (!info.isSymLink())
            continue;
        QString link = info.filePath();
        link.replace(QRegularExpression(QRegularExpression::escape(call.workingFolder) + QStringLiteral("/\\d+")),
                     QStringLiteral("@"));
        QString target = info.symLinkTarget();
        target.replace(root, QStringLiteral("~"));
        links << link + QLatin1Char('=') + target;
    }
    links.sort();
    return links;
}

} // namespace

class DosBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void drives_data();
    void drives();
    void usersOwnSettingsComeFirst();
    void tooLongTailIsNotLaunched();
    void shellRunsBatchFile_data();
    void shellRunsBatchFile();
    void interpreterGetsTranslatedTail_data();
    void interpreterGetsTranslatedTail();
    void linkFoldersGoWhenProgramEnds();
    void childMakesLinks();
};

void DosBoxTest::initTestCase()
{
    RealDosBox = QStandardPaths::findExecutable(QStringLiteral("dosbox"));
    Bin = testsupport::NewScratchFolder();
    WriteDosBoxWrapper();
    qputenv("PATH", QFile::encodeName(Bin) + ':' + qgetenv("PATH"));
    // Headless and silent; DOSBox reads and writes nothing of the user's.
    qputenv("SDL_VIDEODRIVER", "dummy");
    qputenv("SDL_AUDIODRIVER", "dummy");
    qputenv("HOME", QFile::encodeName(testsupport::NewScratchFolder()));
    QCOMPARE(platform::DosBoxProgram(), Bin + QStringLiteral("/dosbox"));
}

void DosBoxTest::drives_data()
{
    QTest::addColumn<QString>("current");     // below the test's folder
    QTest::addColumn<QString>("document");    // empty: untitled
    QTest::addColumn<QString>("interpreter"); // empty: DOSBox's own shell
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QStringList>("links");

    const QStringList close{QStringLiteral("/C")};
    const QStringList none;
    QTest::newRow("document below the current folder")
        << "work" << "work/sub/t.bat" << "" << close << QStringList{"/F:720"}
        << QStringList{"@MOUNT C \"~/work\"", "@C:", "@CALL C:\\SUB\\T.BAT /F:720", "@EXIT"} << none;
    QTest::newRow("stay open")
        << "work" << "work/T.BAT" << "" << QStringList{"/K"} << none
        << QStringList{"@MOUNT C \"~/work\"", "@C:", "@CALL C:\\T.BAT"} << none;
    QTest::newRow("untitled document")
        << "work" << "" << "" << QStringList{"/K"} << none << QStringList{"@MOUNT C \"~/work\"", "@C:"} << none;
    QTest::newRow("current folder with blanks")
        << "Mein Ordner" << "Mein Ordner/T.BAT" << "" << close << none
        << QStringList{"@MOUNT C \"~/Mein Ordner\"", "@C:", "@CALL C:\\T.BAT", "@EXIT"} << none;
    QTest::newRow("document in another folder with blanks")
        << "work" << "Andere Dateien/X.BAT" << "" << close << none
        << QStringList{"@MOUNT C \"~/work\"", "@MOUNT D \"~/Andere Dateien\"", "@C:", "@CALL D:\\X.BAT", "@EXIT"}
        << none;
    QTest::newRow("long name")
        << "work" << "work/Ein langer Name.bat" << "" << close << none
        << QStringList{"@MOUNT C \"~/work\"", "@MOUNT D \"@/D\"", "@C:", "@CALL D:\\EINLANGE.BAT", "@EXIT"}
        << QStringList{"@/D/EINLANGE.BAT=~/work/Ein langer Name.bat"};
    QTest::newRow("folder below with blanks")
        << "work" << "work/a b/T.BAT" << "" << close << none
        << QStringList{"@MOUNT C \"~/work\"", "@MOUNT D \"~/work/a b\"", "@C:", "@CALL D:\\T.BAT", "@EXIT"} << none;
    QTest::newRow("names that differ only in case")
        << "twins" << "twins/t.bat" << "" << close << none
        << QStringList{"@MOUNT C \"~/twins\"", "@MOUNT D \"@/D\"", "@C:", "@CALL D:\\T.BAT", "@EXIT"}
        << QStringList{"@/D/T.BAT=~/twins/t.bat"};
    QTest::newRow("folder DOSBox cannot quote")
        << "say \"hi\"" << "work/T.BAT" << "" << close << none
        << QStringList{"@MOUNT C \"@/C\"", "@MOUNT D \"~/work\"", "@C:", "@CALL D:\\T.BAT", "@EXIT"}
        << QStringList{"@/C=~/say \"hi\""};
    const QString longFolder(210, QLatin1Char('x'));
    QTest::newRow("folder too long for DOSBox's MOUNT")
        << longFolder << "work/T.BAT" << "" << close << none
        << QStringList{"@MOUNT C \"@/C\"", "@MOUNT D \"~/work\"", "@C:", "@CALL D:\\T.BAT", "@EXIT"}
        << QStringList{"@/C=~/" + longFolder};
    QTest::newRow("percent signs reach DOS as they are")
        << "100%" << "100%/50%.BAT" << "" << close << QStringList{"%PATH%"}
        << QStringList{"@MOUNT C \"~/100%%\"", "@C:", "@CALL C:\\50%%.BAT %%PATH%%", "@EXIT"} << none;
    QTest::newRow("interpreter on a drive of its own")
        << "work" << "work/FILE.BAT" << "4dos/4dos.com" << QStringList{"/Y", "/C"} << QStringList{"/F:720"}
        << QStringList{"@MOUNT C \"~/work\"", "@MOUNT D \"~/4dos\"", "@C:", "@D:\\4DOS.COM /Y /C C:\\FILE.BAT /F:720",
                       "@EXIT"}
        << none;
    QTest::newRow("interpreter for an untitled document")
        << "work" << "" << "4dos/4dos.com" << QStringList{"/K"} << none
        << QStringList{"@MOUNT C \"~/work\"", "@MOUNT D \"~/4dos\"", "@C:", "@D:\\4DOS.COM /K", "@EXIT"} << none;
    QTest::newRow("interpreter in the current folder")
        << "work" << "work/FILE.BAT" << "work/NDOS.COM" << QStringList{"/K"} << none
        << QStringList{"@MOUNT C \"~/work\"", "@C:", "@C:\\NDOS.COM /K C:\\FILE.BAT", "@EXIT"} << none;
    QTest::newRow("interpreter in a folder with blanks")
        << "work" << "Andere Dateien/X.BAT" << "Meine DOS-Programme/4DOS.COM" << close << none
        << QStringList{"@MOUNT C \"~/work\"", "@MOUNT D \"~/Andere Dateien\"", "@MOUNT E \"~/Meine DOS-Programme\"",
                       "@C:", "@E:\\4DOS.COM /C D:\\X.BAT", "@EXIT"}
        << none;
}

void DosBoxTest::drives()
{
    QFETCH(QString, current);
    QFETCH(QString, document);
    QFETCH(QString, interpreter);
    QFETCH(QStringList, switches);
    QFETCH(QStringList, parameters);
    QFETCH(QStringList, commands);
    QFETCH(QStringList, links);

    const QString root = testsupport::NewScratchFolder();
    auto file = [&root](const QString &relative) {
        if (relative.isEmpty())
            return QString();
        const QString path = root + QLatin1Char('/') + relative;
        MakeFolder(QFileInfo(path).absolutePath());
        WriteFile(path, "@echo off\r\n");
        return path;
    };
    if (document.startsWith(QStringLiteral("twins/")))
        file(QStringLiteral("twins/T.BAT"));
    const platform::DosBoxJob job{file(interpreter), switches, file(document), parameters,
                                  MakeFolder(root + QLatin1Char('/') + current)};
    const auto call = platform::PrepareDosBox(job);
    QVERIFY(call);
    QCOMPARE(call->program, platform::DosBoxProgram());
    QCOMPARE(ReadableCommands(*call, root), commands);
    QCOMPARE(ReadableLinks(*call, root), links);
    // DOSBox starts in the program's own folder, where no dosbox.conf of a download lies.
    QVERIFY(!call->workingFolder.startsWith(root));
}

void DosBoxTest::usersOwnSettingsComeFirst()
{
    const QString folder = MakeFolder(testsupport::NewScratchFolder());
    const platform::DosBoxJob job{QString(), {QStringLiteral("/K")}, QString(), {}, folder};
    const auto withoutSettings = platform::PrepareDosBox(job);
    QVERIFY(withoutSettings);
    QCOMPARE(withoutSettings->arguments.mid(0, 3),
             (QStringList{"-conf", withoutSettings->workingFolder + "/dosbox.conf", "-noautoexec"}));

    const QString dosBoxSettings = QDir::home().filePath(QStringLiteral(".dosbox"));
    QVERIFY(QDir().mkpath(dosBoxSettings));
    const auto withSettings = platform::PrepareDosBox(job);
    QDir(dosBoxSettings).removeRecursively();
    QVERIFY(withSettings);
    QCOMPARE(withSettings->arguments.mid(0, 4),
             (QStringList{"-userconf", "-conf", withSettings->workingFolder + "/dosbox.conf", "-noautoexec"}));
}

void DosBoxTest::tooLongTailIsNotLaunched()
{
    const QString folder = MakeFolder(testsupport::NewScratchFolder());
    const QString document = folder + QStringLiteral("/A.BAT");
    WriteFile(document, "@echo off\r\n");
    // "/C C:\A.BAT " and the parameter: with DOS's separator blank, 126 characters fit.
    const QString fits(125 - 12, QLatin1Char('x'));
    QVERIFY(platform::PrepareDosBox({QString(), {QStringLiteral("/C")}, document, {fits}, folder}));
    QVERIFY(!platform::PrepareDosBox({QString(), {QStringLiteral("/C")}, document, {fits + 'x'}, folder}));
}

void DosBoxTest::shellRunsBatchFile_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("document");

    QTest::newRow("batch file in the current folder") << "work" << "work/T.BAT";
    QTest::newRow("long name in a folder with blanks") << "Mein Ordner" << "Mein Ordner/Ein langer Name.bat";
    QTest::newRow("another folder with blanks") << "work" << "Andere Dateien/X.BAT";
}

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
    WriteFile(documentPath, "@echo off\r\necho %1> C:\\OUT.TXT\r\n");

    const auto call = platform::PrepareDosBox(
        {QString(), {QStringLiteral("/C")}, documentPath, {QStringLiteral("hallo")}, currentFolder});
    QVERIFY(call);
    // 0: DOSBox ended by itself after the batch file, as /C asks.
    QCOMPARE(RunToEnd(*call), 0);
    QCOMPARE(ReadFile(currentFolder + QStringLiteral("/OUT.TXT")), QByteArray("hallo\r\n"));
}

void DosBoxTest::interpreterGetsTranslatedTail_data()
{
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<QByteArray>("tail");

    QTest::newRow("debug run") << QStringList{"/Y", "/C"} << QStringList{"/F:720"}
                               << QByteArray(" /Y /C C:\\FILE.BAT /F:720");
    const QString longest(125 - QStringLiteral("/C C:\\FILE.BAT ").size(), QLatin1Char('x'));
    QTest::newRow("longest tail arrives whole") << QStringList{"/C"} << QStringList{longest}
                                                << QByteArray(" /C C:\\FILE.BAT ") + longest.toLatin1();
}

void DosBoxTest::interpreterGetsTranslatedTail()
{
    if (RealDosBox.isEmpty())
        QSKIP("DOSBox is not installed");
    QFETCH(QStringList, switches);
    QFETCH(QStringList, parameters);
    QFETCH(QByteArray, tail);
    const QString currentFolder = testsupport::NewScratchFolder();
    const QString document = currentFolder + QStringLiteral("/FILE.BAT");
    WriteFile(document, "@echo off\r\n");
    const QString interpreter = AssembleTailProgram(MakeFolder(testsupport::NewScratchFolder() + "/4dos"),
                                                    QStringLiteral("4DOS.COM"));
    QVERIFY2(!interpreter.isEmpty(), "nasm could not assemble tests/fixtures/tail.asm");

    const auto call = platform::PrepareDosBox({interpreter, switches, document, parameters, currentFolder});
    QVERIFY(call);
    QCOMPARE(RunToEnd(*call), 0);
    // DOS puts the separator blank before the tail.
    QCOMPARE(ReadFile(currentFolder + QStringLiteral("/TAIL.TXT")), tail);
}

void DosBoxTest::linkFoldersGoWhenProgramEnds()
{
    // A current folder that DOSBox must reach through a link, and a document with a long name.
    const QString root = testsupport::NewScratchFolder();
    const QString folder = MakeFolder(root + QStringLiteral("/say \"hi\""));
    WriteFile(folder + QStringLiteral("/other.txt"), "kept");
    const QString document = MakeFolder(root + QStringLiteral("/docs")) + QStringLiteral("/Ein langer Name.bat");
    WriteFile(document, "@echo off\r\n");

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ChildVariable), root);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("childMakesLinks")});
    QVERIFY(child.waitForFinished(60000));
    const QByteArray output = child.readAllStandardOutput();
    QCOMPARE(child.exitCode(), 0);
    const qsizetype at = output.indexOf("links:");
    QVERIFY2(at >= 0, output.constData());
    const QString links = QString::fromUtf8(output.mid(at + 6, output.indexOf('\n', at) - at - 6));
    QVERIFY(links.contains(QStringLiteral("tamrel-")));

    QVERIFY(!QFileInfo::exists(links));
    QCOMPARE(ReadFile(folder + QStringLiteral("/other.txt")), QByteArray("kept"));
    QCOMPARE(ReadFile(document), QByteArray("@echo off\r\n"));
}

void DosBoxTest::childMakesLinks()
{
    const QString root = qEnvironmentVariable(ChildVariable);
    if (root.isEmpty())
        QSKIP("runs only as the child process of linkFoldersGoWhenProgramEnds");
    const auto call = platform::PrepareDosBox({QString(), {QStringLiteral("/C")},
                                               root + QStringLiteral("/docs/Ein langer Name.bat"), {},
                                               root + QStringLiteral("/say \"hi\"")});
    QVERIFY(call);
    QCOMPARE(ReadableLinks(*call, root),
             (QStringList{"@/C=~/say \"hi\"", "@/D/EINLANGE.BAT=~/docs/Ein langer Name.bat"}));
    printf("links:%s\n", qPrintable(call->workingFolder));
    fflush(stdout);
}

TAMREL_TEST_MAIN(DosBoxTest)
#include "tst_dosbox.moc"
