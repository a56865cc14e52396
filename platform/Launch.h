#pragma once
// Starting the command interpreter: the program is looked for by name; a Linux program of
// that name (by its contents) runs in a terminal window with the tail split into separate
// arguments, any other file of that name is a DOS program and runs inside DOSBox, as does
// DOSBox's own shell for COMMAND.COM when there is none.
// No shell ever sees the tail, and nothing waits for the started program.
#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

// The parts of the interpreter's command tail, LaunchParameters, kept apart: each route
// builds its own command line from them.
struct LaunchRequest {
    QString program;           // LaunchFile: the interpreter's name, e.g. "COMMAND.COM"
    QStringList switches;      // the words before the document: "/Y", "/C" or "/K"
    QString documentPath;      // DocumentPath (may be empty)
    QString parameter;         // StartParameter as typed, blanks and quotes included
    QString interpreterFolder; // InterpreterPath when NDOS.COM or 4DOS.COM is chosen and it names a folder, else empty
    bool debugRun = false;
};

// What came of a launch; everything but Started is a failure, each with its own reason.
enum class LaunchResult {
    Started,
    Failed,                   // no such program, the tail does not fit, or the start was refused
    NoDosBox,                 // a DOS program, or COMMAND.COM with none found, but DOSBox is not installed
    NoTerminal,               // a Linux program, but neither terminal program is there
    NeedsSteppingInterpreter, // a debug run that only DOSBox's own shell could take
    QuoteInName,              // the document's path holds a double quote
};

// The absolute folders of PATH. Empty and relative entries would mean the current
// folder, which follows the file dialogs and so may hold a downloaded program.
QStringList PathFolders();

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

// Splits a command tail as the platform of origin reads a command line: blanks separate,
// double quotes group and are dropped, "" is an empty argument.
QStringList SplitCommandTail(const QString &tail);

LaunchResult LaunchInterpreter(QWidget *owner, const LaunchRequest &request);

} // namespace platform
