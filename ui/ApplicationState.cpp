// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ApplicationState.h"

#include "core/Configuration.h"

#include <QFileInfo>
#include <QStandardPaths>

// Works out two paths: the INI file's, and the interpreter folder, which is InterpreterPath only
// if Interpreter is entry 1 or 2 of InterpreterNames and the folder exists, else empty.
QString ConfigurationFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Tamrel.INI");
}

QString InterpreterFolder()
{
    const bool alternative = Interpreter == QLatin1String(core::InterpreterNames[1])
                             || Interpreter == QLatin1String(core::InterpreterNames[2]);
    return alternative && QFileInfo(InterpreterPath).isDir() ? InterpreterPath : QString();
}
