// SPDX-License-Identifier: GPL-3.0-or-later
// The document's file changed on disk by another program: Tamrel remembers the file as it
// read or wrote it last (size, modification time, inode), asks before a save overwrites a
// change, and on activation offers to read the file again or says what will happen. It
// only looks at the file's status, never at its content.
#include "ui/MainUnit.h"

#include "platform/MessageBoxes.h"

#include <QEvent>
#include <QScopedValueRollback>

namespace {

// %1: the file's path, in each.
const QString OverwriteChangeQuestion = QStringLiteral(
    "%1 wurde außerhalb von Tamrel geändert. Trotzdem speichern und die Änderungen überschreiben?");
const QString ReadChangeAgainQuestion = QStringLiteral("%1 wurde außerhalb von Tamrel geändert. Neu laden?");
const QString ChangeAskedAtSave = QStringLiteral(
    "%1 wurde außerhalb von Tamrel geändert. Beim Speichern werden Sie gefragt.");
const QString FileGone = QStringLiteral(
    "%1 gibt es nicht mehr. Das Dokument bleibt geöffnet; Speichern legt die Datei neu an.");

} // namespace

bool TMain::MayOverwriteOnDisk()
{
    const platform::FileStamp now = platform::StampOf(DocumentPath);
    if (!now.exists || now == KnownOnDisk)
        return true;
    return platform::Confirm(this, OverwriteChangeQuestion.arg(DocumentPath)) == platform::AnswerYes;
}

void TMain::CheckFileOnDisk()
{
    if (IsUntitled() || DocumentPath.isEmpty() || Loading || CheckingDisk || !isActiveWindow())
        return;
    const platform::FileStamp now = platform::StampOf(DocumentPath);
    if (now == KnownOnDisk || (ToldOnDisk && now == *ToldOnDisk))
        return;
    ToldOnDisk = now;
    const QScopedValueRollback checking(CheckingDisk, true);
    if (!now.exists) {
        Edit->SetModified(true);
        platform::ShowInformation(this, FileGone.arg(DocumentPath));
    } else if (Edit->IsModified()) {
        platform::ShowInformation(this, ChangeAskedAtSave.arg(DocumentPath));
    } else if (platform::Confirm(this, ReadChangeAgainQuestion.arg(DocumentPath)) == platform::AnswerYes) {
        OpenChosenFileUnguarded(DocumentPath);
    }
}

// Asked from the event loop: the window is active then, and no box opens inside Qt's own
// handling of the activation.
void TMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QMetaObject::invokeMethod(this, &TMain::CheckFileOnDisk, Qt::QueuedConnection);
}
