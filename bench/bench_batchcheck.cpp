// SPDX-License-Identifier: GPL-3.0-or-later
// Time to check a 50 MB batch file for each interpreter's rules: lines of the usual kinds
// with jumps and two findings every 13 lines, and three labels every 13 lines or 30 in
// all; and one line of 50 MB full of "%" and quotes. Then "Batchdatei prüfen" in the main
// window on the largest document it opens (32 MB), rows and all.
#include "bench/BenchProgram.h"
#include "core/BatchCheck.h"
#include "ui/MainUnit.h"
#include "ui/PruefergebnisUnit.h"
#include "ui/Utf16.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr qsizetype FileSize = qsizetype(50) * 1000 * 1000;
constexpr int Rounds = 3;

// With labels 0, every block of lines defines labels of its own; else the first blocks
// define that many pairs, which the others jump to.
QString UsualLines(qsizetype size, int labels = 0)
{
    const QString kinds[] = {
        QStringLiteral("@ECHO OFF"),
        QStringLiteral("REM Sicherung der Daten für Müller & Söhne, 100% \""),
        QStringLiteral("IF EXIST C:\\DATEN\\*.DAT COPY C:\\DATEN\\*.DAT A:\\ > NUL"),
        QStringLiteral("\tIF ERRORLEVEL 1 GOTO FEHLER%1"),
        QStringLiteral("IF \"%1\"==\"\" GOTO ENDE%1"),
        QStringLiteral("FOR %%D IN (*.TXT) DO TYPE %%D"),
        QStringLiteral("SET ZIEL=%PATH%;C:\\DOS"),
        QStringLiteral("ECHO Fertig: 100% \"gesichert"),
        QStringLiteral("GOTO WEITER%1"),
        QStringLiteral(""),
    };
    QString text;
    text.reserve(size + 200);
    for (int block = 0; text.size() < size; ++block) {
        const QString number = QString::number(labels ? block % labels : block);
        for (const QString &kind : kinds)
            text += QString(kind).replace(QStringLiteral("%1"), number) + QLatin1Char('\n');
        if (!labels || block < labels)
            text += QStringLiteral(":FEHLER%1\n:ENDE%1\n:WEITER%1\n").arg(number);
        if (block % 100 == 0)
            text += QStringLiteral("ECHO ") + QString(150, QLatin1Char('x')) + QLatin1Char('\n');
    }
    text.truncate(size);
    return text;
}

QString OneLongLine(qsizetype size)
{
    QString text = QStringLiteral("ECHO ");
    text.reserve(size + 16);
    while (text.size() < size)
        text += QStringLiteral("50% \"und\" %X% ");
    text.truncate(size);
    return text;
}

void MeasureCore(const char *name, const QString &text)
{
    for (const auto &[dialect, label] : {std::pair{core::BatchDialect::CommandCom, "COMMAND.COM"},
                                        std::pair{core::BatchDialect::FourDos, "4DOS.COM"}}) {
        double best = 1e9;
        size_t findings = 0;
        for (int round = 0; round < Rounds; ++round) {
            QElapsedTimer timer;
            timer.start();
            findings = core::CheckBatchFile(Utf16View(text), dialect, core::CharacterSet::Ansi).size();
            best = std::min(best, double(timer.nsecsElapsed()) / 1e9);
        }
        std::printf("%-28s %-12s %8.3f s %8.0f MB/s %10zu findings\n", name, label, best,
                    double(text.size()) / 1e6 / best, findings);
    }
}

// F8 in the main window, painted: the editor's text, the check, the rows, the caret and
// the selected line, which for one long line is the editor's layout of that line.
void MeasureWindow(const char *name, const QString &text)
{
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/GROSS.BAT");
    QFile file(path);
    const QByteArray bytes = text.toLatin1();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return;
    file.close();
    if (Main->LoadText(path) != TMain::LoadOutcome::Loaded)
        return;
    QApplication::processEvents();
    double best = 1e9;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        Main->MPruefenClick();
        Main->repaint();
        QApplication::processEvents();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e9);
    }
    std::printf("%-28s %-12s %8.3f s %8.1f MB, %d rows\n", name, "COMMAND.COM", best,
                double(bytes.size()) / 1e6, Main->Pruefergebnis->PruefListe->count());
    Main->Edit->SetModified(false);
}

} // namespace

int main(int argc, char *argv[])
{
    MeasureCore("50 MB, labels every 13 lines", UsualLines(FileSize));
    MeasureCore("50 MB, 30 labels", UsualLines(FileSize, 10));
    MeasureCore("one line of 50 MB", OneLongLine(FileSize));

    BenchProgram program(argc, argv);
    Main->show();
    MeasureWindow("F8, 32 MB of usual lines", UsualLines(32 * 1024 * 1024 - 1000));
    MeasureWindow("F8, one line of 4 MB", OneLongLine(4 * 1024 * 1024));
    return 0;
}
