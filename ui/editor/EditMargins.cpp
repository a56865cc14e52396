// SPDX-License-Identifier: GPL-3.0-or-later
// The line-number margin, and the connections of the view's choices.
#include "ui/editor/EditUnit.h"

namespace {

// The blank on either side of the numbers.
constexpr int LineNumberPadding = 4;

int DigitsOf(long number)
{
    int digits = 1;
    for (; number >= 10; number /= 10)
        ++digits;
    return digits;
}

} // namespace

void TEdit::ConfigureView()
{
    setMarginType(LineNumberMargin, NumberMargin);
    setMarginSensitivity(LineNumberMargin, false);
    // Every change of the text ends in textChanged, in a large text too (from the event
    // loop right after the change, see EditScrollWidth.cpp) and after a load.
    connect(this, &QsciScintilla::textChanged, this, [this] { FitLineNumberMargin(); });
    connect(this, &QsciScintillaBase::SCN_STYLENEEDED, this, [this](int position) { StyleNeeded(position); });
}

void TEdit::SetLineNumbers(bool shown)
{
    if (shown == LineNumbersShown)
        return;
    LineNumbersShown = shown;
    ApplyLook();
}

// As wide as the line count's number of digits in nines needs, in the margin's font: it
// changes only where the count gains or loses a digit.
void TEdit::FitLineNumberMargin(bool always)
{
    const int digits = LineNumbersShown ? DigitsOf(Send(SCI_GETLINECOUNT)) : 0;
    if (digits == LineNumberDigits && !always)
        return;
    LineNumberDigits = digits;
    const QByteArray nines(digits, '9');
    const long width =
        digits == 0 ? 0 : SendScintilla(SCI_TEXTWIDTH, uintptr_t(STYLE_LINENUMBER), nines.constData()) + 2 * LineNumberPadding;
    Send(SCI_SETMARGINWIDTHN, LineNumberMargin, width);
}
