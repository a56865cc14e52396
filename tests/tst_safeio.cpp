// SPDX-License-Identifier: GPL-3.0-or-later
// Nothing lost, nothing hangs: saves onto a full disk through the main window, through a
// link and in place, the configuration file on a full disk, as a pipe and without end,
// devices and pipes as write targets, a save in place that is killed and the recovery
// copy it leaves, and files too large for the editor.
#include "platform/RecoveryCopies.h"
#include "platform/SafeFile.h"
#include "platform/SystemMemory.h"
#include "tests/PinnedTexts.h"
#include "tests/TestSupport.h"
#include "ui/MainUnit.h"
#include "ui/Startup.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <csignal>
#include <utility>

#include <sys/stat.h>
#include <sys/sysmacros.h>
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

// The write helper, copied into a folder open to nobody, and started as nobody with its
// recovery copies in state.
QString CopyWriteHelper(const QString &folder)
{
    const QString helper = folder + QStringLiteral("/write_whole_file");
    if (!QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/write_whole_file"), helper)
        || !QFile::setPermissions(helper, QFile::Permissions(0x7755)))
        return QString();
    return helper;
}

// A temporary folder that nobody may enter but not write into, with the write helper in
// it: where the runs as nobody take place. Empty helper: it could not be made.
struct NobodysFolder {
    QTemporaryDir top;
    QString helper =
        QFile::setPermissions(top.path(), QFile::Permissions(0x7755)) ? CopyWriteHelper(top.path()) : QString();
    QString path() const { return top.path(); }
};

// Without state, the copies' place comes from home.
void StartAsNobody(QProcess &run, const QString &helper, const QString &state, const QStringList &arguments,
                   const QString &home = QString())
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (state.isEmpty())
        environment.remove(QStringLiteral("XDG_STATE_HOME"));
    else
        environment.insert(QStringLiteral("XDG_STATE_HOME"), state);
    if (!home.isEmpty())
        environment.insert(QStringLiteral("HOME"), home);
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    run.start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                                     QStringLiteral("--clear-groups"), helper}
                                             + arguments);
}

// Recovery copies in state until the returned guard goes.
auto UseStateFolder(const QString &state)
{
    const QByteArray before = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", QFile::encodeName(state));
    return qScopeGuard([before] { qputenv("XDG_STATE_HOME", before); });
}

// The names of the copies in the state folder's copy folder, without their records, in
// the order they were made.
QStringList CopiesIn(const QString &state)
{
    QStringList names = QDir(state + QStringLiteral("/tamrel")).entryList(QDir::Files | QDir::Hidden, QDir::Time | QDir::Reversed);
    names.removeIf([](const QString &name) { return name.endsWith(QLatin1String(".sum")); });
    return names;
}

QByteArray Sha256(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QByteArray();
    return hash.result();
}

// A copy of the file's bytes now, as an earlier save that was to write written left it,
// given to nobody as the copies nobody makes.
QString KeepCopyForNobody(const QString &file, const QString &state, const QByteArray &written)
{
    const auto restoreState = UseStateFolder(state);
    const QString copy = platform::KeepRecoveryCopy(file, written);
    if (copy.isEmpty()
        || QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("nobody:nogroup"),
                                                       state + QStringLiteral("/tamrel")})
               != 0)
        return QString();
    return copy;
}

// A folder anyone may write into, for nobody's recovery copies.
QString OpenFolder(const QString &path)
{
    QDir().mkpath(path);
    QFile::setPermissions(path, QFile::Permissions(0x7777));
    return path;
}

// What stands at the path itself, links not followed: "device 1,3", "pipe", "link to
// TARGET", "file" or "other".
QString NodeKind(const QString &path)
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("missing");
    if (S_ISCHR(status.st_mode))
        return QStringLiteral("device %1,%2").arg(major(status.st_rdev)).arg(minor(status.st_rdev));
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("pipe");
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("link to ") + QFileInfo(path).symLinkTarget();
    return S_ISREG(status.st_mode) ? QStringLiteral("file") : QStringLiteral("other");
}

