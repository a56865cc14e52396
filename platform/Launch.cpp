#include "platform/Launch.h"

#include "platform/DosBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace platform {
namespace {

// How a found program is started.
enum class LaunchRoute { Terminal, DosBoxInterpreter, DosBoxShell, None };

// The terminal programs tried in turn: the Debian convention first, then the fallback.
// Both take the program and each of its arguments as separate words after -e.
const char *const TerminalNames[] = {"x-terminal-emulator", "xterm"};

// The file in folder whose name equals name, letters compared without regard to case;
// an exact match wins over one that differs in case only.
QString FindInFolder(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    const QFileInfo exact(dir.filePath(name));
    if (exact.isFile())
        return exact.absoluteFilePath();
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return QFileInfo(dir.filePath(entry)).absoluteFilePath();
    }
    return QString();
}

QString FindTerminal()
{
    const QStringList folders = PathFolders();
    for (const char *name : TerminalNames) {
        for (const QString &folder : folders) {
            const QFileInfo candidate(QDir(folder).filePath(QString::fromLatin1(name)));
            if (candidate.isFile() && candidate.isExecutable())
                return candidate.absoluteFilePath();
        }
    }
    return QString();
}

// A Linux program runs in a terminal; any other file of that name is taken for a DOS
// program, which DOSBox runs. With no COMMAND.COM at all, DOSBox's own shell stands in.
LaunchRoute ChooseRoute(const LaunchRequest &request, const QString &foundFile)
{
    if (!foundFile.isEmpty())
        return QFileInfo(foundFile).isExecutable() ? LaunchRoute::Terminal : LaunchRoute::DosBoxInterpreter;
    if (request.program.compare(QLatin1String("COMMAND.COM"), Qt::CaseInsensitive) == 0 && DosBoxInstalled())
        return LaunchRoute::DosBoxShell;
    return LaunchRoute::None;
}

// A terminal window, detached, in the current folder, running the program with the
// tail's words as its arguments. Success means the terminal process started.
bool StartInTerminal(const QString &program, const QStringList &arguments)
{
    const QString terminal = FindTerminal();
    if (terminal.isEmpty())
        return false;
    return QProcess::startDetached(terminal, QStringList{QStringLiteral("-e"), program} + arguments,
                                   QDir::currentPath());
}

} // namespace

QStringList PathFolders()
{
    QStringList folders;
    const QString path = QFile::decodeName(qgetenv("PATH"));
    for (const QString &entry : path.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(entry))
            folders << entry;
    }
    return folders;
}

QString FindProgram(const QString &name, const QString &interpreterFolder)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return QString();
    QStringList folders;
    // A relative folder would again be looked up from the current folder.
    if (QDir::isAbsolutePath(interpreterFolder))
        folders << interpreterFolder;
    folders << PathFolders();
    for (const QString &folder : folders) {
        const QString found = FindInFolder(folder, name);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

QStringList SplitCommandTail(const QString &tail)
{
    QStringList arguments;
    QString current;
    bool inArgument = false; // also true for an argument that so far is only ""
    bool quoted = false;
    for (const QChar c : tail) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            inArgument = true;
        } else if (!quoted && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments << current;
    return arguments;
}

LaunchResult LaunchInterpreter(QWidget *, const LaunchRequest &request)
{
    // The path is quoted in the tail; a quote inside it would end the quoting early and
    // turn the rest of the file name into switches or a second file.
    if (request.documentPath.contains(QLatin1Char('"')))
        return LaunchResult::Failed;
    const QString found = FindProgram(request.program, request.interpreterFolder);
    switch (ChooseRoute(request, found)) {
    case LaunchRoute::Terminal:
        return StartInTerminal(found, SplitCommandTail(request.tail)) ? LaunchResult::Started
                                                                      : LaunchResult::Failed;
    case LaunchRoute::DosBoxInterpreter:
        return RunInDosBox(found, request.tail, request.documentPath) ? LaunchResult::Started
                                                                      : LaunchResult::Failed;
    case LaunchRoute::DosBoxShell:
        // DOSBox's own shell cannot step through a batch file: it would run every line
        // without asking.
        if (request.debugRun)
            return LaunchResult::NeedsSteppingInterpreter;
        return RunInDosBox(QString(), request.tail, request.documentPath) ? LaunchResult::Started
                                                                         : LaunchResult::Failed;
    case LaunchRoute::None:
        break;
    }
    return LaunchResult::Failed;
}

} // namespace platform
