// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SteppingRun.h"

#include "core/SteppingCopy.h"
#include "platform/DosBox.h"
#include "platform/SafeFile.h"
#include "platform/SteppingFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>

namespace platform {
namespace {

// A step marker holds a line's number; DOS's environment takes at most 32 KB.
constexpr qint64 MaxStepMarker = 64;
constexpr qint64 MaxEnvironmentListing = 64 * 1024;
// How long DOSBox has to end when the program ends before it, in milliseconds.
constexpr int DosBoxEndMs = 3000;

} // namespace

// Only DOS writes the markers: DOSBox's directory cache would hide a file that the Linux
// side made meanwhile. The Linux side writes only GO.TXT, which DOS opens by its name.
SteppingRun::SteppingRun(std::shared_ptr<SteppingCopies> copies, SteppingReports reports,
                         core::CharacterSet characterSet, SteppingMode mode, std::vector<std::size_t> lines)
    : QObject(QCoreApplication::instance()), Copies(std::move(copies)), Reports(std::move(reports)),
      CharacterSet(characterSet), CurrentMode(mode), ModeLines(std::move(lines))
{
    Process.setProcessChannelMode(QProcess::ForwardedChannels);
    Process.setStandardInputFile(QProcess::nullDevice());
    // DOSBox ends with the program, even when the program is killed: the run is only
    // meaningful with it. Should the program have ended before the signal was asked for,
    // DOSBox has another parent by then and ends at once.
    const pid_t program = ::getpid();
    Process.setChildProcessModifier([program] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != program)
            ::_exit(1);
    });
    connect(&Watcher, &QFileSystemWatcher::directoryChanged, this, &SteppingRun::ReadMarkers);
    connect(&Watcher, &QFileSystemWatcher::fileChanged, this, &SteppingRun::ReadMarkers);
    connect(&Process, &QProcess::finished, this, &SteppingRun::ProcessEnded);
}

SteppingRun::~SteppingRun()
{
    if (Process.state() == QProcess::NotRunning)
        return;
    Process.disconnect(this);
    Process.terminate();
    if (!Process.waitForFinished(DosBoxEndMs))
        Process.kill();
    Process.waitForFinished(DosBoxEndMs);
}

bool SteppingRun::Start(const DosBoxCall &call)
{
    Watcher.addPath(Copies->folder);
    Process.setWorkingDirectory(call.workingFolder);
    Process.start(call.program, call.arguments);
    return Process.waitForStarted();
}

QString SteppingRun::MarkerPath(std::string_view name) const
{
    return QDir(Copies->folder).filePath(QString::fromLatin1(name.data(), qsizetype(name.size())));
}

// An empty or unfinished marker is one that DOS is writing just then: it tells again when
// it has written. Each marker differs from the one before by the wait program's count.
void SteppingRun::ReadMarkers()
{
    if (Ended)
        return;
    const QString step = MarkerPath(core::StepMarkerFile);
    if (!Watcher.files().contains(step) && QFileInfo::exists(step))
        Watcher.addPath(step);
    const std::optional<QByteArray> bytes = ReadRegularFile(step, MaxStepMarker);
    if (!bytes || *bytes == LastStep)
        return;
    const core::StepMarker marker = core::ReadStepMarker(std::string_view(bytes->constData(), size_t(bytes->size())));
    if (marker.kind == core::StepMarker::Kind::Unfinished || std::size_t(marker.file) >= Copies->files.size())
        return;
    LastStep = *bytes;
    const QByteArray listing =
        ReadRegularFile(MarkerPath(core::EnvironmentMarkerFile), MaxEnvironmentListing).value_or(QByteArray());
    LastStop.errorLevel = marker.errorLevel;
    LastStop.environment = EnvironmentRows(listing);
    MayHaveExited = marker.kind == core::StepMarker::Kind::Exiting;
    switch (marker.kind) {
    case core::StepMarker::Kind::Ended:
        Finish(true);
        return;
    case core::StepMarker::Kind::Calling:
        LastStop.documentLine = marker.line;
        return;
    case core::StepMarker::Kind::Waiting: {
        const SteppedFile &file = Copies->files[std::size_t(marker.file)];
        LastStop.file = std::size_t(marker.file);
        LastStop.fileName = file.dosName;
        LastStop.line = marker.line;
        LastStop.lineText = marker.line <= std::size_t(file.lines.size()) ? file.lines[qsizetype(marker.line - 1)] : QString();
        if (marker.file == 0)
            LastStop.documentLine = marker.line;
        IsWaiting = true;
        if (Reports.waiting)
            Reports.waiting(LastStop);
        return;
    }
    default:
        return;
    }
}