// Makes a null device ("device") or a named pipe ("pipe") at path; false when that is not
// possible here.
bool MakeNode(const QString &kind, const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    if (kind == QLatin1String("device"))
        return ::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    return ::mkfifo(name.constData(), 0666) == 0;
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
    void devicesAndPipesKept_data();
    void devicesAndPipesKept();
    void pipeInPlaceDoesNotBlock();
    void killedInPlaceSaveIsRecovered_data();
    void killedInPlaceSaveIsRecovered();
    void finishedSaveIsNotOffered();
    void stateFolderOfOthersUntouched_data();
    void stateFolderOfOthersUntouched();
    void restoreNamesTheFile();
    void recoveryOffer_data();
    void recoveryOffer();
    void recoveryCopyNames();
    void recoveryCopyNumberTakenMeanwhile();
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
    // The recovery copies: "" none before, "earlier" one kept from an earlier save,
    // "nowhere" a state folder nobody may not write, "full" the state folder on the full
    // disk.
    QTest::addColumn<QString>("copy");
    QTest::addColumn<bool>("written");
    QTest::newRow("more than free space and old file: refused")
        << 0666 << qint64(4096) << 20000 << qint64(0) << "" << false;
    QTest::newRow("fits into the old file's room") << 0666 << qint64(0) << 100 << qint64(0) << "" << true;
    QTest::newRow("write fails after it began: old bytes back")
        << 0666 << qint64(8192) << 6000 << qint64(1000) << "" << false;
    QTest::newRow("write-only file, more than free space: refused")
        << 0222 << qint64(4096) << 20000 << qint64(0) << "" << false;
    QTest::newRow("write-only file, free space holds it") << 0222 << qint64(8192) << 100 << qint64(0) << "" << true;
    QTest::newRow("an earlier copy stays as it is") << 0666 << qint64(0) << 100 << qint64(0) << "earlier" << true;
    QTest::newRow("an earlier copy stays, write fails: old bytes back")
        << 0666 << qint64(8192) << 6000 << qint64(1000) << "earlier" << false;
    QTest::newRow("no recovery copy can be made: nothing written")
        << 0666 << qint64(8192) << 100 << qint64(0) << "nowhere" << false;
    QTest::newRow("the disk cannot hold the copy: nothing written")
        << 0666 << qint64(0) << 5 << qint64(0) << "full" << false;
}

// The folder is not writable for the user, the file is: QSaveFile writes in place. Run as
// nobody, since root may write into any folder.
void SafeIoTest::inPlaceOnFullDisk()
{
    QFETCH(int, mode);
    QFETCH(qint64, free);
    QFETCH(int, size);
    QFETCH(qint64, fileSizeLimit);
    QFETCH(QString, copy);
    QFETCH(bool, written);
    QTemporaryDir top; // open to nobody, as is the helper copied into it
    QVERIFY(QFile::setPermissions(top.path(), QFile::Permissions(0x7755)));
    SmallDisk disk(top.path() + QStringLiteral("/disk"), QStringLiteral(",mode=0755"));
    SKIP_UNLESS_MOUNTED(disk);
    const QString helper = CopyWriteHelper(top.path());
    QVERIFY(!helper.isEmpty());
    // The copies go to another disk, unless the row says otherwise.
    QString state = OpenFolder(top.path() + QStringLiteral("/state"));
    if (copy == QLatin1String("nowhere"))
        state = top.path();
    else if (copy == QLatin1String("full"))
        state = OpenFolder(disk.path + QStringLiteral("/state"));
    const QByteArray old("OLDCONTENT");
    const QString file = disk.path + QStringLiteral("/old.bat");
    WriteFile(file, old);
    QVERIFY(::chmod(QFile::encodeName(file).constData(), mode_t(mode)) == 0);
    if (copy == QLatin1String("earlier"))
        QVERIFY(!KeepCopyForNobody(file, state, "EARLIER").isEmpty());
    const QStringList before = CopiesIn(state);
    QVERIFY(disk.fillLeaving(free));

    QStringList arguments{file, QString::number(size)};
    if (fileSizeLimit)
        arguments << QString::number(fileSizeLimit);
    QProcess run;
    StartAsNobody(run, helper, state, arguments);
    if (!run.waitForStarted())
        QSKIP("setpriv is not available here");
    QVERIFY(run.waitForFinished());
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), written ? 0 : 1);
    QCOMPARE(ReadFile(file), written ? QByteArray(size, 'N') : old);
    // The copy made for the write has gone; an earlier one is as it was.
    QCOMPARE(CopiesIn(state), before);
    if (copy == QLatin1String("earlier"))
        QCOMPARE(ReadFile(state + QStringLiteral("/tamrel/") + before.first()), old);
}

