// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's loading of a file in pieces into a document of its own.
#include "ui/editor/EditUnit.h"

#include <algorithm>

// ---- Loading in pieces ---------------------------------------------------------------------

void TEdit::StartLoad(size_t expectedBytes)
{
    PreviousAnchor = Send(SCI_GETANCHOR);
    PreviousCaret = Send(SCI_GETCURRENTPOS);
    PreviousFirstLine = Send(SCI_GETFIRSTVISIBLELINE);
    PreviousXOffset = Send(SCI_GETXOFFSET);
    PreviousDocument = SendScintillaPtrResult(SCI_GETDOCPOINTER);
    PreviousFollowsLargeText = FollowsLargeText;
    SendScintilla(SCI_ADDREFDOCUMENT, 0UL, PreviousDocument);
    void *document = SendScintillaPtrResult(SCI_CREATEDOCUMENT);
    SendScintilla(SCI_SETDOCPOINTER, 0UL, document);
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, document); // the view holds it now
    ApplyDocumentSettings();
    Send(SCI_SETUNDOCOLLECTION, 0);
    // Whoever follows each change (the accessibility layer counts characters from the
    // start at every one) would make a load in pieces take quadratic time: one signal
    // of a change comes when the load has finished.
    Send(SCI_SETMODEVENTMASK, 0);
    Send(SCI_ALLOCATE, expectedBytes + 1);
    Send(SCI_SETREADONLY, 1);
}

void TEdit::AppendLoaded(std::string_view utf8)
{
    Send(SCI_SETREADONLY, 0);
    SendScintilla(SCI_APPENDTEXT, uintptr_t(utf8.size()), utf8.data());
    Send(SCI_SETREADONLY, 1);
}

void TEdit::FinishLoad()
{
    Send(SCI_SETREADONLY, 0);
    FollowLargeText(Send(SCI_GETLENGTH) > LargeTextBytes);
    Send(SCI_SETUNDOCOLLECTION, 1);
    ClearUndoHistory();
    SetModified(false);
    // The lines the view opens on are styled before the caret goes to them: the caret lays
    // out its line, and a change of styles after that would lay it out once more.
    const long shown = std::min(Send(SCI_LINESONSCREEN), Send(SCI_GETLINECOUNT) - 1);
    Send(SCI_COLOURISE, 0, Send(SCI_GETLINEENDPOSITION, unsigned(shown)));
    Send(SCI_GOTOPOS, 0);
    if (PreviousDocument)
        SendScintilla(SCI_RELEASEDOCUMENT, 0UL, PreviousDocument);
    PreviousDocument = nullptr;
    UpdateScrollWidth();
    emit textChanged();
}

void TEdit::CancelLoad()
{
    Send(SCI_SETREADONLY, 0);
    FollowLargeText(PreviousFollowsLargeText);
    if (!PreviousDocument)
        return;
    SendScintilla(SCI_SETDOCPOINTER, 0UL, PreviousDocument);
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, PreviousDocument);
    PreviousDocument = nullptr;
    Send(SCI_SETSEL, unsigned(PreviousAnchor), PreviousCaret);
    Send(SCI_SETFIRSTVISIBLELINE, unsigned(PreviousFirstLine));
    Send(SCI_SETXOFFSET, unsigned(PreviousXOffset));
    UpdateScrollWidth();
}
