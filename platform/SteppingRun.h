// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A stepping run: DOSBox's own shell runs a stepping copy of the document, which writes
// markers before the lines it waits at; DOSBox is kept and followed until it ends.
#include "core/CodePage.h"

#include <QStringList>

#include <cstddef>
#include <functional>

namespace platform {

struct DosBoxCall;

// What a stepping run tells as it goes, each from the event loop.
struct SteppingReports {
    std::function<void()> started;
    // The run waits before this line (from 1); DOS's environment there, "NAME=WERT" each.
    std::function<void(std::size_t line, const QStringList &environment)> waiting;
    // The batch file has ended, or DOSBox has (the batch file's EXIT, the window closed).
    std::function<void()> ended;
};

// Starts a stepping job's call and keeps DOSBox until it ends, reading the markers in the
// document's character set as DOS writes them and telling reports. When the program
// ends first, DOSBox ends with it: its drives go with the program's folder of links.
bool StartStepping(const DosBoxCall &call, const SteppingReports &reports, core::CharacterSet characterSet);

} // namespace platform