void SafeIoTest::devicesAndPipesKept_data()
{
    QTest::addColumn<QString>("target"); // "configuration", "save" (the document's file became it) or "save as"
    QTest::addColumn<QString>("kind");   // "device" (the null device), "pipe"
    QTest::addColumn<bool>("link");      // reached through a symbolic link
    for (const char *target : {"configuration", "save", "save as"}) {
        for (const char *kind : {"device", "pipe"}) {
            QTest::addRow("%s, %s", target, kind) << target << kind << false;
            QTest::addRow("%s, link to a %s", target, kind) << target << kind << true;
        }
    }
}

// A device node or a named pipe, or a link to one, is never replaced or written into:
// the write fails with its own message, and the node is what it was.
void SafeIoTest::devicesAndPipesKept()
{
    QFETCH(QString, target);
    QFETCH(QString, kind);
    QFETCH(bool, link);
    const QString folder = testsupport::NewScratchFolder();
    const QString document = folder + QStringLiteral("/doc.bat");
    const QString path = target == QLatin1String("configuration") ? testsupport::ConfigFile() : document;
    const QString node = link ? folder + QStringLiteral("/node") : path;
    const QString expected = kind == QLatin1String("device") ? QStringLiteral("device 1,3") : QStringLiteral("pipe");

    if (target == QLatin1String("configuration")) {
        QFile::remove(path);
        if (!MakeNode(kind, node))
            QSKIP(geteuid() == 0 ? "device nodes cannot be made here" : "making a device node needs root");
        if (link)
            QVERIFY(QFile::link(node, path));
        QString startMessage;
        auto atStart = AnswerModals({TextThenOK(startMessage)});
        testsupport::StartProgram();
        QTRY_COMPARE(atStart->size(), 1);
        QCOMPARE(startMessage, ConfigurationReadFailed);
    } else {
        testsupport::ExpectNoModal(testsupport::StartProgram);
        if (QTest::currentTestFailed())
            return;
        testsupport::UseSavedDocument(document, Original);
        Edit(QStringLiteral("NEU"));
        QVERIFY(QFile::remove(document));
        if (!MakeNode(kind, node))
            QSKIP(geteuid() == 0 ? "device nodes cannot be made here" : "making a device node needs root");
        if (link)
            QVERIFY(QFile::link(node, document));
    }

    QString message;
    if (target == QLatin1String("configuration")) {
        auto seen = AnswerModals({TextThenOK(message)});
        QVERIFY(Main->close());
        QCOMPARE(*seen, QStringList{QStringLiteral("Fehler")});
        QCOMPARE(message, ConfigurationWriteFailed);
    } else {
        // The document's file replaced behind its back: Save asks first, Save As after
        // the overwrite question too.
        QList<testsupport::Answer> answers{Click(QStringLiteral("&Ja")), TextThenOK(message)};
        if (target == QLatin1String("save as"))
            answers = {ChooseFile(document), Click(QStringLiteral("&Ja")), Click(QStringLiteral("&Ja")),
                       TextThenOK(message)};
        auto seen = AnswerModals(answers);
        target == QLatin1String("save as") ? Main->MSpeichernunterClick() : Main->TBSpeichernClick();
        QCOMPARE(seen->size(), answers.size());
        QCOMPARE(message, SaveFailed);
        QVERIFY(Main->Edit->IsModified());
    }
    QCOMPARE(NodeKind(node), expected);
    if (link)
        QCOMPARE(NodeKind(path), QStringLiteral("link to ") + node);
    // No temporary file is left beside them.
    for (const QString &kept : {path, node}) {
        const QString name = QFileInfo(kept).fileName();
        QCOMPARE(QDir(QFileInfo(kept).absolutePath())
                     .entryList({name + QLatin1Char('*')}, QDir::AllEntries | QDir::Hidden | QDir::System),
                 QStringList{name});
    }
}

