// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Placement and showing of the program's dialogs: a fixed dialog frame, centred on the
// screen at the first opening, afterwards opening where it was last closed.
#include <QDialog>

namespace platform {

// Fixed dialog frame with the given client size and caption; close box, no help button.
void MakeDialogFrame(QDialog &dialog, int clientWidth, int clientHeight, const QString &caption);

void CentreOnScreen(QWidget &window);

// Puts a control of a dialog at its place, with its objectName and, as its accessible
// name, its caption without the access-letter mark and a closing colon.
void PlaceControl(QWidget &control, const char *name, const QString &caption, const QRect &place);

// Shows the dialog modally: centred on the screen the first time, afterwards where a
// dialog of its name was last closed.
int ShowModal(QDialog &dialog);

} // namespace platform
