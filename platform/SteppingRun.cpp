// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SteppingRun.h"

#include "core/SteppingCopy.h"
#include "platform/DosBox.h"
#include "platform/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QProcess>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <optional>
#include <string>

namespace platform {
namespace {

// A step marker holds a line's number; DOS's environment takes at most 32 KB.
constexpr qint64 MaxStepMarker = 64;
constexpr qint64 MaxEnvironmentListing = 64 * 1024;
// How long DOSBox has to end when the program ends before it, in milliseconds.
constexpr int DosBoxEndMs = 3000;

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