// Where the folder may not be written, a pipe would be opened for writing in place and
// wait for a reader without end: it is refused at once, and stays a pipe.
void SafeIoTest::pipeInPlaceDoesNotBlock()
{
    if (geteuid() != 0)
        QSKIP("running the write helper as nobody needs root");
    const NobodysFolder top;
    const QString &helper = top.helper;
    QVERIFY(!helper.isEmpty());
    const QString pipe = top.path() + QStringLiteral("/pipe.bat");
    QVERIFY(MakeNode(QStringLiteral("pipe"), pipe));
    QVERIFY(QFile::setPermissions(pipe, QFile::Permissions(0x6666))); // writable for nobody
    QProcess run;
    StartAsNobody(run, helper, OpenFolder(top.path() + QStringLiteral("/state")), {pipe, QStringLiteral("10")});
    if (!run.waitForStarted())
        QSKIP("setpriv is not available here");
    const bool ended = run.waitForFinished(5000);
    if (!ended)
        run.kill();
    QVERIFY2(ended, "the write waited on the pipe");
    QCOMPARE(run.exitCode(), 1);
    QCOMPARE(NodeKind(pipe), QStringLiteral("pipe"));
}

void SafeIoTest::killedInPlaceSaveIsRecovered_data()
{
    QTest::addColumn<qint64>("oldSize");
    QTest::addColumn<bool>("earlierCopy"); // a copy from an earlier save the user has not dealt with
    QTest::newRow("29 MB") << qint64(29) * 1000 * 1000 << false;
    QTest::newRow("29 MB, an earlier copy there") << qint64(29) * 1000 * 1000 << true;
    QTest::newRow("over 256 MB, an earlier copy there") << qint64(300) * 1000 * 1000 << true;
}

