// The batch check on any text, by both dialects: findings come in line order, on lines
// of the text, with subjects inside the text and messages whose fields are filled in; a
// long line is one; no check 4 for NDOS and 4DOS; lines parted by U+2029 give the same.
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

bool SameFindings(const std::vector<core::BatchFinding> &a, const std::vector<core::BatchFinding> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const core::BatchFinding &x, const core::BatchFinding &y) {
        return x.Line == y.Line && x.Problem == y.Problem && x.Subject == y.Subject && x.Other == y.Other
               && x.OtherLine == y.OtherLine && x.Length == y.Length;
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

    for (const core::BatchDialect dialect : {core::BatchDialect::CommandCom, core::BatchDialect::FourDos}) {
        const std::vector<core::BatchFinding> findings = core::CheckBatchFile(text, dialect);
        std::size_t previous = 1;
        for (const core::BatchFinding &finding : findings) {
            Require(finding.Line >= previous && finding.Line <= lines.size(), "findings in line order, on lines");
            previous = finding.Line;
            Require(Inside(finding.Subject, text) && Inside(finding.Other, text), "subjects inside the text");
            Require(finding.Other.empty()
                        || (finding.OtherLine >= 1 && finding.OtherLine <= lines.size() && finding.OtherLine != finding.Line),
                    "the other label stands on another line");
            const int check = core::CheckOf(finding.Problem);
            Require(check >= 1 && check <= 6, "a check for every problem");
            Require(dialect == core::BatchDialect::CommandCom || check != 4, "no check 4 for NDOS and 4DOS");
            if (finding.Problem == core::BatchProblem::LongLine)
                Require(finding.Length == lines[finding.Line - 1].size() && finding.Length > core::MaxBatchLine,
                        "a long line is long");
            const std::string message = core::FindingMessage(finding);
            const bool braces = finding.Subject.find(u'{') != std::u16string_view::npos
                                || finding.Other.find(u'{') != std::u16string_view::npos;
            Require(!message.empty() && (braces || message.find('{') == std::string::npos), "messages filled in");
        }
        const std::vector<core::BatchFinding> again = core::CheckBatchFile(separated, dialect);
        Require(SameFindings(findings, again), "paragraph separators part lines as line breaks do");
    }
    return 0;
}
