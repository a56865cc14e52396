// Nothing lost, nothing hangs: saves onto a full disk through the main window, through a
// link and in place, the configuration file on a full disk, as a pipe and without end,
// and files too large for the editor.
#include "platform/SystemMemory.h"
#include "tests/PinnedTexts.h"
#include "tests/TestSupport.h"
#include "ui/MainUnit.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using testsupport::AnswerModals;
using testsupport::ChooseFile;
using testsupport::Click;
using testsupport::LoadDocument;
using testsupport::TextThenOK;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

const QByteArray Original("ORIGINAL\r\n");
const QByteArray OldConfiguration("1\r\n2\r\nOLD\r\n@\r\n");
using pinned::SaveFailed;
const QString ConfigurationWriteFailed = QStringLiteral(
    "Kann Konfigurationsdatei nicht schreiben. Die Tamrel-Einstellungen werden eventuell nicht richtig "
    "konfiguriert sein. Prüfen Sie bitte ob die Konfigurationsdatei \"TAMREL.INI\" schreibgeschützt ist.");
const QString ConfigurationReadFailed = QStringLiteral(
    "Kann Konfigurationsdatei nicht lesen. Tamrel wird eventuell nicht richtig konfiguriert sein. "
    "Beim Beenden wird eine neue Konfiguration geschrieben.");

// A 64 KB tmpfs, mounted for one test and unmounted when it goes.
struct SmallDisk {
    QString path;
    bool mounted = false;

    explicit SmallDisk(const QString &mountPoint, const QString &options = QString()) : path(mountPoint)
    {
        QDir().mkpath(path);
        if (geteuid() == 0)
            mounted = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                                                  QStringLiteral("-o"), QStringLiteral("size=64k") + options,
                                                                  QStringLiteral("tmpfs"), path})
                      == 0;
    }
    // Lazily, since the current folder may still be on the disk after a file dialog.
    ~SmallDisk()
    {
        if (mounted)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("--lazy"), path});
    }
    // Fills the disk until only this many bytes are free.
    bool fillLeaving(qint64 free) const
    {
        QFile filler(path + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'F');
        while (filler.write(block) == block.size()) {
        }
        return filler.resize(std::max<qint64>(0, filler.size() - free)) && QStorageInfo(path).bytesAvailable() == free;
    }
    QStringList files() const
    {
        QStringList names = QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::System);
        names.sort();
        return names;
    }
};

#define SKIP_UNLESS_MOUNTED(disk)                                                                  \
    if (!(disk).mounted)                                                                          \
        QSKIP(geteuid() == 0 ? "mounting a tmpfs is not allowed here" : "mounting a tmpfs needs root")

void Edit(const QString &text)
{
    Main->Edit->SetPlainText(text);
    Main->Edit->SetModified(true);
}

// A file as large as asked that takes no room on the disk.
bool WriteSparseFile(const QString &path, const QByteArray &start, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(start) == start.size() && file.resize(size);
}

} // namespace

class SafeIoTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void documentOnFullDisk_data();
    void documentOnFullDisk();
    void configurationOnFullDisk_data();
    void configurationOnFullDisk();
    void inPlaceOnFullDisk_data();
    void inPlaceOnFullDisk();
    void configurationWithoutEnd_data();
    void configurationWithoutEnd();
    void documentTooLarge_data();
    void documentTooLarge();
    void helpNamesSizeLimit();
};

void SafeIoTest::init()
{
    QFile::remove(testsupport::ConfigFile()); // it may be a link or a pipe
    testsupport::WriteValidConfiguration();
}

void SafeIoTest::cleanup()
{
    if (Main)
        Main->Edit->SetModified(false);
    testsupport::StopProgram();
    testsupport::ClearModalAnswers();
}

void SafeIoTest::documentOnFullDisk_data()
{
    QTest::addColumn<QString>("route"); // save, link (save through a link), saveas (a new file)
    QTest::addColumn<int>("size");
    QTest::addColumn<qint64>("free");
    QTest::newRow("100 bytes, disk full") << "save" << 100 << qint64(0);
    QTest::newRow("12,000 bytes, 4 KB free") << "save" << 12000 << qint64(4096);
    QTest::newRow("over 16 KB, 4 KB free") << "save" << 20000 << qint64(4096);
    QTest::newRow("through a symbolic link") << "link" << 100 << qint64(0);
    QTest::newRow("Save As of a new file") << "saveas" << 100 << qint64(0);
}

