// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DosBoxDrives.h"

#include "core/DosNames.h"
#include "core/SteppingCopy.h"
#include "platform/DosBox.h"
#include "platform/SafeFile.h"
#include "platform/SteppingFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace platform {
namespace {

constexpr char LastDrive = 'Y'; // Z: is DOSBox's own

// DOSBox 0.74 aborts on a MOUNT command whose host path is much longer than 230 bytes;
// a longer folder is mounted through a short link instead.
constexpr qsizetype MaxMountPath = 200;

// The batch file of ours in a run's folder that carries the run's command line to DOS
// when that line holds characters beyond ASCII.
const char RunBatchName[] = "RUN.BAT";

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
    return driveLink || name == RunBatchName || name == core::StepMarkerFile || name == core::EnvironmentMarkerFile
           || name == core::WaitProgramFile || name == core::GoFile;
}

// The stepping copy's name: the document's own DOS name, or a short one made from its
// name, so that %0 names the same file on another drive; "_" goes in front of a name the
// run's folder has for itself.
QString SteppingCopyName(const QString &documentPath)
{
    std::string name = core::ShortDosName(QFileInfo(documentPath).fileName().toStdString());
    if (IsRunFolderName(name)) {
        const size_t dot = std::min(name.find('.'), name.size());
        // Appended piece by piece: GCC's -O3 warns falsely of overlap in "_" + ... (bug 105329).
        std::string prefixed = "_";
        prefixed.append(name, 0, std::min<size_t>(dot, 7));
        prefixed.append(name, dot);
        name = std::move(prefixed);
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
    return path && UniqueOnTheWay(folder, file) ? QString::fromStdString(*path) : QString();
}

QString DosPath(char letter, const QString &name)
{
    return QStringLiteral("%1:\\%2").arg(QLatin1Char(letter)).arg(name);
}

} // namespace

LinkFolders &Links()
{
    static LinkFolders links;
    return links;
}

bool DrivePlan::MakeRunFolder()
{
    if (!runFolder.isEmpty())
        return true;
    if (!Folders.root.isValid())
        return false;
    const QString name = QString::number(++Folders.runs);
    if (!QDir(Folders.root.path()).mkdir(name))
        return false;
    runFolder = Folders.root.filePath(name);
    return true;
}

std::optional<char> DrivePlan::NewLetter()
{
    if (next > LastDrive)
        return std::nullopt;
    return next++;
}

QString DrivePlan::LinkPath(char letter) const
{
    return QDir(runFolder).filePath(QString(QLatin1Char(letter)));
}

std::optional<char> DrivePlan::Mount(const QString &folder)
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
QString DrivePlan::LinkFile(const QString &file)
{
    const auto letter = NewLetter();
    if (!letter || !MakeRunFolder())
        return QString();
    const QString folder = LinkPath(*letter);
    const QString shortName = QString::fromStdString(core::ShortDosName(QFileInfo(file).fileName().toStdString()));
    if (!Mountable(folder) || !QDir().mkdir(folder) || !QFile::link(file, QDir(folder).filePath(shortName)))
        return QString();
    drives.push_back({*letter, folder, folder});
    return DosPath(*letter, shortName);
}

// A file of ours with the bytes, in the run's folder on a drive of its own; the bytes may
// name that drive.
QString DrivePlan::RunFolderFile(const QString &name, const std::function<std::string(char drive)> &bytes)
{
    if (!MakeRunFolder())
        return QString();
    const auto letter = Mount(runFolder);
    if (!letter || !WriteNewFile(QDir(runFolder).filePath(name), bytes(*letter)))
        return QString();
    return DosPath(*letter, name);
}

QString DrivePlan::BatchFile(const std::string &bytes)
{
    return RunFolderFile(QLatin1String(RunBatchName), [&bytes](char) { return bytes; });
}

QString DrivePlan::SteppingCopy(const QString &documentPath, const std::vector<size_t> &stops,
                                core::CharacterSet characterSet)
{
    if (!MakeRunFolder())
        return QString();
    const auto letter = Mount(runFolder);
    const QString name = SteppingCopyName(documentPath);
    if (letter)
        stepping = WriteSteppingCopies(documentPath, runFolder, *letter, name, stops, characterSet);
    return stepping ? DosPath(*letter, name) : QString();
}

QString DrivePlan::Reach(const QString &file, bool belowCurrent)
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
            return DosPath(*letter, name.toUpper());
    }
    return LinkFile(file);
}

} // namespace platform
