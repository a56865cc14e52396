// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// DOSBox as the DOS machine behind the run commands. The program's current folder becomes
// drive C:, on which DOSBox starts; the document and the DOS interpreter are reached
// through C: or through drives of their own. What DOS cannot name (long names, blanks,
// characters DOSBox cannot quote) is reached through links with short names in a
// temporary folder of the program's own, which stays until that DOSBox has ended.
// DOSBox gets each of its commands as a separate argument; no shell is involved.
// Its shell speaks German through a language file of ours, unless the user's own DOSBox
// settings name a language file that DOSBox can load.
#include "core/CodePage.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

struct SteppingCopies;
struct LinkFolders;

// The DOSBox program on PATH, or an empty string.
QString DosBoxProgram();
bool DosBoxInstalled();

// DOSBox's shell reads a batch file line by line, opening it anew for each: a larger one
// would take longer to step through than anyone steps.
constexpr qint64 MaxSteppingDocument = 8 * 1024 * 1024;

// One run: what runs, on which document, how, and with which start parameter.
struct DosBoxJob {
    QString interpreterFile;  // a DOS command interpreter to run; empty: DOSBox's own shell
    QString documentPath;     // the document's host path; may be empty
    QString parameter;        // the start parameter as typed, quotes included
    QString currentFolder;    // becomes C:
    bool debugRun = false;    // the interpreter steps through the file ("/Y")
    bool closeAfterRun = false; // DOS ends after the run ("/C", else "/K")
    core::CharacterSet characterSet = core::CharacterSet::Ansi; // the document's, in which DOS reads our text
    // DOSBox's own shell runs a stepping copy of the document (debug run), which waits
    // before the lines (from 1) with stops, or before every line when there are none.
    bool stepping = false;
    std::vector<std::size_t> stops = {};
};

// What is started: the program, its arguments and its working folder.
struct DosBoxCall {
    QString program;
    QStringList arguments;
    QString workingFolder;
    QString markerFolder; // of a stepping run: where DOS writes its markers; else empty
    // The user's DOSBox settings that are there but are no readable file, which DOSBox
    // starts without; else empty.
    QString unreadableSettings;
    // The run's own folder, which goes when the call does unless its DOSBox got it; none
    // for a stepping run, which uses the program's folder.
    std::shared_ptr<LinkFolders> folders;
    std::shared_ptr<SteppingCopies> stepping = {}; // of a stepping run: its copies
};

// DOSBox's arguments for the job; links are made as needed. The start parameter's words
// reach DOS as typed, so what the user quoted stays quoted, and in the document's
// character set: through a batch file of ours in the run's folder when they hold
// characters beyond ASCII. Nothing when the translated tail is too long for DOS or holds
// a line break, or a folder, link or that batch file cannot be made.
// A stepping job's copy lies in the run's folder of links, under the document's DOS name
// (a short one where it has none), on a drive of its own, where its markers go too; a
// start-up command after the run marks the end. Nothing when the document cannot be read.
std::optional<DosBoxCall> PrepareDosBox(const DosBoxJob &job);

// Starts the call so that it runs to its end whatever the program does; its folder goes
// when that DOSBox has ended (platform/RunKeeper.h). A stepping job's call is started by
// StartStepping (platform/SteppingRun.h).
bool StartDetached(const DosBoxCall &call);

} // namespace platform
