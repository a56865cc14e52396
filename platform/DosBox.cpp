// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DosBox.h"

#include "core/CodePage.h"
#include "core/CommandLine.h"
#include "core/DosBoxLanguage.h"
#include "core/DosKeyboard.h"
#include "core/DosNames.h"
#include "core/SteppingCopy.h"
#include "platform/DesktopKeyboard.h"
#include "platform/PathFolders.h"
#include "platform/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace platform {
namespace {

constexpr char CurrentDrive = 'C';
constexpr char LastDrive = 'Y'; // Z: is DOSBox's own

// DOSBox 0.74 aborts on a MOUNT command whose host path is much longer than 230 bytes;
// a longer folder is mounted through a short link instead.
constexpr qsizetype MaxMountPath = 200;

// The code page of the DOS window: the German DOS code page, the one of "DOS (OEM 850)"
// documents. DOSBox starts in 437, and its keyboardlayout setting would load 858. DOS has
// no code page for UTF-8: a UTF-8 document's bytes, and its parameter's, reach DOS as
// they are.
constexpr int DosCodePage = 850;

// The batch file of ours in a run's folder that carries the run's command line to DOS
// when that line holds characters beyond ASCII.
const char RunBatchName[] = "RUN.BAT";

// The German texts of DOSBox's shell, beside its configuration.
const char LanguageFileName[] = "deutsch.lng";

// DOSBox's shell reads a batch file line by line, opening it anew for each: a larger one
// would take longer to step through than anyone steps.
constexpr qint64 MaxSteppingDocument = 8 * 1024 * 1024;
// A step marker holds a line's number; DOS's environment takes at most 32 KB.
constexpr qint64 MaxStepMarker = 64;
constexpr qint64 MaxEnvironmentListing = 64 * 1024;
// How long DOSBox has to end when the program ends before it, in milliseconds.
constexpr int DosBoxEndMs = 3000;

// More than any DOSBox configuration holds.
constexpr qint64 MaxUserConfigurationSize = 1024 * 1024;

// Our settings come after the user's own DOSBox settings, when there are any. Naming a
// file of our own also keeps DOSBox from reading a dosbox.conf in its working folder and
// from writing a default configuration into the user's home.
const char ConfigurationText[] =
    "# Settings of Tamrel's DOS machine, read after the user's own DOSBox settings.\n";

// The program's own temporary folder: DOSBox's configuration and working folder, and one
// subfolder of links for each run. Made at the first run, removed when the program ends
// (the object is destroyed with the program's other static objects).
struct LinkFolders {
    QTemporaryDir root{QDir::tempPath() + QStringLiteral("/tamrel-XXXXXX")};
    int runs = 0;
    bool configured = false;
    bool languageWritten = false;
};

LinkFolders &Links()
{
    static LinkFolders links;
    return links;
}

// A file of ours in the program's own folder, written at its first use.
QString FileOfOurs(const QString &name, std::string_view bytes, bool &written)
{
    LinkFolders &links = Links();
    if (!links.root.isValid())
        return QString();
    const QString path = links.root.filePath(name);
    if (!written) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !file.flush())
            return QString();
        written = true;
    }
    return path;
}

QString ConfigurationFile()
{
    return FileOfOurs(QStringLiteral("dosbox.conf"), ConfigurationText, Links().configured);
}

// DOSBox ends at once when it cannot open the language file it is given.
QString LanguageFile()
{
    return FileOfOurs(QLatin1String(LanguageFileName), core::GermanLanguageFile(), Links().languageWritten);
}

QString Utf8(const std::string &text)
{
    return QString::fromStdString(text);
}

QString UserSettingsFolder()
{
    return QDir::home().filePath(QStringLiteral(".dosbox"));
}

// Whether the user's own DOSBox settings, which DOSBox reads before ours, say so. Each
// DOSBox version has its file there; any of them counts.
bool UserSettingsSay(bool (*says)(std::string_view configuration))
{
    const QFileInfoList files =
        QDir(UserSettingsFolder()).entryInfoList({QStringLiteral("dosbox-*.conf")}, QDir::Files);
    return std::any_of(files.begin(), files.end(), [says](const QFileInfo &info) {
        const std::optional<QByteArray> text = ReadRegularFile(info.filePath(), MaxUserConfigurationSize);
        return text && says(std::string_view(text->constData(), size_t(text->size())));
    });
}

