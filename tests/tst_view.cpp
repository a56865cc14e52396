// SPDX-License-Identifier: GPL-3.0-or-later
// The menu "Ansicht" on the real editor: the line-number margin's width as the text grows
// and shrinks (a large text too), stop clicks beside it, the colours of the batch syntax
// per character, readable on light and dark windows, switching that leaves the document
// and the font alone, the settings file; and the catalogue where the user types: its
// list, insertion by Enter and Tab, Escape, the help beside the list, the tool tips.
#include "core/CommandCatalogue.h"
#include "tests/TestSupport.h"
#include "ui/MainUnit.h"
#include "ui/ViewSettings.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QToolTip>

#include <sys/stat.h>

using testsupport::MenuAction;

namespace {

using Sci = QsciScintillaBase;

// Takes plain integer arguments; helpers that hand over a text or a buffer call SendScintilla on
// the editor themselves.
long Send(unsigned int message, unsigned long wParam = 0, long lParam = 0)
{
    return Main->Edit->SendScintilla(message, wParam, lParam);
}

// A width of 0 means that the margin is hidden, which is how the tests tell that line numbers are
// off.
long MarginWidth(int margin) { return Send(Sci::SCI_GETMARGINWIDTHN, unsigned(margin)); }

// The width the numbers of so many digits take, with the blank on either side.
long NumberWidth(int digits)
{
    // Measured in the style the margin's numbers are drawn in, so the expected width follows that
    // style's font. The tests compare with this measure, not with fixed pixels.
    return Main->Edit->SendScintilla(Sci::SCI_TEXTWIDTH, uintptr_t(QsciScintillaBase::STYLE_LINENUMBER),
                                     QByteArray(digits, '9').constData())
           + 8;
}

// There is no line break after the last line, so the editor counts exactly this many lines:
// Lines(999) still needs three digits, while a final break would open a 1,000th line.
QString Lines(int count)
{
    QStringList lines;
    for (int line = 1; line <= count; ++line)
        lines << QStringLiteral("ECHO %1").arg(line);
    return lines.join(QLatin1Char('\n'));
}

// Goes through the menu item as a user would. Triggering flips a checkable item, so it happens
// only when the state differs; asking for the present state does nothing.
void SetChecked(const char *item, bool checked)
{
    if (MenuAction(item)->isChecked() != checked)
        MenuAction(item)->trigger();
}

// The style of each character as Scintilla holds it, from position 0.
QByteArray StyleBytes(int length)
{
    // Scintilla styles text lazily, as far as it has to paint. Asking for the whole text (0 to -1)
    // first makes the styles below valid for lines out of view too.
    Send(Sci::SCI_COLOURISE, 0, -1);
    // Scintilla delivers two bytes per position, the text byte and its style byte, and ends with
    // two zeros: a length of 3 needs 8 bytes.
    QByteArray styled(2 * length + 2, '\0');
    // Positions count bytes of the UTF-8 text, not characters, so the length passed in has to be a
    // byte count as well.
    Main->Edit->SendScintilla(Sci::SCI_GETSTYLEDTEXT, 0L, long(length), styled.data());
    QByteArray styles;
    // The style bytes stand at the odd places: position 0 at index 1, position 1 at index 3.
    for (int position = 0; position < length; ++position)
        styles += styled.at(2 * position + 1);
    return styles;
}

// A long run of one style changes between the style and its twin, 8 styles further.
constexpr int StyleCount = 8;

// One letter per character for the style Scintilla holds for it (a twin as its style).
QString StyleLetters(int length)
{
    // The place of a letter in this string is its style number, so the order must match the
    // editor's styles: 0 gives ".", 1 gives "r", 2 gives "C". Style 10, the twin of 2, also gives
    // "C" through the remainder.
    const QString letters = QStringLiteral(".rCL@XVO");
    QString shown;
    for (const char style : StyleBytes(length))
        shown += letters.at(style % StyleCount);
    return shown;
}

// The longest run of characters in one style number.
int LongestRun(const QByteArray &styles)
{
    // Each run is skipped as a whole once measured, so the text is walked through once; no styles
    // give 0. A style and its twin count as different here, which is what longRunsCutIntoTwins()
    // relies on.
    int longest = 0;
    for (int start = 0; start < styles.size();) {
        int end = start + 1;
        while (end < styles.size() && styles.at(end) == styles.at(start))
            ++end;
        longest = std::max(longest, end - start);
        start = end;
    }
    return longest;
}

// What must stay the same about a font when options are switched. The size is in hundredths of a
// point, as Scintilla's fractional size is, so a change of less than a point shows too.
struct Font {
    QByteArray family;
    long size;
    bool operator==(const Font &) const = default;
};

Font StyleFont(int style)
{
    // Scintilla writes the name as a zero-terminated string into this buffer. It is cut at the
    // first zero, otherwise the padding would count in comparisons.
    QByteArray family(256, '\0');
    Main->Edit->SendScintilla(Sci::SCI_STYLEGETFONT, uintptr_t(style), family.data());
    family.truncate(family.indexOf('\0'));
    return {family, Send(Sci::SCI_STYLEGETSIZEFRACTIONAL, unsigned(style))};
}

QColor StyleColour(int style)
{
    // Scintilla keeps red in the lowest byte and blue in the highest of the three, the reverse of
    // QRgb: 0x0000ff is pure red.
    const long bgr = Send(Sci::SCI_STYLEGETFORE, unsigned(style));
    return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff));
}

