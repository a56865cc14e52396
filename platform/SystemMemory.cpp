// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SystemMemory.h"

#include "platform/SafeFile.h"

#include <QByteArray>
#include <QList>

namespace platform {

// Looks for the MemAvailable line of /proc/meminfo and turns its figure into bytes; a read that
// fails, a missing line or a figure that does not parse gives nothing instead of 0.
std::optional<qint64> AvailableMemory()
{
    // /proc files have no size: read as far as the line needed, within a bound.
    const std::optional<QByteArray> info = ReadRegularFile(QStringLiteral("/proc/meminfo"), 64 * 1024,
                                                           [](QByteArrayView read) -> std::optional<size_t> {
                                                               if (read.size() >= 64 * 1024)
                                                                   return size_t(read.size());
                                                               return std::nullopt;
                                                           });
    if (!info)
        return std::nullopt;
    for (const QByteArray &line : info->split('\n')) {
        if (!line.startsWith("MemAvailable:"))
            continue;
        // simplified() folds the padding to single spaces, so the number is at index 1.
        const QList<QByteArray> fields = line.simplified().split(' ');
        bool ok = false;
        const qint64 kilobytes = fields.size() >= 2 ? fields[1].toLongLong(&ok) : 0;
        // A figure of 2048 gives 2048 * 1024 = 2097152 bytes.
        return ok ? std::optional<qint64>(kilobytes * 1024) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace platform
