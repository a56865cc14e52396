#pragma once
// Every write, document or configuration, goes through QSaveFile: a failed write leaves
// the old file as it was.
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>

namespace platform {

// Replaces the file's contents with bytes. Follows a symbolic link to its target, keeps
// the file's permissions, and writes in place where the folder is not writable.
// An existing file that may not be written is a failure.
bool WriteWholeFile(const QString &path, const QByteArray &bytes);

// The same, with the contents written piece by piece by writer, which returns false
// when a write fails.
bool WriteWholeFile(const QString &path, const std::function<bool(QIODevice &)> &writer);

} // namespace platform
