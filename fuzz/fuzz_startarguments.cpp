// The command line: the words split at NUL bytes, as the system hands them over. Qt gets
// the program name and words from before the first "--" only, in their order; the file
// is a word of the command line, and one that starts with "-" came after "--".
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
    if (start.Action == core::StartAction::RefuseOption)
        Require(start.Refused.starts_with('-')
                    && std::find(beforeEnd.begin(), beforeEnd.end(), start.Refused) != beforeEnd.end(),
                "the refused option is a word before \"--\"");
    return 0;
}
