// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up time: from process start until the main window is first shown, for Tamrel
// and for a minimal Qt window program (a main window with a menu, a text widget and a
// status bar, as an editor's first window has them), each started afresh several times.
// Usage: bench_startup [runs]   (run under xvfb-run for a real X server)
#include "bench/BenchFigures.h"
#include "ui/MainUnit.h"
#include "ui/Startup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// CLOCK_MONOTONIC is one clock for the whole system, so a reading printed by the child can be
// subtracted from one taken in the parent. 12 s and 500,000,000 ns give 12500.0.
double MonotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// Prints the moment the window is first exposed and ends the program.
class ExposeWatch : public QObject
{
public:
    // More expose events can arrive before the queued quit runs; this keeps the output to the
    // single number that TimeOneStart converts.
    bool reported = false;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Installed on the application, the filter sees the events of other objects too, and an
        // expose event also comes when a window is hidden, hence both tests.
        if (event->type() == QEvent::Expose && !reported && qobject_cast<QWindow *>(watched)
            && static_cast<QWindow *>(watched)->isExposed()) {
            reported = true;
            std::printf("%.3f\n", MonotonicMs());
            std::fflush(stdout);
            // Queued, so that a quit requested before exec() runs still ends the loop.
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }
};

int RunChild(int argc, char **argv, bool minimal, FormsOrder order)
{
    QApplication app(argc, argv);
    ExposeWatch watch;
    if (minimal) {
        QMainWindow window;
        window.menuBar()->addMenu(QStringLiteral("&Datei"))->addAction(QStringLiteral("&Neu"));
        window.setCentralWidget(new QPlainTextEdit(&window));
        window.statusBar();
        window.resize(515, 396);
        app.installEventFilter(&watch);
        window.show();
        return app.exec();
    }
    InitialiseApplication(app);
    app.installEventFilter(&watch);
    CreateForms(order);
    const int result = app.exec();
    Main->Edit->SetModified(false);
    DestroyForms();
    return result;
}

// Every child runs on the core the benchmark started on: spread over the cores, the same
// start took 19 to 25 ms from one run of the benchmark to the next on a virtual machine.
double TimeOneStart(const QString &self, const QString &mode)
{
    static const int core = sched_getcpu();
    QProcess child;
    child.setChildProcessModifier([] {
        cpu_set_t cores;
        CPU_ZERO(&cores);
        CPU_SET(core, &cores);
        sched_setaffinity(0, sizeof cores, &cores);
    });
    const double start = MonotonicMs();
    child.start(self, {mode});
    child.waitForFinished(30000);
    const double shown = QString::fromLatin1(child.readAllStandardOutput()).trimmed().toDouble();
    return shown - start;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--minimal") == 0)
        return RunChild(argc, argv, true, FormsOrder::AllAtOnce);
    if (argc > 1 && qstrcmp(argv[1], "--tamrel") == 0)
        return RunChild(argc, argv, false, FormsOrder::RestAfterFirstPaint);
    if (argc > 1 && qstrcmp(argv[1], "--tamrel-all-at-once") == 0)
        return RunChild(argc, argv, false, FormsOrder::AllAtOnce);

    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    QTemporaryDir config;
    QFile ini(config.path() + QStringLiteral("/Tamrel.INI"));
    ini.open(QIODevice::WriteOnly);
    ini.write("0\r\n0\r\n\r\n@\r\n");
    ini.close();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const QString self = QString::fromLocal8Bit(argv[0]);

    std::vector<double> minimal, tamrel, allAtOnce;
    for (int i = 0; i < runs; ++i) { // interleaved, so that all see the same machine
        minimal.push_back(TimeOneStart(self, QStringLiteral("--minimal")));
        tamrel.push_back(TimeOneStart(self, QStringLiteral("--tamrel")));
        allAtOnce.push_back(TimeOneStart(self, QStringLiteral("--tamrel-all-at-once")));
    }
    const double m = Median(minimal), t = Median(tamrel), a = Median(allAtOnce);
    std::printf("platform: %s, runs: %d, each on core %d\n",
                qgetenv("QT_QPA_PLATFORM").isEmpty() ? "default" : qgetenv("QT_QPA_PLATFORM").constData(), runs,
                sched_getcpu());
    std::printf("minimal Qt window: median %.1f ms until shown\n", m);
    std::printf("Tamrel main window: median %.1f ms until shown\n", t);
    std::printf("ratio: %.2f (goal: at most 1.10)\n", t / m);
    std::printf("Tamrel with the dialogs made before the first paint: median %.1f ms, ratio %.2f\n", a, a / m);
    return 0;
}
