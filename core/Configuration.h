// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four-line configuration file: close-after-run flag, interpreter code, the path of
// an alternative interpreter, and the end mark "@". Bytes are Windows-1252; texts in the
// core are UTF-8.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace core {

inline constexpr const char *InterpreterNames[] = {"COMMAND.COM", "NDOS.COM", "4DOS.COM"};

struct Settings {
    bool CloseAfterRun = false;
    std::string Interpreter;     // one of InterpreterNames, or empty
    std::string InterpreterPath; // free text
};

Settings DefaultSettings();

enum class ConfigurationRead { Ok, Malformed };

// Reads the file's bytes into settings by the line rules of the file. A malformed file
// (line 4 is not "@") sets the defaults. Interpreter stays as it was when line 2 holds
// no known code.
ConfigurationRead ParseConfiguration(std::string_view bytes, Settings &settings);

// Reading stops here: a line has no length limit, but no sound file comes near it.
inline constexpr size_t ConfigurationReadLimit = 64 * 1024 * 1024;

// How many of the bytes read so far ParseConfiguration can ever use: up to the fourth
// line's CR, or up to a Ctrl-Z before it. Nothing while both are still to come.
std::optional<size_t> ConfigurationLength(std::string_view bytes);

// The whole file as it is written: each line ended by CR LF; the interpreter line is
// left out when Interpreter is none of the three names.
std::string FormatConfiguration(const Settings &settings);

} // namespace core
