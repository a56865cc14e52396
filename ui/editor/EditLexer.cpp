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

// Scintilla measures a line in pieces that end where the style changes, and again after every
// change of the line, a long run in pieces of 100 characters: at a key on a line of 2,000,000
// characters that took 0.55 s of Qt's text layout, and the paint went back to the start of
// the run (30 ms, at every caret blink too). A piece shorter than 30 bytes is kept in
// Scintilla's position cache. So on a line longer than LongLineBytes (EditUnit.h) each run
// is cut into pieces of about RunBytes that change between the style and its twin, a style
// that looks the same (the twin of style s is s + TwinOffset): after a change of the line all
// pieces but the changed one come from the cache, and a key there takes a sixth of the time.
constexpr size_t RunBytes = 25;
constexpr size_t MaxRunBytes = 29; // the longest piece the cache keeps
constexpr unsigned char TwinOffset = core::BatchStyleCount;
// Room in the cache for the pieces of the lines in view, once a long line is styled.
constexpr unsigned long LongLineCachePieces = 1UL << 18;

unsigned char Twin(unsigned char style) { return style >= TwinOffset ? style - TwinOffset : style + TwinOffset; }

// The first position from at on, before end, at which a character starts (not inside a UTF-8
// sequence).
size_t CharacterStart(std::string_view text, size_t at, size_t end)
{
    while (at < end && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        ++at;
    return at;
}

// Cuts each run of the line's styles longer than MaxRunBytes into pieces of at most RunBytes
// (and the rest of a character), each starting at a character, changing between the style and
// its twin; the last one differs from the run after it, so that no two runs join.
void CutLongRuns(std::string_view line, unsigned char *styles)
{
    const size_t length = line.size();
    for (size_t runStart = 0; runStart < length;) {
        size_t runEnd = runStart + 1;
        while (runEnd < length && styles[runEnd] == styles[runStart])
            ++runEnd;
        const size_t runLength = runEnd - runStart;
        if (runLength > MaxRunBytes) {
            unsigned char style = styles[runStart];
            size_t pieces = (runLength + RunBytes - 1) / RunBytes;
            if (runEnd < length && styles[runEnd] == Twin(style) && pieces % 2 == 0)
                ++pieces; // an odd number ends in the run's own style
            for (size_t piece = 0, from = runStart; piece < pieces; ++piece, style = Twin(style)) {
                const size_t to = piece + 1 == pieces
                                      ? runEnd
                                      : CharacterStart(line, runStart + runLength * (piece + 1) / pieces, runEnd);
                std::fill(styles + from, styles + to, style);
                from = to;
            }
        }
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

// The styles of a line longer than LongLineBytes that starts at start, given the styles of
// its syntax. Each byte keeps the twin it has now (styled before, and moved with the text by
// the last change) where its style stays, so that the pieces stay the same and come from the
// cache, and a change of styles does not make Scintilla lay the line out once more. Only a
// run grown too long is cut anew.
void TEdit::ChooseTwins(long start, std::string_view line, unsigned char *styles)
{
    if (!LongLinesCached) {
        LongLinesCached = true;
        Send(SCI_SETPOSITIONCACHE, LongLineCachePieces);
    }
    const size_t length = line.size();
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
    CutLongRuns(line, styles);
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
            const std::string_view line = piece.substr(lineStart, lineLength);
            if (SyntaxColoursShown) {
                core::StyleBatchLine(line, styles.data() + lineStart);
                if (lineLength > LongLineBytes)
                    ChooseTwins(from, line, reinterpret_cast<unsigned char *>(styles.data() + lineStart));
            } else if (lineLength > LongLineBytes) {
                longLine.assign(lineLength, 0);
                ChooseTwins(from, line, longLine.data());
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
