// SPDX-License-Identifier: GPL-3.0-or-later
// Printing and the printer set-up through the main window's handlers: on a system
// without any printer, and through a real CUPS queue whose jobs are read back.
#include "platform/Printing.h"
#include "tests/TestSupport.h"
#include "ui/MainUnit.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPageLayout>
#include <QPointer>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>

#include <unistd.h>

namespace {

const QString DriverProblem =
    QStringLiteral("Problem mit dem Druckertreiber. Bitte prüfen Sie, ob ein Drucker installiert ist.");
const QString NoPrinterInstalled = QStringLiteral(
    "Kein Drucker installiert. Bitte installieren Sie einen Drucker über Systemsteuerung - Drucker.");
// Set in the copy of this program that runs with no CUPS server to talk to.
const char *const NoPrinterRun = "TAMREL_TEST_NO_PRINTER";

QString Run(const QString &program, const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForFinished(60000);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAll());
}

// Answers every message box that opens while action runs with Enter, and returns their texts.
QStringList MessagesDuring(const std::function<void()> &action)
{
    QStringList texts;
    QPointer<QWidget> answered;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box == answered)
            return;
        answered = box;
        texts << box->text();
        testsupport::PressKey(box, Qt::Key_Return);
    });
    timer.start();
    action();
    return texts;
}

