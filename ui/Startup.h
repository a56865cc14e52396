#pragma once
// Start-up and shut-down of the program, in the order the windows depend on.
class QApplication;

// German Qt dialogs, the program's window font, the help file name.
void InitialiseApplication(QApplication &app);
// Main window (which reads the configuration and is then shown), then the dialogs.
void CreateForms();
void DestroyForms();
