#pragma once
// Reading and writing whole files so that nothing is lost and nothing hangs. Every write,
// document or configuration, goes through QSaveFile: a failed write leaves the old file
// as it was. Only regular files are read.
#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>

namespace platform {

// Replaces the file's contents with bytes. Follows a symbolic link to its target, keeps
// the file's permissions, and writes in place where the folder is not writable. Either
// the whole new content is in the file or the old content is, byte for byte; false says
// it is the old one. An existing file that may not be written is a failure.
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

} // namespace platform
