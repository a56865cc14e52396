#pragma once
// The application state that all windows share: the document's name and path, the
// settings, the start parameter and the last launch.
#include <QChar>
#include <QString>

#include "core/CodePage.h"

inline const QString UntitledName = QStringLiteral("Unbenannt");

inline QString ProgramTitle;
inline QString DocumentName;
inline QString DocumentPath;
inline int DialogAnswer = 0;
inline QString StartParameter;
inline QChar SwitchLetter;
inline QString LaunchFile;
inline QString LaunchParameters;
inline bool CloseAfterRun = false;
inline QString Interpreter;
inline QString InterpreterPath;
// The set the document is read and written in, and the one the editor's filter follows.
inline core::CharacterSet DocumentCharacterSet = core::CharacterSet::Ansi;

// Tamrel.INI in the user's configuration folder.
QString ConfigurationFilePath();
