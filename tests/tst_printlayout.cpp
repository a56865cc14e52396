// SPDX-License-Identifier: GPL-3.0-or-later
// The plain-text printer channel's layout, with made-up font measurements: every
// character 5 pixels wide ('W' 8, '.' 1, '#' 600), printed text 12 high (lines 14
// apart), character height 12, tab stops every 40 pixels, a printable area 500 wide.
#include "core/PrintLayout.h"

#include <QStringList>
#include <QTest>

#include <random>

namespace {

// '#' is wider than the whole 500 pixel page, so it can never fit, while the default of 5 puts
// exactly 100 ordinary characters on a line.
int CharWidth(char16_t ch)
{
    switch (ch) {
    case u'W': return 8;
    case u'.': return 1;
    case u'#': return 600;
    default: return 5;
    }
}

// A plain sum with no spacing between neighbours, so the width of a piece plus that of the next
// character is the width of both. The expected positions and the cut check in
// longLineKeepsEveryCharacter() rely on this.
int Width(std::u16string_view text)
{
    int width = 0;
    for (char16_t ch : text)
        width += CharWidth(ch);
    return width;
}

// Only the page height varies between tests. AverageCharWidth suggests 100 characters to a line,
// which the rows with '.' and 'W' deliberately contradict.
core::PrintMetrics Metrics(int pageHeight)
{
    core::PrintMetrics metrics;
    metrics.TextWidth = Width;
    metrics.TextHeight = 12;
    metrics.CharHeight = 12;
    metrics.AverageCharWidth = 5;
    metrics.PageWidth = 500;
    metrics.PageHeight = pageHeight;
    return metrics;
}

// "[x,y:text x,y:text] [..]", one bracket per page.
QString Describe(const std::vector<core::PrintPage> &pages)
{
    QStringList described;
    for (const core::PrintPage &page : pages) {
        QStringList runs;
        for (const core::PrintRun &run : page.Runs)
            runs << QStringLiteral("%1,%2:%3").arg(run.X).arg(run.Y).arg(QString::fromStdU16String(run.Text));
        // A page without runs becomes "[]", so an empty page shows up in a comparison. An empty
        // line has no run and shows only in the y of the text after it.
        described << QLatin1Char('[') + runs.join(QLatin1Char(' ')) + QLatin1Char(']');
    }
    return described.join(QLatin1Char(' '));
}

QString Repeat(char ch, int count) { return QString(count, QLatin1Char(ch)); }

} // namespace

// QTest runs each test slot once per row of the slot with the same name and "_data". The layout
// rows go through PrintLines() first, so their expected pages depend on its line splitting as
// well.
class PrintLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void layout_data();
    void layout();
    void longLineKeepsEveryCharacter();
    void pointSize_data();
    void pointSize();
};

void PrintLayoutTest::lines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("empty document has no line") << QString() << QStringList();
    QTest::newRow("one line") << QStringLiteral("ECHO") << QStringList{QStringLiteral("ECHO")};
    QTest::newRow("final line break adds no line") << QStringLiteral("A\nB\n")
                                                   << QStringList{QStringLiteral("A"), QStringLiteral("B")};
    // Splitting at the breaks gives "A", "" and "", and just the one empty piece after the final
    // break goes, so a deliberate blank line survives.
    QTest::newRow("only the last empty line is dropped")
        << QStringLiteral("A\n\n") << QStringList{QStringLiteral("A"), QString()};
    QTest::newRow("a lone line break is one empty line") << QStringLiteral("\n") << QStringList{QString()};
}

void PrintLayoutTest::lines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QStringList got;
    for (const std::u16string &line : core::PrintLines(text.toStdU16String()))
        got << QString::fromStdU16String(line);
    QCOMPARE(got, lines);
}

