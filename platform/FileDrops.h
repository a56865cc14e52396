// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a drag onto a window brings: text, a local file to open, or addresses that are
// not opened (a folder, a remote address).
#include <QString>

class QDropEvent;
class QMimeData;

namespace platform {

enum class DropKind { Text, LocalFile, Refused };

struct DropContent {
    DropKind Kind = DropKind::Text;
    QString File; // the local file, for LocalFile
};

// Only the first address of a list counts.
DropContent ClassifyDrop(const QMimeData &data);

// Answers a drag or drop that brings addresses: a local file is accepted as a copy, never
// as a move, so that the program it came from keeps the file; anything else is refused.
// Text is left alone for the caller. Returns what the drag brings.
DropContent AnswerFileDrag(QDropEvent &event);

} // namespace platform