// Relative luminance from 0 for black to 1 for white. Each channel is made linear before it is
// weighted, because the stored values do not grow in step with perceived light.
double Luminance(const QColor &c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The lighter colour goes on top, so the order of the arguments does not matter. Equal colours
// give 1, black and white give (1 + 0.05) / (0 + 0.05) = 21.
double Contrast(const QColor &a, const QColor &b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Finds the open list by looking for a visible list widget below the editor, and gives nullptr
// when there is none, so callers have to check.
QListWidget *CatalogueList()
{
    for (QListWidget *list : Main->Edit->findChildren<QListWidget *>())
        if (list->isVisible())
            return list;
    return nullptr;
}

// No open list gives no entries, so a test row that expects nothing to be offered can compare with
// an empty list.
QStringList ListedEntries()
{
    QStringList entries;
    if (QListWidget *list = CatalogueList())
        for (int row = 0; row < list->count(); ++row)
            entries << list->item(row)->text();
    return entries;
}

// The entry must match to the last character, trailing blank included: "ECHO ", "ECHO." and "ECHO
// OFF" are separate entries with their own help. An unknown entry gives an empty string.
QString HelpOf(const char *entry)
{
    for (const core::CatalogueCommand &command : core::CommandCatalogue)
        if (command.Entry == entry)
            return QString::fromUtf8(command.HelpText.data(), qsizetype(command.HelpText.size()));
    return QString();
}

// The cast is unchecked: it holds as long as the editor's help widget is a QLabel.
QString HelpShown() { return static_cast<QLabel *>(Main->Edit->CatalogueHelp())->text(); }

// The old text is replaced at once, the new one typed key by key. That leaves the caret behind the
// text, where the catalogue is asked for, and gives the typing its own place in the undo history.
void TypeLine(const QString &text)
{
    Main->Edit->SetPlainText(QString());
    QTest::keyClicks(Main->Edit, text);
}

// The list has to be asked for with this key; catalogueEscape() checks that typing alone does not
// open it.
void CtrlSpace() { QTest::keyClick(Main->Edit, Qt::Key_Space, Qt::ControlModifier); }

} // namespace

// The tests share one running program, so state is undone between them: cleanup() resets options,
// text and palette, and init() then removes the settings file which switching the options back may
// have written. Tests that need a fresh start call Restart().
class ViewTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void menuAndDefaults();
    void lineNumberWidth_data();
    void lineNumberWidth();
    void lineNumbersFollowEdits();
    void lineNumbersFollowLargeText();
    void stopClicksBesideLineNumbers();
    void styles_data();
    void styles();
    void coloursReadable_data();
    void coloursReadable();
    void longRunsCutIntoTwins_data();
    void longRunsCutIntoTwins();
    void switchingKeepsDocumentAndFont();
    void settingsRemembered();
    void settingsUnusable_data();
    void settingsUnusable();
    void catalogueEntries_data();
    void catalogueEntries();
    void catalogueInsertion_data();
    void catalogueInsertion();
    void catalogueEscape();
    void helpFollowsSelection();
    void commandToolTip_data();
    void commandToolTip();

private:
    // Kept out of the private slots, since Qt Test would run a slot as a test of its own.
    void Restart();
    // A new scratch folder for each test and each data row, because init() runs before every row.
    QString Folder;
};

// The configuration is written before the start, so that the program already finds it when it
// comes up.
void ViewTest::initTestCase()
{
    testsupport::WriteValidConfiguration();
    Restart();
}

// Also serves as the first start, called from initTestCase(). Tests look up menu items and the
// editor again after it and keep no pointers from before.
void ViewTest::Restart()
{
    testsupport::StopProgram();
    testsupport::StartProgram();
    Main->show();
    // Key clicks and focus checks depend on an active window, and the window system grants that
    // only after a while.
    QVERIFY(QTest::qWaitForWindowActive(Main));
}

void ViewTest::init()
{
    Folder = testsupport::NewScratchFolder();
    // An earlier test may have left the focus elsewhere, and the key clicks are meant for the
    // editor.
    Main->Edit->setFocus();
    // Removes what the previous test remembered, so that a restart begins with the defaults. Only
    // a regular file is taken away here; settingsUnusable() clears its pipe and folder itself.
    if (QFileInfo(ViewSettingsFilePath()).isFile())
        QVERIFY(QFile::remove(ViewSettingsFilePath()));
}

// Runs after a failed test too, so it assumes nothing about where the test stopped.
void ViewTest::cleanup()
{
    testsupport::ClearModalAnswers();
    SetChecked("MZeilennummern", false);
    SetChecked("MFarbigeHervorhebung", false);
    // An open list would take the next test's keys, so it is closed while the editor still holds
    // the text it belongs to.
    if (Send(Sci::SCI_AUTOCACTIVE))
        QTest::keyClick(Main->Edit, Qt::Key_Escape);
    Main->Edit->SetPlainText(QString());
    // Takes back the colours set by coloursReadable().
    Main->Edit->setPalette(QPalette());
}

