// SPDX-License-Identifier: GPL-3.0-or-later
// The batch check on any bytes taken as the editor's UTF-8 text, by every dialect and
// character set: findings come in line order, on lines of the text, with subjects inside
// the text before its first Ctrl+Z (text after it only for that finding), columns inside
// their line and messages whose fields are filled in; each dialect reports only its own
// problems; a DOS (OEM 850) document has no characters DOS shows wrongly; the row about a
// cmd.exe file comes first, alone; lines parted by U+2029 give the same.
#include "core/BatchRules.h"
#include "fuzz/FuzzCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using fuzz::Require;

constexpr std::string_view ParagraphSeparator = "\xE2\x80\xA9";

bool Inside(const core::TextSpan &span, std::size_t end) { return span.empty() || span.At + span.Size <= end; }

std::size_t LineCount(std::string_view text) { return 1 + std::size_t(std::count(text.begin(), text.end(), '\n')); }

std::string Separated(std::string_view text)
{
    std::string separated;
    for (const char c : text) {
        if (c == '\n')
            separated += ParagraphSeparator;
        else
            separated += c;
    }
    return separated;
}

// The same findings, their subjects compared by their text.
bool SameFindings(const core::BatchFindings &a, std::string_view textA, const core::BatchFindings &b,
                  std::string_view textB)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](const core::BatchFinding &x, const core::BatchFinding &y) {
        return x.Line == y.Line && x.Problem == y.Problem && x.Column == y.Column
               && core::SubjectOf(textA, x) == core::SubjectOf(textB, y) && core::OtherOf(textA, x) == core::OtherOf(textB, y)
               && x.OtherLine == y.OtherLine && x.Length == y.Length && x.Count == y.Count && x.Shown == y.Shown;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::size_t end = std::min(text.find('\x1A'), text.size());
    const std::size_t lines = LineCount(text);
    const std::string separated = Separated(text);
    // Paragraph separators already in the text part lines too.
    const bool plainLines = text.find(ParagraphSeparator) == std::string_view::npos;

    for (const core::BatchDialect dialect : {core::BatchDialect::CommandCom, core::BatchDialect::FourDos, core::BatchDialect::DosBox}) {
        for (const core::CheckOptions options : {core::CheckOptions{dialect, core::CharacterSet::Ansi, false},
                                                 core::CheckOptions{dialect, core::CharacterSet::Oem850, false},
                                                 core::CheckOptions{dialect, core::CharacterSet::Ansi, true}}) {
            const core::BatchFindings findings = core::CheckBatchFile(text, options);
            std::size_t previous = 1;
            for (std::size_t i = 0; i < findings.size(); ++i) {
                const core::BatchFinding &finding = findings[i];
                Require(finding.Line >= previous && (!plainLines || finding.Line <= lines), "findings in line order, on lines");
                previous = finding.Line;
                const bool afterEnd = finding.Problem == core::BatchProblem::TextAfterEnd;
                Require(Inside(finding.Subject, afterEnd ? text.size() : end) && Inside(finding.Other, end),
                        "subjects inside the text, before its first Ctrl+Z");
                Require(finding.Column >= 1 && finding.Column <= (finding.Subject.empty() ? 1 : finding.Subject.At + 1),
                        "a column inside the text before the subject");
                Require(finding.Other.empty() || (finding.OtherLine >= 1 && finding.OtherLine != finding.Line),
                        "the other label stands on another line");
                Require(core::ReportedFor(finding.Problem, dialect), "each dialect reports its own problems");
                if (finding.Problem == core::BatchProblem::LongLine || finding.Problem == core::BatchProblem::FourDosLongLine)
                    Require(finding.Length > core::MaxBatchLine, "a long line is long");
                Require((options.Set == core::CharacterSet::Ansi && !options.Utf8)
                            || (finding.Problem != core::BatchProblem::ForeignCharacters
                                && finding.Problem != core::BatchProblem::DosTextAsWindows),
                        "a DOS (OEM 850) or UTF-8 document has no characters of Windows that DOS shows wrongly");
                Require(options.Utf8 || finding.Problem != core::BatchProblem::Utf8Characters,
                        "only a UTF-8 document has characters of UTF-8");
                Require(finding.Problem != core::BatchProblem::CmdScript
                            || (i == 0 && finding.Line == 1 && finding.Count > core::CmdScriptThreshold),
                        "the row about a cmd.exe file comes first");
                const std::string message = core::FindingMessage(text, finding);
                const bool braces = core::SubjectOf(text, finding).find('{') != std::string_view::npos
                                    || core::OtherOf(text, finding).find('{') != std::string_view::npos
                                    || finding.Shown == U'{';
                Require(!message.empty() && (braces || message.find('{') == std::string::npos), "messages filled in");
            }
            if (plainLines) {
                const core::BatchFindings again = core::CheckBatchFile(separated, options);
                Require(SameFindings(findings, text, again, separated), "paragraph separators part lines as line breaks do");
            }
        }
    }
    return 0;
}
