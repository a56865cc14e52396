// SPDX-License-Identifier: GPL-3.0-or-later
// One line of 2,000,000 characters in the real main window: Open until painted, Ctrl+End
// until painted, a key typed at the end until painted, the CPU share over 3 s while the
// user does nothing with the caret at the line's end (the caret blinks), and Left and five
// letters: each until painted, and whether the caret is in view after each. Beside them,
// Qt's measuring of the whole line as the editor widget has it done, in pieces of 100
// characters, each laid out and asked for the position after every character: what a key
// there cost while Scintilla measured the whole line again after every change.
// Usage: bench_long_line [characters]   (run under xvfb-run with a window manager)
#include "tests/TestSupport.h"
#include "ui/MainUnit.h"
#include "ui/Startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextLayout>

#include <sys/resource.h>

#include <cstdio>

namespace {

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

template <typename Work>
double TimedMs(Work &&work)
{
    QElapsedTimer t;
    t.start();
    work();
    Main->Edit->repaint();
    QApplication::processEvents();
    return double(t.nsecsElapsed()) / 1e6;
}

QByteArray LongLine(qsizetype characters)
{
    QByteArray line = "ECHO Zeile mit \xE4\xF6\xFC\xDF und Tab\t";
    line.reserve(characters);
    // Letters and blanks that do not repeat: Scintilla keeps measured pieces of the line, and
    // a line that repeats itself would find its pieces measured before.
    unsigned seed = 12345;
    while (line.size() < characters) {
        seed = seed * 1103515245U + 12345U;
        const unsigned letter = (seed >> 16) % 32;
        line += letter < 26 ? char('a' + letter) : ' ';
    }
    line.truncate(characters);
    return line;
}

// Qt's measuring of the line in the editor's font, piece by piece as Scintilla passes it.
double MeasuringMs(const QByteArray &line, TEdit &edit)
{
    QFont font(QStringLiteral("Courier"));
    font.setPointSizeF(double(edit.SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZEFRACTIONAL,
                                                 static_cast<unsigned long>(QsciScintillaBase::STYLE_DEFAULT)))
                       / double(QsciScintillaBase::SC_FONT_SIZE_MULTIPLIER));
    const QString text = QString::fromLatin1(line);
    constexpr qsizetype Piece = 100;
    QElapsedTimer t;
    t.start();
    double sum = 0;
    for (qsizetype from = 0; from < text.size(); from += Piece) {
        QTextLayout layout(text.mid(from, Piece), font, edit.viewport());
        layout.beginLayout();
        const QTextLine measured = layout.createLine();
        layout.endLayout();
        for (int i = 1; i <= measured.textLength(); ++i)
            sum += measured.cursorToX(i);
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    return sum > 0 ? ms : 0;
}

// Where the caret stands in the view: inside it, or how far to the right or left.
QString CaretPlace(TEdit &edit)
{
    const long caret = edit.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const long x = edit.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, caret);
    const int width = edit.viewport()->width();
    if (x >= 0 && x < width)
        return QStringLiteral("in view (x %1 of %2)").arg(x).arg(width);
    return QStringLiteral("OUT OF VIEW (x %1, view %2 wide; x offset %3, scroll width %4)")
        .arg(x)
        .arg(width)
        .arg(edit.SendScintilla(QsciScintillaBase::SCI_GETXOFFSET))
        .arg(edit.SendScintilla(QsciScintillaBase::SCI_GETSCROLLWIDTH));
}

} // namespace

int main(int argc, char **argv)
{
    testsupport::IsolateEnvironment();
    testsupport::WriteValidConfiguration();
    QApplication app(argc, argv);
    const qsizetype characters = argc > 1 ? QByteArray(argv[1]).toLongLong() : 2'000'000;
    InitialiseApplication(app);
    CreateForms();
    if (!QTest::qWaitForWindowActive(Main))
        std::printf("  the main window did not become active\n");
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/LANG.BAT");
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(LongLine(characters));
    out.close();
    TEdit &edit = *Main->Edit;
    std::printf("one line of %lld characters, %s\n", static_cast<long long>(characters),
                qPrintable(QGuiApplication::platformName()));

    const double open = TimedMs([&] {
        Main->LoadText(path);
        Main->AdoptFile(path);
    });
    std::printf("  Open, painted            %8.1f ms\n", open);
    edit.setFocus();
    QApplication::processEvents();
    const double end = TimedMs([&] { QTest::keyClick(&edit, Qt::Key_End, Qt::ControlModifier); });
    std::printf("  Ctrl+End, painted        %8.1f ms, caret %s\n", end, qPrintable(CaretPlace(edit)));
    const double key = TimedMs([&] { QTest::keyClick(&edit, Qt::Key_X); });
    std::printf("  a key at the end         %8.1f ms\n", key);
    const double another = TimedMs([&] { QTest::keyClick(&edit, Qt::Key_Y); });
    std::printf("  another key              %8.1f ms\n", another);
    std::printf("  Qt's measuring, whole    %8.1f ms (a key, were no piece kept)\n",
                MeasuringMs(LongLine(characters), edit));

    // At rest: the window active, the keyboard in the editor, the caret at the line's end.
    const auto atRest = [&](const char *when) {
        QTest::qWait(500);
        const double cpuBefore = CpuSeconds();
        QElapsedTimer rest;
        rest.start();
        QTest::qWait(3000);
        const double share = (CpuSeconds() - cpuBefore) / (double(rest.nsecsElapsed()) / 1e9);
        std::printf("  CPU at rest over 3 s, %s %6.1f %% (window %s)\n", when, share * 100.0,
                    Main->isActiveWindow() ? "active" : "NOT ACTIVE");
    };
    atRest("after two keys");

    // Left and five letters: the caret and the letters in view.
    QTest::keyClick(&edit, Qt::Key_Left);
    std::printf("  after Left: caret %s\n", qPrintable(CaretPlace(edit)));
    for (const char letter : {'a', 'b', 'c', 'd', 'e'}) {
        std::printf("  a letter inside the line %8.1f ms\n", TimedMs([&] { QTest::keyClick(&edit, letter); }));
        std::printf("  after a letter: caret %s\n", qPrintable(CaretPlace(edit)));
    }
    QApplication::processEvents();
    std::printf("  after Left and 5 letters: caret %s\n", qPrintable(CaretPlace(edit)));
    atRest("after them");
    edit.SetModified(false);
    DestroyForms();
    return 0;
}
