// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and writing whole files so that nothing is lost and nothing hangs. Every write,
// document or configuration, goes through QSaveFile: a failed write leaves the old file
// as it was. Only regular files are read or written.
#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QIODevice>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>

namespace platform {

// Replaces the file's contents with bytes. Follows a symbolic link to its target and
// keeps the file's permissions. When the write returns, either the whole new content is
// in the file or the old content is, byte for byte; false says it is the old one. An
// existing file that may not be written is a failure, and so is a target that exists and
// is not a regular file (a device, a named pipe, a folder, or a link to one): it is left
// as it is.
// Where the folder is not writable, the file is written in place. Its old bytes are kept
// first as a recovery copy of their own (platform/RecoveryCopies.h), synced to disk before
// the file is touched, and the copy is removed once the write has succeeded or the old
// bytes are back. So should the program end during the write, the file may be cut short,
// and its recovery copy then holds the old content whole. Copies that earlier writes left
// are neither replaced nor removed. Where the copy cannot be made, nothing is written; a
// file that may be written but not read has no copy, and an end during its write can
// leave it cut short.
bool WriteWholeFile(const QString &path, const QByteArray &bytes);

// The same, with the contents written piece by piece by writer, which returns false
// when a write fails.
bool WriteWholeFile(const QString &path, const std::function<bool(QIODevice &)> &writer);

// Tells from the bytes read so far how many of them are all that is needed, or nothing
// while more may matter.
using NeededLength = std::function<std::optional<size_t>(QByteArrayView read)>;

// Reads a regular file, following a symbolic link; a named pipe, a device or a folder is
// never opened for reading, so that it can neither block nor run on without end. Without
// needed the whole file is read, and a file over limit bytes is refused before anything
// is read. With needed the reading stops as soon as needed has its bytes, and goes on no
// further than limit bytes. Nothing on any failure.
std::optional<QByteArray> ReadRegularFile(const QString &path, qint64 limit, const NeededLength &needed = {});

// The size of a regular file, following a symbolic link; nothing for anything else.
std::optional<qint64> RegularFileSize(const QString &path);

// Reads a regular file as ReadRegularFile does, in pieces of at most pieceSize bytes that
// take gets in order; take returns false to stop. True when the whole file was read.
bool ReadRegularFileInPieces(const QString &path, qint64 pieceSize, const std::function<bool(QByteArrayView piece)> &take);

// Opens a regular file for reading, following a symbolic link, without waiting, as a named
// pipe would in open(): anything that turns out not to be a regular file, even if the path
// has changed since it was looked at, is closed again and false returned.
bool OpenRegularFile(const QString &path, QFile &file);

// Copies everything from to the end of from into to, piece by piece. The number of bytes
// copied, or nothing when a read or a write fails.
std::optional<qint64> CopyAll(QIODevice &from, QIODevice &to);

// What a file is on disk, following links, to tell a change by another program without
// reading it: its size, modification time, inode and device.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    quint64 inode = 0;
    quint64 device = 0;
    bool operator==(const FileStamp &) const = default;
};
FileStamp StampOf(const QString &path);

// Called once an in-place write has put the whole new content into the file, before its
// recovery copy goes; the tests end the program there.
inline std::function<void()> InPlaceWriteDone;

} // namespace platform
