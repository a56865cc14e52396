// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DosNames.h"

#include <algorithm>
#include <array>

namespace core {
namespace {

// Besides letters and digits, these are the characters a DOS file name may hold, but for
// "%" and "^": the names go on DOS command lines unquoted, where 4DOS and NDOS expand
// variables at "%" and start a second command at "^". Such a file is reached through a
// short name without them.
constexpr std::string_view SpecialNameCharacters = "!#$&'()-@_`{}~";

// DOS opens these devices for a file of the same name, whatever its extension.
constexpr std::array<std::string_view, 12> DeviceNames = {
    "CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};

constexpr std::size_t MaxBaseLength = 8;
constexpr std::size_t MaxExtensionLength = 3;

// The ranges are spelled out instead of using isalnum, so the locale has no say. Bytes of
// non-ASCII UTF-8 characters fail the test, which makes "ü" no name character; a dot fails too,
// and the callers rely on that.
bool IsNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
        || SpecialNameCharacters.find(c) != std::string_view::npos;
}

char Capital(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

std::string Capitals(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), Capital);
    return result;
}

// Expects the part before the dot only, since "con.txt" means the device just as "CON" does. The
// table is in capitals, so the name is raised to capitals before comparing.
bool IsDeviceName(std::string_view base)
{
    const std::string capitals = Capitals(base);
    return std::find(DeviceNames.begin(), DeviceNames.end(), capitals) != DeviceNames.end();
}

bool IsNamePart(std::string_view part, std::size_t maxLength)
{
    return !part.empty() && part.size() <= maxLength && std::all_of(part.begin(), part.end(), IsNameCharacter);
}

// The name characters of part, in capitals, at most maxLength of them.
std::string NameCharacters(std::string_view part, std::size_t maxLength)
{
    std::string result;
    for (const char c : part) {
        if (result.size() == maxLength)
            break;
        if (IsNameCharacter(c))
            result += Capital(c);
    }
    return result;
}

enum class Quotes { Drop, Keep };

// Quotes toggle grouping wherever they stand, even inside a word. From a "b c"d, Drop gives the
// words a and b cd, while Keep gives a and "b c"d. Runs of blanks outside quotes produce no empty
// words, because a word is stored only while inWord is set.
std::vector<std::string> SplitWords(std::string_view text, Quotes quotes)
{
    std::vector<std::string> words;
    std::string current;
    bool inWord = false; // also true for a word that so far is only ""
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
            if (quotes == Quotes::Keep)
                current += c;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord)
                words.push_back(current);
            current.clear();
            inWord = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(current);
    return words;
}

bool HoldsLineBreak(const std::string &word)
{
    // The explicit length 3 is needed to include the NUL; a plain literal would end before it.
    return word.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
}

} // namespace

bool IsDosName(std::string_view name)
{
    // Splitting at the first dot makes "A.B.C" fail, as its extension "B.C" holds a dot. "FILE."
    // fails on its empty extension.
    const std::size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    if (!IsNamePart(base, MaxBaseLength) || IsDeviceName(base))
        return false;
    return dot == std::string_view::npos || IsNamePart(name.substr(dot + 1), MaxExtensionLength);
}

std::string ShortDosName(std::string_view name)
{
    // Here the last dot counts: "archiv.tar.gz" gives "ARCHIVTA.GZ", the inner dot being dropped.
    // A dot at the very start begins no extension, so ".profile" becomes "PROFILE". Different long
    // names can give the same result; telling them apart is left to the caller.
    const std::size_t dot = name.rfind('.');
    const bool hasExtension = dot != std::string_view::npos && dot > 0;
    std::string base = NameCharacters(hasExtension ? name.substr(0, dot) : name, MaxBaseLength);
    if (base.empty())
        base = "DATEI";
    else if (IsDeviceName(base))
        base += '_';
    const std::string extension = hasExtension ? NameCharacters(name.substr(dot + 1), MaxExtensionLength)
                                               : std::string();
    return extension.empty() ? base : base + '.' + extension;
}

std::optional<std::string> DosPathBelow(std::string_view hostFolder, std::string_view hostPath, char drive)
{
    std::string prefix(hostFolder);
    // The closing slash keeps "/home/ab" from passing as a path below "/home/a". It is added only
    // when absent, so the root folder "/" works too.
    if (prefix.empty() || prefix.back() != '/')
        prefix += '/';
    if (hostPath.size() <= prefix.size() || hostPath.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    std::string dosPath{Capital(drive), ':'};
    std::string_view rest = hostPath.substr(prefix.size());
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        // This also turns away empty names, "." and "..", whose part before the first dot is
        // empty.
        if (!IsDosName(name))
            return std::nullopt;
        dosPath += '\\';
        dosPath += Capitals(name);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    if (dosPath.size() > MaxDosPath)
        return std::nullopt;
    return dosPath;
}

std::vector<std::string> SplitArguments(std::string_view text)
{
    return SplitWords(text, Quotes::Drop);
}

std::vector<std::string> SplitDosWords(std::string_view text)
{
    return SplitWords(text, Quotes::Keep);
}

std::optional<std::string> DosCommandTail(const std::vector<std::string> &switches, const std::string &dosDocument,
                                          const std::vector<std::string> &parameterWords)
{
    // The order of the words is fixed: switches, document, parameters. They are joined as they
    // stand, without adding quotes, so callers must pass words already quoted where needed.
    std::vector<std::string> words = switches;
    if (!dosDocument.empty())
        words.push_back(dosDocument);
    words.insert(words.end(), parameterWords.begin(), parameterWords.end());

    std::string tail;
    for (const std::string &word : words) {
        if (HoldsLineBreak(word))
            return std::nullopt;
        if (!tail.empty())
            tail += ' ';
        tail += word;
    }
    // The extra one is the separator blank, which is not in the returned text: 125 bytes still
    // fit, 126 do not.
    if (tail.size() + 1 > MaxDosTail)
        return std::nullopt;
    return tail;
}

} // namespace core
