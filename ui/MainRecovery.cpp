// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery copies: a save in place that was cut off leaves the file's old bytes in a copy
// of their own (platform/SafeFile.h), which is offered when the file is opened next.
#include "ui/MainUnit.h"

#include "platform/MessageBoxes.h"
#include "platform/SafeFile.h"

#include <QFile>

namespace {

// %1: the file's path.
const QString RecoveryOffer = QStringLiteral(
    "Beim letzten Speichern von %1 wurde Tamrel unterbrochen. Die vorige Fassung ist erhalten. "
    "Wiederherstellen?");
// %1: the file's path, %2: the recovery copy's.
const QString RecoveryKept = QStringLiteral(
    "Die vorige Fassung von %1 bleibt erhalten, in der Datei\n%2\n"
    "Tamrel bietet sie beim Öffnen wieder an, solange diese Datei besteht.");

} // namespace

// "&Ja" loads the copy as the document of the file's name, its changes not yet saved;
// "&Nein" keeps the copy where it is and says where; "Abbrechen" opens nothing.
std::optional<TMain::LoadOutcome> TMain::OfferRecoveryCopy(const QString &file)
{
    const QString copy = platform::RemainingRecoveryCopy(file);
    if (copy.isEmpty())
        return std::nullopt;
    switch (platform::Confirm(this, RecoveryOffer.arg(file))) {
    case platform::AnswerYes:
        break;
    case platform::AnswerNo:
        platform::ShowInformation(this, RecoveryKept.arg(file, copy));
        return std::nullopt;
    default:
        return LoadOutcome::Cancelled;
    }
    const LoadOutcome outcome = LoadText(copy);
    if (outcome != LoadOutcome::Loaded)
        return outcome;
    AdoptFile(file);
    Edit->SetModified(true);
    RestoredCopy = copy;
    return outcome;
}

void TMain::SettleRestoredCopy(const QString &path)
{
    if (!RestoredCopy.isEmpty() && platform::RecoveryCopyPath(path) == RestoredCopy) {
        QFile::remove(RestoredCopy);
        RestoredCopy.clear();
    }
}
