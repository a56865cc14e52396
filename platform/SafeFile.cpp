// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SafeFile.h"

#include "platform/RecoveryCopies.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace platform {
namespace {

using Writer = std::function<bool(QIODevice &)>;

// The first piece read when only a beginning of the file is needed; each further piece
// is as large as all read before, so that needed looks at each byte only a few times.
constexpr qint64 FirstPiece = 64 * 1024;

// Writes through QSaveFile and checks every step itself: Qt 6.4's commit() renames a
// short temporary file over the original when its final flush fails (QTBUG-75077). So
// the file is unbuffered, every write is checked, and it is flushed and synced before
// commit(). On a failure commit() after cancelWriting() drops the temporary file; writing
// in place it only closes the file, which QSaveFile's destructor would remove.
bool WriteThroughSaveFile(const QString &path, const Writer &writer)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const bool written = writer(file) && file.flush() && file.error() == QFileDevice::NoError
                         && ::fsync(file.handle()) == 0;
    if (!written) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

// QSaveFile writes an existing file in place, emptying it first, when it may not make
// its temporary file in the file's folder.
bool WritesInPlace(const QFileInfo &target)
{
    return target.isFile()
           && ::faccessat(AT_FDCWD, QFile::encodeName(target.absolutePath()).constData(), W_OK | X_OK, AT_EACCESS) != 0;
}

// Whether the path leads, through any links, to something that exists and is not a
// regular file. A rename over it would remove a device node or a pipe, and opening it
// for writing could block or write into the device itself.
bool LeadsToOtherThanRegularFile(const QString &path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode);
}

bool MayRead(const QString &path)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), R_OK, AT_EACCESS) == 0;
}

// The space the file takes on the disk, which emptying it gives back.
qint64 AllocatedSize(const QString &path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? qint64(status.st_blocks) * 512 : 0;
}

// Writes the old bytes back over a failed write in place and cuts the file to their size.
bool PutBack(const QString &path, QIODevice &old)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return false;
    const std::optional<qint64> size = CopyAll(old, file);
    return size && file.resize(*size) && ::fsync(file.handle()) == 0;
}

// The recovery copy made for one write in place. It goes once the file holds whole
// content again, new or old, and stays where it does not: where the program ends during
// the write, nothing removes it.
struct RecoveryCopy {
    QString path;
    bool fileWhole = true;
    ~RecoveryCopy()
    {
        if (!path.isEmpty() && fileWhole)
            RemoveRecoveryCopy(path);
    }
};

// An in-place write empties the file before the new text is in it, so the new text is
// made first and written only where the disk has room for it: the free space plus what
// the old file takes, whose old bytes are kept beforehand as a recovery copy of their own,
// whatever copies earlier writes left. A file that may be written but not read cannot be
// kept: it is written only where the free space alone holds the new text.
bool WriteInPlace(const QString &path, const QString &target, const Writer &writer)
{
    QBuffer made;
    made.open(QIODevice::WriteOnly);
    if (!writer(made))
        return false;
    const QByteArray &bytes = made.data();
    RecoveryCopy copy;
    if (MayRead(target)) {
        copy.path = KeepRecoveryCopy(target, bytes);
        if (copy.path.isEmpty())
            return false;
    }
    const qint64 room = QStorageInfo(QFileInfo(target).absolutePath()).bytesAvailable()
                        + (copy.path.isEmpty() ? 0 : AllocatedSize(target));
    if (room < bytes.size())
        return false;
    if (WriteThroughSaveFile(path, [&bytes](QIODevice &file) { return file.write(bytes) == bytes.size(); })) {
        if (InPlaceWriteDone)
            InPlaceWriteDone();
        return true;
    }
    if (!copy.path.isEmpty()) {
        QFile kept(copy.path);
        copy.fileWhole = kept.open(QIODevice::ReadOnly) && PutBack(target, kept);
    }
    return false;
}

} // namespace

bool OpenRegularFile(const QString &path, QFile &file)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

std::optional<qint64> CopyAll(QIODevice &from, QIODevice &to)
{
    QByteArray piece(qsizetype(FirstPiece), Qt::Uninitialized);
    qint64 copied = 0;
    for (;;) {
        const qint64 got = from.read(piece.data(), piece.size());
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return copied;
        if (to.write(piece.constData(), got) != got)
            return std::nullopt;
        copied += got;
    }
}

bool WriteWholeFile(const QString &path, const Writer &writer)
{
    if (LeadsToOtherThanRegularFile(path))
        return false;
    const QString target = QFileInfo(path).canonicalFilePath();
    if (!target.isEmpty() && WritesInPlace(QFileInfo(target)))
        return WriteInPlace(path, target, writer);
    return WriteThroughSaveFile(path, writer);
}

bool WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    return WriteWholeFile(path, [&bytes](QIODevice &file) { return file.write(bytes) == bytes.size(); });
}

std::optional<QByteArray> ReadRegularFile(const QString &path, qint64 limit, const NeededLength &needed)
{
    const QFileInfo info(path);
    if (!info.isFile() || (!needed && info.size() > limit))
        return std::nullopt;
    QFile file;
    if (!OpenRegularFile(path, file))
        return std::nullopt;
    QByteArray bytes;
    // The whole file in one piece, with one byte more to see that it has not grown.
    qint64 piece = needed ? FirstPiece : info.size() + 1;
    for (;;) {
        const qsizetype at = bytes.size();
        const qint64 wanted = std::min(piece, limit + 1 - at);
        bytes.resize(at + qsizetype(wanted));
        const qint64 got = file.read(bytes.data() + at, wanted);
        if (got < 0)
            return std::nullopt;
        bytes.truncate(at + qsizetype(got));
        if (needed) {
            if (const std::optional<size_t> length = needed(bytes)) {
                bytes.truncate(qsizetype(*length));
                return bytes;
            }
        }
        if (bytes.size() > limit)
            return std::nullopt;
        if (got < wanted) // a regular file reads short only at its end
            return bytes;
        piece = std::max(piece, qint64(bytes.size()));
    }
}

std::optional<qint64> RegularFileSize(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    return info.size();
}

bool ReadRegularFileInPieces(const QString &path, qint64 pieceSize, const std::function<bool(QByteArrayView piece)> &take)
{
    QFile file;
    if (!QFileInfo(path).isFile() || !OpenRegularFile(path, file))
        return false;
    QByteArray piece(qsizetype(pieceSize), Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(piece.data(), pieceSize);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!take(QByteArrayView(piece.constData(), qsizetype(got))))
            return false;
    }
}

FileStamp StampOf(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return {true, qint64(status.st_size), qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
            quint64(status.st_ino), quint64(status.st_dev)};
}

} // namespace platform
