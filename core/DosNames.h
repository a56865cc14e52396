// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File names and command tails as DOS holds them: 8.3 names, DOS paths of host files
// below a mounted folder, and the command tail an interpreter receives. Texts are UTF-8.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The room DOS has for a program's command tail. The blank that separates the tail from
// the program's name is part of it, so the words themselves may take one less.
inline constexpr std::size_t MaxDosTail = 126;

// A name that DOS can hold as it stands: one to eight name characters, optionally a dot
// and one to three more, and no device name (CON, NUL, ...), which DOS would open instead
// of the file. Letters may be in either case; DOS sees them in capitals.
bool IsDosName(std::string_view name);

// A DOS name made from a name that DOS cannot hold: its name characters in capitals, at
// most eight of the part before the last dot and three of the extension. "DATEI" when
// nothing is left; a device name gets a "_" appended.
std::string ShortDosName(std::string_view name);

// The longest path DOS opens, drive and all.
inline constexpr std::size_t MaxDosPath = 79;

// The DOS path on drive of hostPath, which lies below hostFolder: "C:\SUB\FILE.BAT".
// Nothing when hostPath is not below hostFolder, a name on the way is no DOS name, or the
// path is longer than MaxDosPath.
// Both are absolute, clean paths with "/" as separator.
std::optional<std::string> DosPathBelow(std::string_view hostFolder, std::string_view hostPath,
                                        char drive);

// A command line's words as DOS and Windows programs read them: blanks and tabs separate,
// double quotes group (an unclosed one runs to the end), and "" is an empty word.
// SplitArguments drops the quotes, as a program's argument list has them;
// SplitDosWords keeps each word as it was typed, quotes included, so that what the user
// quoted stays quoted on a DOS command line.
std::vector<std::string> SplitArguments(std::string_view text);
std::vector<std::string> SplitDosWords(std::string_view text);

// The command tail as DOS gets it: the switches, the document's DOS path (nothing when it
// is empty), and the start parameter's words as SplitDosWords gives them, separated by
// single blanks. The words keep their quotes, so "<", ">", "|" and 4DOS's "^" inside
// quotes are neither a redirection nor a second command. Nothing when the tail does not
// fit into MaxDosTail together with its separator blank, or when a word holds a line
// break, which would end the tail.
std::optional<std::string> DosCommandTail(const std::vector<std::string> &switches,
                                          const std::string &dosDocument,
                                          const std::vector<std::string> &parameterWords);

} // namespace core
