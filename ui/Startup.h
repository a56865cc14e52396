// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Start-up and shut-down of the program, in the order the windows depend on.
class QApplication;
class QString;

// German Qt dialogs, the program's window font, the help file name.
void InitialiseApplication(QApplication &app);
enum class FormsOrder {
    AllAtOnce,
    // The first window needs none of the dialogs, nor the hidden panels, nor its icon: they
    // are made from the event loop once it has been painted, so that it shows sooner.
    RestAfterFirstPaint,
};

// Main window (which reads the configuration and is then shown), then the dialogs, the
// panels and the window's icon.
void CreateForms(FormsOrder order = FormsOrder::AllAtOnce);
// The file named on the command line, once the main window is shown: opened as Open opens
// the file its dialog returns, a relative name taken against the current folder. A file
// that does not exist yet, in a folder that does, gives an empty document of that name.
void OpenStartFile(const QString &file);
void DestroyForms();
