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

// To paint a line from its first visible character, Scintilla goes back from there to the
// start of that character's style run, and on through the pieces after it: on a line of
// 2,000,000 characters in one style that took 30 ms a paint, at every key and caret blink.
// So a run longer than MaxRunBytes is cut into pieces of RunBytes that change between the
// style and its twin, a style that looks the same (the twin of style s is s + TwinOffset).
constexpr size_t RunBytes = 4096;
constexpr size_t MaxRunBytes = 2 * RunBytes;
constexpr unsigned char TwinOffset = core::BatchStyleCount;

unsigned char Twin(unsigned char style) { return style >= TwinOffset ? style - TwinOffset : style + TwinOffset; }

// Cuts the runs of a line's styles that are longer than MaxRunBytes.
void CutLongRuns(unsigned char *styles, size_t length)
{
    for (size_t runStart = 0; runStart < length;) {
        size_t runEnd = runStart + 1;
        while (runEnd < length && styles[runEnd] == styles[runStart])
            ++runEnd;
        if (runEnd - runStart > MaxRunBytes)
            for (size_t from = runStart + RunBytes; from < runEnd; from += 2 * RunBytes)
                std::fill(styles + from, styles + std::min(runEnd, from + RunBytes), Twin(styles[runStart]));
        runStart = runEnd;
    }
}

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
        for (const unsigned style : {unsigned(colour.style), unsigned(colour.style) + TwinOffset})
            SendScintilla(SCI_STYLESETFORE, style, QColor(dark ? colour.dark : colour.light));
}

// The styles of a line longer than MaxRunBytes that starts at start, given the styles of
// its syntax. Each byte keeps the twin it has now (styled before, and moved with the text by
// the last change) where its style stays: a change of styles makes Scintilla lay the whole
// line out again, and a typed character would otherwise cost that twice. Only a run grown
// too long is cut anew.
void TEdit::ChooseTwins(long start, unsigned char *styles, size_t length) const
{
    constexpr size_t PieceLength = 64 * 1024;
    std::vector<char> styled(2 * PieceLength + 2); // character and style, byte by byte
    for (size_t from = 0; from < length; from += PieceLength) {
        const size_t count = std::min(PieceLength, length - from);
        SendScintilla(SCI_GETSTYLEDTEXT, start + long(from), start + long(from + count), styled.data());
        for (size_t i = 0; i < count; ++i) {
            const auto now = static_cast<unsigned char>(styled[2 * i + 1]);
            if (now == Twin(styles[from + i]))
                styles[from + i] = now;
        }
    }
    CutLongRuns(styles, length);
}

// Styles whole lines from the first one not yet styled through the line of position: in
// the batch syntax's colours where they are shown, else all in the text's own style, 0, as
// Scintilla gives new text; in either, the runs of long lines are cut into twins.
void TEdit::StyleNeeded(long position)
{
    const long length = Send(SCI_GETLENGTH);
    long start = Send(SCI_POSITIONFROMLINE, unsigned(Send(SCI_LINEFROMPOSITION, unsigned(Send(SCI_GETENDSTYLED)))));
    const long lastLine = Send(SCI_LINEFROMPOSITION, unsigned(std::min(position, length)));
    const long end = lastLine + 1 < Send(SCI_GETLINECOUNT) ? Send(SCI_POSITIONFROMLINE, unsigned(lastLine + 1)) : length;
    std::vector<core::BatchStyle> styles;
    std::vector<unsigned char> longLine;
    while (start < end) {
        long pieceEnd = std::min(end, start + PieceBytes);
        if (pieceEnd < end)
            pieceEnd = std::min(end, Send(SCI_POSITIONFROMLINE, unsigned(Send(SCI_LINEFROMPOSITION, unsigned(pieceEnd)) + 1)));
        const long pieceLength = pieceEnd - start;
        const auto *text = reinterpret_cast<const char *>(SendScintilla(SCI_GETRANGEPOINTER, unsigned(start), pieceLength));
        const std::string_view piece(text, size_t(pieceLength));
        if (SyntaxColoursShown)
            styles.assign(size_t(pieceLength), core::BatchStyle::Default);
        for (size_t lineStart = 0; lineStart < piece.size();) {
            const size_t lineEnd = std::min(piece.find('\n', lineStart), piece.size());
            const size_t lineLength = lineEnd - lineStart;
            const long from = start + long(lineStart);
            if (SyntaxColoursShown) {
                core::StyleBatchLine(piece.substr(lineStart, lineLength), styles.data() + lineStart);
                if (lineLength > MaxRunBytes)
                    ChooseTwins(from, reinterpret_cast<unsigned char *>(styles.data() + lineStart), lineLength);
            } else if (lineLength > MaxRunBytes) {
                longLine.assign(lineLength, 0);
                ChooseTwins(from, longLine.data(), lineLength);
                WriteStyles(from, longLine.data(), lineLength);
            }
            lineStart = lineEnd + 1;
        }
        if (SyntaxColoursShown)
            WriteStyles(start, styles.data(), styles.size());
        start = pieceEnd;
    }
    Send(SCI_STARTSTYLING, unsigned(end), 0);
}

void TEdit::WriteStyles(long start, const void *styles, size_t length)
{
    Send(SCI_STARTSTYLING, unsigned(start), 0);
    SendScintilla(SCI_SETSTYLINGEX, uintptr_t(length), static_cast<const char *>(styles));
}
