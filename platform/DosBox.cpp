// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DosBox.h"

#include "core/CodePage.h"
#include "core/CommandLine.h"
#include "core/DosBoxLanguage.h"
#include "core/DosKeyboard.h"
#include "core/DosNames.h"
#include "core/SteppingCopy.h"
#include "platform/DesktopKeyboard.h"
#include "platform/DosBoxDrives.h"
#include "platform/DosBoxUserSettings.h"
#include "platform/PathFolders.h"
#include "platform/RunKeeper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <vector>

namespace platform {
namespace {

// The code page of the DOS window: the German DOS code page, the one of "DOS (OEM 850)"
// documents. DOSBox starts in 437, and its keyboardlayout setting would load 858. DOS has
// no code page for UTF-8: a UTF-8 document's bytes, and its parameter's, reach DOS as
// they are.
constexpr int DosCodePage = 850;

// The German texts of DOSBox's shell, beside its configuration.
const char LanguageFileName[] = "deutsch.lng";

// Our settings come after the user's own DOSBox settings, when there are any. Naming a
// file of our own also keeps DOSBox from reading a dosbox.conf in its working folder and
// from writing a default configuration into the user's home.
const char ConfigurationText[] =
    "# Settings of Tamrel's DOS machine, read after the user's own DOSBox settings.\n";

// A file of ours in the run's folder, written at its first use.
QString FileOfOurs(LinkFolders &folders, const QString &name, std::string_view bytes, bool &written)
{
    if (!folders.root.isValid())
        return QString();
    const QString path = folders.root.filePath(name);
    if (!written) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !file.flush())
            return QString();
        written = true;
    }
    return path;
}

QString ConfigurationFile(LinkFolders &folders)
{
    return FileOfOurs(folders, QStringLiteral("dosbox.conf"), ConfigurationText, folders.configured);
}

// DOSBox ends at once when it cannot open the language file it is given.
QString LanguageFile(LinkFolders &folders)
{
    return FileOfOurs(folders, QLatin1String(LanguageFileName), core::GermanLanguageFile(), folders.languageWritten);
}

QString Utf8(const std::string &text)
{
    return QString::fromStdString(text);
}

// The folder as the file system has it, so that a path below it is recognised.
QString CanonicalFolder(const QString &folder)
{
    const QString canonical = QDir(folder).canonicalPath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical;
}

QString CanonicalFile(const QString &file)
{
    const QFileInfo info(file);
    return QDir(CanonicalFolder(info.absolutePath())).filePath(info.fileName());
}

// A command as a line of a batch file, as DOSBox also runs its start-up commands: "%"
// would be expanded there before the command sees it, and "@" keeps the line from being
// shown. The line is UTF-8 or in a DOS character set alike.
std::string BatchLine(std::string_view line)
{
    std::string escaped = "@";
    for (const char c : line)
        escaped += c == '%' ? std::string_view("%%") : std::string_view(&c, 1);
    return escaped;
}

QString Command(const QString &line)
{
    return Utf8(BatchLine(line.toStdString()));
}

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The start-up command that runs the run's line, which is in the document's character
// set: the line itself when it is ASCII. DOSBox's arguments reach it as UTF-8, so a line
// with other characters goes into a batch file of ours, which the command calls. Empty
// when the batch file cannot be made.
QString RunCommand(DrivePlan &plan, const std::string &line)
{
    if (IsAscii(line))
        return Command(QString::fromLatin1(line.data(), qsizetype(line.size())));
    const QString batch = plan.BatchFile(BatchLine(line) + "\r\n");
    return batch.isEmpty() ? QString() : Command(QStringLiteral("CALL ") + batch);
}

QString MountCommand(char letter, const QString &folder)
{
    return Command(QStringLiteral("MOUNT %1 \"%2\"").arg(QLatin1Char(letter)).arg(folder));
}

// The desktop's keyboard layout where DOSBox knows it, else the US one, and with it code
// page 850 on the screen; its report of the layout loaded stays off the screen.
QString KeyboardCommand()
{
    const std::string layout = core::DosKeyboardLayout(DesktopKeyboardLayout().toStdString());
    return Command(QStringLiteral("KEYB %1 %2 >NUL").arg(Utf8(layout).toUpper()).arg(DosCodePage));
}

} // namespace

QString DosBoxProgram()
{
    // With no folders at all, Qt would search the whole PATH, relative entries included.
    const QStringList folders = PathFolders();
    return folders.isEmpty() ? QString() : QStandardPaths::findExecutable(QStringLiteral("dosbox"), folders);
}

bool DosBoxInstalled()
{
    return !DosBoxProgram().isEmpty();
}

