// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which files Open reads at all: only what fits into the editor and into the memory the
// system has free. The same rule holds for the check on the command line.
#include <QString>

// Open reads a file in pieces of this size.
inline constexpr qint64 LoadPieceBytes = qint64(4) * 1024 * 1024;

// Why a file of that size is not read, in German with the figures, or an empty text when
// it may be read. name is the file's name as the message shows it.
QString DocumentSizeRefusal(const QString &name, qint64 size);

// Why "Alle ersetzen" does not run on a text of textBytes that it would make newBytes long,
// with changedBytes removed and inserted in all (the undo history keeps both), in German
// with the figures; an empty text when it may run.
QString ReplaceAllRefusal(qint64 textBytes, qint64 newBytes, qint64 changedBytes);
// The same message where memory ran out all the same.
QString ReplaceAllFailure(qint64 textBytes, qint64 newBytes, qint64 changedBytes);