void ViewTest::menuAndDefaults()
{
    QStringList menus;
    for (QAction *menu : Main->menuBar()->actions())
        menus << menu->text();
    QCOMPARE(menus, (QStringList{"&Datei", "&Bearbeiten", "&Ansicht", "Aus&führen", "&Hilfe"}));
    QCOMPARE(MenuAction("MZeilennummern")->text(), QStringLiteral("&Zeilennummern"));
    QCOMPARE(MenuAction("MFarbigeHervorhebung")->text(), QStringLiteral("&Farbige Hervorhebung"));
    QVERIFY(MenuAction("MZeilennummern")->isCheckable());
    QVERIFY(!MenuAction("MZeilennummern")->isChecked());
    QVERIFY(!MenuAction("MFarbigeHervorhebung")->isChecked());
    // As before: no number margin, every character in the text's own style.
    Main->Edit->SetPlainText(QStringLiteral("@ECHO OFF\nREM x\n:A\nCOPY %1 > NUL\n"));
    QCOMPARE(MarginWidth(TEdit::LineNumberMargin), 0L);
    // The text holds a hidden line, a comment, a label, a variable and a redirection, so colouring
    // that was wrongly on would show as some letter other than ".".
    QVERIFY(!StyleLetters(testsupport::TextLength()).contains(QRegularExpression(QStringLiteral("[^.]"))));
    // Starting with the defaults writes nothing; the file comes into being with the first switch.
    QVERIFY(!QFile::exists(ViewSettingsFilePath()));
}

// The rows stand on both sides of a change in digits: 9, 99 and 999 are the last numbers of their
// length, 1,000 is the first with four.
void ViewTest::lineNumberWidth_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("digits");
    QTest::newRow("9") << 9 << 1;
    QTest::newRow("99") << 99 << 2;
    QTest::newRow("999") << 999 << 3;
    QTest::newRow("1,000") << 1000 << 4;
}

void ViewTest::lineNumberWidth()
{
    QFETCH(int, lines);
    QFETCH(int, digits);
    // The text is there before the margin is switched on, so the width must be worked out at the
    // switch. lineNumbersFollowEdits() covers the other order.
    Main->Edit->SetPlainText(Lines(lines));
    SetChecked("MZeilennummern", true);
    QCOMPARE(MarginWidth(TEdit::LineNumberMargin), NumberWidth(digits));
    // Makes sure the measure itself grows with each digit; if it did not, the comparison above
    // would hold for a margin that ignores the number of lines.
    QVERIFY(NumberWidth(digits) > NumberWidth(digits - 1) || digits == 1);
    SetChecked("MZeilennummern", false);
    QCOMPARE(MarginWidth(TEdit::LineNumberMargin), 0L);
}

// Typed into a line that becomes the 1,000th, and deleted back.
void ViewTest::lineNumbersFollowEdits()
{
    Main->Edit->SetPlainText(Lines(999));
    SetChecked("MZeilennummern", true);
    testsupport::PlaceCaret(testsupport::TextLength());
    QTest::keyClick(Main->Edit, Qt::Key_Return);
    QCOMPARE(MarginWidth(TEdit::LineNumberMargin), NumberWidth(4));
    QTest::keyClick(Main->Edit, Qt::Key_Backspace);
    QCOMPARE(MarginWidth(TEdit::LineNumberMargin), NumberWidth(3));
    Main->Edit->undo();
    QCOMPARE(MarginWidth(TEdit::LineNumberMargin), NumberWidth(4));
}

// A file over 1 MB: the editor's change reports carry no line counts there.
void ViewTest::lineNumbersFollowLargeText()
{
    // Switched on before the file is opened, so that loading has to set the width.
    SetChecked("MZeilennummern", true);
    QByteArray file;
    while (file.size() <= 1100 * 1024)
        file += "ECHO Zeile mit einigem Text darin\r\n";
    // One more than the line breaks, for the empty line after the last one. With 35 bytes a line
    // the loop ends after 32,183 lines, which makes 32,184 here and five digits.
    const int lines = int(file.count('\n')) + 1;
    QVERIFY(lines > 10000 && lines < 100000);
    testsupport::UseSavedDocument(Folder + QStringLiteral("/GROSS.BAT"), file);
    QCOMPARE(MarginWidth(TEdit::LineNumberMargin), NumberWidth(5));
    // Most of it deleted at once: nine lines and the empty last one are left.
    testsupport::Select(testsupport::LineStart(9), testsupport::TextLength());
    QTest::keyClick(Main->Edit, Qt::Key_Delete);
    // Waits instead of comparing at once, because for a large text the editor reports changes from
    // the event loop.
    QTRY_COMPARE(MarginWidth(TEdit::LineNumberMargin), NumberWidth(2));
    QCOMPARE(Send(Sci::SCI_GETLINECOUNT), 10L);
    // Pasted back: large again.
    Main->Edit->undo();
    QTRY_COMPARE(MarginWidth(TEdit::LineNumberMargin), NumberWidth(5));
}