// A save in place killed while it writes: the file may be cut short, and its old content
// is in a recovery copy of its own, whatever copies earlier saves left, which the next
// start with that file named offers, the newest first. Restored and saved, the file is
// whole again and the copy is gone; an earlier copy stays. Run as nobody, since root may
// write into any folder.
void SafeIoTest::killedInPlaceSaveIsRecovered()
{
    QFETCH(qint64, oldSize);
    QFETCH(bool, earlierCopy);
    if (geteuid() != 0)
        QSKIP("running the write helper as nobody needs root");
    const NobodysFolder top;
    const QString &helper = top.helper;
    QVERIFY(!helper.isEmpty());
    const QString state = OpenFolder(top.path() + QStringLiteral("/state"));
    const auto restoreState = UseStateFolder(state);
    const QString file = top.path() + QStringLiteral("/GROSS.BAT");
    QByteArray old;
    for (int line = 0; old.size() < oldSize; ++line)
        old += "ECHO ALTE ZEILE " + QByteArray::number(line) + "\r\n";
    const qint64 newSize = oldSize + 400001;
    QString earlier;
    if (earlierCopy) {
        WriteFile(file, "ECHO VORVORIGE FASSUNG\r\n");
        earlier = KeepCopyForNobody(file, state, "EINE FASSUNG, DIE NIE ANKAM");
        QVERIFY(!earlier.isEmpty());
    }
    const QStringList before = CopiesIn(state);

    // The write is killed once the file is seen emptied and partly written again; a try
    // where the write had ended by then proves nothing and is made again.
    QStringList copies;
    qint64 cutAt = -1;
    int tries = 0;
    for (; tries < 20 && cutAt < 0; ++tries) {
        WriteFile(file, old);
        QVERIFY(QFile::setPermissions(file, QFile::Permissions(0x6666)));
        QProcess run;
        StartAsNobody(run, helper, state, {file, QString::number(newSize)});
        if (!run.waitForStarted())
            QSKIP("setpriv is not available here");
        const QByteArray name = QFile::encodeName(file);
        bool killed = false;
        for (qint64 polls = 0; !killed; ++polls) {
            struct stat status;
            if (::stat(name.constData(), &status) == 0 && status.st_size > 0 && status.st_size < qint64(old.size())) {
                ::kill(pid_t(run.processId()), SIGKILL);
                killed = true;
            } else if (polls % 1000 == 0 && run.waitForFinished(0)) {
                break;
            }
        }
        QVERIFY(run.waitForFinished());
        copies = CopiesIn(state);
        const qint64 now = QFileInfo(file).size();
        if (killed && copies != before) {
            cutAt = now;
        } else {
            QCOMPARE(now, newSize);
            QCOMPARE(copies, before);
        }
    }
    if (cutAt < 0)
        QSKIP("each write had ended before it could be killed");
    qInfo("killed after %d tries, the file at %lld of %lld bytes", tries, cutAt, newSize);
    QCOMPARE(copies.size(), before.size() + 1);
    const QString copy = state + QStringLiteral("/tamrel/") + copies.last();
    QVERIFY2(Sha256(copy) == QCryptographicHash::hash(old, QCryptographicHash::Sha256),
             "the current version is not in the newest copy");
    if (earlierCopy)
        QCOMPARE(ReadFile(earlier), QByteArray("ECHO VORVORIGE FASSUNG\r\n"));

    // The copies are nobody's; Tamrel opens them as their owner would.
    QCOMPARE(QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("root:root"), state}), 0);
    QString offer;
    testsupport::StartProgram();
    auto seen = AnswerModals({[&offer](QWidget *box) {
        offer = qobject_cast<QMessageBox *>(box)->text();
        Click(QStringLiteral("&Ja"))(box);
    }});
    OpenStartFile(file);
    QCOMPARE(*seen, QStringList{QStringLiteral("Bestätigen")});
    if (earlierCopy)
        QVERIFY2(offer.startsWith(QStringLiteral("Beim Speichern von %1 wurde Tamrel 2-mal unterbrochen. Die vorigen "
                                                 "Fassungen sind erhalten. Die neueste vom ")
                                      .arg(file)),
                 qPrintable(offer));
    else
        QCOMPARE(offer, QStringLiteral("Beim letzten Speichern von %1 wurde Tamrel unterbrochen. Die vorige Fassung "
                                       "ist erhalten. Wiederherstellen?")
                            .arg(file));
    QCOMPARE(DocumentPath, file);
    QVERIFY(Main->Edit->IsModified());
    Main->TBSpeichernClick();
    QVERIFY(!Main->Edit->IsModified());
    QVERIFY(Sha256(file) == QCryptographicHash::hash(old, QCryptographicHash::Sha256));
    QCOMPARE(CopiesIn(state), before);
}

// The program ended after the write had finished, before it removed the copy: the copy is
// not offered at the next open, and goes without a word.
void SafeIoTest::finishedSaveIsNotOffered()
{
    if (geteuid() != 0)
        QSKIP("running the write helper as nobody needs root");
    const NobodysFolder top;
    const QString &helper = top.helper;
    QVERIFY(!helper.isEmpty());
    const QString state = OpenFolder(top.path() + QStringLiteral("/state"));
    const auto restoreState = UseStateFolder(state);
    const QString file = top.path() + QStringLiteral("/FERTIG.BAT");
    WriteFile(file, Original);
    QVERIFY(QFile::setPermissions(file, QFile::Permissions(0x6666)));
    QProcess run;
    StartAsNobody(run, helper, state, {file, QStringLiteral("1000"), QStringLiteral("end-after-write")});
    if (!run.waitForStarted())
        QSKIP("setpriv is not available here");
    QVERIFY(run.waitForFinished());
    QCOMPARE(run.exitCode(), 3); // ended between the write and the copy's removal
    QCOMPARE(ReadFile(file), QByteArray(1000, 'N'));
    QCOMPARE(CopiesIn(state).size(), 1);
    QCOMPARE(QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("root:root"), state}), 0);

    testsupport::StartProgram();
    auto seen = AnswerModals({Click(QStringLiteral("&Ja"))}, 500);
    OpenStartFile(file);
    QTest::qWait(600);
    QCOMPARE(*seen, QStringList());
    QCOMPARE(Main->Edit->PlainText(), QString(1000, QLatin1Char('N')));
    QVERIFY(!Main->Edit->IsModified());
    QCOMPARE(CopiesIn(state), QStringList());
}

