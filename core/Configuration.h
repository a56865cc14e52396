#pragma once
// The four-line configuration file: close-after-run flag, interpreter code, the path of
// an alternative interpreter, and the end mark "@". Bytes are Windows-1252; texts in the
// core are UTF-8.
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

// The whole file as it is written: each line ended by CR LF; the interpreter line is
// left out when Interpreter is none of the three names.
std::string FormatConfiguration(const Settings &settings);

} // namespace core