// The save fails whole: the message, the old file byte for byte, no file left behind,
// the name and modified mark as they were, so that closing still asks.
void SafeIoTest::documentOnFullDisk()
{
    QFETCH(QString, route);
    QFETCH(int, size);
    QFETCH(qint64, free);
    testsupport::StartProgram();
    const QString folder = testsupport::NewScratchFolder();
    SmallDisk disk(folder + QStringLiteral("/disk"));
    SKIP_UNLESS_MOUNTED(disk);
    const QString orig = disk.path + QStringLiteral("/orig.bat");
    WriteFile(orig, Original);
    QVERIFY(disk.fillLeaving(free));
    QString document = orig;
    if (route == QLatin1String("link")) {
        document = folder + QStringLiteral("/link.bat");
        QVERIFY(QFile::link(orig, document));
    }
    if (route != QLatin1String("saveas"))
        LoadDocument(document);
    Edit(QString(size, QLatin1Char('A')));

    QString message;
    if (route == QLatin1String("saveas")) {
        auto seen = AnswerModals({ChooseFile(disk.path + QStringLiteral("/new.bat")), TextThenOK(message)});
        Main->MSpeichernunterClick();
        QCOMPARE(seen->size(), 2);
    } else {
        auto seen = AnswerModals({TextThenOK(message)});
        Main->TBSpeichernClick();
        QCOMPARE(*seen, QStringList{QStringLiteral("Fehler")});
    }
    QCOMPARE(message, SaveFailed);
    QCOMPARE(ReadFile(orig), Original);
    QCOMPARE(disk.files(), (QStringList{QStringLiteral("filler"), QStringLiteral("orig.bat")}));
    QVERIFY(QFileInfo(document).isSymLink() == (route == QLatin1String("link")));
    QCOMPARE(DocumentPath, route == QLatin1String("saveas") ? QString() : document);
    QVERIFY(Main->Edit->IsModified());

    auto atClose = AnswerModals({Click(QStringLiteral("Abbrechen"))});
    QVERIFY(!Main->close());
    QCOMPARE(*atClose, QStringList{QStringLiteral("Bestätigen")});
}

void SafeIoTest::configurationOnFullDisk_data()
{
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("the configuration folder full") << false;
    QTest::newRow("Tamrel.INI a link onto a full disk") << true;
}

// At close the write fails whole and is reported; the close goes on.
void SafeIoTest::configurationOnFullDisk()
{
    QFETCH(bool, throughLink);
    const QString folder = testsupport::NewScratchFolder();
    SmallDisk disk(throughLink ? folder + QStringLiteral("/disk") : testsupport::ConfigFolder());
    SKIP_UNLESS_MOUNTED(disk);
    const QString target = disk.path + QStringLiteral("/Tamrel.INI");
    WriteFile(target, OldConfiguration);
    if (throughLink) {
        QFile::remove(testsupport::ConfigFile());
        QVERIFY(QFile::link(target, testsupport::ConfigFile()));
    }
    QVERIFY(disk.fillLeaving(0));
    testsupport::StartProgram();
    QCOMPARE(InterpreterPath, QStringLiteral("OLD"));
    InterpreterPath = QStringLiteral("A NEW AND LONGER PATH");

    QString message;
    auto seen = AnswerModals({TextThenOK(message)});
    QVERIFY(Main->close());
    QCOMPARE(*seen, QStringList{QStringLiteral("Fehler")});
    QCOMPARE(message, ConfigurationWriteFailed);
    QCOMPARE(ReadFile(target), OldConfiguration);
    QCOMPARE(disk.files(), (QStringList{QStringLiteral("Tamrel.INI"), QStringLiteral("filler")}));
}

