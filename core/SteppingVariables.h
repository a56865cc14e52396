// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the panel of a debug run shows of DOS's environment: the variables the batch file
// sets itself first, and a line as DOS will run it, its variables replaced.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The names the batch file sets ("SET NAME=..."), upper case, in the order of their first
// setting, each once.
std::vector<std::string> NamesSet(std::string_view batch);

// The rows "NAME=WERT" of SET's listing: first those of names, in that order, then the
// rest as SET lists them.
std::vector<std::string> RowsInOrder(const std::vector<std::string> &rows, const std::vector<std::string> &names);

// The line as DOSBox's shell runs it, with these rows as the environment: "%NAME%" by its
// value (nothing for a name not set), "%%" by "%". "%0" to "%9" stay as written. Nothing
// when the line names no variable "%NAME%".
std::optional<std::string> LineAsRun(std::string_view line, const std::vector<std::string> &rows);

} // namespace core
