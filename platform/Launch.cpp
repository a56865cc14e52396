// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Launch.h"

#include "core/CommandLine.h"
#include "core/DosNames.h"
#include "platform/DosBox.h"
#include "platform/PathFolders.h"
#include "platform/SafeFile.h"
#include "platform/SteppingRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <optional>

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
        return IsLinuxProgram(foundFile) ? LaunchRoute::Terminal : LaunchRoute::DosBoxInterpreter;
    if (request.program.compare(QLatin1String("COMMAND.COM"), Qt::CaseInsensitive) == 0)
        return LaunchRoute::DosBoxShell;
    return LaunchRoute::None;
}

// The program's arguments as a DOS or Windows program reads the tail: the switches, the
// document's path (an empty argument for an untitled document), the parameter's words.
QStringList TerminalArguments(const LaunchRequest &request)
{
    QStringList arguments;
    for (const std::string &word : core::InterpreterSwitches(request.debugRun, request.closeAfterRun))
        arguments << QString::fromStdString(word);
    return arguments + QStringList{request.documentPath} + SplitCommandTail(request.parameter);
}

// A Linux program reads its command line as the tail, in which the document's path stands
// in quotes: a quote inside the path would end the quoting early and turn the rest of it
// into switches or a second file. The refusal names the part that holds the quote. DOSBox
// needs no such refusal: it reaches such a path through links of its own.
std::optional<LaunchResult> QuoteRefusal(const QString &documentPath)
{
    const QLatin1Char quote('"');
    const qsizetype slash = documentPath.lastIndexOf(QLatin1Char('/'));
    if (documentPath.left(slash + 1).contains(quote))
        return LaunchResult::QuoteInFolder;
    if (documentPath.contains(quote))
        return LaunchResult::QuoteInName;
    return std::nullopt;
}

// A terminal window, detached, in the current folder, running the program with its
// arguments. Success means the terminal process started.
LaunchResult StartInTerminal(const QString &program, const QStringList &arguments)
{
    const QString terminal = FindTerminal();
    if (terminal.isEmpty())
        return LaunchResult::NoTerminal;
    return QProcess::startDetached(terminal, QStringList{QStringLiteral("-e"), program} + arguments,
                                   QDir::currentPath())
               ? LaunchResult::Started
               : LaunchResult::Failed;
}

LaunchResult Started(const DosBoxCall &call, const LaunchRequest &request)
{
    if (!call.unreadableSettings.isEmpty() && request.startedWithoutSettings)
        request.startedWithoutSettings(call.unreadableSettings);
    return LaunchResult::Started;
}

// interpreterFile (empty: DOSBox's own shell) in DOSBox, in the program's current folder.
LaunchResult StartInDosBox(const QString &interpreterFile, const LaunchRequest &request)
{
    const auto call = PrepareDosBox({interpreterFile, request.documentPath, request.parameter, QDir::currentPath(),
                                     request.debugRun, request.closeAfterRun, request.characterSet});
    return call && StartDetached(*call) ? Started(*call, request) : LaunchResult::Failed;
}

// DOSBox's own shell cannot step through a batch file: it runs a stepping copy, which
// waits before each line (or each line with a stop) and tells where it waits.
LaunchResult StepInDosBox(const LaunchRequest &request)
{
    if (RegularFileSize(request.documentPath).value_or(0) > MaxSteppingDocument)
        return LaunchResult::TooLargeToStep;
    const auto call = PrepareDosBox({QString(), request.documentPath, request.parameter, QDir::currentPath(), true,
                                     request.closeAfterRun, request.characterSet, true, request.stops});
    const SteppingMode mode = request.stops.empty() ? SteppingMode::Step
                              : request.toLine      ? SteppingMode::ToLine
                                                    : SteppingMode::Continue;
    return call && StartStepping(*call, request.stepping, request.characterSet, mode, request.stops)
               ? Started(*call, request)
               : LaunchResult::Failed;
}

} // namespace

QString TamrelDosFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/tamrel/dos");
}

QString FindProgram(const QString &name, const QString &interpreterFolder)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return QString();
    QStringList folders;
    // A relative folder would again be looked up from the current folder.
    for (const QString &folder : {interpreterFolder, TamrelDosFolder()}) {
        if (QDir::isAbsolutePath(folder))
            folders << folder;
    }
    folders << PathFolders();
    for (const QString &folder : folders) {
        const QString found = FindInFolder(folder, name);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

bool IsLinuxProgram(const QString &file)
{
    QFile program(file);
    if (!program.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = program.read(4);
    return start == "\x7f" "ELF" || start.startsWith("#!");
}

QStringList SplitCommandTail(const QString &tail)
{
    QStringList arguments;
    for (const std::string &argument : core::SplitArguments(tail.toStdString()))
        arguments << QString::fromStdString(argument);
    return arguments;
}

LaunchResult LaunchInterpreter(const LaunchRequest &request)
{
    const QString found = FindProgram(request.program, request.interpreterFolder);
    switch (ChooseRoute(request, found)) {
    case LaunchRoute::Terminal:
        if (const auto refusal = QuoteRefusal(request.documentPath))
            return *refusal;
        return StartInTerminal(found, TerminalArguments(request));
    case LaunchRoute::DosBoxInterpreter:
        if (!DosBoxInstalled())
            return LaunchResult::NoDosBox;
        return StartInDosBox(found, request);
    case LaunchRoute::DosBoxShell:
        if (!DosBoxInstalled())
            return LaunchResult::NoDosBox;
        if (request.debugRun && !request.documentPath.isEmpty())
            return StepInDosBox(request);
        return StartInDosBox(QString(), request);
    case LaunchRoute::None:
        break;
    }
    return LaunchResult::Failed;
}

} // namespace platform
