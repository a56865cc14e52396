#pragma once
// Stands in for the old help engine: a help window of the program that shows the help
// file at its contents page.
#include <QString>

class QWidget;

namespace platform {

void SetHelpFile(const QString &fileName);
QString HelpFile();
// Shows the contents page of the help file; says itself when the file is missing.
void ShowHelpContents(QWidget *owner);
// The program no longer needs the help file: the help window closes.
void QuitHelp();

} // namespace platform
