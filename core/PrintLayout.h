// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The plain-text printer channel: where each piece of a listing lands on which page.
// All lengths are the printer's device pixels; the font's measurements are handed in,
// so the rules hold for any printer and can be checked with made-up figures.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct PrintMetrics {
    std::function<int(std::u16string_view)> TextWidth; // width of a run of text
    int TextHeight = 0;       // height of printed text
    int CharHeight = 0;       // the font's character height, for a line with no printed text
    int AverageCharWidth = 0; // tab stops are eight of these apart
    int PageWidth = 0;        // the printable area
    int PageHeight = 0;
};

// A run of text with the top-left corner of its line.
struct PrintRun {
    int X = 0;
    int Y = 0;
    std::u16string Text;

    bool operator==(const PrintRun &) const = default;
};

struct PrintPage {
    std::vector<PrintRun> Runs;
};

// The document's lines, split at '\n'. A text that ends with a line break has no extra
// empty line, and an empty text has no line at all.
std::vector<std::u16string> PrintLines(std::u16string_view text);

// Lays lines out from the top-left corner of the printable area: each line moves down
// by its height (printed text height + 2, or the character height when nothing was
// printed), a page ends when less than two such heights remain, tabs go to the next
// multiple of eight average character widths or end the line past the right edge, text
// too wide continues at the left edge of the next line, and a form feed starts a new
// page at once. A job has at least one page; pages left empty at its very end are
// dropped.
class PrintChannel
{
public:
    explicit PrintChannel(PrintMetrics metrics);

    void WriteLine(std::u16string_view line);
    // The pages that are complete so far, each given out once, so that a job can be
    // drawn while it is laid out.
    std::vector<PrintPage> TakeCompletePages();
    // The remaining pages once every line is written.
    std::vector<PrintPage> Finish();

    // Called each time a page ends, also in the middle of a line, so that a job can take
    // and draw its pages while a line far longer than a page is still being laid out.
    std::function<void()> PageEnded;

private:
    struct Fit {
        std::size_t Chars = 0;
        int Width = 0;
    };

    void Out(std::u16string_view text);
    Fit FittingStart(std::u16string_view text, int room) const;
    void AdvanceToTabStop();
    void EndLine();
    void NewPage();

    PrintMetrics m;
    std::vector<PrintPage> pages; // pages not given out yet; the last is the current one
    bool gaveOutPages = false;
    int x = 0;
    int y = 0;
    int lineHeight = 0; // 0 while nothing is printed on the current line
};

// The whole job at once.
std::vector<PrintPage> LayOutPrint(const std::vector<std::u16string> &lines, const PrintMetrics &metrics);

// The size in whole points of a font set in pixels on a screen of the given resolution,
// rounded to the nearest point (13 pixels at 96 per inch: 10 points).
int PointSizeFromPixels(int pixels, int dotsPerInch);

} // namespace core