bool WriteNewFile(const QString &path, std::string_view bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
           && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) && file.flush();
}

// The names of the run's folder of links, which a stepping copy must not take: our batch
// file, the markers and the drives' links, named by their letters.
bool IsRunFolderName(const std::string &name)
{
    const bool driveLink = name.size() == 1 && name[0] >= CurrentDrive && name[0] <= LastDrive;
    return driveLink || name == RunBatchName || name == core::StepMarkerFile || name == core::EnvironmentMarkerFile;
}

// The stepping copy's name: the document's own DOS name, or a short one made from its
// name, so that %0 names the same file on another drive; "_" goes in front of a name the
// run's folder has for itself.
QString SteppingCopyName(const QString &documentPath)
{
    std::string name = core::ShortDosName(QFileInfo(documentPath).fileName().toStdString());
    if (IsRunFolderName(name)) {
        const size_t dot = std::min(name.find('.'), name.size());
        name = "_" + name.substr(0, std::min<size_t>(dot, 7)) + name.substr(dot);
    }
    return QString::fromStdString(name);
}

// DOSBox can mount a folder by name when its MOUNT command can quote the path (DOSBox
// knows no escape for a double quote) and the path is short enough for it. A control
// character would break the command into lines.
bool Mountable(const QString &folder)
{
    if (folder.toUtf8().size() > MaxMountPath || folder.contains(QLatin1Char('"')))
        return false;
    return std::none_of(folder.begin(), folder.end(), [](QChar c) { return c.unicode() < 0x20; });
}

// DOSBox finds a file's host name whatever its case; two names that differ only in case
// would leave it to chance which of them DOS gets.
bool UniqueIgnoringCase(const QString &folder, const QString &name)
{
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return std::count_if(entries.begin(), entries.end(), [&name](const QString &entry) {
               return entry.compare(name, Qt::CaseInsensitive) == 0;
           }) <= 1;
}

bool UniqueOnTheWay(const QString &folder, const QString &file)
{
    QString below = folder;
    const QStringList names = QDir(folder).relativeFilePath(file).split(QLatin1Char('/'));
    for (const QString &name : names) {
        if (!UniqueIgnoringCase(below, name))
            return false;
        below = QDir(below).filePath(name);
    }
    return true;
}

QString DosPathBelow(const QString &folder, const QString &file, char drive)
{
    const auto path = core::DosPathBelow(folder.toStdString(), file.toStdString(), drive);
    return path && UniqueOnTheWay(folder, file) ? Utf8(*path) : QString();
}

// The drives of one run, in the order they are mounted.
struct DrivePlan {
    struct Drive {
        char letter;
        QString folder;    // the host folder the drive stands for
        QString mountPath; // the folder itself, or a link to it
    };
    std::vector<Drive> drives;
    char next = CurrentDrive;
    QString runFolder; // the run's folder of links, made at the first link

    bool MakeRunFolder()
    {
        if (!runFolder.isEmpty())
            return true;
        LinkFolders &links = Links();
        if (!links.root.isValid())
            return false;
        const QString name = QString::number(++links.runs);
        if (!QDir(links.root.path()).mkdir(name))
            return false;
        runFolder = links.root.filePath(name);
        return true;
    }

    std::optional<char> NewLetter()
    {
        if (next > LastDrive)
            return std::nullopt;
        return next++;
    }

    QString LinkPath(char letter) const { return QDir(runFolder).filePath(QString(QLatin1Char(letter))); }

    // The folder on a drive of its own; the same folder keeps its drive.
    std::optional<char> Mount(const QString &folder)
    {
        for (const Drive &drive : drives) {
            if (drive.folder == folder)
                return drive.letter;
        }
        const auto letter = NewLetter();
        if (!letter)
            return std::nullopt;
        if (Mountable(folder)) {
            drives.push_back({*letter, folder, folder});
            return letter;
        }
        if (!MakeRunFolder() || !Mountable(LinkPath(*letter)) || !QFile::link(folder, LinkPath(*letter)))
            return std::nullopt;
        drives.push_back({*letter, folder, LinkPath(*letter)});
        return letter;
    }

    // The file under a short name in a folder of links on a drive of its own.
    QString LinkFile(const QString &file)
    {
        const auto letter = NewLetter();
        if (!letter || !MakeRunFolder())
            return QString();
        const QString folder = LinkPath(*letter);
        const QString shortName = Utf8(core::ShortDosName(QFileInfo(file).fileName().toStdString()));
        if (!Mountable(folder) || !QDir().mkdir(folder) || !QFile::link(file, QDir(folder).filePath(shortName)))
            return QString();
        drives.push_back({*letter, folder, folder});
        return QStringLiteral("%1:\\%2").arg(QLatin1Char(*letter)).arg(shortName);
    }