void SafeIoTest::stateFolderOfOthersUntouched_data()
{
    QTest::addColumn<QString>("kind"); // "link": the state folder a link; "nohome": HOME does not exist
    QTest::newRow("the state folder a link") << "link";
    QTest::newRow("HOME does not exist") << "nohome";
}

// Tamrel makes or changes only a folder of its own: where it has none, a save in place is
// refused with the save message, the file untouched, and nothing outside is made.
void SafeIoTest::stateFolderOfOthersUntouched()
{
    QFETCH(QString, kind);
    if (geteuid() != 0)
        QSKIP("running the write helper as nobody needs root");
    const NobodysFolder top;
    const QString &helper = top.helper;
    QVERIFY(!helper.isEmpty());
    const QString state = OpenFolder(top.path() + QStringLiteral("/state"));
    const QString elsewhere = OpenFolder(top.path() + QStringLiteral("/elsewhere"));
    QVERIFY(QFile::link(elsewhere, state + QStringLiteral("/tamrel")));
    const QString file = top.path() + QStringLiteral("/DOC.BAT");
    WriteFile(file, Original);
    QVERIFY(QFile::setPermissions(file, QFile::Permissions(0x6666)));
    const QString home = top.path() + QStringLiteral("/home-fehlt");
    QProcess run;
    StartAsNobody(run, helper, kind == QLatin1String("link") ? state : QString(), {file, QStringLiteral("10")},
                  home);
    if (!run.waitForStarted())
        QSKIP("setpriv is not available here");
    QVERIFY(run.waitForFinished());
    QCOMPARE(run.exitCode(), 1);
    QCOMPARE(ReadFile(file), Original);
    QCOMPARE(QFileInfo(elsewhere).permissions(), QFile::Permissions(0x7777));
    QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    QVERIFY(!QFileInfo::exists(home));
}

// A restored copy is the user's file: the load's messages name the file, not the copy.
void SafeIoTest::restoreNamesTheFile()
{
    const auto systemMemory = qScopeGuard([] { platform::AvailableMemoryNow = platform::AvailableMemory; });
    platform::AvailableMemoryNow = []() -> std::optional<qint64> { return qint64(100) * 1024 * 1024; };
    testsupport::StartProgram();
    const QString file = testsupport::NewScratchFolder() + QStringLiteral("/GROSS.BAT");
    QVERIFY(WriteSparseFile(file, "ECHO\r\n", qint64(40) * 1024 * 1024));
    const QString copy = platform::KeepRecoveryCopy(file, "NEU");
    QVERIFY(!copy.isEmpty());
    WriteFile(file, "NE");
    const auto copies = qScopeGuard([copy] { platform::RemoveRecoveryCopy(copy); });

    QString shown;
    auto seen = AnswerModals({ChooseFile(file), Click(QStringLiteral("&Ja")), TextThenOK(shown)});
    Main->TBOeffnenClick();
    QCOMPARE(seen->size(), 3);
    QCOMPARE(shown, QStringLiteral("Die Datei GROSS.BAT ist zu groß: sie braucht etwa 196 MB Arbeitsspeicher, frei "
                                   "sind 100 MB."));
}

