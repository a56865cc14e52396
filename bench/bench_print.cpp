// SPDX-License-Identifier: GPL-3.0-or-later
// Time to lay out and hand over a 10,000-line listing and a document of one
// 1,000,000-character line, and the longest time the event loop waited meanwhile (how
// long the window could not respond).
//   bench_print            prints to a PDF file
//   bench_print QUEUE      also prints to that CUPS queue (it receives three jobs of each)
#include "core/PrintLayout.h"
#include "platform/Printing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int LineCount = 10000;
constexpr int LongLineLength = 1000000;
constexpr int Rounds = 3;

// Batch-file lines of the usual kinds, with a tab now and then, umlauts, a line far too
// wide for the page every 50 lines and a form feed every 1,000.
std::vector<std::u16string> Document()
{
    const QString kinds[] = {
        QStringLiteral("@ECHO OFF"),
        QStringLiteral("REM Sicherung der Daten für Müller & Söhne"),
        QStringLiteral("IF EXIST C:\\DATEN\\*.DAT COPY C:\\DATEN\\*.DAT A:\\ > NUL"),
        QStringLiteral("\tIF ERRORLEVEL 1 GOTO FEHLER"),
        QStringLiteral("FOR %%D IN (*.TXT) DO TYPE %%D"),
        QStringLiteral(""),
        QStringLiteral(":ENDE\tREM Sprungmarke"),
    };
    std::vector<std::u16string> lines;
    lines.reserve(LineCount);
    for (int i = 0; i < LineCount; ++i) {
        QString line = kinds[i % std::size(kinds)];
        if (i % 50 == 49)
            line = QStringLiteral("ECHO ") + QString(195, QLatin1Char('x'));
        if (i % 1000 == 999)
            line = QStringLiteral("\f");
        lines.push_back(line.toStdU16String());
    }
    return lines;
}

// One line far longer than any page, of words and umlauts without a tab to cut it short.
std::vector<std::u16string> LongLineDocument()
{
    const QString words = QStringLiteral("SET PFAD=%PFAD%;C:\\DATEN\\Müller ECHO Söhne & Co. ");
    QString line;
    line.reserve(LongLineLength + words.size());
    while (line.size() < LongLineLength)
        line += words;
    line.truncate(LongLineLength);
    return {line.toStdU16String()};
}

struct Figures {
    double milliseconds = 0;
    double longestWaitMs = 0;
    bool printed = false;
};

// One job, with a timer that notes every turn of the event loop while it is open.
Figures PrintOnce(QPrinter &printer, const std::vector<std::u16string> &lines, const QFont &font)
{
    Figures figures;
    QElapsedTimer clock;
    qint64 lastTurn = -1;
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (lastTurn >= 0)
            figures.longestWaitMs = std::max(figures.longestWaitMs, (now - lastTurn) / 1e6);
        lastTurn = now;
    });
    turns.start();
    clock.start();
    lastTurn = 0;
    figures.printed = platform::PrintPlainText(printer, lines, font, Qt::black);
    const qint64 end = clock.nsecsElapsed();
    figures.milliseconds = end / 1e6;
    figures.longestWaitMs = std::max(figures.longestWaitMs, (end - lastTurn) / 1e6);
    turns.stop();
    return figures;
}

double LayoutMilliseconds(QPrinter &printer, const std::vector<std::u16string> &lines, const QFont &font,
                          std::size_t &pages)
{
    const core::PrintMetrics measure = platform::ChannelMetrics(font, printer);
    QElapsedTimer clock;
    clock.start();
    pages = core::LayOutPrint(lines, measure).size();
    return clock.nsecsElapsed() / 1e6;
}

void Report(const char *target, std::vector<Figures> runs)
{
    std::sort(runs.begin(), runs.end(), [](const Figures &a, const Figures &b) { return a.milliseconds < b.milliseconds; });
    double longestWait = 0;
    bool allPrinted = true;
    for (const Figures &run : runs) {
        longestWait = std::max(longestWait, run.longestWaitMs);
        allPrinted = allPrinted && run.printed;
    }
    std::printf("%-22s lay out and hand over: best %8.1f ms, median %8.1f ms; longest event-loop wait %6.1f ms%s\n",
                target, runs.front().milliseconds, runs[runs.size() / 2].milliseconds, longestWait,
                allPrinted ? "" : "  (A JOB FAILED)");
}

// Lays the document out alone, then prints it to the PDF file and to the queue if any.
void MeasureDocument(const char *title, const std::vector<std::u16string> &lines, const QFont &font, QPrinter &file,
                     QPrinter *queue)
{
    std::size_t pages = 0;
    std::vector<double> layouts;
    for (int i = 0; i < Rounds; ++i)
        layouts.push_back(LayoutMilliseconds(file, lines, font, pages));
    std::sort(layouts.begin(), layouts.end());
    std::printf("%s: %zu pages at %d dpi, font %s %d pt\n", title, pages, file.resolution(),
                qPrintable(QFontInfo(font).family()), font.pointSize());
    std::printf("%-22s lay out only:          best %8.1f ms, median %8.1f ms\n", "layout", layouts.front(),
                layouts[layouts.size() / 2]);

    std::vector<Figures> runs;
    for (int i = 0; i < Rounds; ++i)
        runs.push_back(PrintOnce(file, lines, font));
    Report("PDF file", runs);
    std::printf("%-22s %lld bytes\n", "PDF size", static_cast<long long>(QFileInfo(file.outputFileName()).size()));

    if (queue) {
        runs.clear();
        for (int i = 0; i < Rounds; ++i)
            runs.push_back(PrintOnce(*queue, lines, font));
        Report(qPrintable(QStringLiteral("CUPS queue ") + queue->printerName()), runs);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QFont editorFont(QStringLiteral("Courier"));
    editorFont.setPixelSize(13);
    const QFont font = platform::PrinterFont(editorFont, 96);

    QTemporaryDir folder;
    QPrinter file(QPrinter::HighResolution);
    file.setOutputFileName(folder.path() + QStringLiteral("/bench.pdf"));
    std::unique_ptr<QPrinter> queue;
    if (argc > 1) {
        queue = std::make_unique<QPrinter>(QPrinter::HighResolution);
        queue->setPrinterName(QString::fromLocal8Bit(argv[1]));
        if (!platform::IsUsablePrinter(*queue) || queue->printerName() != QString::fromLocal8Bit(argv[1])) {
            std::printf("no such CUPS queue: %s\n", argv[1]);
            return 1;
        }
    }
    MeasureDocument(qPrintable(QStringLiteral("%1 lines").arg(LineCount)), Document(), font, file, queue.get());
    MeasureDocument(qPrintable(QStringLiteral("one line of %1 characters").arg(LongLineLength)), LongLineDocument(),
                    font, file, queue.get());
    return 0;
}