    // A file of ours with the bytes, in the run's folder on a drive of its own; the
    // bytes may name that drive.
    QString RunFolderFile(const QString &name, const std::function<std::string(char drive)> &bytes)
    {
        if (!MakeRunFolder())
            return QString();
        const auto letter = Mount(runFolder);
        if (!letter || !WriteNewFile(QDir(runFolder).filePath(name), bytes(*letter)))
            return QString();
        return QStringLiteral("%1:\\%2").arg(QLatin1Char(*letter)).arg(name);
    }

    // The batch file of ours that carries the run's command line.
    QString BatchFile(const std::string &bytes)
    {
        return RunFolderFile(QLatin1String(RunBatchName), [&bytes](char) { return bytes; });
    }

    // The stepping copy of the document, its markers on its own drive.
    QString SteppingCopy(const QString &documentPath, const std::vector<size_t> &stops)
    {
        const std::optional<QByteArray> original = ReadRegularFile(documentPath, MaxSteppingDocument);
        if (!original)
            return QString();
        return RunFolderFile(SteppingCopyName(documentPath), [&original, &stops](char drive) {
            return core::SteppingCopy(std::string_view(original->constData(), size_t(original->size())), drive, stops);
        });
    }

    // The DOS path of a file: below C: when that is allowed and DOS can name the way,
    // else in its own folder on a drive of its own, else through a link.
    QString Reach(const QString &file, bool belowCurrent)
    {
        if (belowCurrent) {
            const QString path = DosPathBelow(drives.front().folder, file, CurrentDrive);
            if (!path.isEmpty())
                return path;
        }
        const QFileInfo info(file);
        const QString folder = info.absolutePath();
        const QString name = info.fileName();
        if (core::IsDosName(name.toStdString()) && UniqueIgnoringCase(folder, name)) {
            if (const auto letter = Mount(folder))
                return QStringLiteral("%1:\\%2").arg(QLatin1Char(*letter)).arg(name.toUpper());
        }
        return LinkFile(file);
    }
};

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

// A stepping run: DOSBox's process, kept until it ends, and the markers that DOS writes
// into the run's folder, read as they change. Only DOS writes there during the run:
// DOSBox's directory cache would hide a file that the Linux side made meanwhile.
class SteppingRun : public QObject
{
public:
    SteppingRun(const QString &markerFolder, SteppingReports reports, core::CharacterSet characterSet)
        : QObject(QCoreApplication::instance()), MarkerFolder(markerFolder), Reports(std::move(reports)),
          CharacterSet(characterSet)
    {
        Process.setProcessChannelMode(QProcess::ForwardedChannels);
        Process.setStandardInputFile(QProcess::nullDevice());
        connect(&Watcher, &QFileSystemWatcher::directoryChanged, this, &SteppingRun::ReadMarkers);
        connect(&Watcher, &QFileSystemWatcher::fileChanged, this, &SteppingRun::ReadMarkers);
        connect(&Process, &QProcess::finished, this, &SteppingRun::ProcessEnded);
    }

    ~SteppingRun() override
    {
        if (Process.state() == QProcess::NotRunning)
            return;
        Process.disconnect(this);
        Process.terminate();
        if (!Process.waitForFinished(DosBoxEndMs))
            Process.kill();
        Process.waitForFinished(DosBoxEndMs);
    }

    bool Start(const DosBoxCall &call)
    {
        Watcher.addPath(MarkerFolder);
        Process.setWorkingDirectory(call.workingFolder);
        Process.start(call.program, call.arguments);
        return Process.waitForStarted();
    }

private:
    QString MarkerPath(std::string_view name) const
    {
        return QDir(MarkerFolder).filePath(QString::fromLatin1(name.data(), qsizetype(name.size())));
    }

