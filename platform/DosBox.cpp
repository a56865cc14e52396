#include "platform/DosBox.h"

#include "core/DosNames.h"
#include "platform/Launch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
};

LinkFolders &Links()
{
    static LinkFolders links;
    return links;
}

QString ConfigurationFile()
{
    LinkFolders &links = Links();
    if (!links.root.isValid())
        return QString();
    const QString path = links.root.filePath(QStringLiteral("dosbox.conf"));
    if (!links.configured) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(ConfigurationText) != qint64(sizeof ConfigurationText - 1))
            return QString();
        links.configured = true;
    }
    return path;
}

QString Utf8(const std::string &text)
{
    return QString::fromStdString(text);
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

std::vector<std::string> StdWords(const QStringList &words)
{
    std::vector<std::string> result;
    for (const QString &word : words)
        result.push_back(word.toStdString());
    return result;
}

bool ClosesAfterRun(const QStringList &switches)
{
    return switches.contains(QStringLiteral("/C"), Qt::CaseInsensitive);
}

// DOSBox runs its commands as lines of a batch file: "%" would be expanded there
// before the command sees it, and "@" keeps the line from being shown.
QString Command(const QString &line)
{
    QString escaped = line;
    escaped.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('@') + escaped;
}

QString MountCommand(char letter, const QString &folder)
{
    return Command(QStringLiteral("MOUNT %1 \"%2\"").arg(QLatin1Char(letter)).arg(folder));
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
    const QString configuration = ConfigurationFile();
    if (program.isEmpty() || configuration.isEmpty())
        return std::nullopt;

    DrivePlan plan;
    if (!plan.Mount(CanonicalFolder(job.currentFolder)))
        return std::nullopt;
    QString document;
    if (!job.documentPath.isEmpty()) {
        document = plan.Reach(CanonicalFile(job.documentPath), true);
        if (document.isEmpty())
            return std::nullopt;
    }
    QString interpreter;
    if (!job.interpreterFile.isEmpty()) {
        interpreter = plan.Reach(CanonicalFile(job.interpreterFile), false);
        if (interpreter.isEmpty())
            return std::nullopt;
    }

    const std::vector<std::string> parameters = core::SplitDosWords(job.parameter.toStdString());
    const auto tail = core::DosCommandTail(StdWords(job.switches), document.toStdString(), parameters);
    if (!tail)
        return std::nullopt;

    QStringList arguments;
    // The user's own DOSBox settings (keyboard layout, window size ...) apply when there
    // are any; their autoexec section does not, since it would mount drives of its own.
    if (QFileInfo(QDir::home().filePath(QStringLiteral(".dosbox"))).isDir())
        arguments << QStringLiteral("-userconf");
    arguments << QStringLiteral("-conf") << configuration << QStringLiteral("-noautoexec");
    for (const DrivePlan::Drive &drive : plan.drives)
        arguments << QStringLiteral("-c") << MountCommand(drive.letter, drive.mountPath);
    arguments << QStringLiteral("-c") << Command(QStringLiteral("%1:").arg(QLatin1Char(CurrentDrive)));

    if (!interpreter.isEmpty()) {
        // The interpreter is the DOS machine's shell for this run: when it ends, so does DOSBox.
        const QString line = tail->empty() ? interpreter : interpreter + QLatin1Char(' ') + Utf8(*tail);
        arguments << QStringLiteral("-c") << Command(line);
        arguments << QStringLiteral("-c") << Command(QStringLiteral("EXIT"));
    } else {
        // DOSBox's own shell: a batch file run from its start-up commands must be called,
        // or the commands after it would never run.
        if (!document.isEmpty()) {
            const auto call = core::DosCommandTail({}, document.toStdString(), parameters);
            if (!call)
                return std::nullopt;
            arguments << QStringLiteral("-c") << Command(QStringLiteral("CALL ") + Utf8(*call));
        }
        if (ClosesAfterRun(job.switches))
            arguments << QStringLiteral("-c") << Command(QStringLiteral("EXIT"));
    }
    return DosBoxCall{program, arguments, Links().root.path()};
}

bool StartDetached(const DosBoxCall &call)
{
    return QProcess::startDetached(call.program, call.arguments, call.workingFolder);
}

} // namespace platform
