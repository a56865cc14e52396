// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The findings of "--check" as the command line writes them: as text (FILE:LINE: MESSAGE
// [CODE]), as a compiler does (FILE:LINE:COLUMN: error: MESSAGE [CODE]) or as one JSON
// array, and which findings are shown. File names are the bytes given on the command line.
#include "core/BatchRules.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

enum class ReportFormat { Text, Gcc, Json };

// "text", "gcc", "json"; nothing for another name.
std::optional<ReportFormat> ReportFormatNamed(std::string_view name);

// The codes left out (one bit per problem) and the lowest severity shown.
struct ReportFilter {
    std::uint64_t Excluded = 0;
    Severity Lowest = Severity::Hinweis;
};

bool IsShown(const BatchFinding &finding, const ReportFilter &filter);

// One finding of file's text in the text or gcc form, with its line end. A line break in
// the file name is written as "\n", every other byte as it is.
std::string ReportLine(ReportFormat format, std::string_view file, std::string_view text, const BatchFinding &finding);

// One finding as a JSON object: file, line, column, code, severity, message. Bytes of the
// file name that are not UTF-8 become U+FFFD.
std::string JsonObject(std::string_view file, std::string_view text, const BatchFinding &finding);

// A JSON string of the bytes, quotes included; malformed UTF-8 as U+FFFD.
std::string JsonString(std::string_view bytes);

} // namespace core