// Two raw CUPS queues whose backend, a script of ours, keeps each job's data, queue and
// arguments as files in a folder of the test's. cupsd runs a backend of mode 0700 as root.
class KeepingQueue
{
public:
    // Empty when the queue is ready, else why it cannot be set up here.
    QString SetUp()
    {
        if (geteuid() != 0)
            return QStringLiteral("installing a CUPS backend needs root");
        const QStringList sbin = {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")};
        cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), sbin);
        lpadmin = QStandardPaths::findExecutable(QStringLiteral("lpadmin"), sbin);
        if (lpadmin.isEmpty())
            lpadmin = QStandardPaths::findExecutable(QStringLiteral("lpadmin"));
        for (const char *tool : {"lp", "lpstat", "pdfinfo", "pdftotext"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return QStringLiteral("%1 is not installed (packages cups, poppler-utils)").arg(QLatin1String(tool));
        if (cupsd.isEmpty() || lpadmin.isEmpty() || !QDir(BackendFolder).exists())
            return QStringLiteral("CUPS is not installed (package cups)");
        if (!SchedulerRunning() && !StartScheduler())
            return QStringLiteral("cupsd could not be started");

        const QString pid = QString::number(QCoreApplication::applicationPid());
        backend = QStringLiteral("tamreltest%1").arg(pid);
        Queue = QStringLiteral("TamrelTest%1").arg(pid);
        OtherQueue = QStringLiteral("TamrelTestB%1").arg(pid);
        Jobs = testsupport::NewScratchFolder();
        backendPath = BackendFolder + QLatin1Char('/') + backend;
        testsupport::WriteFile(backendPath, BackendScript().toUtf8());
        QFile::setPermissions(backendPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const QString &name : {Queue, OtherQueue}) {
            int exitCode = 0;
            const QString output = Run(lpadmin, {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                                                 backend + QStringLiteral(":/")},
                                       &exitCode);
            if (exitCode != 0)
                return QStringLiteral("lpadmin refused the queue: ") + output;
        }
        // The queue is this program's default printer; the system's default stays as it is.
        qputenv("LPDEST", Queue.toLocal8Bit());
        return KeepsJobs() ? QString()
                           : QStringLiteral("a job sent with lp did not arrive through the test's backend "
                                            "(see /var/log/cups/error_log)");
    }

    void TearDown()
    {
        for (const QString &name : {Queue, OtherQueue})
            if (!name.isEmpty())
                Run(lpadmin, {QStringLiteral("-x"), name});
        if (!backendPath.isEmpty())
            QFile::remove(backendPath);
        if (scheduler) {
            scheduler->terminate();
            scheduler->waitForFinished(10000);
        }
    }

    QStringList JobFiles() const
    {
        return QDir(Jobs).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    }

    QString Queue;      // this program's default printer
    QString OtherQueue;
    QString Jobs;

private:
    static inline const QString BackendFolder = QStringLiteral("/usr/lib/cups/backend");

    QString BackendScript() const
    {
        return QStringLiteral(
                   "#!/bin/sh\n"
                   "# Keeps each job of the Tamrel printing test as a file.\n"
                   "if [ $# -eq 0 ]; then echo 'direct %1 \"Unknown\" \"Tamrel test printer\"'; exit 0; fi\n"
                   "out='%2'/job-$1\n"
                   "printf '%s\\n' \"$PRINTER\" \"$@\" > \"$out.args\"\n"
                   "if [ -n \"$6\" ]; then cp \"$6\" \"$out.part\"; else cat > \"$out.part\"; fi\n"
                   "mv \"$out.part\" \"$out.pdf\"\n")
            .arg(backend, Jobs);
    }

    // A job sent with lp arrives, so that a missing job later is the program's fault.
    bool KeepsJobs() const
    {
        const QString probe = Jobs + QStringLiteral("/probe.txt");
        testsupport::WriteFile(probe, "probe\n");
        int exitCode = 0;
        Run(QStringLiteral("lp"), {QStringLiteral("-d"), Queue, probe}, &exitCode);
        QFile::remove(probe);
        for (int tries = 0; exitCode == 0 && tries < 200 && JobFiles().isEmpty(); ++tries)
            QTest::qWait(100);
        const QStringList kept = JobFiles();
        for (const QString &file : QDir(Jobs).entryList(QDir::Files))
            QFile::remove(Jobs + QLatin1Char('/') + file);
        return !kept.isEmpty();
    }

    bool SchedulerRunning() const
    {
        return Run(QStringLiteral("lpstat"), {QStringLiteral("-r")}).startsWith(QStringLiteral("scheduler is running"));
    }

    bool StartScheduler()
    {
        scheduler = std::make_unique<QProcess>();
        scheduler->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        scheduler->start(cupsd, {QStringLiteral("-f")});
        if (!scheduler->waitForStarted())
            return false;
        for (int tries = 0; tries < 100 && !SchedulerRunning(); ++tries)
            QTest::qWait(100);
        return SchedulerRunning();
    }

    QString cupsd, lpadmin, backend, backendPath;
    std::unique_ptr<QProcess> scheduler; // only when this test started it
};

// What the job's PDF says about itself.
struct Job {
    int pages = 0;
    QSizeF pageSize;          // points
    QStringList pageTexts;    // pdftotext -layout, one entry per page
    QStringList arguments;    // the queue, then the backend's: job id, user, title, copies, options, file
    QList<QList<double>> lineTops; // of each page's printed lines, in points from the top
};

Job ReadJob(const QString &pdf)
{
    Job job;
    const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
    job.pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(info);
    job.pageSize = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    job.pageTexts = Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                        .split(QLatin1Char('\f'));
    if (!job.pageTexts.isEmpty() && job.pageTexts.last().trimmed().isEmpty())
        job.pageTexts.removeLast();
    const QString boxes = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const QRegularExpression top(QStringLiteral("<word [^>]*yMin=\"([\\d.]+)\""));
    for (const QString &page : boxes.split(QStringLiteral("<page ")).mid(1)) {
        QList<double> tops;
        for (const auto &word : top.globalMatch(page)) {
            const double y = word.captured(1).toDouble();
            if (tops.isEmpty() || y > tops.last() + 0.5)
                tops << y;
        }
        job.lineTops << tops;
    }
    QString argumentsFile = pdf;
    argumentsFile.replace(QStringLiteral(".pdf"), QStringLiteral(".args"));
    job.arguments = QString::fromUtf8(testsupport::ReadFile(argumentsFile)).split(QLatin1Char('\n'));
    return job;
}

QStringList Lines(const QString &pageText)
{
    QStringList lines;
    for (const QString &line : pageText.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}

// The controls of Qt's print dialog under "Einstellungen >>" that choose part of the
// document, a page set or the reverse order, by their object names in Qt's form.
const char *const PageChoiceControls[] = {
    "gbPrintRange", "printAll",         "printRange",     "from",         "to",           "pagesRadioButton",
    "pagesLineEdit", "printCurrentPage", "printSelection", "pageSetLabel", "pageSetCombo", "reverse"};

// Each such control exists, and can be neither seen nor used.
void VerifyPageChoicesGone(QWidget *dialog)
{
    for (const char *name : PageChoiceControls) {
        QWidget *control = dialog->findChild<QWidget *>(QString::fromLatin1(name));
        QVERIFY2(control, name);
        QVERIFY2(!control->isVisibleTo(dialog), name);
        QVERIFY2(!control->isEnabled(), name);
    }
}

// Clicks each control (hidden and disabled, it takes no click), then sets them directly
// to pages 2 to 3, odd pages and reverse order, as if they could be reached: Qt reads
// their state when the dialog is accepted.
void ChoosePartOfTheDocument(QWidget *dialog)
{
    for (const char *name : PageChoiceControls)
        QTest::mouseClick(dialog->findChild<QWidget *>(QString::fromLatin1(name)), Qt::LeftButton);
    dialog->findChild<QRadioButton *>(QStringLiteral("printRange"))->setChecked(true);
    dialog->findChild<QSpinBox *>(QStringLiteral("from"))->setValue(2);
    dialog->findChild<QSpinBox *>(QStringLiteral("to"))->setValue(3);
    auto *pageSet = dialog->findChild<QComboBox *>(QStringLiteral("pageSetCombo"));
    pageSet->setCurrentIndex(pageSet->findText(QStringLiteral("Ungerade Seiten")));
    dialog->findChild<QCheckBox *>(QStringLiteral("reverse"))->setChecked(true);
}

// A printer already set to a part of the document, even pages and reverse order, on
// the printer itself and in the job options that Qt hands to CUPS.
void PresetPartOfTheDocument(QPrinter &printer)
{
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    printer.setPageOrder(QPrinter::LastPageFirst);
    const auto cupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
    printer.printEngine()->setProperty(cupsOptions, QStringList{QStringLiteral("page-ranges"), QStringLiteral("2-3"),
                                                                QStringLiteral("page-set"), QStringLiteral("even"),
                                                                QStringLiteral("outputorder"), QStringLiteral("reverse")});
}

} // namespace

// The tests that print through the real queue say plainly why they cannot run here.
#define SKIP_WITHOUT_QUEUE()                                                              \
    do {                                                                                  \
        if (!queueProblem.isEmpty())                                                      \
            QSKIP(qPrintable(QStringLiteral("no CUPS queue of the test's own: ") + queueProblem)); \
    } while (false)

class PrintingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void withoutPrinter();
    void secondJobWhileOneIsOpen();
    void cancelPrintsNothing();
    void realPrint();
    void wholeDocumentWhateverWasChosen_data();
    void wholeDocumentWhateverWasChosen();
    void emptyDocumentStillMakesAJob();
    void inkReadableOnPaper_data();
    void inkReadableOnPaper();
    void setupChoiceIsUsedByTheNextPrint();
    void printStartedWhileAJobIsOpen();

private:
    // Prints through the handler with the print dialog answered by Enter, checks the
    // messages that appeared meanwhile, and returns the job's file.
    QString PrintAnswered(const std::function<void(QWidget *)> &beforeEnter = {},
                          const QStringList &expectedMessages = {});
    // The one job that arrives after the jobs in before.
    QString WaitForJob(const QStringList &before);