void PrintLayoutTest::layout_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pageHeight");
    QTest::addColumn<QString>("pages");

    const QString sixLines = QStringLiteral("1\n2\n3\n4\n5\n6");
    const QString sixOnPage = QStringLiteral("[0,0:1 0,14:2 0,28:3 0,42:4 0,56:5 0,70:6]");

    QTest::newRow("empty document is one empty page") << QString() << 100 << QStringLiteral("[]");
    QTest::newRow("lines from the top-left corner") << QStringLiteral("AB\nC") << 100
                                                    << QStringLiteral("[0,0:AB 0,14:C]");
    // A text line advances by 14 but an empty one by 12, hence B at 14 + 12 = 26 and not at 28.
    QTest::newRow("empty line counts the character height") << QStringLiteral("A\n\nB") << 100
                                                            << QStringLiteral("[0,0:A 0,26:B]");
    // The second line holds 90 * 5 + 6 * 8 = 498 pixels. A seventh 'W' would need 506, so the
    // remaining four go to the third line.
    QTest::newRow("200-character line continues at the left edge, whole characters only")
        << Repeat('a', 100) + Repeat('b', 90) + Repeat('W', 10) << 100
        << QStringLiteral("[0,0:%1 0,14:%2 0,28:%3]").arg(Repeat('a', 100), Repeat('b', 90) + Repeat('W', 6), Repeat('W', 4));
    QTest::newRow("tab to the next stop") << QStringLiteral("A\tB\n\tC") << 100
                                          << QStringLiteral("[0,0:A 40,0:B 40,14:C]");
    // Eight characters end at exactly 40, which is itself a stop. The tab must still move on, to
    // 80.
    QTest::newRow("tab from a stop goes to the next one") << QStringLiteral("AAAAAAAA\tB") << 100
                                                          << QStringLiteral("[0,0:AAAAAAAA 80,0:B]");
    // The text ends at 485 and the next stop would be 520, beyond 500. The tab is used up by
    // ending the line, so B starts at 0 and not at a stop.
    QTest::newRow("tab passing the right edge ends the line") << Repeat('a', 97) + QStringLiteral("\tB") << 100
                                                              << QStringLiteral("[0,0:%1 0,14:B]").arg(Repeat('a', 97));
    // The text ends at 475 and the tab leads to 480, which leaves 20 pixels: room for four
    // characters, with F on the next line.
    QTest::newRow("tab short of the edge, then the text wraps")
        << Repeat('a', 95) + QStringLiteral("\tBCDEF") << 100
        << QStringLiteral("[0,0:%1 480,0:BCDE 0,14:F]").arg(Repeat('a', 95));
    QTest::newRow("character wider than the line is printed anyway") << QStringLiteral("#A") << 100
                                                                     << QStringLiteral("[0,0:# 0,14:A]");
    QTest::newRow("form feed: rest of the line at the top of the new page")
        << QStringLiteral("A\fB\nC") << 100 << QStringLiteral("[0,0:A] [0,0:B 0,14:C]");
    // The empty rest of the form-feed line still takes its 12 pixels on the new page, so B starts
    // at 12.
    QTest::newRow("form-feed line leaves the first line of the new page empty")
        << QStringLiteral("A\n\f\nB") << 100 << QStringLiteral("[0,0:A] [0,12:B]");
    QTest::newRow("two form feeds leave an empty page between") << QStringLiteral("A\f\fB") << 100
                                                                << QStringLiteral("[0,0:A] [] [0,0:B]");
    // The sixth line starts at 70 and needs its own 14 pixels plus another 14 free below it: 70 +
    // 28 = 98 just fits. The next row, one pixel lower, moves that line to a new page.
    QTest::newRow("page keeps a line of room: 98 high holds six lines")
        << sixLines + QStringLiteral("\n7") << 98 << sixOnPage + QStringLiteral(" [0,0:7]");
    QTest::newRow("page keeps a line of room: 97 high holds five lines")
        << sixLines << 97 << QStringLiteral("[0,0:1 0,14:2 0,28:3 0,42:4 0,56:5] [0,0:6]");
    // The sixth line fills the page, but a new page appears in the result only if something
    // follows. The empty document above is different: it still gives one page.
    QTest::newRow("page break after the last line leaves no empty page") << sixLines << 100 << sixOnPage;
    QTest::newRow("wrapped line continues on the next page")
        << QStringLiteral("1\n2\n3\n4\n5\n") + Repeat('a', 100) + QStringLiteral("bb") << 100
        << QStringLiteral("[0,0:1 0,14:2 0,28:3 0,42:4 0,56:5 0,70:%1] [0,0:bb]").arg(Repeat('a', 100));
    // The first empty line goes from 70 to 82, where too little room is left. The second therefore
    // takes 0 to 12 of the new page, and X follows at 12.
    QTest::newRow("empty lines at the foot keep later text on the page")
        << QStringLiteral("1\n2\n3\n4\n5\n\n\nX") << 100
        << QStringLiteral("[0,0:1 0,14:2 0,28:3 0,42:4 0,56:5] [0,12:X]");
    QTest::newRow("line exactly as wide as the page leaves no empty line")
        << Repeat('a', 100) + QStringLiteral("\nB") << 100 << QStringLiteral("[0,0:%1 0,14:B]").arg(Repeat('a', 100));
    // Starting from the average would suggest 100 characters, yet 500 one-pixel ones fit. The next
    // row is the opposite case: 62 * 8 = 496 fits and 63 would need 504.
    QTest::newRow("narrow characters: more than the average number fit")
        << Repeat('.', 600) << 100 << QStringLiteral("[0,0:%1 0,14:%2]").arg(Repeat('.', 500), Repeat('.', 100));
    QTest::newRow("wide characters: fewer than the average number fit")
        << Repeat('W', 70) << 100 << QStringLiteral("[0,0:%1 0,14:%2]").arg(Repeat('W', 62), Repeat('W', 8));
    QTest::newRow("characters wider than the line between text")
        << QStringLiteral("A##B") << 100 << QStringLiteral("[0,0:A 0,14:# 0,28:# 0,42:B]");
    // After the tab 460 pixels are left, too few for '#', so it moves to a line of its own. The
    // tab prints nothing, so no run appears at 40.
    QTest::newRow("character wider than the room after a tab") << QStringLiteral("A\t#") << 100
                                                               << QStringLiteral("[0,0:A 0,14:#]");
    // 96 characters end at 480, the last stop within the page. The next one is 520, so the tab
    // ends the line.
    QTest::newRow("tab from the last stop ends the line") << Repeat('a', 96) + QStringLiteral("\tB") << 100
                                                          << QStringLiteral("[0,0:%1 0,14:B]").arg(Repeat('a', 96));
    QTest::newRow("tab after a full line ends it") << Repeat('a', 100) + QStringLiteral("\tB") << 100
                                                   << QStringLiteral("[0,0:%1 0,14:B]").arg(Repeat('a', 100));
    // The four dots bring the text to 479, and the tab moves a single pixel to 480.
    QTest::newRow("tab a pixel before the last stop")
        << Repeat('a', 95) + QStringLiteral("....\tB") << 100
        << QStringLiteral("[0,0:%1.... 480,0:B]").arg(Repeat('a', 95));
    QTest::newRow("after the last stop only whole characters that fit")
        << Repeat('a', 95) + QStringLiteral("\tWWW") << 100
        << QStringLiteral("[0,0:%1 480,0:WW 0,14:W]").arg(Repeat('a', 95));
}

