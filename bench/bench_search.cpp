// Search and replace in large documents: a search that finds nothing (the whole text
// twice, the worst case), with and without case and whole words; "Alle ersetzen" with a
// match on every line, and its undo and redo; typing after it. The goal: each about a
// second or less for 30 MB. A text just under 1 MB shows the same for small documents.
// Usage: bench_search
#include "tests/TestSupport.h"
#include "ui/EditSearch.h"
#include "ui/MainUnit.h"
#include "ui/Startup.h"

#include <QApplication>
#include <QElapsedTimer>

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
    return text + QStringLiteral("ECHO Ende\n");
}

double Seconds(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e9; }

template <typename Work>
double Timed(Work &&work)
{
    QElapsedTimer t;
    t.start();
    work();
    QApplication::processEvents(); // what the event loop still has to tell of the change
    return Seconds(t);
}

void RunCase(qsizetype bytes)
{
    TEdit &edit = *Main->Edit;
    edit.SetPlainText(Document(bytes));
    QApplication::processEvents();
    edit.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    const double firstKey = Timed([&] { QTest::keyClick(&edit, Qt::Key_X); });
    const double secondKey = Timed([&] { QTest::keyClick(&edit, Qt::Key_X); });
    std::printf("  keys typed at the end before: %.3f s, %.3f s\n", firstKey, secondKey);
    edit.SetModified(false);
    edit.SendScintilla(QsciScintillaBase::SCI_DOCUMENTSTART);
    const double mb = double(edit.SendScintilla(QsciScintillaBase::SCI_GETLENGTH)) / 1e6;
    std::printf("\n%.1f MB, %ld lines\n", mb, edit.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT) - 1);

    struct Search {
        const char *name;
        SearchRequest request;
    };
    const Search searches[] = {
        {"not found, case matched", {QStringLiteral("nirgends"), true, false}},
        {"not found, case ignored", {QStringLiteral("nirgends"), false, false}},
        {"not found, whole words", {QStringLiteral("Zeil"), true, true}},
        {"not found, umlaut, case ignored", {QStringLiteral("Öl"), false, false}},
    };
    for (const Search &search : searches) {
        bool found = true;
        const double seconds = Timed([&] { found = FindDownwards(edit, search.request, 0).has_value(); });
        std::printf("  search %-34s %7.3f s%s\n", search.name, seconds, found ? "  FOUND?" : "");
    }
    // The last line's match, found from the top.
    {
        const SearchRequest last{QStringLiteral("echo ende"), false, false};
        std::optional<SearchMatch> match;
        const double seconds = Timed([&] { match = FindDownwards(edit, last, 0); });
        std::printf("  search %-34s %7.3f s\n", "a match far down, case ignored", seconds);
    }

    const long lines = edit.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT) - 1;
    std::size_t count = 0;
    const double all = Timed([&] { count = ReplaceAll(edit, {QStringLiteral("echo"), false, true}, QStringLiteral("@ECHO")); });
    std::printf("  Alle ersetzen, every line (%zu)       %7.3f s%s\n", count, all, long(count) == lines ? "" : "  COUNT?");
    const double few = Timed([&] { count = ReplaceAll(edit, {QStringLiteral("Text 0042 "), true, false}, QStringLiteral("Text 42 ")); });
    std::printf("  Alle ersetzen, few places (%zu)       %7.3f s\n", count, few);
    const double undo = Timed([&] { Main->MRueckgaengigClick(); });
    std::printf("  undo of it                            %7.3f s\n", undo);
    const double undoAll = Timed([&] { Main->MRueckgaengigClick(); });
    std::printf("  undo of every line's                  %7.3f s%s\n", undoAll,
                edit.IsModified() ? "  STILL MODIFIED?" : "");
    const double redo = Timed([&] { Main->MWiederherstellenClick(); });
    std::printf("  redo of every line's                  %7.3f s\n", redo);
    edit.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    const double key = Timed([&] { QTest::keyClick(&edit, Qt::Key_X); });
    const double key2 = Timed([&] { QTest::keyClick(&edit, Qt::Key_X); });
    std::printf("  keys typed at the end afterwards      %7.3f s, %.3f s\n", key, key2);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testsupport::IsolateEnvironment();
    testsupport::WriteValidConfiguration();

    QApplication app(argc, argv);
    InitialiseApplication(app);
    CreateForms();
    for (const qsizetype bytes : {qsizetype(1'000'000), qsizetype(30'000'000)})
        RunCase(bytes);
    Main->Edit->SetModified(false);
    DestroyForms();
    return 0;
}
