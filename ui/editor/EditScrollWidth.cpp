// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's scroll width, following the text's widest line.
#include "ui/editor/EditUnit.h"

#include "core/DocumentText.h"

#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

// ---- Scroll width ---------------------------------------------------------------------------

// The horizontal scroll bar shows while the widest line is wider than the view, and goes
// when it no longer is. Scintilla only ever widens its scroll width and measures painted
// lines alone, so the width follows the text's widest line here: inserted lines are
// measured as they come, and a deletion that shortens the widest line measures all.
//
// Each insertion and deletion that Scintilla reports costs the widget's accessibility
// layer a count of the characters from the start of the text up to the change. In a
// large text that count is reported away: the editor follows changes by the reports
// that come before them, and tells of the change itself (textChanged) from the event
// loop right after it.
void TEdit::TrackScrollWidth()
{
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int length, int linesAdded, int, int, int, int, int) {
                if (PreviousDocument)
                    return;
                if (type & SC_MOD_BEFOREDELETE) {
                    MeasureLines(position, length, false);
                    if (FollowsLargeText)
                        ScheduleLargeTextChange();
                } else if (type & SC_MOD_INSERTTEXT) {
                    if (std::abs(linesAdded) > LinesMeasuredOneByOne)
                        ScheduleScrollWidth();
                    else
                        MeasureLines(position, length, true);
                    if (Send(SCI_GETLENGTH) > LargeTextBytes)
                        FollowLargeText(true);
                } else if ((type & SC_MOD_BEFOREINSERT) && FollowsLargeText) {
                    const long end = position + length;
                    PendingInsertStart = PendingInsertEnd < 0 ? position : std::min(PendingInsertStart, long(position));
                    PendingInsertEnd = std::max(PendingInsertEnd, end);
                    ScheduleLargeTextChange();
                }
            });
}

// The lines from position to position + length: widened to an inserted line that is
// wider than the widest, or measured anew when a deletion touches the widest.
void TEdit::MeasureLines(long position, long length, bool inserted)
{
    const long first = Send(SCI_LINEFROMPOSITION, unsigned(position));
    const long last = Send(SCI_LINEFROMPOSITION, unsigned(position + length));
    if (last - first > LinesMeasuredOneByOne) {
        ScheduleScrollWidth();
        return;
    }
    for (long line = first; line <= last; ++line) {
        const size_t columns = size_t(Send(SCI_GETCOLUMN, unsigned(Send(SCI_GETLINEENDPOSITION, unsigned(line)))));
        if (!inserted && columns >= WidestColumns) {
            ScheduleScrollWidth(); // the widest line may become shorter
            return;
        }
        if (columns > WidestColumns)
            SetWidestColumns(columns);
    }
}

void TEdit::FollowLargeText(bool large)
{
    FollowsLargeText = large;
    // A report matches the mask by any of its bits, "performed by the user" too: a large
    // text has the reports before each change only.
    const long reported = large ? SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE : SC_MODEVENTMASKALL;
    Send(SCI_SETMODEVENTMASK, unsigned(reported));
}

void TEdit::ScheduleLargeTextChange()
{
    if (LargeTextChangePending)
        return;
    LargeTextChangePending = true;
    QTimer::singleShot(0, this, [this] {
        LargeTextChangePending = false;
        if (PendingInsertEnd >= 0) {
            const long length = Send(SCI_GETLENGTH);
            const long start = std::min(PendingInsertStart, length);
            MeasureLines(start, std::min(PendingInsertEnd, length) - start, true);
            PendingInsertStart = PendingInsertEnd = -1;
        }
        if (Send(SCI_GETLENGTH) <= LargeTextBytes)
            FollowLargeText(false);
        emit textChanged();
    });
}

void TEdit::ScheduleScrollWidth()
{
    if (ScrollWidthPending)
        return;
    ScrollWidthPending = true;
    QTimer::singleShot(0, this, [this] {
        ScrollWidthPending = false;
        if (!PreviousDocument)
            UpdateScrollWidth();
    });
}

void TEdit::UpdateScrollWidth() { SetWidestColumns(core::WidestLineColumns(Utf8Text(), TabColumns)); }

// A column is as wide as the font's real advance, which need not be a whole number of
// pixels (7.796 for the editor's font under a 96 dpi screen): the width of a long run of
// blanks gives it. Counted as whole pixels per column, a line of 2,000,000 characters came
// out 1.6 million pixels short, and its end could not be scrolled into view. The caret after
// the line's last character has its room too. A long line comes out some thousands of
// pixels wider than the sum: the font's advances are rounded in each of the short pieces
// Scintilla measures on a line longer than LongLineBytes (up to 0.05 % more, measured from
// 100,000 to 2,000,000 characters), and Scintilla adds up the pieces in single precision,
// which grows with the square of the length (half a pixel at 16,000 characters, about 7,000
// at 2,000,000). The width has 0.1 % for a line that may be that long and the square's part
// to spare, as a width too small keeps the line's end out of reach.
void TEdit::SetWidestColumns(size_t columns)
{
    WidestColumns = columns;
    static const QByteArray run(int(MeasuredColumns), ' ');
    const double advance =
        double(std::max(1L, SendScintilla(SCI_TEXTWIDTH, uintptr_t(STYLE_DEFAULT), run.constData()))) / MeasuredColumns;
    const double exact = double(columns) * advance;
    const double rounding = columns > LongLineBytes / 4 ? exact / 1024.0 : 0.0; // a UTF-8 character is 4 bytes at most
    const double width = std::ceil(exact + rounding + exact * double(columns) / 4294967296.0) + CaretPixels;
    Send(SCI_SETSCROLLWIDTH, unsigned(std::clamp(width, 1.0, double(std::numeric_limits<int>::max()))));
}