void ViewTest::stopClicksBesideLineNumbers()
{
    Main->Edit->SetPlainText(Lines(120));
    SetChecked("MZeilennummern", true);
    // Gives the height of a line's middle in the view, for a line counted from 0. It is a place to
    // click only while that line is in view.
    const auto middleOf = [](int line) {
        const long start = Send(Sci::SCI_POSITIONFROMLINE, unsigned(line));
        return int(Send(Sci::SCI_POINTYFROMPOSITION, 0, start)) + int(Send(Sci::SCI_TEXTHEIGHT, unsigned(line))) / 2;
    };
    // The numbers stand to the left of the stop margin, so its middle lies one whole number margin
    // plus half its own width from the edge.
    const int stopX = int(MarginWidth(TEdit::LineNumberMargin) + MarginWidth(1) / 2);
    QTest::mouseClick(Main->Edit->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(stopX, middleOf(3)));
    QCOMPARE(Main->Edit->StopLines(), std::vector<int>{3});
    // A click on a number sets no stop.
    QTest::mouseClick(Main->Edit->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(3, middleOf(5)));
    QCOMPARE(Main->Edit->StopLines(), std::vector<int>{3});
    QTest::mouseClick(Main->Edit->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(stopX, middleOf(3)));
    QCOMPARE(Main->Edit->StopLines(), std::vector<int>{});
    QVERIFY(!Main->Edit->IsModified());
}

// Letters: "." text, r comment, C command, L label, @ the hiding "@", X a program run by
// name, V variable, O redirection or pipe.
void ViewTest::styles_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("styles");
    // Both strings are Latin-1 with one style letter below each character; styles() checks that
    // their lengths agree before it uses a row.
    const auto row = [](const char *name, const char *line, const char *styles) {
        QTest::newRow(name) << QString::fromLatin1(line) << QString::fromLatin1(styles);
    };
    row("COPY is a command", "COPY A.TXT B.TXT", "CCCC............");
    // The command takes a program's name, so the next word is styled as a program and what follows
    // it as plain text.
    row("LH runs a program", "LH MOUSE.COM /Q", "CC.XXXXXXXXX...");
    // A command name counts only where a command can start, not among the arguments.
    row("ECHO REM is no comment", "ECHO REM nicht", "CCCC..........");
    // Inside a comment the ">" is no redirection, so the comment runs on through it.
    row("REM to the line's end", "REM x > NUL", "rrrrrrrrrrr");
    row(":: comment", ":: Kommentar", "rrrrrrrrrrrr");
    row("label", ":ENDE", "LLLLL");
    row("hidden line", "@ECHO OFF", "@CCCC....");
    row("ECHO.", "ECHO.", "CCCC.");
    // A new command starts after the condition, so GOTO is styled as one, and its target gets the
    // label's style.
    row("IF NOT EXIST", "IF NOT EXIST %1 GOTO ENDE", "CC.CCC.CCCCC.VV.CCCC.LLLL");
    row("IF ERRORLEVEL", "IF ERRORLEVEL 1 PAUSE", "CC.CCCCCCCCCC...CCCCC");
    row("IF comparison", "IF \"%1\"==\"\" CLS", "CC..VV......CCC");
    // "%%A" is a variable both where it is declared and where it is used, and a command starts
    // after DO. The row with "100%%" is the counterpart, where the doubled sign names no variable.
    row("FOR", "FOR %%A IN (*.BAT) DO TYPE %%A", "CCC.VVV.CC.........CC.CCCC.VVV");
    row("program", "FORMAT A: /S", "XXXXXX......");
    row("program by path", "C:\\DOS\\MEM.EXE /C", "XXXXXXXXXXXXXX...");
    row("program by variable", "%COMSPEC% /C DIR", "VVVVVVVVV.......");
    row("pipe starts a command", "TYPE %DATEI% | MORE", "CCCC.VVVVVVV.O.XXXX");
    row("redirection", "ECHO a >> LOG.TXT < IN", "CCCC...OO.........O...");
    row("not within quotes or after ^", "ECHO \"a > b\" ^> c", "CCCC.............");
    row("%% is a percent sign", "ECHO 100%% >NUL", "CCCC.......O...");
    row("case", "echo %pfad%", "CCCC.VVVVVV");
}

void ViewTest::styles()
{
    QFETCH(QString, line);
    QFETCH(QString, styles);
    QCOMPARE(styles.size(), line.size());
    SetChecked("MFarbigeHervorhebung", true);
    // The second line puts a line break after the tested one, so a style running on past its end
    // would not go unseen as the text's end. The rows are ASCII, so characters and byte positions
    // agree.
    Main->Edit->SetPlainText(line + QStringLiteral("\nCLS"));
    QCOMPARE(StyleLetters(int(line.size())), styles);
    // Typing restyles the line.
    testsupport::PlaceCaret(0);
    QTest::keyClicks(Main->Edit, QStringLiteral("REM "));
    // Four more characters for the "REM " typed in front, which turns the whole line into a
    // comment whatever it was before.
    QCOMPARE(StyleLetters(int(line.size()) + 4), QString(line.size() + 4, QLatin1Char('r')));
}