    KeepingQueue queue;
    QString queueProblem;
};

void PrintingTest::initTestCase()
{
    testsupport::WriteValidConfiguration();
    if (!qEnvironmentVariableIsSet(NoPrinterRun))
        queueProblem = queue.SetUp();
}

void PrintingTest::cleanupTestCase() { queue.TearDown(); }

void PrintingTest::init() { testsupport::StartProgram(); }

void PrintingTest::cleanup()
{
    Main->Edit->SetModified(false);
    testsupport::StopProgram();
}

QString PrintingTest::WaitForJob(const QStringList &before)
{
    QStringList arrived;
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT(queue.JobFiles().size() > before.size(), 30000);
        for (const QString &file : queue.JobFiles())
            if (!before.contains(file))
                arrived << file;
        QCOMPARE(arrived.size(), 1);
    }();
    return arrived.isEmpty() ? QString() : queue.Jobs + QLatin1Char('/') + arrived.first();
}

QString PrintingTest::PrintAnswered(const std::function<void(QWidget *)> &beforeEnter,
                                   const QStringList &expectedMessages)
{
    const QStringList before = queue.JobFiles();
    QString dialogName;
    auto *answer = testsupport::AnswerNextModal([&](QWidget *dialog) {
        dialogName = dialog->objectName();
        if (beforeEnter)
            beforeEnter(dialog);
        testsupport::PressKey(dialog, Qt::Key_Return);
    });
    const QStringList messages = MessagesDuring([] { Main->TBDruckenClick(); });
    [&] {
        QVERIFY(answer->seen);
        QCOMPARE(dialogName, QStringLiteral("PrintDialog1"));
        QCOMPARE(messages, expectedMessages);
    }();
    return WaitForJob(before);
}

