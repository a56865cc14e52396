// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PathFolders.h"

#include <QDir>
#include <QFile>

namespace platform {

QStringList PathFolders()
{
    QStringList folders;
    // An unset PATH gives an empty list. "/usr/bin::bin:/opt/bin" gives /usr/bin and /opt/bin, in
    // that order, which is the search order.
    const QString path = QFile::decodeName(qgetenv("PATH"));
    for (const QString &entry : path.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(entry))
            folders << entry;
    }
    return folders;
}

} // namespace platform