void ViewTest::coloursReadable_data()
{
    QTest::addColumn<QColor>("base");
    QTest::newRow("light") << QColor(Qt::white);
    QTest::newRow("dark") << QColor(0x1e, 0x1e, 0x1e);
}

void ViewTest::coloursReadable()
{
    QFETCH(QColor, base);
    QPalette palette = Main->Edit->palette();
    palette.setColor(QPalette::Base, base);
    // The text colour is set against the background, as a real light or dark theme would do it.
    palette.setColor(QPalette::Text, base.lightness() < 128 ? Qt::white : Qt::black);
    Main->Edit->setPalette(palette);
    SetChecked("MFarbigeHervorhebung", true);
    QSet<QRgb> colours;
    // Style 0 is the plain text, which takes the palette's own colour; 1 to 7 are the coloured
    // ones. A ratio of 4.5 is the usual accessibility minimum for text of normal size.
    for (int style = 1; style < 8; ++style) {
        QVERIFY2(Contrast(StyleColour(style), base) >= 4.5, qPrintable(QString::number(style)));
        colours.insert(StyleColour(style).rgb());
    }
    // Being readable is not enough: two styles sharing a colour would leave fewer than seven in
    // the set.
    QCOMPARE(colours.size(), 7);
}

void ViewTest::longRunsCutIntoTwins_data()
{
    QTest::addColumn<bool>("colours");
    // The style expected for the whole line: 0 for plain text, 1 for a comment. Without colours
    // the leading REM makes no difference.
    QTest::addColumn<char>("style");
    QTest::addColumn<QString>("letters");
    const QString ascii = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    QTest::newRow("without colours") << false << '\0' << ascii;
    QTest::newRow("with colours, a comment") << true << '\1' << ascii;
    QTest::newRow("umlauts, two bytes each") << false << '\0' << QStringLiteral("äöüÄÖÜß");
}

// On a long line each run is cut into short pieces that change between the style and its
// twin, which look alike: Scintilla keeps short pieces in its cache and need not go far back
// to paint. A piece starts at a character. Typing in the line changes no style but the typed
// character's (each change of styles lays the whole line out once more).
void ViewTest::longRunsCutIntoTwins()
{
    QFETCH(bool, colours);
    QFETCH(char, style);
    QFETCH(QString, letters);
    SetChecked("MFarbigeHervorhebung", colours);
    QString line = QStringLiteral("REM ");
    while (line.size() < 20000)
        line += letters.at(line.size() % letters.size());
    Main->Edit->SetPlainText(line + QStringLiteral("\nCLS"));
    // Scintilla's positions are bytes. With umlauts the 20,000 characters become 4 + 19,996 * 2 =
    // 39,996 bytes, so the length of the QString would cover only about half the line.
    const QByteArray utf8 = line.toUtf8();
    const int length = int(utf8.size());
    const QByteArray before = StyleBytes(length);
    QCOMPARE(StyleLetters(length), QString(length, colours ? QLatin1Char('r') : QLatin1Char('.')));
    QVERIFY(before.contains(char(style + StyleCount)));
    QVERIFY2(LongestRun(before) < 30, qPrintable(QString::number(LongestRun(before))));
    // In UTF-8 a byte of the form 10xxxxxx continues a character: "ä" is C3 A4, and A4 masked with
    // C0 gives 80. Such a byte must have the style of the byte before it, or a piece would begin
    // inside a character.
    for (int i = 1; i < length; ++i)
        if ((utf8.at(i) & 0xC0) == 0x80)
            QVERIFY2(before.at(i) == before.at(i - 1), qPrintable(QString::number(i)));
    for (const int twin : {int(style), 2, int(QsciScintillaBase::STYLE_DEFAULT)}) {
        // Style numbers below 8 have their twin 8 further on, so 2 is held against 10. A twin that
        // differed in colour or font would make the cuts visible.
        QCOMPARE(StyleColour(twin + (twin < StyleCount ? StyleCount : 0)), StyleColour(twin));
        QCOMPARE(StyleFont(twin + (twin < StyleCount ? StyleCount : 0)), StyleFont(twin));
    }

    // A letter typed inside a twin's piece, then one at the line's end.
    int insideTwin = int(before.indexOf(char(style + StyleCount))) + 10;
    // Moves on to the start of a character, so that the letter is not put between the two bytes of
    // an umlaut.
    while ((utf8.at(insideTwin) & 0xC0) == 0x80)
        ++insideTwin;
    // By the second round the line is one byte longer from the first letter, so its end is at
    // length + 1.
    for (const int at : {insideTwin, length + 1}) {
        const int textLength = int(Send(Sci::SCI_GETLENGTH));
        // Taken anew in each round and over the whole text, so that the second letter is compared
        // with the state after the first, the CLS line included.
        const QByteArray was = StyleBytes(textLength);
        Send(Sci::SCI_GOTOPOS, unsigned(at));
        QTest::keyClick(Main->Edit, Qt::Key_X);
        const QByteArray now = StyleBytes(textLength + 1);
        QCOMPARE(now.at(at) % StyleCount, int(style));
        // The old styles with just the typed letter's style put in must equal the new ones. The
        // letter may get the style or its twin, hence the remainder in the check above.
        QCOMPARE(now, QByteArray(was).insert(at, now.at(at)));
    }
}