void SafeIoTest::recoveryOffer_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("twoCopies");      // an older copy beside the newest
    QTest::addColumn<QString>("text");        // the editor's text afterwards
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("copiesAfterSave"); // the copies still there after Save
    QTest::newRow("Ja: the copy's text, to be saved") << "&Ja" << false << "GANZ\n" << true << 0;
    QTest::newRow("Nein: the file's text, the copy kept") << "&Nein" << false << "HAL" << false << 1;
    QTest::newRow("Abbrechen: nothing opened") << "Abbrechen" << false << "ANDERES\n" << false << 1;
    QTest::newRow("two copies, Ja: the newest restored, the older kept") << "&Ja" << true << "GANZ\n" << true << 1;
}

// The offer when recovery copies remain of the file that Open chooses.
void SafeIoTest::recoveryOffer()
{
    QFETCH(QString, answer);
    QFETCH(bool, twoCopies);
    QFETCH(QString, text);
    QFETCH(bool, modified);
    QFETCH(int, copiesAfterSave);
    testsupport::StartProgram();
    const QString folder = testsupport::NewScratchFolder();
    const QString other = folder + QStringLiteral("/ANDERES.BAT");
    testsupport::UseSavedDocument(other, "ANDERES\r\n");
    const QString file = folder + QStringLiteral("/HALB.BAT");
    if (twoCopies) {
        WriteFile(file, "ALT\r\n");
        QVERIFY(!platform::KeepRecoveryCopy(file, "NIE GESCHRIEBEN").isEmpty());
    }
    WriteFile(file, "GANZ\r\n");
    const QString copy = platform::KeepRecoveryCopy(file, "GANZ NEU\r\n");
    QVERIFY(!copy.isEmpty());
    WriteFile(file, "HAL");
    const auto removeCopies = qScopeGuard([file] {
        for (const QString &kept : platform::RecoveryCopies(file))
            platform::RemoveRecoveryCopy(kept);
    });
    QCOMPARE(platform::RecoveryCopies(file).size(), twoCopies ? 2 : 1);

    QString offer;
    QString kept;
    QList<testsupport::Answer> answers{ChooseFile(file), [&](QWidget *box) {
                                           offer = qobject_cast<QMessageBox *>(box)->text();
                                           Click(answer)(box);
                                       }};
    if (answer == QLatin1String("&Nein"))
        answers << TextThenOK(kept);
    auto seen = AnswerModals(answers);
    Main->TBOeffnenClick();
    QCOMPARE(seen->size(), answers.size());
    if (twoCopies)
        QCOMPARE(offer, QStringLiteral("Beim Speichern von %1 wurde Tamrel 2-mal unterbrochen. Die vorigen Fassungen sind "
                                       "erhalten. Die neueste vom %2 wiederherstellen?")
                            .arg(file, QFileInfo(copy).lastModified().toString(QStringLiteral("dd.MM.yyyy, HH:mm:ss"))));
    else
        QCOMPARE(offer, QStringLiteral("Beim letzten Speichern von %1 wurde Tamrel unterbrochen. Die vorige Fassung ist "
                                       "erhalten. Wiederherstellen?")
                            .arg(file));
    if (answer == QLatin1String("&Nein"))
        QCOMPARE(kept, QStringLiteral("Die vorige Fassung von %1 bleibt erhalten, in der Datei\n%2\nTamrel bietet sie "
                                      "beim Öffnen wieder an, solange diese Datei besteht.")
                           .arg(file, copy));
    QCOMPARE(Main->Edit->PlainText(), text);
    QCOMPARE(Main->Edit->IsModified(), modified);
    QCOMPARE(DocumentPath, answer == QLatin1String("Abbrechen") ? other : file);
    QCOMPARE(ReadFile(copy), QByteArray("GANZ\r\n"));

    Main->TBSpeichernClick();
    QCOMPARE(platform::RecoveryCopies(file).size(), copiesAfterSave);
    QCOMPARE(QFileInfo::exists(copy), copiesAfterSave > 0 && !twoCopies);
    QCOMPARE(ReadFile(file), answer == QLatin1String("&Ja") ? QByteArray("GANZ\r\n") : QByteArray("HAL"));
}

