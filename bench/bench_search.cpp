// SPDX-License-Identifier: GPL-3.0-or-later
// Search and replace in large documents: a search that finds nothing (the whole text, the
// worst case), with and without case and whole words; "Alle ersetzen" with a match on
// every line, and its undo and redo; typing at the end before and after. Searches for an
// absent word take the whole text, the worst case: at 50 MB the goal is half of Geany's time
// (bench/side_by_side.sh), well under 0.1 s. A text of 1 MB shows the same for small documents.
// Usage: bench_search
#include "bench/BenchFigures.h"
#include "bench/BenchProgram.h"
#include "ui/editor/EditSearch.h"
#include "ui/MainUnit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <cstdio>

namespace {

// About this many bytes of UTF-8 in lines of 40 characters with umlauts, as batch files
// have them, and a last line of its own.
QString Document(qsizetype bytes)
{
    const QString line = QStringLiteral("ECHO Zeile mit äöü und Text %1 ABCDEFG\n");
    const qsizetype lineBytes = line.arg(0, 4).toUtf8().size();
    QString text;
    text.reserve(bytes + 64);
    for (qsizetype i = 0; i * lineBytes < bytes; ++i)
        text += line.arg(i % 10000, 4, 10, QLatin1Char('0'));
    return text + QStringLiteral("ECHO Ende ÖL\n");
}

void Row(const QString &what, double seconds, const char *note = "")
{
    std::printf("  %-44s %7.3f s%s\n", qPrintable(what), seconds, note);
}

void RunCase(qsizetype bytes)
{
    TEdit &edit = *Main->Edit;
    edit.SetPlainText(Document(bytes));
    QApplication::processEvents();
    const double mb = double(edit.SendScintilla(QsciScintillaBase::SCI_GETLENGTH)) / 1e6;
    const long lines = edit.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT) - 1;
    std::printf("\n%.1f MB, %ld lines\n", mb, lines);
    edit.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    Row(QStringLiteral("a key typed at the end"), Timed([&] { QTest::keyClick(&edit, Qt::Key_X); }));
    Row(QStringLiteral("another one"), Timed([&] { QTest::keyClick(&edit, Qt::Key_X); }));
    edit.SendScintilla(QsciScintillaBase::SCI_DELETEBACK);
    edit.SendScintilla(QsciScintillaBase::SCI_DELETEBACK);
    edit.SetModified(false);
    edit.ClearUndoHistory();
    edit.SendScintilla(QsciScintillaBase::SCI_DOCUMENTSTART);

    struct Search {
        const char *name;
        SearchRequest request;
    };
    const Search searches[] = {
        {"not found, case matched", {QStringLiteral("nirgends"), true, false}},
        {"not found, case ignored", {QStringLiteral("nirgends"), false, false}},
        {"not found, whole words", {QStringLiteral("Zeil"), true, true}},
        {"not found, umlaut, case ignored", {QStringLiteral("Ärger"), false, false}},
        {"the last line, case matched", {QStringLiteral("ECHO Ende"), true, false}},
        {"the last line, case ignored", {QStringLiteral("echo ende"), false, false}},
        {"the last line, whole words", {QStringLiteral("Ende"), true, true}},
        {"the last line, umlaut, case ignored", {QStringLiteral("öl"), false, false}},
    };
    for (const Search &search : searches) {
        std::optional<SearchMatch> match;
        const double seconds = Timed([&] { match = FindDownwards(edit, search.request, 0); });
        const bool present = QByteArray(search.name).startsWith("the last line");
        Row(QStringLiteral("search, ") + QLatin1String(search.name), seconds,
            bool(match) == present ? "" : "  WRONG RESULT");
    }

    std::size_t count = 0;
    const double all = Timed([&] { count = ReplaceAll(edit, {QStringLiteral("echo"), false, true}, QStringLiteral("@ECHO")).Count; });
    Row(QStringLiteral("Alle ersetzen, every line (%1)").arg(count), all, long(count) == lines ? "" : "  COUNT?");
    const double few = Timed([&] { count = ReplaceAll(edit, {QStringLiteral("Text 0042 "), true, false}, QStringLiteral("Text 42 ")).Count; });
    Row(QStringLiteral("Alle ersetzen, few places (%1)").arg(count), few);
    Row(QStringLiteral("undo of it"), Timed([&] { Main->MRueckgaengigClick(); }));
    const double undoAll = Timed([&] { Main->MRueckgaengigClick(); });
    Row(QStringLiteral("undo of every line's"), undoAll, edit.IsModified() ? "  STILL MODIFIED?" : "");
    Row(QStringLiteral("redo of every line's"), Timed([&] { Main->MWiederherstellenClick(); }));
    edit.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    Row(QStringLiteral("a key typed at the end afterwards"), Timed([&] { QTest::keyClick(&edit, Qt::Key_X); }));
    Row(QStringLiteral("another one"), Timed([&] { QTest::keyClick(&edit, Qt::Key_X); }));
}

} // namespace

int main(int argc, char *argv[])
{
    BenchProgram program(argc, argv);
    for (const qsizetype bytes : {qsizetype(1'000'000), qsizetype(50'000'000)})
        RunCase(bytes);
    return 0;
}