// Twice on and off, by the menu: the document, its undo history and the font stay.
void ViewTest::switchingKeepsDocumentAndFont()
{
    Main->Edit->SetPlainText(QStringLiteral("@ECHO OFF\nCOPY A B\n"));
    testsupport::PlaceCaret(testsupport::TextLength());
    QTest::keyClicks(Main->Edit, QStringLiteral("PAUSE"));
    testsupport::Select(2, 5);
    const testsupport::DocumentState before = testsupport::DocumentNow();
    // Without a change and an undo step to lose, the comparisons below would prove little.
    QVERIFY(before.modified && before.canUndo);
    const Font font = StyleFont(QsciScintillaBase::STYLE_DEFAULT);
    QVERIFY(font.family.contains("Courier"));
    for (int round = 0; round < 2; ++round) {
        for (const bool on : {true, false}) {
            SetChecked("MFarbigeHervorhebung", on);
            SetChecked("MZeilennummern", on);
            QCOMPARE(testsupport::DocumentNow(), before);
            QCOMPARE(StyleFont(QsciScintillaBase::STYLE_DEFAULT), font);
            QCOMPARE(StyleFont(2), font);
            QCOMPARE(StyleFont(QsciScintillaBase::STYLE_LINENUMBER), font);
        }
    }
    // After the last round the colours are off, so the command style has to look like plain text
    // again.
    QCOMPARE(StyleColour(2), StyleColour(QsciScintillaBase::STYLE_DEFAULT));
    // A single undo takes back the typed word; had switching left a step of its own in the
    // history, that one would be undone instead.
    Main->Edit->undo();
    QCOMPARE(Main->Edit->PlainText(), QStringLiteral("@ECHO OFF\nCOPY A B\n"));
}

void ViewTest::settingsRemembered()
{
    // The view settings have a file of their own; the main configuration must come out of all this
    // byte for byte the same.
    const QByteArray ini = testsupport::ReadFile(testsupport::ConfigFile());
    SetChecked("MZeilennummern", true);
    const QString path = testsupport::ConfigFolder() + QStringLiteral("/Tamrel/Ansicht.conf");
    QCOMPARE(ViewSettingsFilePath(), path);
    // Read back from the file after the first switch: the line numbers come first in the struct,
    // the colours second.
    QCOMPARE(ReadViewSettings(), (ViewSettings{true, false}));
    SetChecked("MFarbigeHervorhebung", true);
    QCOMPARE(QString::fromLatin1(testsupport::ReadFile(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             (QStringList{"[Ansicht]", "FarbigeHervorhebung=true", "Zeilennummern=true"}));
    Restart();
    QVERIFY(MenuAction("MZeilennummern")->isChecked());
    QVERIFY(MenuAction("MFarbigeHervorhebung")->isChecked());
    QVERIFY(Main->Edit->ShowsLineNumbers() && Main->Edit->ShowsSyntaxColours());
    SetChecked("MZeilennummern", false);
    // The second restart shows that switching off is remembered too, and that it leaves the other
    // option as it was.
    Restart();
    QVERIFY(!MenuAction("MZeilennummern")->isChecked());
    QVERIFY(MenuAction("MFarbigeHervorhebung")->isChecked());
    QCOMPARE(testsupport::ReadFile(testsupport::ConfigFile()), ini);
    QVERIFY(QFile::remove(path));
}

// Each in place of the file: the defaults, no message, no hang.
void ViewTest::settingsUnusable_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    // The size is given explicitly because the bytes contain zeros, at which a plain C string
    // would end.
    QTest::newRow("damaged") << "file" << QByteArray("[Ansicht\n\xff\xfe=\0\0Zeilennummern", 28);
    // Just "true" and "false" are accepted; "1" and "ja" fall back to the default, which is off.
    QTest::newRow("values not true or false") << "file" << QByteArray("[Ansicht]\nZeilennummern=1\nFarbigeHervorhebung=ja\n");
    // Opening a pipe for reading blocks until somebody writes to it, so a program that opened it
    // carelessly would hang at the start.
    QTest::newRow("named pipe") << "fifo" << QByteArray();
    QTest::newRow("folder") << "folder" << QByteArray();
}

void ViewTest::settingsUnusable()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    const QString path = ViewSettingsFilePath();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    if (kind == QLatin1String("file"))
        testsupport::WriteFile(path, bytes);
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QDir().mkpath(path));
    // An Escape is held ready for a message box, so one that appeared would be closed and counted
    // instead of stopping the test; the count must stay 0.
    auto seen = testsupport::AnswerModals({testsupport::Escape()}, 500);
    Restart();
    // Waits longer than the 500 given to AnswerModals, so that a late message is still noticed.
    QTest::qWait(600);
    QCOMPARE(seen->size(), 0);
    QVERIFY(!MenuAction("MZeilennummern")->isChecked());
    QVERIFY(!MenuAction("MFarbigeHervorhebung")->isChecked());
    QCOMPARE(MarginWidth(TEdit::LineNumberMargin), 0L);
    // A choice cannot replace what is not a file; it holds for the run.
    SetChecked("MZeilennummern", true);
    QVERIFY(Main->Edit->ShowsLineNumbers());
    // Saving must not have put a regular file in place of the pipe or the folder.
    QCOMPARE(QFileInfo(path).isFile(), kind == QLatin1String("file"));
    // init() removes only a regular file, so the pipe or folder has to go here or it would stay
    // for the following tests.
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir(path).removeRecursively());
    else
        QVERIFY(QFile::remove(path));
}

