// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Recovery copies: before a file is written in place, its old bytes are kept in a copy of
// their own in $XDG_STATE_HOME/tamrel/ (else ~/.local/state/tamrel/), together with a
// record of what the write is to produce (size and SHA-256). Each save makes a copy of its
// own, numbered, beside the copies earlier saves left; the save removes only its own copy.
// A copy whose record is missing was made by a save that never touched the file, and a
// copy whose record the file matches belongs to a save that finished: neither is offered.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// The folder of the copies, or empty where there is none that is Tamrel's own: no HOME
// (or one that does not exist) and no XDG_STATE_HOME, or the folder is a link or not a
// folder.
QString RecoveryFolder();

// The copy of this number for the file at path (an existing file, named by its canonical
// path: a link shares its target's copies); empty when there is no such file or no folder.
QString RecoveryCopyPath(const QString &path, int number);

// The copies that remain of the file, oldest first.
QStringList RecoveryCopies(const QString &path);

// Removes the copies that need no offer: those whose save finished (the file is exactly
// what the save was to produce) and those made by a save that never touched the file.
void DropSettledRecoveryCopies(const QString &path);

// Removes one copy and its record.
void RemoveRecoveryCopy(const QString &copy);

// Keeps the file's current bytes as a new copy beside any earlier ones, with the record of
// the bytes the write is to produce, everything synced to the disk. The copy's path, or
// empty when it could not be made whole (the folder could not be made, the disk is full).
QString KeepRecoveryCopy(const QString &path, const QByteArray &written);

// When the copy was made.
QDateTime RecoveryCopyTime(const QString &copy);

// Called when KeepRecoveryCopy has found a copy's name free, just before it makes the copy
// there; the tests take the name there as another Tamrel would.
inline std::function<void(const QString &copy)> RecoveryCopyNameFree;

} // namespace platform
