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