// With no CUPS server there is no printer. Run in a copy of this program, because the
// CUPS library keeps the server it first talked to.
void PrintingTest::withoutPrinter()
{
    if (!qEnvironmentVariableIsSet(NoPrinterRun)) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(NoPrinterRun), QStringLiteral("1"));
        environment.insert(QStringLiteral("CUPS_SERVER"), testsupport::NewScratchFolder() + QStringLiteral("/no-cupsd"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("withoutPrinter")});
        QVERIFY(child.waitForFinished(120000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
        return;
    }

    QVERIFY(QPrinterInfo::availablePrinters().isEmpty());
    QTest::keyClicks(Main->Edit, QStringLiteral("ECHO"));
    for (int round = 0; round < 2; ++round) {
        QCOMPARE(MessagesDuring([] { Main->MDruckereinrichtungClick(); }), QStringList{NoPrinterInstalled});
        QCOMPARE(MessagesDuring([] { Main->TBDruckenClick(); }), QStringList{DriverProblem});
        QCOMPARE(MessagesDuring([] { Main->MDruckenClick(); }), QStringList{DriverProblem});
    }
    QVERIFY(Main->isVisible());
    QTest::keyClicks(Main->Edit, QStringLiteral(" OFF"));
    QCOMPARE(Main->Edit->PlainText(), QStringLiteral("ECHO OFF"));
}

// The event loop runs while a job is written, and a second job cannot start meanwhile.
void PrintingTest::secondJobWhileOneIsOpen()
{
    const QString folder = testsupport::NewScratchFolder();
    QPrinter first(QPrinter::HighResolution);
    first.setOutputFileName(folder + QStringLiteral("/first.pdf"));
    QPrinter second(QPrinter::HighResolution);
    second.setOutputFileName(folder + QStringLiteral("/second.pdf"));
    std::vector<std::u16string> lines;
    for (int i = 1; i <= 300; ++i)
        lines.push_back(QStringLiteral("Zeile %1").arg(i).toStdU16String());
    const QFont font = platform::PrinterFont(Main->Edit->font(), Main->Edit->logicalDpiY());

    int secondAttempts = 0;
    bool secondPrinted = true;
    QTimer during;
    during.setInterval(0);
    QObject::connect(&during, &QTimer::timeout, [&] {
        if (!platform::PrintJobOpen() || secondAttempts > 0)
            return;
        ++secondAttempts;
        secondPrinted = platform::PrintPlainText(second, lines, font, Qt::black);
    });
    during.start();
    QVERIFY(platform::PrintPlainText(first, lines, font, Qt::black));
    during.stop();
    QCOMPARE(secondAttempts, 1);
    QVERIFY(!secondPrinted);
    QVERIFY(!QFile::exists(folder + QStringLiteral("/second.pdf")));
    QVERIFY(!platform::PrintJobOpen());
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed (package poppler-utils)");
    const Job job = ReadJob(folder + QStringLiteral("/first.pdf"));
    QVERIFY(job.pages > 1);
    QCOMPARE(Lines(job.pageTexts.first()).first(), QStringLiteral("Zeile 1"));
    QCOMPARE(Lines(job.pageTexts.last()).last(), QStringLiteral("Zeile 300"));
}

