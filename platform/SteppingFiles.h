// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files of a stepping run in the run's folder: the stepping copies of the document and
// of the batch files it calls from its own folder, the wait program, and the file that
// wakes it. The copies' wait lines are switched in place while the run goes.
#include "core/CodePage.h"
#include "core/SteppingCopy.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <memory>
#include <vector>

namespace platform {

struct SteppedFile {
    QString dosName;   // the file's DOS name, as the panel names a called file
    QString copyPath;  // its copy's host path
    QStringList lines; // the original's lines, as the editor counts them
    core::SteppingCopyText copy;
    std::vector<bool> on; // which of its waits are switched on
};

struct SteppingCopies {
    QString folder; // the run's folder, the drive of the copies
    char drive = 0;
    std::vector<SteppedFile> files; // the document first
};

// Writes the wait program and the copies into the run's folder, the document's under
// copyName. The document waits at the stops (from 1), or at every line when there are
// none; the called files then wait at every line too, else nowhere. Nothing when a file
// cannot be read or written.
std::shared_ptr<SteppingCopies> WriteSteppingCopies(const QString &documentPath, const QString &runFolder, char drive,
                                                    const QString &copyName, const std::vector<std::size_t> &stops,
                                                    core::CharacterSet characterSet);

// Switches the file's waits in place, those that differ only; a wait counts as switched
// once it is written. False when one could not be.
bool SwitchWaits(SteppingCopies &copies, std::size_t file, const std::vector<bool> &on);

// Lets the waiting wait program go on: GO.TXT is written whole, under another name first.
bool WakeWaitProgram(const QString &runFolder);

} // namespace platform
