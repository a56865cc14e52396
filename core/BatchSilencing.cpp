// SPDX-License-Identifier: GPL-3.0-or-later
// The comments that silence the check's findings: "REM tamrel: aus=TB101,TB203".
#include "core/BatchRules.h"
#include "core/BatchScan.h"

namespace core::batch {
namespace {

// The word (ASCII, in lower case) at p in any case; p moves past it.
bool Take(std::string_view text, size_t &p, std::string_view word)
{
    if (text.size() - p < word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i) {
        const char c = text[p + i];
        if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != word[i])
            return false;
    }
    p += word.size();
    return true;
}

bool IsCodeSeparator(char c) { return c == ',' || IsBlank(c) || c == '\r'; }

} // namespace

bool Silencer::Read(std::string_view comment)
{
    size_t p = SkipBlanks(comment, 0);
    if (!Take(comment, p, "tamrel:"))
        return false;
    p = SkipBlanks(comment, p);
    if (!Take(comment, p, "aus="))
        return false;
    Unknown.clear();
    std::uint64_t codes = 0;
    while (p < comment.size()) {
        while (p < comment.size() && IsCodeSeparator(comment[p]))
            ++p;
        const size_t start = p;
        while (p < comment.size() && !IsCodeSeparator(comment[p]))
            ++p;
        if (p == start)
            continue;
        const std::string_view code = comment.substr(start, p - start);
        if (const BatchRule *rule = RuleOfCode(code))
            codes |= BitOf(rule->Problem);
        else
            Unknown.push_back(code);
    }
    (SawCommand ? Next : File) |= codes;
    return true;
}

std::uint64_t Silencer::ForCommand()
{
    SawCommand = true;
    const std::uint64_t silenced = File | Next;
    Next = 0;
    return silenced;
}

void Silencer::ReportUnknown(LineFindings &findings)
{
    // A line reports each problem once: the first unknown code.
    if (!Unknown.empty())
        findings.Add(BatchProblem::UnknownCode, Unknown.front());
    Unknown.clear();
}

} // namespace core::batch