// Cancelling the print dialog prints nothing and says nothing; the next job is the next print.
void PrintingTest::cancelPrintsNothing()
{
    SKIP_WITHOUT_QUEUE();
    Main->Edit->SetPlainText(QStringLiteral("ABGEBROCHEN"));
    const int before = int(queue.JobFiles().size());
    auto *answer = testsupport::AnswerNextModal([](QWidget *dialog) { testsupport::PressKey(dialog, Qt::Key_Escape); });
    QCOMPARE(MessagesDuring([] { Main->TBDruckenClick(); }), QStringList());
    QVERIFY(answer->seen);
    QCOMPARE(answer->className, QStringLiteral("QPrintDialog"));

    Main->Edit->SetPlainText(QStringLiteral("GEDRUCKT"));
    const QString pdf = PrintAnswered();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(int(queue.JobFiles().size()), before + 1);
    QCOMPARE(Lines(ReadJob(pdf).pageTexts.value(0)), QStringList{QStringLiteral("GEDRUCKT")});
}

// Umlauts, a line too long for the page, a tab and a form feed through the real print
// path; two copies go to the printer, the text is sent once.
void PrintingTest::realPrint()
{
    SKIP_WITHOUT_QUEUE();
    QString longLine;
    for (int i = 0; i < 20; ++i)
        longLine += QStringLiteral("%1123456789").arg(i % 10);
    const QString umlauts = QStringLiteral("Grüße aus Köln: ÄÖÜ äöü ß");
    Main->Edit->SetPlainText(umlauts + QLatin1Char('\n') + longLine + QStringLiteral("\nA\tB\n\f\nSeite zwei\n"));

    QString chosenPrinter;
    QStringList printerChoice;
    bool properties = false;
    const Job job = ReadJob(PrintAnswered([&](QWidget *dialog) {
        if (auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"))) {
            chosenPrinter = printers->currentText();
            for (int i = 0; i < printers->count(); ++i)
                printerChoice << printers->itemText(i);
        }
        if (auto *button = dialog->findChild<QWidget *>(QStringLiteral("properties")))
            properties = button->isVisibleTo(dialog);
        if (auto *copies = dialog->findChild<QSpinBox *>(QStringLiteral("copies")))
            copies->setValue(2);
    }));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(chosenPrinter, queue.Queue);
    QVERIFY(properties);
    QCOMPARE(printerChoice, QPrinterInfo::availablePrinterNames()); // no printing to a file
    QCOMPARE(job.arguments.value(0), queue.Queue);
    QCOMPARE(job.arguments.value(3), QString()); // no document name
    QCOMPARE(job.arguments.value(4), QStringLiteral("2"));
    QCOMPARE(job.pages, 2);
    QCOMPARE(job.pageTexts.size(), 2);

    const QStringList first = Lines(job.pageTexts[0]);
    QVERIFY2(first.size() >= 4, qPrintable(job.pageTexts[0]));
    QCOMPARE(first.first(), umlauts);
    const QStringList pieces = first.mid(1, first.size() - 2);
    QVERIFY2(pieces.size() >= 2, qPrintable(job.pageTexts[0]));
    QCOMPARE(pieces.join(QString()), longLine);
    // pdftotext turns the tab's gap into blanks: B sits at the first tab stop.
    QCOMPARE(first.last(), QStringLiteral("A       B"));

    QCOMPARE(Lines(job.pageTexts[1]), QStringList{QStringLiteral("Seite zwei")});
    // The form-feed line left the first line of the new page empty: its text stands one
    // line lower than the first line of page 1.
    QCOMPARE(job.lineTops.size(), 2);
    QVERIFY(job.lineTops[0].size() >= 2 && job.lineTops[1].size() == 1);
    const double lineStep = job.lineTops[0][1] - job.lineTops[0][0];
    const double drop = job.lineTops[1][0] - job.lineTops[0][0];
    QVERIFY2(qAbs(drop - lineStep) < lineStep * 0.1, qPrintable(QStringLiteral("%1 %2").arg(drop).arg(lineStep)));
}

void PrintingTest::wholeDocumentWhateverWasChosen_data()
{
    QTest::addColumn<bool>("throughTheDialog");
    QTest::newRow("controls of the dialog") << true;
    QTest::newRow("printer set beforehand") << false;
}