// Copies for each file: files of one name in different folders have copies of their own,
// a link shares its target's, and a file that is not there has none. A copy made by a
// save that never touched the file, and one whose save finished, go without an offer.
void SafeIoTest::recoveryCopyNames()
{
    const QString a = testsupport::NewScratchFolder() + QStringLiteral("/START.BAT");
    const QString b = testsupport::NewScratchFolder() + QStringLiteral("/START.BAT");
    const QString link = testsupport::NewScratchFolder() + QStringLiteral("/link.bat");
    WriteFile(a, "A");
    WriteFile(b, "B");
    QVERIFY(QFile::link(a, link));
    const QString state = qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/tamrel/");
    QVERIFY(platform::RecoveryCopyPath(a, 1).startsWith(state + QStringLiteral("START.BAT-")));
    QVERIFY(platform::RecoveryCopyPath(b, 1).startsWith(state + QStringLiteral("START.BAT-")));
    QVERIFY(platform::RecoveryCopyPath(a, 1) != platform::RecoveryCopyPath(b, 1));
    QCOMPARE(platform::RecoveryCopyPath(link, 1), platform::RecoveryCopyPath(a, 1));
    QCOMPARE(platform::RecoveryCopyPath(a + QStringLiteral(".fehlt"), 1), QString());
    QCOMPARE(platform::RecoveryCopies(a), QStringList());

    const QString finished = platform::KeepRecoveryCopy(a, "A2");
    const QString cutOff = platform::KeepRecoveryCopy(a, "A3");
    QCOMPARE(platform::RecoveryCopies(link), (QStringList{finished, cutOff}));
    WriteFile(a, "A2");
    WriteFile(platform::RecoveryCopyPath(a, 3), "A WITHOUT ITS RECORD");
    platform::DropSettledRecoveryCopies(a);
    QCOMPARE(platform::RecoveryCopies(a), QStringList{cutOff});
    platform::RemoveRecoveryCopy(cutOff);
    QCOMPARE(QDir(state).entryList({QStringLiteral("START.BAT-*")}, QDir::Files), QStringList());
}

// Another Tamrel takes the number this save found free before the save makes its copy
// there: the save takes the next number, and the other save's copy and record stay.
void SafeIoTest::recoveryCopyNumberTakenMeanwhile()
{
    const QString file = testsupport::NewScratchFolder() + QStringLiteral("/ZUGLEICH.BAT");
    WriteFile(file, "ALT\r\n");
    const auto removeCopies = qScopeGuard([file] {
        platform::RecoveryCopyNameFree = nullptr;
        for (const QString &kept : platform::RecoveryCopies(file))
            platform::RemoveRecoveryCopy(kept);
    });
    QString others;
    bool taken = false;
    platform::RecoveryCopyNameFree = [&](const QString &) {
        if (!std::exchange(taken, true))
            others = platform::KeepRecoveryCopy(file, "ANDERS");
    };

    const QString own = platform::KeepRecoveryCopy(file, "EIGENS");
    QCOMPARE(others, platform::RecoveryCopyPath(file, 1));
    QCOMPARE(own, platform::RecoveryCopyPath(file, 2));
    QCOMPARE(platform::RecoveryCopies(file), (QStringList{others, own}));
    QCOMPARE(ReadFile(others), QByteArray("ALT\r\n"));
    QCOMPARE(ReadFile(own), QByteArray("ALT\r\n"));
    // Each record is its own save's: the other save finished, this one did not.
    WriteFile(file, "ANDERS");
    platform::DropSettledRecoveryCopies(file);
    QCOMPARE(platform::RecoveryCopies(file), QStringList{own});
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
    if (readFails) {
        auto seen = AnswerModals({TextThenOK(message)});
        testsupport::StartProgram();
        QTRY_COMPARE(seen->size(), 1);
        QCOMPARE(message, ConfigurationReadFailed);
    } else {
        testsupport::ExpectNoModal(testsupport::StartProgram);
    }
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
