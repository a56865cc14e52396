// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starting the command interpreter: the program is looked for by name; a Linux program of
// that name (by its contents) runs in a terminal window with the tail split into separate
// arguments, any other file of that name is a DOS program and runs inside DOSBox, as does
// DOSBox's own shell for COMMAND.COM when there is none.
// No shell ever sees the tail, and nothing waits for the started program, except in a
// debug run that DOSBox's own shell takes: it runs a stepping copy of the document, and
// DOSBox is kept and followed until it ends.
#include "core/CodePage.h"
#include "platform/SteppingRun.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <vector>

namespace platform {

// The parts of the interpreter's command tail, LaunchParameters, kept apart: each route
// builds its own command line from them.
struct LaunchRequest {
    QString program;           // LaunchFile: the interpreter's name, e.g. "COMMAND.COM"
    QString documentPath;      // DocumentPath (may be empty)
    QString parameter;         // StartParameter as typed, blanks and quotes included
    QString interpreterFolder; // InterpreterPath when NDOS.COM or 4DOS.COM is chosen and it names a folder, else empty
    bool debugRun = false;     // single-stepped: "/Y"
    bool closeAfterRun = false; // "/C", else "/K"
    core::CharacterSet characterSet = core::CharacterSet::Ansi; // the document's
    // For a debug run in DOSBox's own shell: the lines (from 1) to wait before, none for
    // every line, and who is told how the run goes. With toLine the one line of stops is
    // where the run is to go: the stops set during the run do not change it.
    std::vector<std::size_t> stops = {};
    bool toLine = false;
    SteppingReports stepping = {};
    // Told once when DOSBox started without the user's DOSBox settings, which are there
    // but are no readable file: their path.
    std::function<void(const QString &settingsFile)> startedWithoutSettings = {};
};

// What came of a launch; everything but Started is a failure, each with its own reason.
enum class LaunchResult {
    Started,
    Failed,                   // no such program, the tail does not fit, or the start was refused
    NoDosBox,                 // a DOS program, or COMMAND.COM with none found, but DOSBox is not installed
    NoTerminal,               // a Linux program, but neither terminal program is there
    QuoteInName,              // a Linux program, and the document's file name holds a double quote
    QuoteInFolder,            // a Linux program, and the path of the document's folder holds one
    TooLargeToStep,           // a debug run in DOSBox's own shell of a document over MaxSteppingDocument
};

// The user's own folder for DOS interpreters, $XDG_DATA_HOME/tamrel/dos (normally
// ~/.local/share/tamrel/dos). The program only looks there; it never makes it.
QString TamrelDosFolder();

// Bare name looked for, letters compared without regard to case: in interpreterFolder (if
// set), then in TamrelDosFolder, then each folder of PATH. Never the current folder.
// Empty name: not found. Returns the file's absolute path, or an empty string.
QString FindProgram(const QString &name, const QString &interpreterFolder);

// Whether the file is a Linux program by its contents: an ELF file or a "#!" script.
// Its mode bits do not count: files from FAT drives and archives are usually executable.
bool IsLinuxProgram(const QString &file);

// Splits a command tail into arguments as DOS and Windows programs read their command line:
// blanks separate, double quotes group and are dropped, "" is an empty argument.
QStringList SplitCommandTail(const QString &tail);

LaunchResult LaunchInterpreter(const LaunchRequest &request);

} // namespace platform
