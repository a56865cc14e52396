#pragma once
// Starting the command interpreter: the program is looked for by name; a Linux program of
// that name runs in a terminal window with the tail split into separate arguments, a DOS
// program of that name (or DOSBox's own shell for COMMAND.COM) runs inside DOSBox.
// No shell ever sees the tail, and nothing waits for the started program.
#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

struct LaunchRequest {
    QString program;           // LaunchFile: the interpreter's name, e.g. "COMMAND.COM"
    QString tail;              // LaunchParameters, exactly as built
    QString documentPath;      // DocumentPath (may be empty)
    QString interpreterFolder; // InterpreterPath when NDOS.COM or 4DOS.COM is chosen and it names a folder, else empty
    bool debugRun = false;
};

enum class LaunchResult { Started, Failed, NeedsSteppingInterpreter };

// The absolute folders of PATH. Empty and relative entries would mean the current
// folder, which follows the file dialogs and so may hold a downloaded program.
QStringList PathFolders();

// Bare name looked for, letters compared without regard to case: in interpreterFolder (if
// set), then each folder of PATH. Never the current folder. Empty name: not found.
// Returns the file's absolute path, or an empty string.
QString FindProgram(const QString &name, const QString &interpreterFolder);

// Splits a command tail as the platform of origin reads a command line: blanks separate,
// double quotes group and are dropped, "" is an empty argument.
QStringList SplitCommandTail(const QString &tail);

LaunchResult LaunchInterpreter(QWidget *owner, const LaunchRequest &request);

} // namespace platform
