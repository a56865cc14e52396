// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The open and save dialogs for batch files, Qt's own so that they speak German, with the
// batch-file filters and "*.*" for every file.
#include <QFileDialog>

namespace platform {

// Filters "Batch-Dateien (*.bat)", "NDOS/4DOS Dateien (*.btm)", "Alle Dateien (*.*)" and
// the default extension "bat". The open dialog wants an existing file; the save dialog
// wants an existing folder and asks before a file is overwritten.
QFileDialog *MakeFileDialog(QWidget *owner, QFileDialog::AcceptMode mode, const QString &objectName);

// Shows a dialog made by MakeFileDialog modally; the chosen file, or empty when cancelled.
QString RunFileDialog(QFileDialog &dialog);

} // namespace platform