    // An empty or unfinished marker is one that DOS is writing just then: it tells again
    // when it has written.
    void ReadMarkers()
    {
        if (Ended)
            return;
        const QString step = MarkerPath(core::StepMarkerFile);
        if (!Watcher.files().contains(step) && QFileInfo::exists(step))
            Watcher.addPath(step);
        const std::optional<QByteArray> bytes = ReadRegularFile(step, MaxStepMarker);
        if (!bytes)
            return;
        const core::StepMarker marker = core::ReadStepMarker(std::string_view(bytes->constData(), size_t(bytes->size())));
        if (marker.kind == core::StepMarker::Kind::Ended) {
            End();
        } else if (marker.kind == core::StepMarker::Kind::Waiting) {
            const QByteArray listing =
                ReadRegularFile(MarkerPath(core::EnvironmentMarkerFile), MaxEnvironmentListing).value_or(QByteArray());
            if (*bytes == LastStep && listing == LastListing)
                return;
            LastStep = *bytes;
            LastListing = listing;
            if (Reports.waiting)
                Reports.waiting(marker.line, EnvironmentRows(listing));
        }
    }

    QStringList EnvironmentRows(const QByteArray &listing) const
    {
        const std::string text =
            core::BytesToUtf8(CharacterSet, std::string_view(listing.constData(), size_t(listing.size())));
        QStringList rows;
        for (const std::string &row : core::EnvironmentRows(text))
            rows << QString::fromStdString(row);
        return rows;
    }

    void End()
    {
        if (Ended)
            return;
        Ended = true;
        Watcher.removePaths(Watcher.files() + Watcher.directories());
        if (Reports.ended)
            Reports.ended();
    }

    void ProcessEnded()
    {
        ReadMarkers();
        End();
        deleteLater();
    }

    QString MarkerFolder;
    SteppingReports Reports;
    core::CharacterSet CharacterSet;
    QProcess Process;
    QFileSystemWatcher Watcher;
    QByteArray LastStep;
    QByteArray LastListing;
    bool Ended = false;
};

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
    const QString configuration = ConfigurationFile();
    if (program.isEmpty() || configuration.isEmpty())
        return std::nullopt;

    DrivePlan plan;
    if (!plan.Mount(CanonicalFolder(job.currentFolder)))
        return std::nullopt;
    // Only DOSBox's own shell steps through a copy; an interpreter steps by itself.
    const bool stepping = job.stepping && job.interpreterFile.isEmpty() && !job.documentPath.isEmpty();
    QString document;
    if (!job.documentPath.isEmpty()) {
        document = stepping ? plan.SteppingCopy(job.documentPath, job.stops)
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
    // run seven (two mounts, the keyboard, C:, the run, the end marker and EXIT).
    QStringList arguments;
    // The user's own DOSBox settings (keyboard layout, window size ...) apply when there
    // are any; their autoexec section does not, since it would mount drives of its own.
    const bool userSettings = QFileInfo(UserSettingsFolder()).isDir();
    if (userSettings)
        arguments << QStringLiteral("-userconf");
    arguments << QStringLiteral("-conf") << configuration << QStringLiteral("-noautoexec");
    if (!userSettings || !UserSettingsSay(core::NamesLanguage)) {
        const QString language = LanguageFile();
        if (language.isEmpty())
            return std::nullopt;
        arguments << QStringLiteral("-lang") << language;
    }
    for (const DrivePlan::Drive &drive : plan.drives)
        arguments << QStringLiteral("-c") << MountCommand(drive.letter, drive.mountPath);
    if (!userSettings || !UserSettingsSay(core::ChoosesKeyboardLayout))
        arguments << QStringLiteral("-c") << KeyboardCommand();
    arguments << QStringLiteral("-c") << Command(QStringLiteral("%1:").arg(QLatin1Char(CurrentDrive)));
    if (!runCommand.isEmpty())
        arguments << QStringLiteral("-c") << runCommand;
    if (stepping)
        arguments << QStringLiteral("-c") << Command(Utf8(core::EndMarkerCommand(document.at(0).toLatin1())));
    if (exits)
        arguments << QStringLiteral("-c") << Command(QStringLiteral("EXIT"));
    return DosBoxCall{program, arguments, Links().root.path(), stepping ? plan.runFolder : QString()};
}

bool StartDetached(const DosBoxCall &call)
{
    return QProcess::startDetached(call.program, call.arguments, call.workingFolder);
}

bool StartStepping(const DosBoxCall &call, const SteppingReports &reports, core::CharacterSet characterSet)
{
    auto *run = new SteppingRun(call.markerFolder, reports, characterSet);
    if (!run->Start(call)) {
        delete run;
        return false;
    }
    if (reports.started)
        reports.started();
    return true;
}

} // namespace platform
