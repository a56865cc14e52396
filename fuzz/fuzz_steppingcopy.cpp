// SPDX-License-Identifier: GPL-3.0-or-later
// The stepping copy: it is the original with one wait line of fixed length before each line
// that can wait (and a line after each that may end DOS), calls aside; its wait points lie
// where their wait lines are, in order, and switch in place; the markers DOS writes back and
// the panel's variables are read without fault whatever they hold.
#include "core/SteppingCopy.h"
#include "core/SteppingVariables.h"
#include "fuzz/FuzzCheck.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using fuzz::Require;

// A wait line: its switched part, " FF LLLLLLL" and CR LF.
constexpr std::size_t WaitLineSize = 15 + 11 + 2;
constexpr std::size_t GoingOnSize = std::string_view("@D:\\W.COM R\r\n").size();

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    std::vector<std::size_t> stops;
    for (int i = input.ConsumeIntegralInRange(0, 4); i > 0; --i)
        stops.push_back(input.ConsumeIntegralInRange<std::size_t>(1, 40));
    const int file = input.ConsumeIntegralInRange(0, 99);
    const std::string original = input.ConsumeRemainingBytesAsString();

    const std::vector<std::size_t> steppable = core::SteppableLines(original);
    Require(std::is_sorted(steppable.begin(), steppable.end())
                && std::adjacent_find(steppable.begin(), steppable.end()) == steppable.end(),
            "steppable lines come in order, each once");

    const core::SteppingCopyText copy = core::SteppingCopy(original, 'D', file);
    Require(copy.waits.size() == steppable.size(), "one wait point per steppable line");
    std::size_t goingOn = 0;
    for (std::size_t at = copy.bytes.find("@D:\\W.COM R\r\n"); at != std::string::npos;
         at = copy.bytes.find("@D:\\W.COM R\r\n", at + 1))
        ++goingOn;
    // Lines of the copy's own in the original would be counted as the copy's.
    if (original.find("W.COM") == std::string::npos)
        Require(copy.bytes.size() == original.size() + copy.waits.size() * WaitLineSize + goingOn * GoingOnSize,
                "the copy is the original, a wait line per steppable line and the lines after EXIT");
    std::string restored = copy.bytes;
    for (std::size_t i = 0; i < copy.waits.size(); ++i) {
        const core::WaitPoint &wait = copy.waits[i];
        Require(wait.line == steppable[i] && wait.lastLine >= wait.line, "wait points name the steppable lines");
        Require(i == 0 || wait.offset > copy.waits[i - 1].offset, "wait points in order");
        const std::string off = core::WaitSwitch(wait, 'D', false);
        Require(copy.bytes.compare(wait.offset, off.size(), off) == 0, "a wait point is where its wait line is");
        Require(core::WaitSwitch(wait, 'D', true).size() == off.size(), "a wait line switches in place");
    }

    const std::vector<bool> on = core::WaitsFor(copy.waits, stops);
    Require(on.size() == copy.waits.size(), "one switch per wait");
    Require(std::size_t(std::count(on.begin(), on.end(), true)) <= stops.size(), "no more waits than stops");
    Require(stops.empty() || steppable.empty() || std::count(on.begin(), on.end(), true) > 0
                || *std::min_element(stops.begin(), stops.end()) > copy.waits.back().lastLine,
            "a stop before the last steppable line waits somewhere");

    const core::StepMarker marker = core::ReadStepMarker(original);
    Require(marker.kind != core::StepMarker::Kind::Waiting || marker.line > 0, "a waiting line is numbered from 1");
    Require(marker.errorLevel >= 0 && marker.errorLevel <= 255, "ERRORLEVEL is a byte");
    const std::vector<std::string> rows = core::EnvironmentRows(original);
    for (const std::string &row : rows)
        Require(!row.empty() && row.find('\n') == std::string::npos, "an environment row is one line");
    Require(core::RowsInOrder(rows, core::NamesSet(original)).size() == rows.size(), "ordering keeps every row");
    core::LineAsRun(original, rows);
    return 0;
}