void PrintLayoutTest::layout()
{
    QFETCH(QString, text);
    QFETCH(int, pageHeight);
    QFETCH(QString, pages);
    const auto lines = core::PrintLines(text.toStdU16String());
    // The whole job laid out in one call is the reference. The two channel passes below must give
    // the same pages, whenever finished pages are collected.
    QCOMPARE(Describe(core::LayOutPrint(lines, Metrics(pageHeight))), pages);

    // Taken page by page while the lines are written, the job is the same.
    core::PrintChannel channel(Metrics(pageHeight));
    std::vector<core::PrintPage> taken;
    for (const std::u16string &line : lines) {
        channel.WriteLine(line);
        for (core::PrintPage &page : channel.TakeCompletePages())
            taken.push_back(std::move(page));
    }
    // Finish() hands over what has not been taken yet, including the page still being filled, so
    // it has to come after the last WriteLine().
    for (core::PrintPage &page : channel.Finish())
        taken.push_back(std::move(page));
    QCOMPARE(Describe(taken), pages);

    // Taken as each page ends, also within a line, it is the same again.
    core::PrintChannel eager(Metrics(pageHeight));
    taken.clear();
    // Set before the first WriteLine(), because the callback can run in the middle of one, when a
    // wrapped line or a form feed ends a page. It takes pages out of the channel while that call
    // is still at work.
    eager.PageEnded = [&] {
        for (core::PrintPage &page : eager.TakeCompletePages())
            taken.push_back(std::move(page));
    };
    for (const std::u16string &line : lines)
        eager.WriteLine(line);
    for (core::PrintPage &page : eager.Finish())
        taken.push_back(std::move(page));
    QCOMPARE(Describe(taken), pages);
}