QStringList SteppingRun::EnvironmentRows(const QByteArray &listing) const
{
    const std::string text = core::BytesToUtf8(CharacterSet, std::string_view(listing.constData(), size_t(listing.size())));
    QStringList rows;
    for (const std::string &row : core::EnvironmentRows(text))
        rows << QString::fromStdString(row);
    return rows;
}

// Every wait of every file for a step; else only the document's at the lines. A wait that
// cannot be switched would leave DOS waiting where Tamrel does not expect it, or not where
// it does: the run ends then. False when it has ended.
bool SteppingRun::Apply(Mode mode, const std::vector<std::size_t> &lines)
{
    CurrentMode = mode;
    ModeLines = lines;
    for (std::size_t file = 0; file < Copies->files.size(); ++file) {
        const std::vector<core::WaitPoint> &waits = Copies->files[file].copy.waits;
        std::vector<bool> on(waits.size(), mode == Mode::Step);
        if (mode != Mode::Step && file == 0)
            on = core::WaitsFor(waits, lines);
        if (!SwitchWaits(*Copies, file, on)) {
            Abort();
            return false;
        }
    }
    return true;
}

char SteppingRun::NoteAt(std::size_t file, std::size_t line) const
{
    const std::vector<core::WaitPoint> &waits = Copies->files[file].copy.waits;
    const auto wait = std::find_if(waits.begin(), waits.end(), [line](const core::WaitPoint &w) { return w.line == line; });
    return wait == waits.end() ? 0 : wait->note;
}

void SteppingRun::GoOn()
{
    if (!IsWaiting || Ended)
        return;
    IsWaiting = false;
    MayHaveExited = NoteAt(LastStop.file, LastStop.line) == 'X';
    WakeWaitProgram(Copies->folder);
}

void SteppingRun::ApplyAndGoOn(Mode mode, const std::vector<std::size_t> &lines)
{
    if (!Ended && Apply(mode, lines))
        GoOn();
}

void SteppingRun::Step() { ApplyAndGoOn(Mode::Step, {}); }

void SteppingRun::Continue(const std::vector<std::size_t> &stops) { ApplyAndGoOn(Mode::Continue, stops); }

void SteppingRun::RunTo(std::size_t line)
{
    ApplyAndGoOn(Mode::ToLine, line != 0 ? std::vector<std::size_t>{line} : std::vector<std::size_t>());
}

void SteppingRun::StopsChanged(const std::vector<std::size_t> &stops)
{
    if (!Ended && CurrentMode == Mode::Continue && stops != ModeLines)
        Apply(Mode::Continue, stops);
}

void SteppingRun::Abort()
{
    if (Process.state() == QProcess::NotRunning)
        return;
    Finish(false);
    Process.terminate();
    QTimer::singleShot(DosBoxEndMs, this, [this] {
        if (Process.state() != QProcess::NotRunning)
            Process.kill();
    });
}

void SteppingRun::Finish(bool completed)
{
    if (Ended)
        return;
    Ended = true;
    IsWaiting = false;
    Watcher.removePaths(Watcher.files() + Watcher.directories());
    if (Reports.ended)
        Reports.ended({completed, LastStop.errorLevel, LastStop.environment});
}

// DOSBox ended before the end marker: through EXIT when the batch file was at such a line
// and not waiting, else it was closed.
void SteppingRun::ProcessEnded()
{
    ReadMarkers();
    Finish(MayHaveExited && !IsWaiting);
    deleteLater();
}

SteppingRun *StartStepping(const DosBoxCall &call, const SteppingReports &reports, core::CharacterSet characterSet,
                           SteppingMode mode, const std::vector<std::size_t> &lines)
{
    if (!call.stepping)
        return nullptr;
    auto *run = new SteppingRun(call.stepping, reports, characterSet, mode, lines);
    if (!run->Start(call)) {
        delete run;
        return nullptr;
    }
    if (reports.started)
        reports.started(run);
    return run;
}

} // namespace platform