void SafeIoTest::inPlaceOnFullDisk_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<qint64>("free");
    QTest::addColumn<int>("size");
    QTest::addColumn<qint64>("fileSizeLimit"); // 0: none
    QTest::addColumn<bool>("written");
    QTest::newRow("more than free space and old file: refused") << 0666 << qint64(4096) << 20000 << qint64(0) << false;
    QTest::newRow("fits into the old file's room") << 0666 << qint64(0) << 100 << qint64(0) << true;
    QTest::newRow("write fails after it began: old bytes back") << 0666 << qint64(8192) << 6000 << qint64(1000) << false;
    QTest::newRow("write-only file, more than free space: refused") << 0222 << qint64(4096) << 20000 << qint64(0) << false;
    QTest::newRow("write-only file, free space holds it") << 0222 << qint64(8192) << 100 << qint64(0) << true;
}

// The folder is not writable for the user, the file is: QSaveFile writes in place. Run as
// nobody, since root may write into any folder.
void SafeIoTest::inPlaceOnFullDisk()
{
    QFETCH(int, mode);
    QFETCH(qint64, free);
    QFETCH(int, size);
    QFETCH(qint64, fileSizeLimit);
    QFETCH(bool, written);
    QTemporaryDir top; // open to nobody, as is the helper copied into it
    QVERIFY(QFile::setPermissions(top.path(), QFile::Permissions(0x7755)));
    SmallDisk disk(top.path() + QStringLiteral("/disk"), QStringLiteral(",mode=0755"));
    SKIP_UNLESS_MOUNTED(disk);
    const QString helper = top.path() + QStringLiteral("/write_whole_file");
    QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/write_whole_file"), helper));
    QVERIFY(QFile::setPermissions(helper, QFile::Permissions(0x7755)));
    const QByteArray old("OLDCONTENT");
    const QString file = disk.path + QStringLiteral("/old.bat");
    WriteFile(file, old);
    QVERIFY(::chmod(QFile::encodeName(file).constData(), mode_t(mode)) == 0);
    QVERIFY(disk.fillLeaving(free));

    QStringList arguments{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                          QStringLiteral("--clear-groups"), helper, file, QString::number(size)};
    if (fileSizeLimit)
        arguments << QString::number(fileSizeLimit);
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    run.start(QStringLiteral("setpriv"), arguments);
    if (!run.waitForStarted())
        QSKIP("setpriv is not available here");
    QVERIFY(run.waitForFinished());
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), written ? 0 : 1);
    QCOMPARE(ReadFile(file), written ? QByteArray(size, 'N') : old);
}

void SafeIoTest::configurationWithoutEnd_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("readFails");
    QTest::addColumn<QString>("interpreter");
    QTest::newRow("named pipe") << "fifo" << true << "COMMAND.COM";
    QTest::newRow("link to /dev/zero") << "zero" << true << "COMMAND.COM";
    QTest::newRow("no fourth line end within 64 MB") << "long" << true << "COMMAND.COM";
    QTest::newRow("four lines, then a long tail") << "tail" << false << "4DOS.COM";
    QTest::newRow("Ctrl-Z after the end mark, then a long tail") << "ctrlz" << false << "4DOS.COM";
}

// Start-up never blocks and reads only up to the fourth line end.
void SafeIoTest::configurationWithoutEnd()
{
    QFETCH(QString, kind);
    QFETCH(bool, readFails);
    QFETCH(QString, interpreter);
    const QString config = testsupport::ConfigFile();
    QFile::remove(config);
    const qint64 beyondLimit = qint64(64) * 1024 * 1024 + 1;
    if (kind == QLatin1String("fifo"))
        QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {config}), 0);
    else if (kind == QLatin1String("zero"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), config));
    else if (kind == QLatin1String("long"))
        QVERIFY(WriteSparseFile(config, "1\r\n2\r\nP\r\n", beyondLimit));
    else if (kind == QLatin1String("tail"))
        QVERIFY(WriteSparseFile(config, "1\r\n2\r\nP\r\n@\r\n", 2 * beyondLimit));
    else
        QVERIFY(WriteSparseFile(config, "1\r\n2\r\nP\r\n@\x1A", 2 * beyondLimit));

    QString message;
    auto seen = AnswerModals({TextThenOK(message)}, readFails ? 5000 : 300);
    testsupport::StartProgram();
    QTest::qWait(readFails ? 0 : 400);
    QCOMPARE(seen->size(), readFails ? 1 : 0);
    QCOMPARE(message, readFails ? ConfigurationReadFailed : QString());
    QCOMPARE(Interpreter, interpreter);
    QVERIFY(Main->isVisible());
}

