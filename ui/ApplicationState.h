// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application state that all windows share: the document's name and path, the
// settings, the start parameter, the last launch and the last search.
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
// A UTF-8 document's file starts with the byte-order mark: the editor does not show it,
// a save writes it again.
inline bool DocumentByteOrderMark = false;

// What "Suchen" and "Ersetzen" look for, and what replaces it: remembered while the program
// runs, never saved.
struct SearchRequest {
    QString Text;
    bool MatchCase = false;
    bool WholeWords = false;
};
inline SearchRequest LastSearch;
inline QString LastReplacement;

// Tamrel.INI in the user's configuration folder.
QString ConfigurationFilePath();
