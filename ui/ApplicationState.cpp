/*
 * Puts together the path of the settings file in the platform's per-user configuration folder.
 */
#include "ui/ApplicationState.h"

#include <QStandardPaths>

QString ConfigurationFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Tamrel.INI");
}
