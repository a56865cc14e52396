// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's marks beside and under the text: stops, the waiting line, the current match
// of a search; and changes of many places told of as one.
#include "ui/editor/EditUnit.h"

#include <algorithm>

// ---- Stops and the waiting line --------------------------------------------------------------

void TEdit::ToggleStop(int line)
{
    if (line < 0 || line >= int(Send(SCI_GETLINECOUNT)))
        return;
    if (Send(SCI_MARKERGET, unsigned(line)) & (1 << StopMarker))
        Send(SCI_MARKERDELETE, unsigned(line), StopMarker);
    else
        Send(SCI_MARKERADD, unsigned(line), StopMarker);
}

std::vector<int> TEdit::MarkedLines(int marker) const
{
    std::vector<int> lines;
    for (long line = Send(SCI_MARKERNEXT, 0, 1 << marker); line >= 0;
         line = Send(SCI_MARKERNEXT, unsigned(line + 1), 1 << marker))
        lines.push_back(int(line));
    return lines;
}

std::vector<int> TEdit::StopLines() const { return MarkedLines(StopMarker); }

void TEdit::MarkWaitingLine(int line)
{
    Send(SCI_MARKERDELETEALL, WaitingLineMarker);
    Send(SCI_MARKERDELETEALL, WaitingArrowMarker);
    if (line < 0 || line >= int(Send(SCI_GETLINECOUNT)))
        return;
    Send(SCI_MARKERADD, unsigned(line), WaitingLineMarker);
    Send(SCI_MARKERADD, unsigned(line), WaitingArrowMarker);
    ScrollLineIntoView(line);
}

int TEdit::WaitingLine() const { return int(Send(SCI_MARKERNEXT, 0, 1 << WaitingLineMarker)); }

// Scrolls as far as the line needs, a third of the view from the top, and leaves the
// caret where it is.
void TEdit::ScrollLineIntoView(int line)
{
    const long first = Send(SCI_GETFIRSTVISIBLELINE);
    const long shown = std::max(1L, Send(SCI_LINESONSCREEN));
    if (line >= first && line < first + shown)
        return;
    Send(SCI_SETFIRSTVISIBLELINE, unsigned(std::max(0L, line - shown / 3)));
}

// ---- The current match and changes in one step ------------------------------------------

void TEdit::ShowCurrentMatch(long start, long end)
{
    ClearCurrentMatch();
    Send(SCI_SETINDICATORCURRENT, CurrentMatchIndicator);
    Send(SCI_INDICATORFILLRANGE, unsigned(start), end - start);
}

void TEdit::ClearCurrentMatch()
{
    Send(SCI_SETINDICATORCURRENT, CurrentMatchIndicator);
    Send(SCI_INDICATORCLEARRANGE, 0, Send(SCI_GETLENGTH));
}

void TEdit::ChangeInOneStep(const std::function<void()> &change)
{
    ChangeUntold([&] {
        Send(SCI_BEGINUNDOACTION);
        change();
        Send(SCI_ENDUNDOACTION);
    });
}

void TEdit::undo()
{
    if (isUndoAvailable())
        ChangeUntold([this] { QsciScintilla::undo(); });
}

void TEdit::redo()
{
    if (isRedoAvailable())
        ChangeUntold([this] { QsciScintilla::redo(); });
}

// Every edit reported would cost the accessibility layer a count of the characters up to
// it: many edits at once are told of as one change of the text.
void TEdit::ChangeUntold(const std::function<void()> &change)
{
    Send(SCI_SETMODEVENTMASK, 0);
    change();
    FollowLargeText(Send(SCI_GETLENGTH) > LargeTextBytes);
    ScheduleScrollWidth();
    emit textChanged();
}
