// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The runs that belong to the user (F9) run to their end whatever the program does
// afterwards. A small process of the program's own, the keeper, starts their DOSBox and
// removes each run's folder when that DOSBox has ended, also after the program itself has
// ended. It is forked once, while the program is still small and has a single thread, and
// ends when the program and the last of its runs have ended.
#include <QString>
#include <QStringList>

namespace platform {

class OwnFolder;

// Forks the keeper unless it runs already. The program calls it at start-up; a run that
// finds no keeper forks one then.
void StartRunKeeper();

// Starts the program with the arguments in the working folder, in the program's
// environment as it is now, through the keeper. The folder's lock goes to the keeper and to
// the program started, and the keeper removes the folder once that program has ended: the
// folder is handed over. False when the program could not be started; the folder is then
// still the caller's.
bool StartKept(const QString &program, const QStringList &arguments, const QString &workingFolder, OwnFolder &folder);

} // namespace platform
