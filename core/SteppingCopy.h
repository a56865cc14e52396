// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stepping copy of a batch file, which DOSBox's own shell runs in place of the file in
// a debug run: the file line for line and byte for byte, in its own character set and with
// its own line ends, with three lines of its own before each line N that waits. On the
// copy's own drive X they write DOS's environment and the line's number, then wait for
// any key without a prompt:
//   @SET>X:\SET.TXT
//   @ECHO N>X:\STEP.TXT
//   @PAUSE>NUL
// The environment comes first, so that it is complete once the number is there. None of
// these lines changes ERRORLEVEL, and the marker names its drive, so that it arrives
// wherever the batch file has gone meanwhile. Lines are numbered from 1 as the editor
// counts them: CR LF, a lone LF and a lone CR each end a line.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The files the copy writes on its drive.
inline constexpr std::string_view StepMarkerFile = "STEP.TXT";
inline constexpr std::string_view EnvironmentMarkerFile = "SET.TXT";

// The lines (from 1) that can wait: each line that DOSBox's shell reads as a command.
// Not an empty line or one of blanks only (control characters but tab, escape and
// backspace do not count: the shell drops them), not a label, whose line never runs (so
// a GOTO lands after it and waits before the next line), and not a leading ECHO OFF,
// with or without "@": a wait before it would show each inserted line as an empty line
// while ECHO is still on.
std::vector<std::size_t> SteppableLines(std::string_view original);

// The copy, with its marker on drive. stops are lines (from 1) to wait before; with none,
// every line that can wait does. A stop on a line that cannot wait counts for the next
// one that can.
std::string SteppingCopy(std::string_view original, char drive, const std::vector<std::size_t> &stops);

// The start-up command after the run that marks its end, also when the batch file has
// chained into another one: "ECHO ENDE>X:\STEP.TXT".
std::string EndMarkerCommand(char drive);

// What the step marker says. DOS empties the file before it writes, so a reader may find
// it empty, or not yet ended by its line break: unfinished.
struct StepMarker {
    enum class Kind { Unfinished, Waiting, Ended };
    Kind kind = Kind::Unfinished;
    std::size_t line = 0; // the line that waits, from 1
};
StepMarker ReadStepMarker(std::string_view bytes);

// The rows of SET's listing, "NAME=WERT", in order; empty lines left out.
std::vector<std::string> EnvironmentRows(std::string_view listing);

} // namespace core
