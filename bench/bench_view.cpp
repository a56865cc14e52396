// SPDX-License-Identifier: GPL-3.0-or-later
// The view's line numbers and colours in large documents of mixed batch lines: the lexer
// alone over the whole text, Ctrl+End (which styles everything up to the end), a key
// typed at the end, and switching the colours, each with the view off and on.
// Usage: bench_view
#include "bench/BenchProgram.h"
#include "core/BatchSyntax.h"
#include "ui/MainUnit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <cstdio>
#include <vector>

namespace {

// Fills the main window's editor with generated batch text of three sizes and prints how long
// styling and editing take in each. The cases run in turn on the one editor, so each measured step
// starts from the text, caret and colours the step before it left.
const char *const MixedLines[] = {
    "@ECHO OFF\n",
    "REM Sicherung der Daten von %1 nach %2\n",
    ":SCHLEIFE\n",
    "IF \"%1\"==\"\" GOTO ENDE\n",
    "IF NOT EXIST %1\\*.TXT GOTO WEITER\n",
    "FOR %%D IN (*.TXT *.DOC) DO COPY %%D A:\\ >> C:\\SICHER.LOG\n",
    "TYPE C:\\SICHER.LOG | FIND \"Fehler\" > NUL\n",
    "ECHO Zeile mit äöü und \"a > b\" bleibt Text\n",
    "LH C:\\DOS\\MOUSE.COM /Q\n",
    "SHIFT\n",
};

QString Document(qsizetype bytes)
{
    QByteArray text;
    text.reserve(bytes + 128);
    // Whole lines are added, so the text ends in a newline and may pass the size asked for by less
    // than one line, which the spare 128 bytes hold.
    for (size_t i = 0; text.size() < bytes; ++i)
        text += MixedLines[i % std::size(MixedLines)];
    return QString::fromUtf8(text);
}

double Seconds(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e9; }

// Pending events and an immediate repaint count towards the time, since Scintilla leaves styling
// and drawing until the text has to be shown.
template <typename Work>
double Timed(Work &&work)
{
    QElapsedTimer t;
    t.start();
    work();
    QApplication::processEvents();
    Main->Edit->viewport()->repaint();
    return Seconds(t);
}

void Row(const char *what, double seconds) { std::printf("  %-44s %7.3f s\n", what, seconds); }

void RunCase(qsizetype bytes)
{
    TEdit &edit = *Main->Edit;
    // The previous size ended with line numbers on, so both are reset before the new text is
    // loaded.
    edit.SetLineNumbers(false);
    edit.SetSyntaxColours(false);
    edit.SetPlainText(Document(bytes));
    QApplication::processEvents();
    const std::string_view text = edit.Utf8Text();
    // Less one for the empty line Scintilla counts after the final newline.
    std::printf("\n%.1f MB, %ld lines\n", double(text.size()) / 1e6,
                edit.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT) - 1);
    Row("the lexer alone over the whole text", Timed([&] {
            std::vector<core::BatchStyle> styles(text.size());
            for (size_t start = 0; start < text.size();) {
                // The newline is left out: "SHIFT\n" at 0 gives end 5 and next start 6. Without a
                // newline, find returns npos, which min cuts to the text's size.
                const size_t end = std::min(text.find('\n', start), text.size());
                core::StyleBatchLine(text.substr(start, end - start), styles.data() + start);
                start = end + 1;
            }
        }));
    for (const bool on : {false, true}) {
        std::printf(" line numbers and colours %s\n", on ? "on" : "off");
        // Back to the start, so that Ctrl+End crosses the whole text in both passes.
        edit.SendScintilla(QsciScintillaBase::SCI_DOCUMENTSTART);
        Row("switched", Timed([&] {
                edit.SetLineNumbers(on);
                edit.SetSyntaxColours(on);
            }));
        Row("Ctrl+End", Timed([&] { QTest::keyClick(&edit, Qt::Key_End, Qt::ControlModifier); }));
        Row("a key typed at the end", Timed([&] { QTest::keyClick(&edit, Qt::Key_X); }));
        Row("another one", Timed([&] { QTest::keyClick(&edit, Qt::Key_X); }));
        Row("Return at the end (a new line)", Timed([&] { QTest::keyClick(&edit, Qt::Key_Return); }));
    }
    Row("colours switched off after the whole text was styled", Timed([&] { edit.SetSyntaxColours(false); }));
}

} // namespace

int main(int argc, char **argv)
{
    BenchProgram program(argc, argv);
    // Qt does not repaint a hidden widget, so the window must be visible before anything is timed.
    Main->show();
    QApplication::processEvents();
    for (const qsizetype bytes : {qsizetype(900'000), qsizetype(10'000'000), qsizetype(50'000'000)})
        RunCase(bytes);
    return 0;
}
