// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Printing the editor's text as a plain listing on the current printer: the print dialog,
// then one job drawn through the plain-text printer channel.
#include "core/PrintLayout.h"

#include <QColor>
#include <QFont>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPrinter;
class QWidget;

namespace platform {

enum class PrintOutcome { Printed, Cancelled, Failed };

// A printer for the system's default printer, in the printer's own resolution.
std::unique_ptr<QPrinter> MakePrinter();

// A printer that a job can go to: one of the installed printers, not a file.
bool IsUsablePrinter(const QPrinter &printer);

// The print dialog "PrintDialog1" on the printer: printer, its properties and the number
// of copies, which stay with the printer; no page range, page set or reverse order.
// True when the user chose to print.
bool RunPrintDialog(QPrinter &printer, QWidget *owner);
// How printing opens its dialog; tests answer the real one or put their own in its place.
inline std::function<bool(QPrinter &, QWidget *)> OpenPrintDialog = RunPrintDialog;

// The print dialog on the current printer (made at first use for the default printer),
// then the editor's text, lines separated by '\n', as one job in the editor's font, in its text colour where that reads on paper. Failed: no printer installed, no default printer,
// a printer that cannot be opened, or a job that is still open.
PrintOutcome PrintEditorText(std::unique_ptr<QPrinter> &printer, const QString &text, const QWidget &editor,
                             QWidget *owner);

// The editor's font for the printer: same family, regular, in whole points.
QFont PrinterFont(const QFont &editorFont, int screenDotsPerInch);
// The printer's ink: the editor's text colour, or black where that is too light to read
// on white paper.
QColor InkOnPaper(const QColor &textColour);

// The font's measurements on the printer, in its device pixels, for the layout.
core::PrintMetrics ChannelMetrics(const QFont &font, const QPrinter &printer);

// One job on the printer, without a document name: lays the lines out and draws them
// page by page, letting the event loop run between pages. False when the job cannot
// be opened or finished (a failed job is cancelled), or another job is still open.
bool PrintPlainText(QPrinter &printer, const std::vector<std::u16string> &lines, const QFont &font,
                    const QColor &colour);

// True from the start of a job until it is handed over.
bool PrintJobOpen();

} // namespace platform