// Neither the dialog nor the printer's own settings print part of the document, a page
// set or in reverse: the job the queue receives carries no such option and every page in
// order. The printer chosen in the dialog and the copies still count.
void PrintingTest::wholeDocumentWhateverWasChosen()
{
    SKIP_WITHOUT_QUEUE();
    QFETCH(bool, throughTheDialog);
    QStringList lines;
    for (int i = 1; i <= 200; ++i)
        lines << QStringLiteral("Zeile %1").arg(i);
    Main->Edit->SetPlainText(lines.join(QLatin1Char('\n')));
    if (!throughTheDialog) {
        Main->Printer = platform::MakePrinter();
        PresetPartOfTheDocument(*Main->Printer);
    }

    bool expanded = false;
    const Job job = ReadJob(PrintAnswered([&](QWidget *dialog) {
        if (!throughTheDialog)
            return;
        for (auto *button : dialog->findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("&Einstellungen >>")) {
                button->click();
                expanded = true;
            }
        VerifyPageChoicesGone(dialog);
        if (QTest::currentTestFailed())
            return;
        ChoosePartOfTheDocument(dialog);
        // A change of printer sets the dialog's controls up again.
        auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        printers->setCurrentIndex(printers->findText(queue.OtherQueue));
        VerifyPageChoicesGone(dialog);
        if (QTest::currentTestFailed())
            return;
        ChoosePartOfTheDocument(dialog);
        dialog->findChild<QSpinBox *>(QStringLiteral("copies"))->setValue(2);
    }));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(expanded, throughTheDialog);

    const QString options = job.arguments.value(5);
    QVERIFY2(options.contains(QStringLiteral("media=")), qPrintable(options));
    for (const QString &partial : {QStringLiteral("page-ranges="), QStringLiteral("page-set="),
                                   QStringLiteral("outputorder=reverse")})
        QVERIFY2(!options.contains(partial), qPrintable(options));
    QCOMPARE(job.arguments.value(0), throughTheDialog ? queue.OtherQueue : queue.Queue);
    QCOMPARE(job.arguments.value(4), throughTheDialog ? QStringLiteral("2") : QStringLiteral("1"));

    QVERIFY2(job.pages >= 3, qPrintable(QString::number(job.pages)));
    QCOMPARE(job.pageTexts.size(), job.pages);
    QStringList printed;
    for (const QString &page : job.pageTexts)
        printed += Lines(page);
    QCOMPARE(printed, lines);
}

void PrintingTest::emptyDocumentStillMakesAJob()
{
    SKIP_WITHOUT_QUEUE();
    const Job job = ReadJob(PrintAnswered());
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(job.pages, 1);
    QCOMPARE(Lines(job.pageTexts.value(0)), QStringList());
}

// The darkest grey (0 black, 255 white) on the job's first page, rendered by pdftoppm.
int DarkestInk(const QString &pdf)
{
    const QString image = pdf + QStringLiteral("-ink");
    Run(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("72"),
                                     QStringLiteral("-singlefile"), pdf, image});
    const QByteArray pgm = testsupport::ReadFile(image + QStringLiteral(".pgm"));
    // "P5 W H 255" and one byte a pixel after the header's last line break.
    int header = 0;
    for (int lineBreaks = 0; header < pgm.size() && lineBreaks < 3; ++header)
        lineBreaks += pgm[header] == '\n';
    int darkest = 255;
    for (int i = header; i < pgm.size(); ++i)
        darkest = qMin(darkest, int(static_cast<unsigned char>(pgm[i])));
    return darkest;
}

void PrintingTest::inkReadableOnPaper_data()
{
    QTest::addColumn<QColor>("textColour"); // the editor's, as the desktop's palette gives it
    QTest::newRow("dark text of a light desktop") << QColor(Qt::black);
    QTest::newRow("light text of a dark desktop") << QColor(0xee, 0xee, 0xee);
}

// The printout is dark ink on white paper whatever the desktop's colours: a dark theme's
// light text colour would print almost invisibly.
void PrintingTest::inkReadableOnPaper()
{
    SKIP_WITHOUT_QUEUE();
    QFETCH(QColor, textColour);
    QPalette palette = Main->Edit->palette();
    palette.setColor(QPalette::Text, textColour);
    Main->Edit->setPalette(palette);
    Main->Edit->SetPlainText(QStringLiteral("@@@@@@@@ ########\n"));
    const QString pdf = PrintAnswered();
    if (QTest::currentTestFailed())
        return;
    const int darkest = DarkestInk(pdf);
    QVERIFY2(darkest < 96, qPrintable(QStringLiteral("darkest grey %1").arg(darkest)));
}

