// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration file: whatever reads as valid is written and read back to the same
// settings; whatever reads as malformed leaves the defaults.
#include "core/Configuration.h"
#include "fuzz/FuzzCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace {

using fuzz::Require;

bool Same(const core::Settings &a, const core::Settings &b)
{
    return a.CloseAfterRun == b.CloseAfterRun && a.Interpreter == b.Interpreter
        && a.InterpreterPath == b.InterpreterPath;
}

bool IsInterpreterName(const std::string &name)
{
    return std::find(std::begin(core::InterpreterNames), std::end(core::InterpreterNames), name)
        != std::end(core::InterpreterNames);
}

// Settings that differ from any read ones in every field, so that a field the second
// read fails to set cannot pass for a kept one.
core::Settings Unlike(const core::Settings &settings)
{
    return core::Settings{!settings.CloseAfterRun, "", settings.InterpreterPath + "\r"};
}

// Reads the file over the settings held before it, as start-up does.
void CheckReadFrom(std::string_view file, core::Settings settings)
{
    if (core::ParseConfiguration(file, settings) == core::ConfigurationRead::Malformed) {
        Require(Same(settings, core::DefaultSettings()), "a malformed file sets the defaults");
        return;
    }
    const std::string written = core::FormatConfiguration(settings);
    core::Settings reread = Unlike(settings);
    const core::ConfigurationRead result = core::ParseConfiguration(written, reread);
    if (IsInterpreterName(settings.Interpreter)) {
        Require(result == core::ConfigurationRead::Ok, "a written file reads as valid");
        Require(Same(reread, settings), "a written file reads back to the same settings");
    } else {
        // Line 2 held no code and nothing was chosen before: the file is written without
        // its interpreter line, which the next start reports as malformed.
        Require(result == core::ConfigurationRead::Malformed, "a file without interpreter line is malformed");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view file(reinterpret_cast<const char *>(data), size);
    CheckReadFrom(file, core::Settings{}); // start-up: no interpreter yet
    for (const char *name : core::InterpreterNames)
        CheckReadFrom(file, core::Settings{true, name, "vorher"});
    return 0;
}
