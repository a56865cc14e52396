// SPDX-License-Identifier: GPL-3.0-or-later
// The print layout with made-up font measurements: every character of the text is
// printed once, in order, within the page's width, and a job laid out page by page as
// it is drawn gives the same pages as the whole job at once.
#include "core/PrintLayout.h"
#include "fuzz/FuzzCheck.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using fuzz::Require;

// Each character is as wide as the input says for its class; a run is as wide as its
// characters together, as with a fixed-pitch font of several widths.
core::PrintMetrics MadeUpMetrics(FuzzedDataProvider &input)
{
    auto widths = std::make_shared<std::array<int, 8>>();
    for (int &width : *widths)
        width = input.ConsumeIntegralInRange(0, 40);
    core::PrintMetrics metrics;
    metrics.TextWidth = [widths](std::u16string_view text) {
        int width = 0;
        for (const char16_t ch : text)
            width += (*widths)[ch % widths->size()];
        return width;
    };
    metrics.TextHeight = input.ConsumeIntegralInRange(0, 60);
    metrics.CharHeight = input.ConsumeIntegralInRange(0, 60);
    metrics.AverageCharWidth = input.ConsumeIntegralInRange(0, 30);
    metrics.PageWidth = input.ConsumeIntegralInRange(0, 800);
    metrics.PageHeight = input.ConsumeIntegralInRange(0, 1200);
    return metrics;
}

// The text as it should come out: everything but tabs, form feeds and line breaks.
std::u16string PrintedCharacters(std::u16string_view text)
{
    std::u16string printed;
    for (const char16_t ch : text)
        if (ch != u'\t' && ch != u'\f' && ch != u'\n')
            printed += ch;
    return printed;
}

std::u16string RunsInOrder(const std::vector<core::PrintPage> &pages)
{
    std::u16string text;
    for (const core::PrintPage &page : pages)
        for (const core::PrintRun &run : page.Runs)
            text += run.Text;
    return text;
}

bool SamePages(const std::vector<core::PrintPage> &a, const std::vector<core::PrintPage> &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].Runs != b[i].Runs)
            return false;
    return true;
}

// A run starts inside the page and ends within its width, unless it is a single
// character too wide for any line, printed at the left edge.
void CheckRunsFit(const std::vector<core::PrintPage> &pages, const core::PrintMetrics &metrics)
{
    for (const core::PrintPage &page : pages)
        for (const core::PrintRun &run : page.Runs) {
            Require(!run.Text.empty(), "no run is empty");
            Require(run.X >= 0 && run.Y >= 0, "a run starts inside the page");
            Require(run.X + metrics.TextWidth(run.Text) <= metrics.PageWidth || (run.X == 0 && run.Text.size() == 1),
                    "a run fits the page's width");
        }
}

// The lines written one by one, the complete pages taken after the lines the input
// picks, as printing takes them after every line to draw them at once.
std::vector<core::PrintPage> PageByPage(const std::vector<std::u16string> &lines, const core::PrintMetrics &metrics,
                                        std::uint32_t takeAfter)
{
    core::PrintChannel channel(metrics);
    std::vector<core::PrintPage> pages;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        channel.WriteLine(lines[i]);
        if (takeAfter >> (i % 32) & 1u)
            for (core::PrintPage &page : channel.TakeCompletePages())
                pages.push_back(std::move(page));
    }
    for (core::PrintPage &page : channel.Finish())
        pages.push_back(std::move(page));
    return pages;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const core::PrintMetrics metrics = MadeUpMetrics(input);
    const auto takeAfter = input.ConsumeIntegral<std::uint32_t>();
    std::u16string text;
    for (const char c : input.ConsumeRemainingBytesAsString())
        text += char16_t(static_cast<unsigned char>(c));

    const std::vector<std::u16string> lines = core::PrintLines(text);
    const std::vector<core::PrintPage> job = core::LayOutPrint(lines, metrics);
    Require(!job.empty(), "a job has at least one page");
    Require(job.size() == 1 || !job.back().Runs.empty(), "no empty page ends a job");
    Require(RunsInOrder(job) == PrintedCharacters(text), "every character is printed once, in order");
    CheckRunsFit(job, metrics);
    Require(SamePages(PageByPage(lines, metrics, takeAfter), job), "page by page gives the whole job's pages");
    return 0;
}
