// SPDX-License-Identifier: GPL-3.0-or-later
// DOS names and command tails: a short name is a DOS name, a path below a mounted folder
// comes out as the same names in capitals, and a command tail splits back into the
// words it was built from, keeps the user's quotes and fits into DOS's room for it.
#include "core/DosNames.h"
#include "fuzz/FuzzCheck.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using fuzz::Require;
using Words = std::vector<std::string>;

// The switches a run puts before the document.
constexpr const char *Switches[] = {"/Y", "/C", "/K"};

char Capital(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

std::string Capitals(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), Capital);
    return result;
}

void CheckName(const std::string &name)
{
    const std::string shortName = core::ShortDosName(name);
    Require(core::IsDosName(shortName), "a short name is a DOS name");
    if (core::IsDosName(name))
        Require(shortName == Capitals(name), "a DOS name is its own short name, in capitals");
}

// The DOS path's names, "C:\A\B" read as "/A/B".
std::string AsHostPath(std::string_view dosPath)
{
    std::string path(dosPath.substr(2));
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

void CheckPathBelow(const std::string &folder, const std::string &path, char drive)
{
    const std::optional<std::string> dosPath = core::DosPathBelow(folder, path, drive);
    if (!dosPath)
        return;
    Require(dosPath->size() <= core::MaxDosPath, "a DOS path fits MaxDosPath");
    Require(dosPath->size() > 3 && dosPath->substr(1, 2) == ":\\", "a DOS path starts with its drive");
    Require((*dosPath)[0] == Capital(drive), "the drive letter is in capitals");
    const std::string prefix = folder.empty() || folder.back() != '/' ? folder + '/' : folder;
    Require(path.starts_with(prefix), "a DOS path is made only for a path below the folder");
    // One slash at the end of the path names no further folder.
    std::string below = Capitals(path.substr(prefix.size() - 1));
    if (below.size() > 1 && below.back() == '/')
        below.pop_back();
    Require(AsHostPath(*dosPath) == below, "a DOS path holds the names below the folder, in capitals");
    for (std::string_view rest = std::string_view(*dosPath).substr(3); !rest.empty();) {
        const std::size_t backslash = std::min(rest.find('\\'), rest.size());
        Require(core::IsDosName(rest.substr(0, backslash)), "every name of a DOS path is a DOS name");
        rest.remove_prefix(std::min(backslash + 1, rest.size()));
    }
}

// Short names put together below the folder are always reached while the path fits.
void CheckShortNamesReached(const std::string &folder, const Words &names, char drive)
{
    std::string path = folder.empty() || folder.back() != '/' ? folder : folder.substr(0, folder.size() - 1);
    std::string expected{Capital(drive), ':'};
    for (const std::string &name : names) {
        path += '/' + core::ShortDosName(name);
        expected += '\\' + core::ShortDosName(name);
    }
    if (folder.empty() || folder[0] != '/' || expected.size() > core::MaxDosPath)
        return;
    Require(core::DosPathBelow(folder, path, drive) == expected, "short names below the folder are reached");
}

bool HoldsLineBreak(const std::string &word)
{
    return word.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
}

// The shortest the tail of these words can be: each word once, one blank between them.
std::size_t ShortestTail(const Words &words)
{
    std::size_t length = words.empty() ? 0 : words.size() - 1;
    for (const std::string &word : words)
        length += word.size();
    return length;
}

Words Joined(Words first, const Words &second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The characters that redirect or start a further command ("^" in 4DOS) where they stand
// outside quotes.
std::string UnquotedCommandCharacters(std::string_view text)
{
    std::string found;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && std::string_view("<>|^").find(c) != std::string_view::npos)
            found += c;
    }
    return found;
}

// The tail of a run: the switches, the document and the start parameter's words with the
// quotes the user typed. Read back, it gives the same words, also with the quotes
// dropped as a program's argument list has them, and what was quoted stays quoted.
void CheckTail(const Words &switches, const std::string &document, const std::string &parameter)
{
    const Words parameterWords = core::SplitDosWords(parameter);
    const Words lead = document.empty() ? switches : Joined(switches, {document});
    const Words all = Joined(lead, parameterWords);

    const std::optional<std::string> tail = core::DosCommandTail(switches, document, parameterWords);
    if (!tail) {
        Require(std::any_of(all.begin(), all.end(), HoldsLineBreak) || ShortestTail(all) + 1 > core::MaxDosTail,
                "a tail is refused only for a line break or its length");
        return;
    }
    Require(tail->size() + 1 <= core::MaxDosTail, "a tail fits MaxDosTail with its separator blank");
    Require(!HoldsLineBreak(*tail), "a tail holds no line break");
    Require(core::SplitDosWords(*tail) == all, "a tail splits back into its words");
    Require(core::SplitArguments(*tail) == Joined(lead, core::SplitArguments(parameter)),
            "a tail reads as the same arguments as the start parameter");
    std::string leadText;
    for (const std::string &word : lead)
        leadText += word;
    Require(UnquotedCommandCharacters(*tail)
                == UnquotedCommandCharacters(leadText) + UnquotedCommandCharacters(parameter),
            "what the user quoted stays quoted");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    // A drive is a letter, in either case.
    const int letter = input.ConsumeIntegralInRange(0, 51);
    const char drive = char(letter < 26 ? 'A' + letter : 'a' + letter - 26);
    const int switchCount = input.ConsumeIntegralInRange(0, 3);
    const bool pathBelowFolder = input.ConsumeBool();

    const std::string name = input.ConsumeRandomLengthString();
    CheckName(name);

    const std::string folder = input.ConsumeRandomLengthString();
    const std::string rest = input.ConsumeRandomLengthString();
    const std::string path = pathBelowFolder ? folder + '/' + rest : rest;
    CheckPathBelow(folder, path, drive);
    CheckShortNamesReached(folder, {name, rest}, drive);

    Words switches;
    for (int i = 0; i < switchCount; ++i)
        switches.push_back(input.PickValueInArray(Switches));
    const std::string document = core::DosPathBelow(folder, path, drive).value_or("");
    CheckTail(switches, document, input.ConsumeRemainingBytesAsString());
    return 0;
}
