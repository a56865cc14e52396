// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SteppingFiles.h"

#include "platform/SafeFile.h"
#include "platform/WaitProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace platform {
namespace {

// DOSBox's shell reads a batch file line by line, opening it anew for each: a larger one
// would take longer to step through than anyone steps.
constexpr qint64 MaxSteppingFile = 8 * 1024 * 1024;
// The copies' wait lines number the files with two digits.
constexpr std::size_t MaxSteppedFiles = 100;
// What the run's folder holds for itself: a called file of such a name is not stepped.
const char *const RunFolderNames[] = {"RUN.BAT"};

bool WriteNewFile(const QString &path, std::string_view bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
           && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) && file.flush();
}

// The file in the folder whose name is this one but for case; empty when there is none.
QString FileIgnoringCase(const QDir &folder, const QString &name)
{
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    }
    return QString();
}

// The batch file a CALL names in the document's folder. A bare name would run a program of
// that name first, as DOS looks for .COM and .EXE before .BAT.
QString CalledFile(const QDir &folder, const core::BatchCall &call)
{
    const QString name = QString::fromStdString(call.fileName);
    if (!call.withExtension) {
        const QString base = name.chopped(4);
        for (const char *extension : {".COM", ".EXE"}) {
            if (!FileIgnoringCase(folder, base + QLatin1String(extension)).isEmpty())
                return QString();
        }
    }
    const QString file = FileIgnoringCase(folder, name);
    return file.isEmpty() ? QString() : QFileInfo(file).canonicalFilePath();
}

QStringList Lines(const QByteArray &bytes, core::CharacterSet characterSet)
{
    const QString text = QString::fromStdString(
        core::BytesToUtf8(characterSet, std::string_view(bytes.constData(), size_t(bytes.size()))));
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n'))
            continue;
        lines << text.mid(start, i - start);
        if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    lines << text.mid(start);
    return lines;
}

std::vector<bool> Switched(const core::SteppingCopyText &copy, const std::vector<std::size_t> &lines, bool every)
{
    return every ? std::vector<bool>(copy.waits.size(), true) : core::WaitsFor(copy.waits, lines);
}

void SwitchInMemory(SteppedFile &file, char drive)
{
    for (std::size_t i = 0; i < file.on.size(); ++i) {
        const std::string bytes = core::WaitSwitch(file.copy.waits[i], drive, file.on[i]);
        file.copy.bytes.replace(file.copy.waits[i].offset, bytes.size(), bytes);
    }
}

// The copies to make, found as the copies before them call them.
class CopyPlan
{
public:
    CopyPlan(const QString &documentPath, char drive) : Folder(QFileInfo(documentPath).absoluteDir()), Drive(drive)
    {
        Sources << QFileInfo(documentPath).canonicalFilePath();
    }

    // The DOS path of the called file's copy, numbered as it is first called.
    std::optional<std::string> CopyOf(const core::BatchCall &call)
    {
        const QString file = CalledFile(Folder, call);
        if (file.isEmpty())
            return std::nullopt;
        qsizetype number = Sources.indexOf(file);
        if (number < 0) {
            const QString name = QString::fromStdString(call.fileName);
            if (Sources.size() >= qsizetype(MaxSteppedFiles) || Names.contains(name) || name == DocumentName
                || std::any_of(std::begin(RunFolderNames), std::end(RunFolderNames),
                               [&name](const char *own) { return name == QLatin1String(own); }))
                return std::nullopt;
            number = Sources.size();
            Sources << file;
            Names << name;
        }
        return std::string(1, Drive) + ":\\" + (number == 0 ? DocumentName : Names[number - 1]).toStdString();
    }

    QString DocumentName;
    QDir Folder;
    char Drive;
    QStringList Sources; // host files, the document first
    QStringList Names;   // the called files' DOS names, from the second source on
};

} // namespace

std::shared_ptr<SteppingCopies> WriteSteppingCopies(const QString &documentPath, const QString &runFolder, char drive,
                                                    const QString &copyName, const std::vector<std::size_t> &stops,
                                                    core::CharacterSet characterSet)
{
    const std::string_view program = WaitProgram();
    if (!WriteNewFile(QDir(runFolder).filePath(QLatin1String(core::WaitProgramFile.data(),
                                                             qsizetype(core::WaitProgramFile.size()))),
                      program))
        return nullptr;
    auto copies = std::make_shared<SteppingCopies>();
    copies->folder = runFolder;
    copies->drive = drive;
    CopyPlan plan(documentPath, drive);
    plan.DocumentName = copyName;
    const core::CalledCopy called = [&plan](const core::BatchCall &call) { return plan.CopyOf(call); };
    for (qsizetype number = 0; number < plan.Sources.size(); ++number) {
        const std::optional<QByteArray> original =
            ReadRegularFile(number == 0 ? documentPath : plan.Sources[number], MaxSteppingFile);
        if (!original)
            return nullptr;
        SteppedFile file;
        file.dosName = number == 0 ? copyName : plan.Names[number - 1];
        file.copyPath = QDir(runFolder).filePath(file.dosName);
        file.lines = Lines(*original, characterSet);
        file.copy = core::SteppingCopy(std::string_view(original->constData(), size_t(original->size())), drive,
                                       int(number), called);
        file.on = Switched(file.copy, number == 0 ? stops : std::vector<std::size_t>(), stops.empty());
        SwitchInMemory(file, drive);
        if (!WriteNewFile(file.copyPath, file.copy.bytes))
            return nullptr;
        copies->files.push_back(std::move(file));
    }
    return copies;
}

bool SwitchWaits(SteppingCopies &copies, std::size_t number, const std::vector<bool> &on)
{
    if (number >= copies.files.size())
        return false;
    SteppedFile &file = copies.files[number];
    // Unbuffered, each write has reached the file when it returns: a wait counts as
    // switched only then, and one that failed is tried again by the next switch.
    QFile copy(file.copyPath);
    if (!copy.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return false;
    bool written = true;
    for (std::size_t i = 0; i < file.on.size() && i < on.size(); ++i) {
        if (file.on[i] == on[i])
            continue;
        const core::WaitPoint &wait = file.copy.waits[i];
        const std::string bytes = core::WaitSwitch(wait, copies.drive, on[i]);
        if (copy.seek(qint64(wait.offset)) && copy.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()))
            file.on[i] = on[i];
        else
            written = false;
    }
    return written;
}

bool WakeWaitProgram(const QString &runFolder)
{
    const QDir folder(runFolder);
    const QString go = folder.filePath(QLatin1String(core::GoFile.data(), qsizetype(core::GoFile.size())));
    const QString written = folder.filePath(QStringLiteral("GO.NEU"));
    QFile::remove(written);
    // rename() replaces a GO.TXT that is still there in one step; QFile::rename would not.
    return WriteNewFile(written, "GO\r\n") && std::rename(QFile::encodeName(written), QFile::encodeName(go)) == 0;
}

} // namespace platform