void ViewTest::catalogueEntries_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("EC") << "EC" << QStringList{"ECHO OFF", "ECHO ON", "ECHO ", "ECHO."};
    QTest::newRow("after @: no second @") << "@ec" << QStringList{"ECHO OFF", "ECHO ON", "ECHO ", "ECHO."};
    // Built from the catalogue itself, so this row need not change when an entry is added. The
    // other rows name their entries, in order and with trailing blanks.
    QStringList all;
    for (const core::CatalogueCommand &command : core::CommandCatalogue)
        all << QString::fromUtf8(command.Entry.data(), qsizetype(command.Entry.size()));
    QTest::newRow("empty line: all") << "" << all;
    QTest::newRow("after @") << "@CL" << QStringList{"CLS"};
    QTest::newRow("IF NOT E") << "IF NOT E" << QStringList{"IF NOT ERRORLEVEL 1", "IF NOT EXIST "};
    QTest::newRow("after IF's condition") << "IF EXIST A.TXT CO" << QStringList{"COPY "};
    QTest::newRow("after a pipe") << "TYPE A | P" << QStringList{"PAUSE", "PAUSE >NUL", "PATH", "PROMPT $P$G", "PROMPT $e["};
    QTest::newRow("no command starts there") << "COPY A" << QStringList{};
    QTest::newRow("not in the catalogue") << "XCOPY" << QStringList{};
}

void ViewTest::catalogueEntries()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, entries);
    TypeLine(typed);
    CtrlSpace();
    QCOMPARE(ListedEntries(), entries);
    // The widget, Scintilla's own state and the help window must agree: all open when something
    // fits, all closed when nothing does.
    QCOMPARE(Send(Sci::SCI_AUTOCACTIVE) != 0, !entries.isEmpty());
    QCOMPARE(Main->Edit->CatalogueHelp()->isVisible(), !entries.isEmpty());
    QCOMPARE(Main->Edit->PlainText(), typed);
}

void ViewTest::catalogueInsertion_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("downs");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("Enter") << "IF NOT EX" << 0 << int(Qt::Key_Return) << "IF NOT EXIST ";
    // What was typed is replaced, not completed, so lower case turns into the catalogue's
    // spelling.
    QTest::newRow("Tab") << "if not ex" << 0 << int(Qt::Key_Tab) << "IF NOT EXIST ";
    QTest::newRow("second entry by Enter") << "EC" << 1 << int(Qt::Key_Return) << "ECHO ON";
    // Three steps down from "ECHO OFF" pass "ECHO ON" and "ECHO " and reach "ECHO."; the "@" in
    // front stays.
    QTest::newRow("after @, typed on") << "@EC" << 3 << int(Qt::Key_Tab) << "@ECHO.";
    QTest::newRow("after IF's condition") << "IF ERRORLEVEL 2 GO" << 0 << int(Qt::Key_Return) << "IF ERRORLEVEL 2 GOTO";
}

void ViewTest::catalogueInsertion()
{
    QFETCH(QString, typed);
    QFETCH(int, downs);
    QFETCH(int, key);
    QFETCH(QString, text);
    TypeLine(typed);
    CtrlSpace();
    QVERIFY(Send(Sci::SCI_AUTOCACTIVE));
    for (int down = 0; down < downs; ++down)
        QTest::keyClick(Main->Edit, Qt::Key_Down);
    QTest::keyClick(Main->Edit, Qt::Key(key));
    QCOMPARE(Main->Edit->PlainText(), text);
    // The caret must stand behind the inserted entry, ready to type on; the texts are ASCII, so
    // their size is also the position.
    QCOMPARE(testsupport::Caret(), int(text.size()));
    QVERIFY(!Send(Sci::SCI_AUTOCACTIVE));
    QVERIFY(!Main->Edit->CatalogueHelp()->isVisible());
    // One step back to what was typed.
    Main->Edit->undo();
    // Removing the typed part and inserting the entry have to be one undo step, or this would stop
    // halfway; the original case comes back too.
    QCOMPARE(Main->Edit->PlainText(), typed);
}

