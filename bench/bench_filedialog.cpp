// SPDX-License-Identifier: GPL-3.0-or-later
// The open dialog entering a folder of many files: the longest time the window does not
// answer (the largest gap between ticks of a 10 ms timer), the time until the dialog has
// first answered after the folder was set, and the time until the list holds every file.
// Usage: bench_filedialog [FILES [empty]]   (100,000 files unless given; "empty": every
// file empty)
#include "platform/FileDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace {

void MakeFiles(const QString &folder, int count, bool allEmpty)
{
    for (int i = 0; i < count; ++i) {
        // A batch file, a file without extension, an empty text file, in turn.
        static const char *const Suffixes[] = {".bat", "", ".TXT"};
        const QByteArray name = QFile::encodeName(folder + QStringLiteral("/DATEI%1%2").arg(i).arg(QLatin1String(Suffixes[i % 3])));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0 && (allEmpty || i % 3 == 2)) {
            ::close(fd);
        } else if (fd >= 0) {
            const char line[] = "@ECHO OFF\r\nECHO Hallo\r\n";
            (void)!::write(fd, line, sizeof line - 1);
            ::close(fd);
        }
    }
}

struct Figures {
    double firstAnswer = 0; // seconds from entering the folder to the first tick
    double longestGap = 0;  // seconds
    double filled = -1;     // seconds until the model has every row, -1: not within the run
};

Figures Measure(QFileDialog &dialog, const QString &folder, int files, int expectedRows)
{
    Figures figures;
    QElapsedTimer clock;
    qint64 lastTick = 0;
    QTimer ticks;
    ticks.setInterval(10);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (figures.firstAnswer == 0)
            figures.firstAnswer = double(now) / 1e9;
        figures.longestGap = std::max(figures.longestGap, double(now - lastTick) / 1e9);
        lastTick = now;
        auto *model = dialog.findChild<QFileSystemModel *>();
        if (figures.filled < 0 && model) {
            const QModelIndex root = model->index(folder);
            if (model->rowCount(root) >= expectedRows)
                figures.filled = double(now) / 1e9;
        }
    });
    ticks.start();
    clock.start();
    dialog.setDirectory(folder);
    QElapsedTimer run;
    run.start();
    while (run.elapsed() < 4000 + files / 20)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int files = argc > 1 ? std::atoi(argv[1]) : 100000;
    const bool empty = argc > 2 && QByteArrayView(argv[2]) == "empty";
    QTemporaryDir top;
    const QString folder = top.path() + QStringLiteral("/viele");
    QDir().mkpath(folder);
    QElapsedTimer making;
    making.start();
    MakeFiles(folder, files, empty);
    std::printf("%d files made in %.1f s\n", files, double(making.elapsed()) / 1000);

    QWidget owner;
    owner.show();
    QFileDialog *dialog = platform::MakeFileDialog(&owner, QFileDialog::AcceptOpen, QStringLiteral("OpenDialog1"));
    dialog->setDirectory(top.path());
    dialog->show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // The filter "*.bat" shows every third file.
    const Figures figures = Measure(*dialog, folder, files, (files + 2) / 3);
    std::printf("open dialog, %d %sfiles: first answer after %.3f s, longest stall %.3f s, list filled after %s s\n",
                files, empty ? "empty " : "", figures.firstAnswer, figures.longestGap,
                figures.filled < 0 ? "(not within the run)" : QByteArray::number(figures.filled, 'f', 2).constData());
    return 0;
}
