// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help: a window of the program that shows the help file at its contents page.
#include <QString>
#include <QStringList>

class QRect;
class QSize;
class QWidget;

namespace platform {

void SetHelpFile(const QString &fileName);
QString HelpFile();

// The folders searched for the help file, in order: beside the program, in
// ../share/tamrel beside it (the installed layout), then the current folder.
QStringList HelpFolders(const QString &programFolder, const QString &currentFolder);
// The first readable file of that name in the folders (a path with a folder is taken as
// it is); empty when there is none.
QString LocateHelpFile(const QString &fileName, const QStringList &folders);

// Where a window of this frame size goes beside the owner's frame: to its right, else to
// its left, below or above, the first side where the screen has room for it whole; with
// room on no side, on the side with the most, kept on the screen.
QRect PlaceBeside(const QRect &owner, const QSize &size, const QRect &screen);

// Shows the contents page of the help file in the help window, which is made at first
// use and belongs to the owner's window; says itself when the file is missing.
void ShowHelpContents(QWidget *owner);
// The same at the anchor, a heading of the help file (a rule's code).
void ShowHelpAt(QWidget *owner, const QString &anchor);
// The program no longer needs the help file: the help window closes.
void QuitHelp();
// The help window while it exists, else nullptr.
QWidget *HelpWindow();

} // namespace platform
