// SPDX-License-Identifier: GPL-3.0-or-later
// How long "Einfügen" in the command dialog takes as the document grows: the entry is
// appended at the end, which should not cost more for a longer document.
#include "bench/BenchProgram.h"
#include "ui/BefehlDlgUnit.h"
#include "ui/MainUnit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>

#include <cstdio>

namespace {

QString Document(int lines)
{
    QString text;
    text.reserve(lines * 12);
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("ECHO Zeile\n");
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchProgram program(argc, argv);
    BefehlDlg->BefehlsBox->setCurrentRow(20);

    constexpr int Inserts = 200;
    std::printf("%10s %14s\n", "lines", "us per insert");
    for (int lines : {1000, 100000, 1000000}) {
        Main->Edit->SetPlainText(Document(lines));
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < Inserts; ++i)
            BefehlDlg->Button1Click();
        QApplication::processEvents();
        std::printf("%10d %14.1f\n", lines, double(timer.nsecsElapsed()) / 1000.0 / Inserts);
    }
    return 0;
}