std::optional<DosBoxCall> PrepareDosBox(const DosBoxJob &job)
{
    const QString program = DosBoxProgram();
    if (program.isEmpty())
        return std::nullopt;
    // Only DOSBox's own shell steps through a copy; an interpreter steps by itself. A
    // stepping run ends with the program and uses its folder; any other run has its own.
    const bool stepping = job.stepping && job.interpreterFile.isEmpty() && !job.documentPath.isEmpty();
    const std::shared_ptr<LinkFolders> ownFolders = stepping ? nullptr : std::make_shared<LinkFolders>();
    LinkFolders &folders = stepping ? Links() : *ownFolders;
    const QString configuration = ConfigurationFile(folders);
    if (configuration.isEmpty())
        return std::nullopt;

    DrivePlan plan(folders);
    if (!plan.Mount(CanonicalFolder(job.currentFolder)))
        return std::nullopt;
    QString document;
    if (!job.documentPath.isEmpty()) {
        document = stepping ? plan.SteppingCopy(job.documentPath, job.stops, job.characterSet)
                            : plan.Reach(CanonicalFile(job.documentPath), true);
        if (document.isEmpty())
            return std::nullopt;
    }
    QString interpreter;
    if (!job.interpreterFile.isEmpty()) {
        interpreter = plan.Reach(CanonicalFile(job.interpreterFile), false);
        if (interpreter.isEmpty())
            return std::nullopt;
    }

    // DOS reads the command line in the document's character set.
    const std::string parameter = core::Utf8ToBytes(job.characterSet, job.parameter.toStdString());
    const std::vector<std::string> parameters = core::SplitDosWords(parameter);
    // The tail as an interpreter gets it, switches first; on every route it must fit into
    // DOS's command line.
    const std::vector<std::string> switches = core::InterpreterSwitches(job.debugRun, job.closeAfterRun);
    const auto tail = core::DosCommandTail(switches, document.toStdString(), parameters);
    if (!tail)
        return std::nullopt;

    // The run's line. An interpreter is the DOS machine's shell for this run: when it ends,
    // so does DOSBox. DOSBox's own shell calls the batch file: one started from the
    // start-up commands must be called, or the commands after it would never run.
    std::string runLine;
    if (!interpreter.isEmpty()) {
        runLine = interpreter.toStdString();
        if (!tail->empty())
            runLine += ' ' + *tail;
    } else if (!document.isEmpty()) {
        // DOSBox's own shell takes no switches: it calls the document with the tail's rest.
        size_t switchesLength = 0;
        for (const std::string &word : switches)
            switchesLength += word.size() + 1;
        runLine = "CALL " + tail->substr(switchesLength);
    }
    const QString runCommand = runLine.empty() ? QString() : RunCommand(plan, runLine);
    if (!runLine.empty() && runCommand.isEmpty())
        return std::nullopt;
    const bool exits = !interpreter.isEmpty() || job.closeAfterRun;

    // DOSBox 0.74 runs at most eleven start-up commands and drops the rest: a run here
    // takes eight at most (four mounts, the keyboard, C:, the run and EXIT), a stepping
    // run eight (two mounts, the keyboard, CLS, C:, the run, the end marker and EXIT).
    QStringList arguments;
    // The user's own DOSBox settings (keyboard layout, window size ...) apply when there
    // are any; their autoexec section does not, since it would mount drives of its own.
    // DOSBox is given them only where it can read them: "-userconf" with no file makes it
    // write a default one, and a named pipe there would hold it up for ever.
    const UserDosBoxSettings user = FindUserDosBoxSettings(program);
    if (user.readable)
        arguments << QStringLiteral("-userconf");
    arguments << QStringLiteral("-conf") << configuration << QStringLiteral("-noautoexec");
    // "-lang" wins over the settings' language file.
    if (!user.readable || !NamesLoadableLanguage(user)) {
        const QString language = LanguageFile(folders);
        if (language.isEmpty())
            return std::nullopt;
        arguments << QStringLiteral("-lang") << language;
    }
    for (const DrivePlan::Drive &drive : plan.drives)
        arguments << QStringLiteral("-c") << MountCommand(drive.letter, drive.mountPath);
    if (!user.readable || !ChoosesOwnKeyboardLayout(user))
        arguments << QStringLiteral("-c") << KeyboardCommand();
    // A debug run starts on a clear screen: DOSBox's greeting, its English report of each
    // drive mounted and its sound card's setting, which it shows as a command, are gone.
    if (stepping)
        arguments << QStringLiteral("-c") << Command(QStringLiteral("CLS"));
    arguments << QStringLiteral("-c") << Command(QStringLiteral("%1:").arg(QLatin1Char(CurrentDrive)));
    if (!runCommand.isEmpty())
        arguments << QStringLiteral("-c") << runCommand;
    if (stepping)
        arguments << QStringLiteral("-c") << Command(Utf8(core::EndMarkerCommand(document.at(0).toLatin1())));
    if (exits)
        arguments << QStringLiteral("-c") << Command(QStringLiteral("EXIT"));
    return DosBoxCall{program,
                      arguments,
                      folders.root.path(),
                      stepping ? plan.runFolder : QString(),
                      user.present && !user.readable ? user.file : QString(),
                      ownFolders,
                      plan.stepping};
}

bool StartDetached(const DosBoxCall &call)
{
    return call.folders && StartKept(call.program, call.arguments, call.workingFolder, call.folders->root);
}


} // namespace platform
