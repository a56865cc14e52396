// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printer set-up dialog "PrinterSetupDialog1": printer, paper size and orientation of
// the current printer, without printing. Qt has no such dialog of its own.
#include <memory>

class QPrinter;
class QWidget;

namespace platform {

enum class SetupOutcome { Accepted, Cancelled, Failed };

// Opens the dialog on the current printer (the default printer while there is none yet).
// OK makes the choice the current printer, made at first use; Cancel changes nothing.
// Failed when no printer is installed or a job is still open.
SetupOutcome ShowPrinterSetup(std::unique_ptr<QPrinter> &printer, QWidget *owner);

} // namespace platform
