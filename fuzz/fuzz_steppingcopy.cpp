// SPDX-License-Identifier: GPL-3.0-or-later
// The stepping copy: it is the original with one block of three lines of its own before
// each line that waits, those lines in order, and it waits only before lines that can;
// the markers DOS writes back are read without fault whatever they hold.
#include "core/SteppingCopy.h"
#include "fuzz/FuzzCheck.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using fuzz::Require;

std::size_t BlockSize(std::size_t line)
{
    return std::string("@SET>D:\\SET.TXT\r\n@ECHO >D:\\STEP.TXT\r\n@PAUSE>NUL\r\n").size()
           + std::to_string(line).size();
}

// The line numbers the copy's markers name, in order.
std::vector<std::size_t> MarkedLines(const std::string &copy)
{
    std::vector<std::size_t> lines;
    const std::string marker = "@SET>D:\\SET.TXT\r\n@ECHO ";
    const std::string rest = ">D:\\STEP.TXT\r\n@PAUSE>NUL\r\n";
    for (std::size_t at = copy.find(marker); at != std::string::npos; at = copy.find(marker, at + 1)) {
        std::size_t end = at + marker.size();
        std::size_t line = 0;
        while (end < copy.size() && copy[end] >= '0' && copy[end] <= '9')
            line = line * 10 + std::size_t(copy[end++] - '0');
        if (copy.compare(end, rest.size(), rest) == 0)
            lines.push_back(line);
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    std::vector<std::size_t> stops;
    for (int i = input.ConsumeIntegralInRange(0, 4); i > 0; --i)
        stops.push_back(input.ConsumeIntegralInRange<std::size_t>(1, 40));
    const std::string original = input.ConsumeRemainingBytesAsString();

    const std::vector<std::size_t> steppable = core::SteppableLines(original);
    Require(std::is_sorted(steppable.begin(), steppable.end())
                && std::adjacent_find(steppable.begin(), steppable.end()) == steppable.end(),
            "steppable lines come in order, each once");

    const std::string every = core::SteppingCopy(original, 'D', {});
    std::size_t added = 0;
    for (const std::size_t line : steppable)
        added += BlockSize(line);
    Require(every.size() == original.size() + added, "the copy is the original and a block per steppable line");
    if (original.find("@SET>") == std::string::npos)
        Require(MarkedLines(every) == steppable, "the markers name the steppable lines in order");

    const std::string some = core::SteppingCopy(original, 'D', stops);
    if (original.find("@SET>") == std::string::npos) {
        const std::vector<std::size_t> waiting = MarkedLines(some);
        Require(std::includes(steppable.begin(), steppable.end(), waiting.begin(), waiting.end()),
                "a copy with stops waits only before lines that can");
        Require(stops.empty() ? waiting == steppable : waiting.size() <= stops.size(),
                "no stops: every steppable line waits; else no more waits than stops");
        Require(stops.empty() || steppable.empty() || !waiting.empty()
                    || *std::min_element(stops.begin(), stops.end()) > steppable.back(),
                "a stop before the last steppable line waits somewhere");
    }

    const core::StepMarker marker = core::ReadStepMarker(original);
    Require(marker.kind != core::StepMarker::Kind::Waiting || marker.line > 0, "a waiting line is numbered from 1");
    for (const std::string &row : core::EnvironmentRows(original))
        Require(!row.empty() && row.find('\n') == std::string::npos, "an environment row is one line");
    return 0;
}