// A line of 200,000 characters of every width, with a tab now and then: each character is printed
// once and in order, every piece fits into the room it was given (a character wider than
// the line alone on its own line), every piece is cut only where the next character does
// not fit, and the line is measured in proportion to its length.
void PrintLayoutTest::longLineKeepsEveryCharacter()
{
    const std::u16string alphabet = u"aaaaaaaaaaaaaaaaaaaaaaaWWWWW.......";
    // A fixed seed gives the same line on every run, so a position reported by a failure can be
    // found again.
    std::minstd_rand random(12);
    std::u16string line;
    for (int i = 0; i < 200000; ++i) {
        const auto pick = random() % 50000;
        // One pick in 50,000 gives a tab, about four in the whole line, and 99 give '#', about
        // 400. The alphabet supplies the rest.
        line += pick == 0 ? u'\t' : pick < 100 ? u'#' : alphabet[random() % alphabet.size()];
    }
    core::PrintMetrics metrics = Metrics(100);
    long long measured = 0;
    // Counts the characters handed over for measuring, not the calls, so repeated measuring of
    // long pieces shows up in the total.
    metrics.TextWidth = [&](std::u16string_view text) {
        measured += qsizetype(text.size());
        return Width(text);
    };
    const std::vector<core::PrintPage> pages = core::LayOutPrint({line}, metrics);
    // Makes sure that the checks below really cross many page breaks.
    QVERIFY(pages.size() > 100);

    // The position in the line of the next character not yet seen in print. Tabs are skipped, as
    // they move the position on the page without being part of a run.
    std::size_t at = 0;
    for (const core::PrintPage &page : pages) {
        for (const core::PrintRun &run : page.Runs) {
            while (at < line.size() && line[at] == u'\t')
                ++at;
            QVERIFY2(line.compare(at, run.Text.size(), run.Text) == 0, qPrintable(QString::number(at)));
            at += run.Text.size();
            const int room = metrics.PageWidth - run.X;
            // The exception is for '#' alone at the left edge, which is printed although 600
            // exceeds the room of 500.
            QVERIFY(Width(run.Text) <= room || (run.X == 0 && run.Text.size() == 1));
            // A run before a tab may end early, so only runs followed directly by another
            // character must have filled their room.
            if (at < line.size() && line[at] != u'\t')
                QVERIFY2(Width(run.Text) + CharWidth(line[at]) > room, qPrintable(QString::number(at)));
        }
    }
    while (at < line.size() && line[at] == u'\t')
        ++at;
    // Tabs at the end leave no run and were skipped above. Anything else left over would be text
    // lost after the last run.
    QCOMPARE(at, line.size());
    // About a dozen per character; measuring the whole rest of the line for each printed
    // line would be thousands.
    QCOMPARE_LT(measured, 40LL * qsizetype(line.size()));
}

void PrintLayoutTest::pointSize_data()
{
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("dotsPerInch");
    QTest::addColumn<int>("points");

    // A point is 1/72 inch, so the size is pixels * 72 / dpi, rounded to the nearest: 13 * 72 / 96
    // = 9.75 gives 10. The following rows come to 10.5, 8.25, 7.8 and exactly 12.
    QTest::newRow("editor font on a 96 dpi screen") << 13 << 96 << 10;
    QTest::newRow("half a point rounds up") << 14 << 96 << 11;
    QTest::newRow("just under half rounds down") << 11 << 96 << 8;
    QTest::newRow("120 dpi screen") << 13 << 120 << 8;
    QTest::newRow("exact") << 16 << 96 << 12;
}

void PrintLayoutTest::pointSize()
{
    QFETCH(int, pixels);
    QFETCH(int, dotsPerInch);
    QFETCH(int, points);
    QCOMPARE(core::PointSizeFromPixels(pixels, dotsPerInch), points);
}

// No application object is needed, since the text widths come from the functions above and not
// from real fonts.
QTEST_APPLESS_MAIN(PrintLayoutTest)
#include "tst_printlayout.moc"
