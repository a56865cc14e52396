// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PrintLayout.h"

#include <algorithm>
#include <utility>

namespace core {
namespace {

constexpr char16_t Tab = u'\t';
constexpr char16_t FormFeed = u'\f';
constexpr int TabStopChars = 8;
constexpr int LineGap = 2;

} // namespace

std::vector<std::u16string> PrintLines(std::u16string_view text)
{
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find(u'\n', start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

PrintChannel::PrintChannel(PrintMetrics metrics) : m(std::move(metrics)) { pages.emplace_back(); }

void PrintChannel::WriteLine(std::u16string_view line)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != Tab && line[i] != FormFeed)
            continue;
        Out(line.substr(start, i - start));
        if (line[i] == Tab)
            AdvanceToTabStop();
        else
            NewPage();
        start = i + 1;
    }
    Out(line.substr(start));
    EndLine();
}

std::vector<PrintPage> PrintChannel::TakeCompletePages()
{
    // Empty pages before the current one are held back until text follows them: at the
    // end of the job they are dropped.
    std::size_t complete = pages.size() - 1;
    if (pages.back().Runs.empty())
        while (complete > 0 && pages[complete - 1].Runs.empty())
            --complete;
    std::vector<PrintPage> taken(std::make_move_iterator(pages.begin()),
                                 std::make_move_iterator(pages.begin() + std::ptrdiff_t(complete)));
    pages.erase(pages.begin(), pages.begin() + std::ptrdiff_t(complete));
    gaveOutPages = gaveOutPages || !taken.empty();
    return taken;
}

std::vector<PrintPage> PrintChannel::Finish()
{
    while (!pages.empty() && pages.back().Runs.empty())
        pages.pop_back();
    if (pages.empty() && !gaveOutPages)
        pages.emplace_back();
    gaveOutPages = true;
    return std::exchange(pages, {});
}

// Prints as much of the text as fits, and the rest on the following lines.
void PrintChannel::Out(std::u16string_view text)
{
    while (!text.empty()) {
        Fit fit = FittingStart(text, m.PageWidth - x);
        // A character wider than the whole line is printed anyway, so that the listing
        // moves on instead of starting line after line.
        if (fit.Chars == 0 && x == 0)
            fit = {1, m.TextWidth(text.substr(0, 1))};
        if (fit.Chars > 0) {
            pages.back().Runs.push_back({x, y, std::u16string(text.substr(0, fit.Chars))});
            lineHeight = std::max(lineHeight, m.TextHeight + LineGap);
            x += fit.Width;
            text.remove_prefix(fit.Chars);
        }
        if (!text.empty())
            EndLine();
    }
}

// The longest start of text that fits entirely into room, and its width. Only starts
// about as long as a printed line are measured, so that a line far longer than the page
// costs time in proportion to its length: the search begins with as many average
// characters as the room holds, grows the start by doubling steps while it fits or
// shrinks it while it does not, then halves the gap between a start that fits and one
// that does not. A longer start is never narrower than a shorter one.
PrintChannel::Fit PrintChannel::FittingStart(std::u16string_view text, int room) const
{
    Fit fits;                              // the empty start fits
    std::size_t tooWide = text.size() + 1; // no start is that long
    const auto probe = [&](std::size_t chars) {
        const int width = m.TextWidth(text.substr(0, chars));
        if (width <= room)
            fits = {chars, width};
        else
            tooWide = chars;
    };
    const std::size_t guess = room > 0 && m.AverageCharWidth > 0 ? std::size_t(room / m.AverageCharWidth) + 1 : 1;
    probe(std::min(guess, text.size()));
    for (std::size_t step = guess; fits.Chars < text.size() && tooWide > text.size(); step *= 2)
        probe(std::min(fits.Chars + step, text.size()));
    for (std::size_t step = 1; fits.Chars == 0 && step < tooWide; step *= 2)
        probe(tooWide - step);
    while (tooWide - fits.Chars > 1)
        probe(fits.Chars + (tooWide - fits.Chars) / 2);
    return fits;
}

void PrintChannel::AdvanceToTabStop()
{
    const int tabWidth = std::max(1, TabStopChars * m.AverageCharWidth);
    const int stop = (x / tabWidth + 1) * tabWidth;
    if (stop > m.PageWidth)
        EndLine();
    else
        x = stop;
}

// Moves down by the line's height; a new page begins unless at least one more line of
// that height fits below. Empty lines follow the same test, so that no run of them can
// push later text off the foot of the page.
void PrintChannel::EndLine()
{
    const int height = lineHeight > 0 ? lineHeight : m.CharHeight;
    y += height;
    x = 0;
    lineHeight = 0;
    if (m.PageHeight - y < 2 * height)
        NewPage();
}

void PrintChannel::NewPage()
{
    pages.emplace_back();
    x = 0;
    y = 0;
    lineHeight = 0;
    if (PageEnded)
        PageEnded();
}

std::vector<PrintPage> LayOutPrint(const std::vector<std::u16string> &lines, const PrintMetrics &metrics)
{
    PrintChannel channel(metrics);
    for (const std::u16string &line : lines)
        channel.WriteLine(line);
    return channel.Finish();
}

int PointSizeFromPixels(int pixels, int dotsPerInch)
{
    if (dotsPerInch <= 0)
        return pixels;
    const long long scaled = 72LL * pixels;
    const long long half = dotsPerInch / 2;
    return int((scaled + (scaled >= 0 ? half : -half)) / dotsPerInch);
}

} // namespace core
