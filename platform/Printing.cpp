// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Printing.h"

#include "core/PrintLayout.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QTextDocument>

#include <algorithm>

namespace platform {
namespace {

bool JobOpen = false;

// The controls of Qt's Unix print dialog that choose a print range ("Bereich drucken":
// all, pages from/to, a page list, current page, selection), a page set and the reverse
// order. They are private: these are their object names in Qt's own form.
const char *const PageChoiceControls[] = {
    "gbPrintRange", "printAll",         "printRange",     "from",         "to",           "pagesRadioButton",
    "pagesLineEdit", "printCurrentPage", "printSelection", "pageSetLabel", "pageSetCombo", "reverse"};

// The job options that Qt's CUPS engine hands to CUPS, a flat list of names and values,
// live in the printer's engine under this private key (Qt's PPK_CupsOptions).
const auto CupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// CUPS options that would print part of the document or in another order.
const QString PageChoiceOptions[] = {QStringLiteral("page-ranges"), QStringLiteral("page-set"),
                                     QStringLiteral("outputorder")};

void HidePageChoices(QWidget &dialog)
{
    for (const char *name : PageChoiceControls)
        for (QWidget *control : dialog.findChildren<QWidget *>(QString::fromLatin1(name))) {
            control->setVisible(false);
            control->setEnabled(false);
        }
}

// All pages, all page sets, first page first: Qt's print dialog and the job options of
// CUPS could otherwise print part of the document, or print it in reverse.
void PrintWholeDocument(QPrinter &printer)
{
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
    printer.setPageOrder(QPrinter::FirstPageFirst);
    QPrintEngine *engine = printer.printEngine();
    if (!engine)
        return;
    const QStringList options = engine->property(CupsOptionsKey).toStringList();
    QStringList kept;
    for (qsizetype i = 0; i + 1 < options.size(); i += 2)
        if (std::find(std::begin(PageChoiceOptions), std::end(PageChoiceOptions), options[i])
            == std::end(PageChoiceOptions))
            kept << options[i] << options[i + 1];
    if (kept.size() != options.size())
        engine->setProperty(CupsOptionsKey, kept);
}

// Qt's Unix print dialog offers the page choices even without PrintPageRange, and its
// setVisible and its change of printer show and enable them again: they are hidden each
// time it is shown, after Qt has set it up, and after each change of printer.
class TPrintDialog : public QPrintDialog
{
public:
    TPrintDialog(QPrinter *printer, QWidget *owner) : QPrintDialog(printer, owner)
    {
        // Connected after Qt's own handler, so it runs after it.
        if (auto *printers = findChild<QComboBox *>(QStringLiteral("printers")))
            connect(printers, &QComboBox::currentIndexChanged, this, [this] { HidePageChoices(*this); });
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        HidePageChoices(*this);
        QPrintDialog::showEvent(event);
    }
};

} // namespace

std::unique_ptr<QPrinter> MakePrinter()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(QString());
    return printer;
}

bool IsUsablePrinter(const QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty()
           && QPrinterInfo::availablePrinterNames().contains(printer.printerName());
}

core::PrintMetrics ChannelMetrics(const QFont &font, const QPrinter &printer)
{
    const QFontMetrics measure(font, &printer);
    core::PrintMetrics metrics;
    // The layout measures starts of the rest of a line: they are read in place, not copied.
    metrics.TextWidth = [measure](std::u16string_view text) {
        return measure.horizontalAdvance(
            QString::fromRawData(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size())));
    };
    metrics.TextHeight = measure.height();
    metrics.CharHeight = measure.height();
    metrics.AverageCharWidth = measure.averageCharWidth();
    metrics.PageWidth = printer.width();
    metrics.PageHeight = printer.height();
    return metrics;
}

bool RunPrintDialog(QPrinter &printer, QWidget *owner)
{
    TPrintDialog dialog(&printer, owner);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    dialog.setAccessibleName(QStringLiteral("Drucken"));
    // The printer's properties (shown with the page size) and copies; no page range, no
    // selection, no print to file.
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies);
    return ShowModal(dialog) == QDialog::Accepted;
}

PrintOutcome PrintEditorText(std::unique_ptr<QPrinter> &printer, const QString &text, const QWidget &editor,
                             QWidget *owner)
{
    try {
        if (JobOpen || QPrinterInfo::availablePrinters().isEmpty())
            return PrintOutcome::Failed;
        if (!printer) {
            if (QPrinterInfo::defaultPrinter().isNull())
                return PrintOutcome::Failed;
            printer = MakePrinter();
        }
        if (!IsUsablePrinter(*printer))
            return PrintOutcome::Failed;
        if (!OpenPrintDialog(*printer, owner))
            return PrintOutcome::Cancelled;
        if (!IsUsablePrinter(*printer))
            return PrintOutcome::Failed;
        // Whatever the dialog or the printer's own settings chose, the job is the whole
        // document in its order.
        PrintWholeDocument(*printer);
        const std::vector<std::u16string> lines = core::PrintLines(text.toStdU16String());
        const QFont font = PrinterFont(editor.font(), editor.logicalDpiY());
        const QColor colour = InkOnPaper(editor.palette().color(QPalette::Active, QPalette::Text));
        return PrintPlainText(*printer, lines, font, colour) ? PrintOutcome::Printed : PrintOutcome::Failed;
    } catch (...) {
        return PrintOutcome::Failed;
    }
}

QColor InkOnPaper(const QColor &textColour)
{
    // A dark desktop theme gives the editor light text, which would print almost invisibly
    // on white paper.
    constexpr int LightestReadableInk = 110;
    return textColour.lightness() > LightestReadableInk ? QColor(Qt::black) : textColour;
}

QFont PrinterFont(const QFont &editorFont, int screenDotsPerInch)
{
    QFont font(editorFont.family());
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    const int points = editorFont.pixelSize() > 0
                           ? core::PointSizeFromPixels(editorFont.pixelSize(), screenDotsPerInch)
                           : qRound(editorFont.pointSizeF());
    font.setPointSize(qMax(1, points));
    return font;
}

bool PrintPlainText(QPrinter &printer, const std::vector<std::u16string> &lines, const QFont &font,
                    const QColor &colour)
{
    if (JobOpen)
        return false;
    JobOpen = true;
    const auto closeJob = qScopeGuard([] { JobOpen = false; });

    printer.setDocName(QString());
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setFont(font);
    painter.setPen(colour);
    const int ascent = QFontMetrics(font, &printer).ascent();
    bool firstPage = true;
    // Each page is drawn as soon as it is laid out, and the event loop runs after it, so
    // that the window stays usable however long the document is.
    const auto draw = [&](const std::vector<core::PrintPage> &pages) {
        for (const core::PrintPage &page : pages) {
            if (!firstPage && !printer.newPage())
                return false;
            firstPage = false;
            for (const core::PrintRun &run : page.Runs)
                painter.drawText(QPoint(run.X, run.Y + ascent), QString::fromStdU16String(run.Text));
            QCoreApplication::processEvents();
        }
        return true;
    };
    // Qt's printers cannot cancel a job once it has begun: a job that fails is ended as
    // far as it got.
    core::PrintChannel channel(ChannelMetrics(font, printer));
    bool drawn = true;
    channel.PageEnded = [&] { drawn = drawn && draw(channel.TakeCompletePages()); };
    for (const std::u16string &line : lines) {
        channel.WriteLine(line);
        if (!drawn) {
            painter.end();
            return false;
        }
    }
    drawn = draw(channel.Finish());
    return painter.end() && drawn;
}

bool PrintJobOpen() { return JobOpen; }

} // namespace platform
