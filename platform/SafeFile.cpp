#include "platform/SafeFile.h"

#include <QSaveFile>

namespace platform {

bool WriteWholeFile(const QString &path, const std::function<bool(QIODevice &)> &writer)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!writer(file)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    return WriteWholeFile(path, [&bytes](QIODevice &file) { return file.write(bytes) == bytes.size(); });
}

} // namespace platform
