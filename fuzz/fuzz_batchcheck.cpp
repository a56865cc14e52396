// SPDX-License-Identifier: GPL-3.0-or-later
// The batch check on any text, by both dialects and in both character sets: findings come
// in line order, on lines of the text, with subjects inside the text before its first
// Ctrl+Z and messages whose fields are filled in; a long line is one; each dialect reports
// only its own problems; a DOS (OEM 850) document has no characters DOS shows wrongly; the
// row about a cmd.exe file comes first, alone; lines parted by U+2029 give the same.
#include "core/BatchCheck.h"
#include "core/DocumentText.h"
#include "fuzz/FuzzCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using fuzz::Require;

bool Inside(std::u16string_view part, std::u16string_view text)
{
    return part.empty() || (part.data() >= text.data() && part.data() + part.size() <= text.data() + text.size());
}

std::vector<std::u16string_view> Lines(std::u16string_view text)
{
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == u'\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return lines;
}

// The same findings, their views compared by place in their own text.
bool SameFindings(const std::vector<core::BatchFinding> &a, std::u16string_view textA,
                  const std::vector<core::BatchFinding> &b, std::u16string_view textB)
{
    const auto at = [](std::u16string_view part, std::u16string_view text) {
        return part.empty() ? std::ptrdiff_t(-1) : part.data() - text.data();
    };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](const core::BatchFinding &x, const core::BatchFinding &y) {
        return x.Line == y.Line && x.Problem == y.Problem && at(x.Subject, textA) == at(y.Subject, textB)
               && x.Subject.size() == y.Subject.size() && at(x.Other, textA) == at(y.Other, textB)
               && x.OtherLine == y.OtherLine && x.Length == y.Length && x.Count == y.Count && x.Shown == y.Shown;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    std::u16string text(size, u'\0');
    text.resize(core::DecodeDocument(bytes, text.data()));
    const std::vector<std::u16string_view> lines = Lines(text);
    std::u16string separated = text;
    std::replace(separated.begin(), separated.end(), u'\n', char16_t(core::ParagraphSeparator));

    const std::u16string_view beforeEnd = std::u16string_view(text).substr(0, std::min(text.find(char16_t(0x1A)), text.size()));
    const std::vector<std::u16string_view> linesBeforeEnd = Lines(beforeEnd);

    for (const core::BatchDialect dialect : {core::BatchDialect::CommandCom, core::BatchDialect::FourDos}) {
        for (const core::CharacterSet set : {core::CharacterSet::Ansi, core::CharacterSet::Oem850}) {
            const std::vector<core::BatchFinding> findings = core::CheckBatchFile(text, dialect, set);
            std::size_t previous = 1;
            for (std::size_t i = 0; i < findings.size(); ++i) {
                const core::BatchFinding &finding = findings[i];
                Require(finding.Line >= previous && finding.Line <= lines.size(), "findings in line order, on lines");
                previous = finding.Line;
                Require(Inside(finding.Subject, beforeEnd) && Inside(finding.Other, beforeEnd),
                        "subjects inside the text, before its first Ctrl+Z");
                Require(finding.Other.empty()
                            || (finding.OtherLine >= 1 && finding.OtherLine <= lines.size() && finding.OtherLine != finding.Line),
                        "the other label stands on another line");
                const int check = core::CheckOf(finding.Problem);
                Require(check >= 1 && check <= 9, "a check for every problem");
                Require(core::ReportedFor(finding.Problem, dialect), "each dialect reports its own problems");
                Require(dialect == core::BatchDialect::CommandCom || check < 4 || check > 8,
                        "NDOS and 4DOS: no cmd.exe, %, quote, comment or end-of-file findings");
                if (finding.Problem == core::BatchProblem::LongLine || finding.Problem == core::BatchProblem::FourDosLongLine)
                    Require(finding.Line <= linesBeforeEnd.size() && finding.Length == linesBeforeEnd[finding.Line - 1].size()
                                && finding.Length > core::MaxBatchLine,
                            "a long line is long, up to its Ctrl+Z");
                Require(set == core::CharacterSet::Ansi || finding.Problem != core::BatchProblem::ForeignCharacters,
                        "a DOS (OEM 850) document has no characters DOS shows wrongly");
                Require(finding.Problem != core::BatchProblem::CmdScript
                            || (i == 0 && finding.Line == 1 && finding.Count > core::CmdScriptThreshold),
                        "the row about a cmd.exe file comes first");
                const std::string message = core::FindingMessage(finding);
                const bool braces = finding.Subject.find(u'{') != std::u16string_view::npos
                                    || finding.Other.find(u'{') != std::u16string_view::npos || finding.Shown == u'{';
                Require(!message.empty() && (braces || message.find('{') == std::string::npos), "messages filled in");
            }
            const std::vector<core::BatchFinding> again = core::CheckBatchFile(separated, dialect, set);
            Require(SameFindings(findings, text, again, separated), "paragraph separators part lines as line breaks do");
        }
    }
    return 0;
}
