// SPDX-License-Identifier: GPL-3.0-or-later
// "Fortsetzen" with no stops through a loop of about 10,000 executed lines, against the
// time the original file takes in DOSBox's own shell. DOSBox runs with SDL's dummy video
// driver. The original's time is its run less that of an empty batch file (DOSBox's
// start and end); the debug run's is from "Fortsetzen" at the first line to the end marker.
// Then the time of one "Einzelschritt", from the step to the report of the next wait.
#include "platform/DosBox.h"
#include "platform/SteppingRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Rounds = 3;

// Three counters of ten: the inner body of ten lines runs 1,000 times.
QByteArray LoopFile()
{
    QByteArray text = "@ECHO OFF\r\nSET A=\r\n:A\r\nSET B=\r\n:B\r\nSET C=\r\n:C\r\n";
    for (int i = 0; i < 8; ++i)
        text += "SET W=%C%\r\n";
    text += "SET C=%C%x\r\nIF NOT \"%C%\"==\"xxxxxxxxxx\" GOTO C\r\n"
            "SET B=%B%x\r\nIF NOT \"%B%\"==\"xxxxxxxxxx\" GOTO B\r\n"
            "SET A=%A%x\r\nIF NOT \"%A%\"==\"xxxxxxxxxx\" GOTO A\r\n";
    return text;
}

constexpr int ExecutedLines = 1 + 1000 * 10 + 100 * (1 + 2) + 10 * (1 + 2) + 1 + 2;

void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// A plain run of the file, start to end, in milliseconds.
double PlainRun(const QString &document)
{
    platform::DosBoxJob job{QString(), document, QString(), QFileInfo(document).absolutePath(), false, true};
    const auto call = platform::PrepareDosBox(job);
    if (!call)
        return -1;
    QElapsedTimer clock;
    clock.start();
    QProcess dosBox;
    dosBox.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    dosBox.setStandardOutputFile(QProcess::nullDevice());
    dosBox.setWorkingDirectory(call->workingFolder);
    dosBox.start(call->program, call->arguments);
    dosBox.waitForFinished(600000);
    return double(clock.nsecsElapsed()) / 1e6;
}

// A debug run: at the first wait "Fortsetzen" with no stops, timed to the end.
double ContinuedRun(const QString &document)
{
    platform::DosBoxJob job{QString(), document, QString(), QFileInfo(document).absolutePath(), true, true};
    job.stepping = true;
    const auto call = platform::PrepareDosBox(job);
    if (!call)
        return -1;
    QEventLoop loop;
    platform::SteppingRun *run = nullptr;
    QElapsedTimer clock;
    double elapsed = -1;
    platform::SteppingReports reports{
        [&run](platform::SteppingRun *started) { run = started; },
        [&](const platform::SteppingStop &) {
            clock.start();
            run->Continue({});
        },
        [&](const platform::SteppingEnd &) {
            elapsed = double(clock.nsecsElapsed()) / 1e6;
            loop.quit();
        },
    };
    if (!platform::StartStepping(*call, reports, core::CharacterSet::Ansi, platform::SteppingMode::Step, {}))
        return -1;
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    loop.exec();
    return elapsed;
}

// Steps through lines of ECHO, each timed from the step to the next wait's report.
std::vector<double> Steps(const QString &document, int lines)
{
    platform::DosBoxJob job{QString(), document, QString(), QFileInfo(document).absolutePath(), true, true};
    job.stepping = true;
    const auto call = platform::PrepareDosBox(job);
    std::vector<double> steps;
    if (!call)
        return steps;
    QEventLoop loop;
    platform::SteppingRun *run = nullptr;
    QElapsedTimer clock;
    int waits = 0;
    platform::SteppingReports reports{
        [&run](platform::SteppingRun *started) { run = started; },
        [&](const platform::SteppingStop &) {
            if (waits++ > 0)
                steps.push_back(double(clock.nsecsElapsed()) / 1e6);
            if (waits == lines) {
                run->Abort();
                return;
            }
            clock.start();
            run->Step();
        },
        [&](const platform::SteppingEnd &) { loop.quit(); },
    };
    if (!platform::StartStepping(*call, reports, core::CharacterSet::Ansi, platform::SteppingMode::Step, {}))
        return steps;
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    loop.exec();
    return steps;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_VIDEODRIVER", "dummy");
    qputenv("SDL_AUDIODRIVER", "dummy");
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    QGuiApplication app(argc, argv);
    if (!platform::DosBoxInstalled()) {
        std::printf("DOSBox is not installed\n");
        return 0;
    }
    QTemporaryDir folder;
    const QString loop = QDir(folder.path()).filePath(QStringLiteral("LOOP.BAT"));
    const QString empty = QDir(folder.path()).filePath(QStringLiteral("EMPTY.BAT"));
    Write(loop, LoopFile());
    Write(empty, "@ECHO OFF\r\n");

    std::vector<double> plain;
    std::vector<double> continued;
    for (int round = 0; round < Rounds; ++round) {
        plain.push_back(PlainRun(loop) - PlainRun(empty));
        continued.push_back(ContinuedRun(loop));
    }
    constexpr int StepLines = 21;
    QByteArray echoes;
    for (int line = 0; line < StepLines; ++line)
        echoes += "ECHO " + QByteArray::number(line) + ">NUL\r\n";
    const QString stepped = QDir(folder.path()).filePath(QStringLiteral("STEPS.BAT"));
    Write(stepped, echoes);
    const std::vector<double> steps = Steps(stepped, StepLines);

    const double original = Median(plain);
    const double debug = Median(continued);
    std::printf("loop of %d executed lines, median of %d rounds\n", ExecutedLines, Rounds);
    std::printf("%-48s %10.0f ms\n", "original in DOSBox's shell", original);
    std::printf("%-48s %10.0f ms\n", "debug run, Fortsetzen with no stops", debug);
    std::printf("%-48s %10.2f x\n", "debug run / original (goal: at most 3)", debug / original);
    if (!steps.empty())
        std::printf("%-48s %10.0f ms (%zu steps, slowest %.0f ms)\n", "Einzelschritt to the next wait, median",
                    Median(steps), steps.size(), *std::max_element(steps.begin(), steps.end()));
    return 0;
}
