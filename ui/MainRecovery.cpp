// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery copies: a save in place that was cut off leaves the file's old bytes in a copy
// of their own (platform/RecoveryCopies.h), which is offered when the file is opened next.
#include "ui/MainUnit.h"

#include "platform/MessageBoxes.h"
#include "platform/RecoveryCopies.h"

#include <QLocale>

namespace {

// %1: the file's path.
const QString RecoveryOffer = QStringLiteral(
    "Beim letzten Speichern von %1 wurde Tamrel unterbrochen. Die vorige Fassung ist erhalten. "
    "Wiederherstellen?");
// %1: the file's path, %2: how many copies there are, %3: when the newest was made.
const QString RecoveryOfferOfSeveral = QStringLiteral(
    "Beim Speichern von %1 wurde Tamrel %2-mal unterbrochen. Die vorigen Fassungen sind erhalten. "
    "Die neueste vom %3 wiederherstellen?");
// %1: the file's path, %2: the recovery copy's.
const QString RecoveryKept = QStringLiteral(
    "Die vorige Fassung von %1 bleibt erhalten, in der Datei\n%2\n"
    "Tamrel bietet sie beim Öffnen wieder an, solange diese Datei besteht.");

QString OfferText(const QString &file, const QStringList &copies)
{
    if (copies.size() == 1)
        return RecoveryOffer.arg(file);
    const QString made = QLocale().toString(platform::RecoveryCopyTime(copies.last()), QStringLiteral("dd.MM.yyyy, HH:mm:ss"));
    return RecoveryOfferOfSeveral.arg(file).arg(copies.size()).arg(made);
}

} // namespace

// The newest copy is offered: "&Ja" loads it as the document of the file's name, its
// changes not yet saved; "&Nein" keeps the copies where they are and says where the newest
// is; "Abbrechen" opens nothing. Copies that need no offer go first, without a word.
std::optional<TMain::LoadOutcome> TMain::OfferRecoveryCopy(const QString &file)
{
    platform::DropSettledRecoveryCopies(file);
    const QStringList copies = platform::RecoveryCopies(file);
    if (copies.isEmpty())
        return std::nullopt;
    const QString copy = copies.last();
    switch (platform::Confirm(this, OfferText(file, copies))) {
    case platform::AnswerYes:
        break;
    case platform::AnswerNo:
        platform::ShowInformation(this, RecoveryKept.arg(file, copy));
        return std::nullopt;
    default:
        return LoadOutcome::Cancelled;
    }
    const platform::FileStamp onDisk = platform::StampOf(file);
    const LoadOutcome outcome = LoadText(copy, file);
    if (outcome != LoadOutcome::Loaded)
        return outcome;
    AdoptFile(file, onDisk);
    Edit->SetModified(true);
    RestoredCopy = copy;
    return outcome;
}

void TMain::SettleRestoredCopy(const QString &path)
{
    if (!RestoredCopy.isEmpty() && platform::RecoveryCopies(path).contains(RestoredCopy)) {
        platform::RemoveRecoveryCopy(RestoredCopy);
        RestoredCopy.clear();
    }
}
