// SPDX-License-Identifier: GPL-3.0-or-later
// The editing commands of the menu "Bearbeiten" beyond the clipboard: undo and redo, select
// all, find, find again, replace and go to line. After each dialog the keyboard is back in
// the editor.
#include "ui/MainUnit.h"

#include "platform/Dialogs.h"
#include "platform/MessageBoxes.h"
#include "ui/editor/EditSearch.h"
#include "ui/ErsetzenDlgUnit.h"
#include "ui/SuchenDlgUnit.h"
#include "ui/WrapNotice.h"
#include "ui/ZeileDlgUnit.h"

namespace {

// The number of the last line as the check counts lines: a line end at the very end of the
// text opens no further line.
int LastLineNumber(const TEdit &edit)
{
    const long lines = edit.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
    const long lastLineStart = edit.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(lines - 1));
    const bool lastLineEmpty = lastLineStart == edit.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    return int(lines > 1 && lastLineEmpty ? lines - 1 : lines);
}

} // namespace

void TMain::MRueckgaengigClick() { Edit->undo(); }

void TMain::MWiederherstellenClick() { Edit->redo(); }

void TMain::MAllesMarkierenClick() { Edit->selectAll(); }

void TMain::MSuchenClick()
{
    SuchenDlg->Prepare();
    const bool search = platform::ShowModal(*SuchenDlg) == QDialog::Accepted;
    KeepKeyboardInMainWindow();
    if (search)
        SearchAgain();
}

// With no search yet, F3 asks what to look for.
void TMain::MWeitersuchenClick()
{
    if (LastSearch.Text.isEmpty())
        MSuchenClick();
    else
        SearchAgain();
}

void TMain::SearchAgain()
{
    WrapNotice->Hide();
    if (const std::optional<SearchMatch> match = FindNext(*Edit, LastSearch)) {
        SelectMatch(*Edit, *match);
        if (match->Wrapped)
            WrapNotice->ShowNearLine(match->Start);
        return;
    }
    platform::ShowInformation(this, NotFoundText(LastSearch.Text));
    KeepKeyboardInMainWindow();
}

void TMain::MErsetzenClick()
{
    ErsetzenDlg->Prepare();
    platform::ShowModal(*ErsetzenDlg);
    KeepKeyboardInMainWindow();
}

// The caret goes to the start of the line, and the line into view.
void TMain::MGeheZuZeileClick()
{
    ZeileDlg->Prepare(LastLineNumber(*Edit), Edit->CaretLine() + 1);
    if (platform::ShowModal(*ZeileDlg) == QDialog::Accepted)
        Edit->SendScintilla(QsciScintillaBase::SCI_GOTOLINE, static_cast<unsigned long>(ZeileDlg->Zeile() - 1));
    KeepKeyboardInMainWindow();
}
