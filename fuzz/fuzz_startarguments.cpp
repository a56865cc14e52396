// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: the words split at NUL bytes, as the system hands them over. Qt gets
// the program name and words from before the first "--" only, in their order; the file
// is a word of the command line, and one that starts with "-" came after "--". A check
// names at least one file, gives Qt nothing, checks the words that are no options in
// their order, and runs by an interpreter's rules; "--check" stood before "--".
#include "core/Configuration.h"
#include "core/StartArguments.h"
#include "fuzz/FuzzCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using fuzz::Require;

std::vector<std::string> Words(const std::uint8_t *data, std::size_t size)
{
    std::vector<std::string> words{"tamrel"};
    std::string word;
    for (std::size_t at = 0; at < size; ++at) {
        if (data[at] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += char(data[at]);
        }
    }
    words.push_back(word);
    return words;
}

// Whether part is a subsequence of whole, in order.
bool InOrderWithin(const std::vector<std::string> &part, const std::vector<std::string> &whole)
{
    auto at = whole.begin();
    for (const std::string &word : part) {
        at = std::find(at, whole.end(), word);
        if (at == whole.end())
            return false;
        ++at;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::vector<std::string> words = Words(data, size);
    const core::StartArguments start = core::ParseStartArguments(words);

    Require(!start.ToolkitArguments.empty() && start.ToolkitArguments.front() == "tamrel",
            "Qt gets the program name first");
    const auto end = std::find(words.begin() + 1, words.end(), "--");
    const std::vector<std::string> beforeEnd(words.begin() + 1, end);
    const std::vector<std::string> toolkit(start.ToolkitArguments.begin() + 1, start.ToolkitArguments.end());
    Require(InOrderWithin(toolkit, beforeEnd), "Qt gets words from before \"--\" only, in their order");
    if (start.File) {
        Require(!start.File->empty(), "an empty word names no file");
        Require(std::find(words.begin() + 1, words.end(), *start.File) != words.end(), "the file is a word");
        if (start.File->starts_with('-') && *start.File != "-")
            Require(end != words.end() && std::find(end + 1, words.end(), *start.File) != words.end(),
                    "a file that starts with \"-\" came after \"--\"");
    }
    if (start.Action == core::StartAction::Check) {
        Require(start.ToolkitArguments.size() == 1, "a check gives Qt nothing");
        Require(std::find(words.begin() + 1, end, "--check") != end, "--check stood before \"--\"");
        Require(!start.CheckFiles.empty() && InOrderWithin(start.CheckFiles, words), "the files are words, in order");
        for (const std::string &file : start.CheckFiles)
            Require(!file.starts_with('-') || file == "-"
                        || (end != words.end() && std::find(end + 1, words.end(), file) != words.end()),
                    "a file to check that starts with \"-\" came after \"--\"");
        Require(std::find(std::begin(core::InterpreterNames), std::end(core::InterpreterNames), start.CheckInterpreter)
                    != std::end(core::InterpreterNames),
                "an interpreter's rules");
    }
    if (start.Action == core::StartAction::RefuseCheck)
        Require(!start.Refused.empty() && core::CheckRefusalText(start.Refused).find(start.Refused) != std::string::npos,
                "a refused check says why");
    if (start.Action == core::StartAction::RefuseOption)
        Require(start.Refused.starts_with('-')
                    && std::find(beforeEnd.begin(), beforeEnd.end(), start.Refused) != beforeEnd.end(),
                "the refused option is a word before \"--\"");
    return 0;
}
