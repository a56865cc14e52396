// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stepping copy of a batch file, which DOSBox's own shell runs in place of the file in
// a debug run: the file line for line and byte for byte, in its own character set and with
// its own line ends, with one wait line of its own before each line N that can wait. The
// wait line has a fixed length, so that it can be switched in place while DOS waits: DOS
// reads a batch file again for each line. Switched on, it runs the wait program on the
// copy's drive X, which writes DOS's environment and a marker, and waits; switched off, it
// is a remark:
//   @X:\W.COM     W 00 000000N     on
//   @REM X:\W.COM W 00 000000N     off
// "00" numbers the file: 0 the document, 1 and up the batch files it calls. A line that
// may end DOS (EXIT) and, in the document, a CALL of a stepped batch file tell of
// themselves even when their wait is off: then the wait program only writes its marker
// ("X" and "C" in place of "W"); after an EXIT line, "@X:\W.COM R" tells that DOS goes on.
// The wait program leaves ERRORLEVEL as it was. Lines are numbered from 1 as the editor
// counts them: CR LF, a lone LF and a lone CR each end a line.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The files of the run's drive: the markers, the wait program, and the file that wakes it.
inline constexpr std::string_view StepMarkerFile = "STEP.TXT";
inline constexpr std::string_view EnvironmentMarkerFile = "SET.TXT";
inline constexpr std::string_view WaitProgramFile = "W.COM";
inline constexpr std::string_view GoFile = "GO.TXT";

// The lines (from 1) that can wait: each line that DOSBox's shell reads as a command.
// Not an empty line or one of blanks only (control characters but tab, escape and
// backspace do not count: the shell drops them), not a label, whose line never runs (so
// a GOTO lands after it and waits before the next line), and not a leading ECHO OFF,
// with or without "@": a wait before it would show each inserted line as an empty line
// while ECHO is still on.
std::vector<std::size_t> SteppableLines(std::string_view original);

// A wait line of the copy: before which line it waits, where it can be switched.
struct WaitPoint {
    std::size_t line = 0;     // the line it waits before, from 1
    std::size_t lastLine = 0; // the last of the editor's lines the shell reads with it
    std::size_t offset = 0;   // where its switched part starts in the copy
    char note = 0;            // what it tells when off: 'C' or 'X', or 0 for nothing
};

struct SteppingCopyText {
    std::string bytes;
    std::vector<WaitPoint> waits; // in order of their lines
};

// A CALL of a batch file by its bare name ("CALL HILFE", "CALL HILFE.BAT"), also after
// the conditions of IF, the name's place in the line and the file's DOS name, upper case
// with ".BAT".
struct BatchCall {
    std::size_t nameStart = 0;
    std::size_t nameEnd = 0;
    std::string fileName;
    bool withExtension = false; // ".BAT" was written, so no program of that name comes first
};
std::optional<BatchCall> CalledBatch(std::string_view line);

// For the name of a called batch file, the DOS path of its own stepping copy, or nothing
// where the call stays as it is.
using CalledCopy = std::function<std::optional<std::string>(const BatchCall &call)>;

// The copy of file number file (0: the document), its wait program on drive, every wait
// switched off. Calls that called gives a copy for go to that copy.
SteppingCopyText SteppingCopy(std::string_view original, char drive, int file, const CalledCopy &called = {});

// The bytes at a wait point's offset, switched on or off.
std::string WaitSwitch(const WaitPoint &wait, char drive, bool on);

// For each wait, whether it waits for these lines (from 1): a line that cannot wait
// counts for the next one that can.
std::vector<bool> WaitsFor(const std::vector<WaitPoint> &waits, const std::vector<std::size_t> &lines);

// The start-up command after the run that marks its end with ERRORLEVEL and the
// environment, also when the batch file has chained into another one: "X:\W.COM ENDE".
std::string EndMarkerCommand(char drive);

// What the step marker says: "17 W 00 0000012 3", the wait program's count of its runs,
// what its command tail said, and ERRORLEVEL. DOS empties the file before it writes, so a
// reader may find it empty, or not yet ended by its line break: unfinished.
struct StepMarker {
    enum class Kind { Unfinished, Waiting, Calling, Exiting, GoingOn, Ended };
    Kind kind = Kind::Unfinished;
    int file = 0;          // 0: the document
    std::size_t line = 0;  // the line that waits, from 1
    int errorLevel = 0;
};
StepMarker ReadStepMarker(std::string_view bytes);

// The rows of SET's listing, "NAME=WERT", in order; empty lines left out.
std::vector<std::string> EnvironmentRows(std::string_view listing);

} // namespace core
