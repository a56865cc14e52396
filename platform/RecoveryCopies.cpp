// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RecoveryCopies.h"

#include "platform/SafeFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

namespace platform {
namespace {

// The record beside each copy: "SIZE SHA256-HEX".
const QString RecordSuffix = QStringLiteral(".sum");

bool IsAbsoluteFolder(const QString &path)
{
    struct stat status;
    return QDir::isAbsolutePath(path) && ::stat(QFile::encodeName(path).constData(), &status) == 0
           && S_ISDIR(status.st_mode);
}

// Where the folder should be, whether or not it exists; empty without a home to put it in.
QString RecoveryFolderPlace()
{
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (QDir::isAbsolutePath(state))
        return QDir::cleanPath(state) + QStringLiteral("/tamrel");
    // QDir::homePath() would give "/" for a missing HOME.
    const QString home = qEnvironmentVariable("HOME");
    if (!IsAbsoluteFolder(home))
        return QString();
    return QDir::cleanPath(home) + QStringLiteral("/.local/state/tamrel");
}

// Whether the path is absent, or a folder (not a link) of this user's.
bool AbsentOrOwnFolder(const QString &folder)
{
    struct stat status;
    if (::lstat(QFile::encodeName(folder).constData(), &status) != 0)
        return errno == ENOENT;
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid();
}

// The copies hold the user's documents: the folder is the user's alone. Only a folder of
// Tamrel's own is made or changed, never what a link leads to.
bool MakeRecoveryFolder(const QString &folder)
{
    if (folder.isEmpty() || !QDir().mkpath(QFileInfo(folder).absolutePath()))
        return false;
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), 0700) == 0)
        return true;
    if (errno != EEXIST || !AbsentOrOwnFolder(folder))
        return false;
    struct stat status;
    return ::lstat(name.constData(), &status) == 0 && ((status.st_mode & 077) == 0 || ::chmod(name.constData(), 0700) == 0);
}

// The copies' names begin with the file's name and a digest of its canonical path, so
// that files of one name in different folders each have copies of their own.
QString CopyStem(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return QString();
    // A name as long as the file system allows, with the digest, would be too long.
    constexpr qsizetype NameKept = 64;
    QString name = QFileInfo(canonical).fileName().left(NameKept);
    if (name.size() == NameKept && name.back().isHighSurrogate())
        name.chop(1);
    const QByteArray digest =
        QCryptographicHash::hash(QFile::encodeName(canonical), QCryptographicHash::Sha256).toHex().left(32);
    return name + QLatin1Char('-') + QString::fromLatin1(digest);
}

