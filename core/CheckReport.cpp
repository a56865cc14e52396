// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CheckReport.h"

#include "core/BatchScan.h"
#include "core/CodePage.h"

#include <array>

namespace core {
namespace {

// Filters findings and writes each one as a report line or a JSON object. IsShown, ReportLine and
// JsonObject each look up the finding's rule through RuleOf, so level and code come from one
// place. Both output forms keep line breaks in file names escaped, so that a name cannot split a
// report line.
std::string PrintedFileName(std::string_view file)
{
    std::string printed;
    for (const char c : file) {
        if (c == '\n')
            printed += "\\n";
        else
            printed += c;
    }
    return printed;
}


constexpr char HexDigits[] = "0123456789abcdef";

} // namespace

std::optional<ReportFormat> ReportFormatNamed(std::string_view name)
{
    constexpr std::array<std::pair<std::string_view, ReportFormat>, 3> Formats = {
        {{"text", ReportFormat::Text}, {"gcc", ReportFormat::Gcc}, {"json", ReportFormat::Json}}};
    for (const auto &[formatName, format] : Formats)
        if (name == formatName)
            return format;
    return std::nullopt;
}

bool IsShown(const BatchFinding &finding, const ReportFilter &filter)
{
    // Smaller Severity values are the graver ones, hence "<=". An excluded problem stays hidden
    // whatever its level.
    return !(filter.Excluded & batch::BitOf(finding.Problem)) && RuleOf(finding.Problem).Level <= filter.Lowest;
}

std::string ReportLine(ReportFormat format, std::string_view file, std::string_view text, const BatchFinding &finding)
{
    const BatchRule &rule = RuleOf(finding.Problem);
    std::string line = PrintedFileName(file) + ':' + std::to_string(finding.Line) + ':';
    if (format == ReportFormat::Gcc)
        line += std::to_string(finding.Column) + ": " + std::string(CompilerSeverityName(rule.Level)) + ':';
    return line + ' ' + FindingMessage(text, finding) + " [" + std::string(rule.Code) + "]\n";
}

std::string JsonString(std::string_view bytes)
{
    std::string out = "\"";
    for (size_t i = 0; i < bytes.size();) {
        // NextCharacter moves i on; the loop has no increment of its own.
        const char32_t c = batch::NextCharacter(bytes, i);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20) {
            out += "\\u00";
            out += HexDigits[c >> 4];
            out += HexDigits[c & 0xF];
        } else {
            AppendUtf8(out, c);
        }
    }
    return out + '"';
}

// Writes neither a separator nor the array's brackets; these are left to the caller. Strings go
// through JsonString, while line and column stay bare numbers.
std::string JsonObject(std::string_view file, std::string_view text, const BatchFinding &finding)
{
    const BatchRule &rule = RuleOf(finding.Problem);
    return "{\"file\": " + JsonString(file) + ", \"line\": " + std::to_string(finding.Line)
           + ", \"column\": " + std::to_string(finding.Column) + ", \"code\": " + JsonString(rule.Code)
           + ", \"severity\": " + JsonString(SeverityName(rule.Level))
           + ", \"message\": " + JsonString(FindingMessage(text, finding)) + "}";
}

} // namespace core
