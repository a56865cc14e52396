// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ApplicationState.h"

#include <QStandardPaths>

QString ConfigurationFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Tamrel.INI");
}