// The numbers of the copies and records in the folder, each once, in order.
QList<int> CopyNumbers(const QString &folder, const QString &stem)
{
    QList<int> numbers;
    const QStringList names = QDir(folder).entryList({stem + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (QString rest : names) {
        rest = rest.mid(stem.size() + 1);
        if (rest.endsWith(RecordSuffix))
            rest.chop(RecordSuffix.size());
        bool number = false;
        const int n = rest.toInt(&number);
        if (number && n > 0 && rest == QString::number(n) && !numbers.contains(n))
            numbers.append(n);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

struct Record {
    qint64 size = -1;
    QByteArray sha256; // hex
};

QByteArray RecordText(const QByteArray &written)
{
    return QByteArray::number(written.size()) + ' '
           + QCryptographicHash::hash(written, QCryptographicHash::Sha256).toHex() + '\n';
}

std::optional<Record> ReadRecord(const QString &copy)
{
    QFile file(copy + RecordSuffix);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> fields = file.read(200).trimmed().split(' ');
    if (fields.size() != 2 || fields[1].size() != 64)
        return std::nullopt;
    bool number = false;
    Record record{fields[0].toLongLong(&number), fields[1]};
    if (!number || record.size < 0)
        return std::nullopt;
    return record;
}

// Whether the file holds exactly what the record says; read only when the size matches.
bool FileMatches(const QString &path, const Record &record)
{
    const QFileInfo info(path);
    QFile file(path);
    if (!info.isFile() || info.size() != record.size || !file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return hash.addData(&file) && hash.result().toHex() == record.sha256;
}

bool SyncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

enum class Made { Copy, NameTaken, Failed };

// Copies the source into a new file of the name copy, made only where nothing has that
// name yet, not even a link. A copy that cannot be completed is removed again; a name
// taken meanwhile is left to whoever took it.
Made CopyInto(QFile &source, const QString &copy)
{
    const int fd = ::open(QFile::encodeName(copy).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EEXIST ? Made::NameTaken : Made::Failed;
    QFile target;
    if (!target.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
        ::close(fd);
    const bool copied = target.isOpen() && CopyAll(source, target) && ::fsync(fd) == 0;
    target.close();
    if (!copied)
        QFile::remove(copy);
    return copied ? Made::Copy : Made::Failed;
}

bool WriteRecord(const QString &copy, const QByteArray &written)
{
    QSaveFile record(copy + RecordSuffix);
    const QByteArray text = RecordText(written);
    if (!record.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || record.write(text) != text.size()
        || ::fsync(record.handle()) != 0) {
        record.cancelWriting();
        return false;
    }
    return record.commit();
}

} // namespace

QString RecoveryFolder()
{
    const QString folder = RecoveryFolderPlace();
    return !folder.isEmpty() && AbsentOrOwnFolder(folder) ? folder : QString();
}

QString RecoveryCopyPath(const QString &path, int number)
{
    const QString folder = RecoveryFolder();
    const QString stem = CopyStem(path);
    if (folder.isEmpty() || stem.isEmpty())
        return QString();
    return folder + QLatin1Char('/') + stem + QLatin1Char('.') + QString::number(number);
}

QStringList RecoveryCopies(const QString &path)
{
    const QString folder = RecoveryFolder();
    const QString stem = CopyStem(path);
    QStringList copies;
    if (folder.isEmpty() || stem.isEmpty())
        return copies;
    // An earlier version kept one copy without a number or record.
    if (const QString unnumbered = folder + QLatin1Char('/') + stem; QFileInfo(unnumbered).isFile())
        copies.append(unnumbered);
    for (const int number : CopyNumbers(folder, stem)) {
        const QString copy = RecoveryCopyPath(path, number);
        if (QFileInfo(copy).isFile())
            copies.append(copy);
    }
    return copies;
}

void DropSettledRecoveryCopies(const QString &path)
{
    const QString folder = RecoveryFolder();
    const QString stem = CopyStem(path);
    if (folder.isEmpty() || stem.isEmpty())
        return;
    for (const int number : CopyNumbers(folder, stem)) {
        const QString copy = RecoveryCopyPath(path, number);
        const std::optional<Record> record = ReadRecord(copy);
        if (!record || !QFileInfo(copy).isFile() || FileMatches(path, *record))
            RemoveRecoveryCopy(copy);
    }
}

// The copy holds its number: it goes last, so that no other Tamrel takes the number while
// the record is still there.
void RemoveRecoveryCopy(const QString &copy)
{
    QFile::remove(copy + RecordSuffix);
    QFile::remove(copy);
}

QString KeepRecoveryCopy(const QString &path, const QByteArray &written)
{
    const QString folder = RecoveryFolderPlace();
    if (!MakeRecoveryFolder(folder))
        return QString();
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return QString();
    const QList<int> taken = CopyNumbers(folder, CopyStem(path));
    // Another Tamrel may take a number at the same time: the copy is made only under a
    // name that is still free, and a name taken meanwhile is passed over.
    for (int number = taken.isEmpty() ? 1 : taken.last() + 1, tries = 0; tries < 100; ++number, ++tries) {
        const QString copy = RecoveryCopyPath(path, number);
        if (copy.isEmpty())
            return QString();
        if (QFileInfo::exists(copy) || QFileInfo::exists(copy + RecordSuffix))
            continue;
        if (RecoveryCopyNameFree)
            RecoveryCopyNameFree(copy);
        const Made made = CopyInto(source, copy);
        if (made == Made::NameTaken)
            continue;
        if (made == Made::Failed)
            return QString();
        // The number is this save's: only the maker of a copy writes its record.
        if (WriteRecord(copy, written) && SyncFolder(folder))
            return copy;
        RemoveRecoveryCopy(copy);
        return QString();
    }
    return QString();
}

QDateTime RecoveryCopyTime(const QString &copy) { return QFileInfo(copy).lastModified(); }

} // namespace platform
