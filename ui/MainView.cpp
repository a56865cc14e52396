// SPDX-License-Identifier: GPL-3.0-or-later
// The menu "Ansicht": line numbers and colours in the editor, remembered in a file of
// their own.
#include "ui/MainUnit.h"

#include "ui/ViewSettings.h"

#include <QAction>

void TMain::ApplyViewSettings()
{
    const ViewSettings settings = ReadViewSettings();
    MZeilennummern->setChecked(settings.LineNumbers);
    MFarbigeHervorhebung->setChecked(settings.SyntaxColours);
    Edit->SetLineNumbers(settings.LineNumbers);
    Edit->SetSyntaxColours(settings.SyntaxColours);
}

void TMain::MZeilennummernClick()
{
    Edit->SetLineNumbers(MZeilennummern->isChecked());
    RememberViewSettings();
}

void TMain::MFarbigeHervorhebungClick()
{
    Edit->SetSyntaxColours(MFarbigeHervorhebung->isChecked());
    RememberViewSettings();
}

// A file that cannot be written leaves the choice for this run only, without a message.
void TMain::RememberViewSettings()
{
    WriteViewSettings({MZeilennummern->isChecked(), MFarbigeHervorhebung->isChecked()});
}
