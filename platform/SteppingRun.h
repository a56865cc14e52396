// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A stepping run: DOSBox's own shell runs the stepping copies of the document and of the
// batch files it calls; their wait program writes markers where the run waits and waits
// until it is let go. DOSBox is kept and followed until it ends. The run is steered from
// here: a step (every wait on), on to the next stop, on to a line, or the end of the run.
#include "core/CodePage.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QProcess>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

struct DosBoxCall;
struct SteppingCopies;
class SteppingRun;

// Where the run waits.
struct SteppingStop {
    std::size_t file = 0;         // 0: the document, else a batch file it calls
    QString fileName;             // that file's DOS name
    std::size_t line = 0;         // the line it waits before, from 1
    QString lineText;             // that line as the file held it at the run's start
    std::size_t documentLine = 0; // the document's line the run is at: its CALL line while in a called file
    int errorLevel = 0;
    QStringList environment;      // "NAME=WERT" each
};

// How the run ended: the batch file ended (EXIT too), or DOSBox was closed or the run
// ended from here. ERRORLEVEL and the environment as last known.
struct SteppingEnd {
    bool completed = false;
    int errorLevel = 0;
    QStringList environment;
};

// Which waits of a run are on: every one (a step), the document's stops, or one line of
// the document, which the stops set during the run leave alone.
enum class SteppingMode { Step, Continue, ToLine };

// What a stepping run tells as it goes, each from the event loop but started, which comes
// before StartStepping returns.
struct SteppingReports {
    std::function<void(SteppingRun *run)> started;
    std::function<void(const SteppingStop &stop)> waiting;
    std::function<void(const SteppingEnd &end)> ended;
};

class SteppingRun : public QObject
{
public:
    // The copies' waits are switched on as mode asks at lines (the document's, from 1).
    SteppingRun(std::shared_ptr<SteppingCopies> copies, SteppingReports reports, core::CharacterSet characterSet,
                SteppingMode mode, std::vector<std::size_t> lines);
    ~SteppingRun() override;

    bool Start(const DosBoxCall &call);

    // Whether the batch file still runs, or waits.
    bool Live() const { return !Ended; }
    bool Waiting() const { return IsWaiting; }

    // Each takes effect at once, also while the batch file runs, and lets a waiting run go
    // on. Lines are the document's, from 1.
    void Step();                                      // waits before the next line, in whichever file
    void Continue(const std::vector<std::size_t> &stops); // waits at the document's stops only
    void RunTo(std::size_t line);                     // waits at this line of the document only; 0: nowhere
    // The stops changed: they count at once when the run goes on to them.
    void StopsChanged(const std::vector<std::size_t> &stops);
    // Ends DOSBox, and the run.
    void Abort();

private:
    using Mode = SteppingMode;

    QString MarkerPath(std::string_view name) const;
    void ReadMarkers();
    QStringList EnvironmentRows(const QByteArray &listing) const;
    bool Apply(Mode mode, const std::vector<std::size_t> &lines);
    void GoOn();
    void ApplyAndGoOn(Mode mode, const std::vector<std::size_t> &lines);
    char NoteAt(std::size_t file, std::size_t line) const;
    void Finish(bool completed);
    void ProcessEnded();

    std::shared_ptr<SteppingCopies> Copies;
    SteppingReports Reports;
    core::CharacterSet CharacterSet;
    QProcess Process;
    QFileSystemWatcher Watcher;
    QByteArray LastStep;
    Mode CurrentMode = Mode::Step;
    std::vector<std::size_t> ModeLines;
    bool IsWaiting = false;
    bool MayHaveExited = false; // EXIT may have ended DOS since the last marker
    bool Ended = false;
    SteppingStop LastStop;
};

// Starts a stepping job's call and keeps DOSBox until it ends, reading the markers in the
// document's character set as DOS writes them and telling reports. The run waits as mode
// asks at lines, as its copies were written. The run deletes itself
// when DOSBox has ended; when the program ends first, DOSBox ends with it: its drives go
// with the program's folder of links. Nothing when DOSBox cannot be started.
SteppingRun *StartStepping(const DosBoxCall &call, const SteppingReports &reports, core::CharacterSet characterSet,
                           SteppingMode mode, const std::vector<std::size_t> &lines);

} // namespace platform
