// SPDX-License-Identifier: GPL-3.0-or-later
// Colours for the batch syntax. The editor styles the text itself, line by line as
// COMMAND.COM reads it (core/BatchSyntax), when Scintilla asks for the styles of the part
// it is about to paint: no lexer object of QScintilla's is set, so the editor's font and
// colours stay its own, and a large file is styled only as far as it is shown.
#include "ui/editor/EditUnit.h"

#include "core/BatchSyntax.h"

#include <algorithm>
#include <vector>

namespace {

// Light and dark: the first for a light window colour, the second for a dark one. Each
// keeps a contrast of at least 4.5:1 to white, respectively to a window colour near black.
struct SyntaxColour {
    core::BatchStyle style;
    QRgb light;
    QRgb dark;
};

const SyntaxColour SyntaxColours[] = {
    {core::BatchStyle::Comment, 0x007000, 0x80c880},
    {core::BatchStyle::Command, 0x0000b0, 0x82aaff},
    {core::BatchStyle::Label, 0x8a5a00, 0xe8c060},
    {core::BatchStyle::Hide, 0x6a6a6a, 0xa8a8a8},
    {core::BatchStyle::External, 0x005f73, 0x70d0e0},
    {core::BatchStyle::Variable, 0xa0006a, 0xf090d0},
    {core::BatchStyle::Operator, 0xb00000, 0xff8080},
};

// Styled in pieces of about this many bytes, whole lines each.
constexpr long PieceBytes = 256 * 1024;

bool IsDark(const QColor &colour) { return colour.lightness() < 128; }

} // namespace

void TEdit::SetSyntaxColours(bool shown)
{
    if (shown == SyntaxColoursShown)
        return;
    SyntaxColoursShown = shown;
    if (!shown) {
        const long styled = Send(SCI_GETENDSTYLED);
        Send(SCI_STARTSTYLING, 0, 0);
        Send(SCI_SETSTYLING, unsigned(styled), 0);
    }
    // From the start again, as far as the view needs it.
    Send(SCI_STARTSTYLING, 0, 0);
    ApplyLook();
    viewport()->update();
}

// The styles after STYLECLEARALL: all of them as the text's own style, coloured where
// colours are shown; the font is the same in all of them.
void TEdit::ApplySyntaxColours(const QPalette &colours)
{
    setMarginsForegroundColor(colours.color(QPalette::Active, QPalette::WindowText));
    if (!SyntaxColoursShown)
        return;
    const bool dark = IsDark(colours.color(QPalette::Active, QPalette::Base));
    for (const SyntaxColour &colour : SyntaxColours)
        SendScintilla(SCI_STYLESETFORE, unsigned(colour.style), QColor(dark ? colour.dark : colour.light));
}

// Styles whole lines from the first one not yet styled through the line of position.
void TEdit::StyleNeeded(long position)
{
    if (!SyntaxColoursShown)
        return;
    const long length = Send(SCI_GETLENGTH);
    long start = Send(SCI_POSITIONFROMLINE, unsigned(Send(SCI_LINEFROMPOSITION, unsigned(Send(SCI_GETENDSTYLED)))));
    const long lastLine = Send(SCI_LINEFROMPOSITION, unsigned(std::min(position, length)));
    const long end = lastLine + 1 < Send(SCI_GETLINECOUNT) ? Send(SCI_POSITIONFROMLINE, unsigned(lastLine + 1)) : length;
    std::vector<core::BatchStyle> styles;
    while (start < end) {
        long pieceEnd = std::min(end, start + PieceBytes);
        if (pieceEnd < end)
            pieceEnd = std::min(end, Send(SCI_POSITIONFROMLINE, unsigned(Send(SCI_LINEFROMPOSITION, unsigned(pieceEnd)) + 1)));
        const long pieceLength = pieceEnd - start;
        const auto *text = reinterpret_cast<const char *>(SendScintilla(SCI_GETRANGEPOINTER, unsigned(start), pieceLength));
        styles.assign(size_t(pieceLength), core::BatchStyle::Default);
        const std::string_view piece(text, size_t(pieceLength));
        for (size_t lineStart = 0; lineStart < piece.size();) {
            const size_t lineEnd = std::min(piece.find('\n', lineStart), piece.size());
            core::StyleBatchLine(piece.substr(lineStart, lineEnd - lineStart), styles.data() + lineStart);
            lineStart = lineEnd + 1;
        }
        Send(SCI_STARTSTYLING, unsigned(start), 0);
        SendScintilla(SCI_SETSTYLINGEX, uintptr_t(pieceLength), reinterpret_cast<const char *>(styles.data()));
        start = pieceEnd;
    }
}