// OK in the set-up dialog makes printer, paper and orientation current for the next
// print; Cancel changes nothing.
void PrintingTest::setupChoiceIsUsedByTheNextPrint()
{
    SKIP_WITHOUT_QUEUE();
    QString caption;
    QStringList printerNames;
    auto *answer = testsupport::AnswerNextModal([&](QWidget *dialog) {
        caption = dialog->windowTitle();
        auto *names = dialog->findChild<QComboBox *>(QStringLiteral("CBName"));
        for (int i = 0; names && i < names->count(); ++i)
            printerNames << names->itemText(i);
        if (names)
            names->setCurrentIndex(names->findText(queue.OtherQueue));
        auto *sizes = dialog->findChild<QComboBox *>(QStringLiteral("CBGroesse"));
        for (int i = 0; sizes && i < sizes->count(); ++i)
            if (sizes->itemText(i).startsWith(QStringLiteral("A5")))
                sizes->setCurrentIndex(i);
        dialog->findChild<QRadioButton *>(QStringLiteral("RBQuerformat"))->click();
        testsupport::PressKey(dialog, Qt::Key_Return);
    });
    QCOMPARE(MessagesDuring([] { Main->MDruckereinrichtungClick(); }), QStringList());
    QVERIFY(answer->seen);
    QCOMPARE(caption, QStringLiteral("Druckereinrichtung"));
    QVERIFY(printerNames.contains(queue.Queue) && printerNames.contains(queue.OtherQueue));
    QVERIFY(Main->Printer);
    QCOMPARE(Main->Printer->printerName(), queue.OtherQueue);
    QCOMPARE(Main->Printer->pageLayout().pageSize().id(), QPageSize::A5);
    QCOMPARE(Main->Printer->pageLayout().orientation(), QPageLayout::Landscape);

    answer = testsupport::AnswerNextModal([](QWidget *dialog) {
        dialog->findChild<QRadioButton *>(QStringLiteral("RBHochformat"))->click();
        testsupport::PressKey(dialog, Qt::Key_Escape);
    });
    Main->MDruckereinrichtungClick();
    QVERIFY(answer->seen);
    QCOMPARE(Main->Printer->pageLayout().orientation(), QPageLayout::Landscape);

    Main->Edit->SetPlainText(QStringLiteral("QUER"));
    QString shownPrinter;
    const Job job = ReadJob(PrintAnswered([&](QWidget *dialog) {
        if (auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers")))
            shownPrinter = printers->currentText();
    }));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(shownPrinter, queue.OtherQueue);
    QCOMPARE(job.arguments.value(0), queue.OtherQueue);
    QCOMPARE(job.pages, 1);
    QVERIFY2(qAbs(job.pageSize.width() - 595.3) < 1 && qAbs(job.pageSize.height() - 419.5) < 1,
             qPrintable(QStringLiteral("%1 x %2").arg(job.pageSize.width()).arg(job.pageSize.height())));
}

// Ctrl+P while a job is still being handed over fails with the driver message; the job
// in progress is finished whole.
void PrintingTest::printStartedWhileAJobIsOpen()
{
    SKIP_WITHOUT_QUEUE();
    QStringList lines;
    for (int i = 1; i <= 400; ++i)
        lines << QStringLiteral("Zeile %1").arg(i);
    Main->Edit->SetPlainText(lines.join(QLatin1Char('\n')));

    bool secondTried = false;
    QTimer during;
    during.setInterval(0);
    QObject::connect(&during, &QTimer::timeout, [&] {
        if (!platform::PrintJobOpen() || secondTried)
            return;
        secondTried = true;
        Main->findChild<QAction *>(QStringLiteral("MDrucken"))->trigger();
    });
    during.start();
    const Job job = ReadJob(PrintAnswered({}, {DriverProblem}));
    during.stop();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(secondTried);
    QVERIFY(job.pages > 1);
    QCOMPARE(Lines(job.pageTexts.last()).last(), QStringLiteral("Zeile 400"));
}

TAMREL_TEST_MAIN(PrintingTest)
#include "tst_printing.moc"
