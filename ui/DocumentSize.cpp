// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/DocumentSize.h"

#include "platform/SystemMemory.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

// The editor's memory for a file, measured: about four bytes for each byte of the file
// (its text, a style byte each, line starts), with room to spare, and the pieces in
// flight while it loads.
constexpr double MemoryPerFileByte = 4.5;
constexpr double MemoryForPieces = 4.0 * LoadPieceBytes;
// The editor's positions are 32-bit numbers.
constexpr qint64 LargestEditorText = std::numeric_limits<int>::max();

const QString TooLargeForMemory =
    QStringLiteral("Die Datei %1 ist zu groß: sie braucht etwa %2 MB Arbeitsspeicher, frei sind %3 MB.");
const QString TooLargeForEditor = QStringLiteral("Die Datei %1 ist zu groß: der Editor fasst höchstens %2 MB.");

QString Megabytes(double bytes)
{
    return QLocale(QLocale::German).toString(qint64(std::llround(bytes / (1024.0 * 1024.0))));
}

} // namespace

QString DocumentSizeRefusal(const QString &name, qint64 size)
{
    if (size > LargestEditorText)
        return TooLargeForEditor.arg(name, Megabytes(double(LargestEditorText)));
    const double needed = double(size) * MemoryPerFileByte + MemoryForPieces;
    const std::optional<qint64> available = platform::AvailableMemoryNow();
    if (available && needed > double(*available))
        return TooLargeForMemory.arg(name, Megabytes(needed), Megabytes(double(*available)));
    return QString();
}