void ViewTest::catalogueEscape()
{
    TypeLine(QStringLiteral("DI"));
    CtrlSpace();
    QCOMPARE(ListedEntries(), QStringList{"DIR "});
    QTest::keyClick(Main->Edit, Qt::Key_Escape);
    QVERIFY(!Send(Sci::SCI_AUTOCACTIVE));
    QVERIFY(!Main->Edit->CatalogueHelp()->isVisible());
    QCOMPARE(Main->Edit->PlainText(), QStringLiteral("DI"));
    // The focus elsewhere closes list and help alike.
    CtrlSpace();
    QVERIFY(Main->Edit->CatalogueHelp()->isVisible());
    {
        // Lives only in this block: its window goes at the end, before the main window is made
        // active again.
        QLineEdit elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        // The focus changes through events from the window system, so it is waited for.
        QTRY_VERIFY(!Main->Edit->hasFocus());
        QVERIFY(!Send(Sci::SCI_AUTOCACTIVE));
        QVERIFY(!Main->Edit->CatalogueHelp()->isVisible());
    }
    Main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Main));
    QTRY_VERIFY(Main->Edit->hasFocus());
    // Escape and Tab without the list are what they were: Tab types a tab.
    QTest::keyClick(Main->Edit, Qt::Key_Tab);
    QCOMPARE(Main->Edit->PlainText(), QStringLiteral("DI\t"));
    // Nothing shows while the user types.
    QTest::keyClick(Main->Edit, Qt::Key_Return);
    QTest::keyClicks(Main->Edit, QStringLiteral("EC"));
    // "EC" would offer four entries if asked for, so a closed list here means that it does not
    // open by itself.
    QVERIFY(!Send(Sci::SCI_AUTOCACTIVE));
    QVERIFY(!Main->Edit->CatalogueHelp()->isVisible());
}

void ViewTest::helpFollowsSelection()
{
    TypeLine(QStringLiteral("ECHO"));
    CtrlSpace();
    QWidget *help = Main->Edit->CatalogueHelp();
    QVERIFY(help->isVisible());
    QCOMPARE(HelpShown(), HelpOf("ECHO OFF"));
    // The accessible name carries the entry along with its help, so a screen reader can tell which
    // entry the text belongs to.
    QCOMPARE(help->accessibleName(), QStringLiteral("ECHO OFF: ") + HelpOf("ECHO OFF"));
    QTest::keyClick(Main->Edit, Qt::Key_Down);
    QCOMPARE(HelpShown(), HelpOf("ECHO ON"));
    QCOMPARE(help->accessibleName(), QStringLiteral("ECHO ON: ") + HelpOf("ECHO ON"));
    // Typed on, the list selects what fits.
    QTest::keyClicks(Main->Edit, QStringLiteral("."));
    // "ECHO." now fits one entry exactly. The help follows the list's selection with a delay, so
    // the comparison is repeated until it holds.
    QTRY_COMPARE(HelpShown(), HelpOf("ECHO."));
    // Beside the list, not over it; the keyboard stays in the editor.
    const QListWidget *list = CatalogueList();
    QVERIFY(list);
    // Both rectangles have to be in screen coordinates: the list's is converted, the help's
    // geometry is used as it is, which is right for a window of its own.
    QVERIFY(!QRect(list->mapToGlobal(QPoint(0, 0)), list->size()).intersects(help->geometry()));
    QCOMPARE(QApplication::focusWidget(), Main->Edit);
}

void ViewTest::commandToolTip_data()
{
    QTest::addColumn<QString>("line");
    // Counted from 0 within the line: column 12 of "IF EXIST A GOTO B" is the "O" after the "G",
    // so the tip has to be that of GOTO, not of IF.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("tip");
    QTest::newRow("ECHO with text") << "ECHO Hallo" << 1 << HelpOf("ECHO ");
    QTest::newRow("ECHO OFF") << "@ECHO OFF" << 2 << HelpOf("ECHO OFF");
    QTest::newRow("IF EXIST") << "IF EXIST A GOTO B" << 0 << HelpOf("IF EXIST ");
    QTest::newRow("after the condition") << "IF EXIST A GOTO B" << 12 << HelpOf("GOTO");
    QTest::newRow("an argument") << "ECHO Hallo" << 7 << QString();
    QTest::newRow("not in the catalogue") << "TYPE A" << 1 << QString();
    // The whole word has to match; a catalogue entry that is only its beginning does not count.
    QTest::newRow("RENAME is not REN") << "RENAME A B" << 1 << QString();
}

void ViewTest::commandToolTip()
{
    QFETCH(QString, line);
    QFETCH(int, column);
    QFETCH(QString, tip);
    Main->Edit->SetPlainText(line);
    QToolTip::hideText();
    // A tip left from the previous row would make this one pass or fail wrongly, so it must be
    // gone first.
    QTRY_VERIFY(!QToolTip::isVisible());
    // A few pixels in from the character's upper left corner, so that the point lies on the
    // character and not on its border.
    const QPoint at(int(Send(Sci::SCI_POINTXFROMPOSITION, 0, column)) + 2,
                    int(Send(Sci::SCI_POINTYFROMPOSITION, 0, column)) + 4);
    // Two different points, so that the second is a real movement even if the pointer was already
    // there from an earlier row.
    QTest::mouseMove(Main->Edit->viewport(), at - QPoint(1, 1));
    QTest::mouseMove(Main->Edit->viewport(), at);
    // Long enough for the delay before a tip appears; for the rows without a tip it is the time in
    // which none may come up.
    QTest::qWait(1200);
    QCOMPARE(QToolTip::isVisible(), !tip.isEmpty());
    // The tip is rich text, so the help is escaped before the search; a ">" in it would otherwise
    // not be found.
    if (!tip.isEmpty())
        QVERIFY(QToolTip::text().contains(tip.toHtmlEscaped()));
}

TAMREL_TEST_MAIN(ViewTest)
#include "tst_view.moc"
