// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/DocumentSize.h"

#include "platform/SystemMemory.h"

#include <QLocale>

#include <algorithm>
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
const QString ReplaceAllTooLargeForMemory =
    QStringLiteral("Alle ersetzen braucht etwa %1 MB Arbeitsspeicher, frei sind %2 MB. Es wurde nichts ersetzt.");
const QString ReplaceAllTooLargeForEditor =
    QStringLiteral("Alle ersetzen braucht etwa %1 MB Arbeitsspeicher, der Editor fasst höchstens %2 MB. Es wurde nichts ersetzt.");

QString Megabytes(double bytes)
{
    return QLocale(QLocale::German).toString(qint64(std::llround(bytes / (1024.0 * 1024.0))));
}

// The memory a replacement of every match takes beyond what the text holds now: the
// text's growth, counted as Open counts a file's bytes, and the undo history's copy of
// every text removed and inserted.
double ReplaceAllMemory(qint64 textBytes, qint64 newBytes, qint64 changedBytes)
{
    return double(std::max<qint64>(0, newBytes - textBytes)) * MemoryPerFileByte + double(changedBytes);
}

QString ReplaceAllMemoryText(double needed, std::optional<qint64> available)
{
    return ReplaceAllTooLargeForMemory.arg(Megabytes(needed), Megabytes(double(available.value_or(0))));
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

QString ReplaceAllRefusal(qint64 textBytes, qint64 newBytes, qint64 changedBytes)
{
    if (newBytes > LargestEditorText)
        return ReplaceAllTooLargeForEditor.arg(Megabytes(double(newBytes)), Megabytes(double(LargestEditorText)));
    const double needed = ReplaceAllMemory(textBytes, newBytes, changedBytes);
    const std::optional<qint64> available = platform::AvailableMemoryNow();
    if (available && needed > double(*available))
        return ReplaceAllMemoryText(needed, available);
    return QString();
}

QString ReplaceAllFailure(qint64 textBytes, qint64 newBytes, qint64 changedBytes)
{
    return ReplaceAllMemoryText(ReplaceAllMemory(textBytes, newBytes, changedBytes), platform::AvailableMemoryNow());
}
