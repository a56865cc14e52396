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
    if (StopsChanged)
        StopsChanged();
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

void TEdit::MarkRunLines()
{
    Send(SCI_MARKERDELETEALL, RunLineMarker);
    RunLineHandles.clear();
    RunLineTexts.clear();
    const int lines = int(Send(SCI_GETLINECOUNT));
    RunLineHandles.reserve(size_t(lines));
    for (int line = 0; line < lines; ++line) {
        RunLineHandles.push_back(int(Send(SCI_MARKERADD, unsigned(line), RunLineMarker)));
        RunLineTexts << LineText(line);
    }
}

// A deleted line's mark joins the line before it (Scintilla keeps marks on the lines that
// stay): of the run's lines that share a line now, the one whose text it still is, else
// the first, stands for it.
int TEdit::RunLineNow(std::size_t line) const
{
    if (line == 0 || line > RunLineHandles.size())
        return -1;
    const auto now = [this](std::size_t index) { return int(Send(SCI_MARKERLINEFROMHANDLE, unsigned(RunLineHandles[index]))); };
    const std::size_t index = line - 1;
    const int editorLine = now(index);
    if (editorLine < 0)
        return -1;
    std::size_t first = index;
    while (first > 0 && now(first - 1) == editorLine)
        --first;
    std::size_t last = index;
    while (last + 1 < RunLineHandles.size() && now(last + 1) == editorLine)
        ++last;
    std::size_t standing = first;
    const QString text = LineText(editorLine);
    for (std::size_t i = first; i <= last; ++i) {
        if (RunLineTexts[qsizetype(i)] == text) {
            standing = i;
            break;
        }
    }
    if (standing != index)
        return -1;
    // Typing at the start of a line and then Enter leaves the mark on the typed line: the
    // line's text may have moved below it, onto lines without a mark of their own.
    if (RunLineTexts[qsizetype(index)] != text) {
        const int lines = int(Send(SCI_GETLINECOUNT));
        for (int below = editorLine + 1; below < lines && !(Send(SCI_MARKERGET, unsigned(below)) & (1 << RunLineMarker));
             ++below) {
            if (LineText(below) == RunLineTexts[qsizetype(index)])
                return below;
        }
    }
    return editorLine;
}

std::size_t TEdit::RunLineAt(int line) const
{
    for (std::size_t runLine = 1; runLine <= RunLineHandles.size(); ++runLine) {
        if (RunLineNow(runLine) >= line)
            return runLine;
    }
    return 0;
}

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