void SafeIoTest::documentTooLarge_data()
{
    QTest::addColumn<QString>("answer"); // the answer to the unsaved-changes question, if asked
    QTest::addColumn<QByteArray>("onDisk"); // orig.bat afterwards
    QTest::addColumn<qint64>("size");       // of GROSS.BAT, sparse
    QTest::addColumn<qint64>("free");       // memory the system has free, in MB; 0: as it says
    QTest::addColumn<QString>("message");
    const qint64 beyondEditor = qint64(2048) * 1024 * 1024;
    const QString editor = QStringLiteral("Die Datei GROSS.BAT ist zu groß: der Editor fasst höchstens 2.048 MB.");
    QTest::newRow("not modified") << QString() << Original << beyondEditor << qint64(0) << editor;
    QTest::newRow("modified, answer No") << "&Nein" << Original << beyondEditor << qint64(0) << editor;
    QTest::newRow("modified, answer Yes") << "&Ja" << QByteArray("EDITED") << beyondEditor << qint64(0) << editor;
    // 40 MB take about four and a half times their size, and the pieces being read.
    QTest::newRow("more than the memory free")
        << QString() << Original << qint64(40) * 1024 * 1024 << qint64(100)
        << QStringLiteral("Die Datei GROSS.BAT ist zu groß: sie braucht etwa 196 MB Arbeitsspeicher, frei sind 100 MB.");
}

// A file beyond what the editor can address (2 GiB, sparse) is refused at once, unread, in
// each kind of branch, with a message of its own; the document stays.
void SafeIoTest::documentTooLarge()
{
    QFETCH(QString, answer);
    QFETCH(QByteArray, onDisk);
    QFETCH(qint64, size);
    QFETCH(qint64, free);
    QFETCH(QString, message);
    const auto systemMemory = qScopeGuard([] { platform::AvailableMemoryNow = platform::AvailableMemory; });
    if (free > 0)
        platform::AvailableMemoryNow = [free]() -> std::optional<qint64> { return free * 1024 * 1024; };
    testsupport::StartProgram();
    const QString folder = testsupport::NewScratchFolder();
    const QString orig = folder + QStringLiteral("/orig.bat");
    const QString large = folder + QStringLiteral("/GROSS.BAT");
    WriteFile(orig, Original);
    QVERIFY(WriteSparseFile(large, "ECHO\r\n", size));
    LoadDocument(orig);
    if (!answer.isEmpty())
        Edit(QStringLiteral("EDITED"));
    const QString text = Main->Edit->PlainText();

    QString shown;
    QList<testsupport::Answer> answers{ChooseFile(large), TextThenOK(shown)};
    if (!answer.isEmpty())
        answers.prepend(Click(answer));
    auto seen = AnswerModals(answers);
    Main->TBOeffnenClick();
    QCOMPARE(seen->size(), answers.size());
    QCOMPARE(seen->last(), QStringLiteral("Fehler"));
    QCOMPARE(shown, message);
    QCOMPARE(Main->Edit->PlainText(), text);
    QCOMPARE(DocumentPath, orig);
    QCOMPARE(Main->windowTitle(), QStringLiteral("orig.bat - Tamrel 1.0"));
    QCOMPARE(Main->Edit->IsModified(), !answer.isEmpty());
    QCOMPARE(ReadFile(orig), onDisk);
}

// The help names the refusal of a file too large, and no fixed limit any more.
void SafeIoTest::helpNamesSizeLimit()
{
    const QString help = QString::fromUtf8(
        ReadFile(qEnvironmentVariable("TAMREL_SOURCE_DIR") + QStringLiteral("/help/Tamrel.hlp")));
    QVERIFY(help.contains(QStringLiteral("ist zu groß: sie braucht etwa")));
    QVERIFY(help.contains(QStringLiteral("ist zu groß: der Editor fasst höchstens")));
    QVERIFY(!help.contains(QStringLiteral("32 MB")));
}

TAMREL_TEST_MAIN(SafeIoTest)
#include "tst_safeio.moc"
