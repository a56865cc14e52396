// SPDX-License-Identifier: GPL-3.0-or-later
// The editor on the real widget: the size of its text and its tab stops, no wrap, the
// scroll bars, the filter on entered text, the modified mark after each kind of change,
// the keys and gestures it does not have, its accessible face, its context menu, and a
// long load stopped or waited for.
#include "tests/TestSupport.h"
#include "ui/BefehlDlgUnit.h"
#include "ui/MainUnit.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>

#include <functional>
#include <map>

using testsupport::MenuAction;

namespace {

using Sci = QsciScintillaBase;

long Send(unsigned int message, unsigned long wParam = 0, long lParam = 0)
{
    return Main->Edit->SendScintilla(message, wParam, lParam);
}

QString Text() { return Main->Edit->PlainText(); }

// Where the character at this position (counted in characters) is drawn in the viewport.
QPoint PointAt(int position)
{
    const long byte = Send(Sci::SCI_POSITIONRELATIVE, 0, position);
    return {int(Send(Sci::SCI_POINTXFROMPOSITION, 0, byte)), int(Send(Sci::SCI_POINTYFROMPOSITION, 0, byte))};
}

int LineHeight() { return int(Send(Sci::SCI_TEXTHEIGHT, 0)); }

// A key as the keyboard delivers it: Ctrl with a Latin letter carries its control
// character, any other key the character given, or else its own.
void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = QString())
{
    if (!text.isEmpty())
        QTest::sendKeyEvent(QTest::Click, Main->Edit, key, text, modifiers);
    else if ((modifiers & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        QTest::sendKeyEvent(QTest::Click, Main->Edit, key, QString(QChar(key - Qt::Key_A + 1)), modifiers);
    else
        QTest::keyClick(Main->Edit, key, modifiers);
}

void Undo() { PressKey(Qt::Key_Z, Qt::ControlModifier); }

// Text typed as a keyboard with no key for its characters delivers it.
void TypeText(const QString &text)
{
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(Main->Edit, &typed);
}

// Text dragged in from another program and dropped over the middle of the editor.
bool DropText(const QString &text)
{
    QMimeData data;
    data.setText(text);
    QWindow *window = Main->windowHandle();
    const QPoint at = Main->Edit->mapTo(Main, Main->Edit->rect().center());
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    return enter.isAccepted() && drop.isAccepted();
}

// The context menu the editor opens at its middle, shown to inspect and closed again
// before it could take a choice; inspect is called with it while it is open.
void WithContextMenu(const std::function<void(QMenu &)> &inspect)
{
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || seen)
            return;
        seen = true;
        inspect(*menu);
        menu->close();
    });
    poll.start();
    QWidget *viewport = Main->Edit->viewport();
    const QPoint at = viewport->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    QVERIFY(QTest::qWaitFor([&] { return seen; }, 3000));
}

void PasteThroughContextMenu()
{
    WithContextMenu([](QMenu &menu) {
        for (QAction *action : menu.actions())
            if (action->text().remove(QLatin1Char('&')) == QStringLiteral("Einfügen"))
                action->trigger();
    });
}

// Inserts the catalogue's entry in this row through the command dialog.
void InsertCatalogueEntry(int row)
{
    testsupport::ModalAnswer *answer = testsupport::AnswerNextModal([row](QWidget *) {
        BefehlDlg->BefehlsBox->setCurrentRow(row);
        testsupport::ClickButton(BefehlDlg, QStringLiteral("&Einfügen"));
    });
    Main->MBefehlClick();
    QVERIFY(answer->seen);
}

// The bounding box of everything in the image that is not its background colour.
QRect InkBounds(const QImage &image, const QRect &area)
{
    const QRgb background = image.pixel(area.topLeft());
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != background)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

QString Lines(int count, const QString &line)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += line + QLatin1Char('\n');
    return text;
}

// Each line of the large file, in Windows' set: short lines load slowest for their size.
const QByteArray LargeFileLine("\xDF\r\n");

bool HorizontalBar() { return Main->Edit->horizontalScrollBar()->isVisible(); }
bool VerticalBar() { return Main->Edit->verticalScrollBar()->isVisible(); }

} // namespace

class EditorTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void textIsThirteenPixelsHigh();
    void tabStopsOnTheCharacterGrid_data();
    void tabStopsOnTheCharacterGrid();
    void longLinesDoNotWrap();
    void caretInViewAtTheEndOfALongLine_data();
    void caretInViewAtTheEndOfALongLine();
    void scrollBarsComeAndGo_data();
    void scrollBarsComeAndGo();
    void enteredTextIsFiltered_data();
    void enteredTextIsFiltered();
    void modifiedMark_data();
    void modifiedMark();
    void keysTheEditorHasNot_data();
    void keysTheEditorHasNot();
    void altDragSelectsLines();
    void ctrlWheelScrollsWithoutZoom();
    void accessibleAsBatchdatei();
    void contextMenuInGerman();
    void longLoad_data();
    void longLoad();

private:
    QString LargeFile();

    QString Folder;
    QTemporaryDir LargeFolder;
};

void EditorTest::init()
{
    testsupport::WriteValidConfiguration();
    Folder = testsupport::NewScratchFolder();
    testsupport::StartProgram();
    QVERIFY(QTest::qWaitForWindowActive(Main));
}

void EditorTest::cleanup()
{
    testsupport::ClearModalAnswers();
    if (Main)
        Main->Edit->SetModified(false);
    testsupport::StopProgram();
}

// The letters stand as high on the screen as those of "Courier" at 13 pixels.
void EditorTest::textIsThirteenPixelsHigh()
{
    Main->Edit->SetPlainText(QStringLiteral("\nMMMM")); // the caret stays on the line above
    const QImage shown = Main->Edit->viewport()->grab().toImage();
    const QRect line(PointAt(1).x(), PointAt(1).y(), 4 * LineHeight(), LineHeight());
    const QRect ink = InkBounds(shown, line);

    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(13);
    QImage reference(200, 60, QImage::Format_RGB32);
    reference.fill(Qt::white);
    QPainter painter(&reference);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(10, 40, QStringLiteral("MMMM"));
    painter.end();
    const QRect expected = InkBounds(reference, reference.rect());

    QVERIFY2(qAbs(ink.height() - expected.height()) <= 1,
             qPrintable(QStringLiteral("%1 px high, expected %2").arg(ink.height()).arg(expected.height())));
    QVERIFY2(qAbs(ink.width() - expected.width()) <= 2,
             qPrintable(QStringLiteral("%1 px wide, expected %2").arg(ink.width()).arg(expected.width())));
}

// The character after a tab stands exactly where the character of that column stands in a
// line of letters: tab stops every 8 columns, whatever bytes the characters take.
void EditorTest::tabStopsOnTheCharacterGrid_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("position"); // of the character after the tabs
    QTest::addColumn<int>("column");
    QTest::newRow("one letter, tab") << QStringLiteral("A\tB") << 2 << 8;
    QTest::newRow("seven letters: the tab is one column") << QStringLiteral("ABCDEFG\tH") << 8 << 8;
    QTest::newRow("eight letters: to the next stop") << QStringLiteral("ABCDEFGH\tI") << 9 << 16;
    QTest::newRow("two tabs") << QStringLiteral("\t\tK") << 2 << 16;
    QTest::newRow("umlauts take two bytes") << QStringLiteral("ÄÖÜ\tX") << 4 << 8;
    QTest::newRow("box drawing takes three") << QStringLiteral("╔══\t║") << 4 << 8;
}

void EditorTest::tabStopsOnTheCharacterGrid()
{
    QFETCH(QString, line);
    QFETCH(int, position);
    QFETCH(int, column);
    const QString letters = QString(column, QLatin1Char('M')) + QLatin1Char('M');
    Main->Edit->SetPlainText(line + QLatin1Char('\n') + letters);
    const int lettersStart = int(line.size()) + 1;
    const int afterTabs = PointAt(position).x() - PointAt(0).x();
    const int atColumn = PointAt(lettersStart + column).x() - PointAt(lettersStart).x();
    QVERIFY2(qAbs(afterTabs - atColumn) <= 1, qPrintable(QStringLiteral("%1 px, column %2 at %3 px")
                                                             .arg(afterTabs).arg(column).arg(atColumn)));
}

void EditorTest::longLinesDoNotWrap()
{
    Main->Edit->SetPlainText(QString(2000, QLatin1Char('X')) + QStringLiteral("\nECHO"));
    QCOMPARE(Main->Edit->lines(), 2);
    QCOMPARE(Send(Sci::SCI_WRAPCOUNT, 0), 1L);
    QCOMPARE(PointAt(2001).y() - PointAt(0).y(), LineHeight());
}

// Ctrl+End, Left and five letters on a long line: the text as typed, and the caret and the
// letters in view, however far the line reaches (the scroll width follows the font's real
// advance, which under a 96 dpi screen is no whole number of pixels).
void EditorTest::caretInViewAtTheEndOfALongLine_data()
{
    QTest::addColumn<int>("characters");
    QTest::newRow("1,000 characters") << 1000;
    QTest::newRow("1,200,000 characters, a large text") << 1200000;
}

void EditorTest::caretInViewAtTheEndOfALongLine()
{
    QFETCH(int, characters);
    QString line;
    for (int i = 0; i < characters; ++i)
        line += QChar(u'A' + i % 26);
    const QString path = Folder + QStringLiteral("/LANG.BAT");
    testsupport::WriteFile(path, line.toLatin1());
    Main->OpenNamedFile(path);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    Main->Edit->setFocus();
    const auto caretInView = [] {
        const int x = PointAt(testsupport::Caret()).x();
        return x >= 0 && x < Main->Edit->viewport()->width();
    };
    PressKey(Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    QVERIFY(caretInView());
    PressKey(Qt::Key_Left);
    for (const QChar letter : QStringLiteral("abcde"))
        PressKey(Qt::Key_unknown, Qt::NoModifier, letter);
    QTest::qWait(50); // what a large text tells of the change comes from the event loop
    QCOMPARE(Text(), line.chopped(1) + QStringLiteral("abcde") + line.right(1));
    QCOMPARE(testsupport::Caret(), characters + 4);
    QVERIFY2(caretInView(), qPrintable(QString::number(PointAt(testsupport::Caret()).x())));
    // The letters typed are in view too.
    QVERIFY(PointAt(characters - 1).x() >= 0);
}

// Each scroll bar shows while the text is wider or longer than the view, and goes when it
// no longer is, after every kind of change. Columns: the text at the start, the change,
// and whether each bar shows before and after it.
void EditorTest::scrollBarsComeAndGo_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("wideBefore");
    QTest::addColumn<bool>("wideAfter");
    QTest::addColumn<bool>("longBefore");
    QTest::addColumn<bool>("longAfter");
    const QString longLine = QStringLiteral("ECHO\n") + QString(300, QLatin1Char('X')) + QStringLiteral("\nECHO\n");
    const QString longText = Lines(200, QStringLiteral("ECHO"));
    QTest::newRow("long line typed") << QStringLiteral("ECHO\n") << "type a long line" << false << true << false << false;
    QTest::newRow("long line deleted") << longLine << "delete line 2" << true << false << false << false;
    QTest::newRow("long line shortened") << longLine << "shorten line 2" << true << false << false << false;
    QTest::newRow("long line pasted") << QStringLiteral("ECHO\n") << "paste a long line" << false << true << false << false;
    QTest::newRow("long line pasted, undone") << QStringLiteral("ECHO\n") << "paste a long line, undo" << false << false
                                              << false << false;
    QTest::newRow("long line deleted, undone") << longLine << "delete line 2, undo" << true << true << false << false;
    QTest::newRow("thousands of lines with a long one pasted")
        << QStringLiteral("ECHO\n") << "paste many lines" << false << true << false << true;
    QTest::newRow("thousands of lines with a long one, undone")
        << QStringLiteral("ECHO\n") << "paste many lines, undo" << false << false << false << false;
    QTest::newRow("long line at the end of a file opened") << QStringLiteral("ECHO\n") << "open long at end" << false
                                                          << true << false << true;
    QTest::newRow("many lines deleted") << longText << "delete all" << false << false << true << false;
    QTest::newRow("many lines typed") << QStringLiteral("ECHO\n") << "type many lines" << false << false << false << true;
}

void EditorTest::scrollBarsComeAndGo()
{
    QFETCH(QString, start);
    QFETCH(QString, change);
    QFETCH(bool, wideBefore);
    QFETCH(bool, wideAfter);
    QFETCH(bool, longBefore);
    QFETCH(bool, longAfter);
    const QString longLine(300, QLatin1Char('X'));
    QString many = Lines(3000, QStringLiteral("ECHO"));
    many.insert(many.size() / 2, longLine + QLatin1Char('\n'));
    const std::map<QString, std::function<void()>> changes = {
        {QStringLiteral("type a long line"), [&] { QTest::keyClicks(Main->Edit, longLine); }},
        {QStringLiteral("delete line 2"),
         [] {
             Main->Edit->SelectLine(1);
             PressKey(Qt::Key_Delete);
         }},
        {QStringLiteral("delete line 2, undo"),
         [] {
             Main->Edit->SelectLine(1);
             PressKey(Qt::Key_Delete);
             Undo();
         }},
        {QStringLiteral("shorten line 2"),
         [] {
             Main->Edit->SelectLine(1);
             QTest::keyClicks(Main->Edit, QStringLiteral("CLS"));
         }},
        {QStringLiteral("paste a long line"),
         [&] {
             QApplication::clipboard()->setText(longLine);
             PressKey(Qt::Key_V, Qt::ControlModifier);
         }},
        {QStringLiteral("paste a long line, undo"),
         [&] {
             QApplication::clipboard()->setText(longLine);
             PressKey(Qt::Key_V, Qt::ControlModifier);
             Undo();
         }},
        {QStringLiteral("paste many lines"),
         [&] {
             QApplication::clipboard()->setText(many);
             PressKey(Qt::Key_V, Qt::ControlModifier);
         }},
        {QStringLiteral("paste many lines, undo"),
         [&] {
             QApplication::clipboard()->setText(many);
             PressKey(Qt::Key_V, Qt::ControlModifier);
             Undo();
         }},
        {QStringLiteral("open long at end"),
         [&] {
             const QString path = Folder + QStringLiteral("/LANG.BAT");
             testsupport::WriteFile(path, Lines(3000, QStringLiteral("ECHO")).toLatin1() + longLine.toLatin1());
             testsupport::LoadDocument(path);
         }},
        {QStringLiteral("delete all"),
         [] {
             PressKey(Qt::Key_A, Qt::ControlModifier);
             PressKey(Qt::Key_Delete);
         }},
        {QStringLiteral("type many lines"),
         [] {
             for (int i = 0; i < 100; ++i)
                 PressKey(Qt::Key_Return);
         }},
    };
    Main->Edit->SetPlainText(start);
    QTRY_COMPARE(HorizontalBar(), wideBefore);
    QTRY_COMPARE(VerticalBar(), longBefore);
    changes.at(change)();
    QTRY_COMPARE(HorizontalBar(), wideAfter);
    QTRY_COMPARE(VerticalBar(), longAfter);
    // Where the bar shows, it reaches the end of the widest line.
    if (wideAfter) {
        QScrollBar *bar = Main->Edit->horizontalScrollBar();
        bar->setValue(bar->maximum());
        QVERIFY(Main->Edit->viewport()->width() + bar->maximum() >= 300 * Send(Sci::SCI_TEXTWIDTH, 0, long("X")));
    }
}

// Every way text enters the editor goes through the filter of the document's set (DOS,
// which lacks "€" and has "ä"), marks the document modified, and Undo takes it back to
// the save point.
void EditorTest::enteredTextIsFiltered_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("typed") << "typed";
    QTest::newRow("composed") << "composed";
    QTest::newRow("pasted with Ctrl+V") << "Ctrl+V";
    QTest::newRow("pasted with Shift+Insert") << "Shift+Insert";
    QTest::newRow("pasted from the context menu") << "context menu";
    QTest::newRow("dropped") << "dropped";
}

void EditorTest::enteredTextIsFiltered()
{
    QFETCH(QString, how);
    const QString entered = QStringLiteral("€ä");
    Main->AdoptCharacterSet(core::CharacterSet::Oem850);
    QApplication::clipboard()->setText(entered);
    QVERIFY(!Main->Edit->IsModified());
    if (how == QLatin1String("typed")) {
        TypeText(entered);
    } else if (how == QLatin1String("composed")) {
        // The composition shows while it goes on; only what is committed stays.
        QInputMethodEvent composing(QStringLiteral("€"), {});
        QApplication::sendEvent(Main->Edit, &composing);
        QInputMethodEvent committed;
        committed.setCommitString(entered);
        QApplication::sendEvent(Main->Edit, &committed);
    } else if (how == QLatin1String("Ctrl+V")) {
        PressKey(Qt::Key_V, Qt::ControlModifier);
    } else if (how == QLatin1String("Shift+Insert")) {
        PressKey(Qt::Key_Insert, Qt::ShiftModifier);
    } else if (how == QLatin1String("context menu")) {
        PasteThroughContextMenu();
    } else {
        QVERIFY(DropText(entered));
    }
    QCOMPARE(Text(), QStringLiteral("?ä"));
    QVERIFY(Main->Edit->IsModified());
    Undo();
    QCOMPARE(Text(), QString());
    QVERIFY(!Main->Edit->IsModified());
}

// The modified mark after each kind of change, from a file just opened ("ECHO"). Columns:
// the steps one after another, the mark after them and the text.
void EditorTest::modifiedMark_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("text");
    const QString echo = QStringLiteral("ECHO\n");
    QTest::newRow("typing") << QStringList{"type"} << true << QStringLiteral("XECHO\n");
    QTest::newRow("typing, Undo back to the save point") << QStringList{"type", "undo"} << false << echo;
    QTest::newRow("typing, Undo, Redo") << QStringList{"type", "undo", "redo"} << true << QStringLiteral("XECHO\n");
    QTest::newRow("saved, then Undo before the save point") << QStringList{"type", "save", "undo"} << true << echo;
    QTest::newRow("saved, typing, Undo back to it") << QStringList{"type", "save", "type", "undo"} << false
                                                    << QStringLiteral("XECHO\n");
    QTest::newRow("character set converted") << QStringList{"convert"} << true << echo;
    QTest::newRow("converted, typing, Undo") << QStringList{"convert", "type", "undo"} << true << echo;
    QTest::newRow("converted, saved") << QStringList{"convert", "save"} << false << echo;
    QTest::newRow("typing, New") << QStringList{"type", "new"} << false << QString();
    QTest::newRow("typing, Open") << QStringList{"type", "open"} << false << QStringLiteral("CLS\n");
    QTest::newRow("catalogue line inserted") << QStringList{"insert"} << true << QStringLiteral("ECHO\nCLS\n");
    QTest::newRow("catalogue line inserted, Undo") << QStringList{"insert", "undo"} << false << echo;
    QTest::newRow("saved, catalogue line, Undo") << QStringList{"type", "save", "insert", "undo"} << false
                                                 << QStringLiteral("XECHO\n");
}

void EditorTest::modifiedMark()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, modified);
    QFETCH(QString, text);
    const QString document = Folder + QStringLiteral("/ECHO.BAT");
    const QString other = Folder + QStringLiteral("/CLS.BAT");
    testsupport::WriteFile(other, "CLS\r\n");
    testsupport::UseSavedDocument(document, "ECHO\r\n");
    const std::map<QString, std::function<void()>> actions = {
        {QStringLiteral("type"),
         [] {
             Main->Edit->SendScintilla(Sci::SCI_DOCUMENTSTART);
             QTest::keyClicks(Main->Edit, QStringLiteral("X"));
         }},
        {QStringLiteral("undo"), [] { Undo(); }},
        {QStringLiteral("redo"), [] { PressKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }},
        {QStringLiteral("save"), [] { MenuAction("MSpeichern")->trigger(); }},
        {QStringLiteral("convert"), [] { MenuAction("MZeichensatzOem")->trigger(); }},
        {QStringLiteral("new"),
         [] {
             auto seen = testsupport::AnswerModals({testsupport::Click(QStringLiteral("&Nein"))});
             MenuAction("MNeu")->trigger();
             QCOMPARE(seen->size(), 1);
         }},
        {QStringLiteral("open"),
         [&] {
             auto seen = testsupport::AnswerModals(
                 {testsupport::Click(QStringLiteral("&Nein")), testsupport::ChooseFile(other)});
             MenuAction("MOeffnen")->trigger();
             QCOMPARE(seen->size(), 2);
         }},
        {QStringLiteral("insert"), [] { InsertCatalogueEntry(20); }}, // CLS
    };
    for (const QString &step : steps) {
        actions.at(step)();
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(Main->Edit->IsModified(), modified);
    QCOMPARE(Text(), text);
}

// Keys of Scintilla's own that the editor must not have: none changes the text, zooms,
// switches to overtype or makes a rectangle; nor does Ctrl type the character a keyboard
// gives with it. Columns: the selection (anchor, caret) in "ab\ncd\n", the key and the
// character it comes with (empty: its own), text typed then, and the text afterwards.
void EditorTest::keysTheEditorHasNot_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    const int ctrl = Qt::ControlModifier;
    const int shift = Qt::ShiftModifier;
    const int alt = Qt::AltModifier;
    const int keypad = Qt::KeypadModifier;
    const QString text = QStringLiteral("ab\ncd\n");
    const QString none;
    QTest::newRow("Ctrl+D duplicates no line") << 1 << 1 << int(Qt::Key_D) << ctrl << none << none << text;
    QTest::newRow("Ctrl+L cuts no line") << 1 << 1 << int(Qt::Key_L) << ctrl << none << none << text;
    QTest::newRow("Ctrl+Shift+L deletes no line") << 1 << 1 << int(Qt::Key_L) << ctrl + shift << none << none << text;
    QTest::newRow("Ctrl+T swaps no lines") << 4 << 4 << int(Qt::Key_T) << ctrl << none << none << text;
    QTest::newRow("Ctrl+U makes no lower case") << 0 << 5 << int(Qt::Key_U) << ctrl << none << none << text;
    QTest::newRow("Ctrl+Shift+U makes no upper case") << 0 << 5 << int(Qt::Key_U) << ctrl + shift << none << none
                                                      << text;
    QTest::newRow("Insert is no overtype") << 0 << 0 << int(Qt::Key_Insert) << 0 << none << QStringLiteral("X")
                                           << QStringLiteral("Xab\ncd\n");
    // The keypad's plus and minus with Ctrl go in as characters, as they always have.
    QTest::newRow("Ctrl+keypad plus does not zoom") << 0 << 0 << int(Qt::Key_Plus) << ctrl + keypad << none << none
                                                    << QStringLiteral("+ab\ncd\n");
    QTest::newRow("Ctrl+keypad minus does not zoom") << 0 << 0 << int(Qt::Key_Minus) << ctrl + keypad << none << none
                                                     << QStringLiteral("-ab\ncd\n");
    QTest::newRow("Alt+Shift+Down makes no rectangle") << 0 << 0 << int(Qt::Key_Down) << alt + shift << none
                                                       << QStringLiteral("X") << QStringLiteral("Xab\ncd\n");
    QTest::newRow("Ctrl+1 types no digit") << 0 << 0 << int(Qt::Key_1) << ctrl << QStringLiteral("1") << none << text;
    QTest::newRow("Ctrl+Ü types no umlaut") << 0 << 0 << int(Qt::Key_Udiaeresis) << ctrl << QStringLiteral("ü") << none
                                           << text;
    QTest::newRow("Ctrl+Shift+comma types nothing") << 0 << 0 << int(Qt::Key_Semicolon) << ctrl + shift
                                                    << QStringLiteral(";") << none << text;
    QTest::newRow("Ctrl with a Cyrillic letter types nothing") << 0 << 0 << int(Qt::Key_D) << ctrl
                                                               << QStringLiteral("в") << none << text;
    QTest::newRow("Tab replaces a selection of lines by one tab") << 1 << 4 << int(Qt::Key_Tab) << 0 << none << none
                                                                  << QStringLiteral("a\td\n");
    QTest::newRow("Tab replaces a selection of whole lines") << 0 << 6 << int(Qt::Key_Tab) << 0 << none << none
                                                             << QStringLiteral("\t");
    QTest::newRow("Shift+Enter is a plain line break") << 1 << 1 << int(Qt::Key_Return) << shift << none << none
                                                       << QStringLiteral("a\nb\ncd\n");
}

void EditorTest::keysTheEditorHasNot()
{
    QFETCH(int, anchor);
    QFETCH(int, caret);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, character);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    Main->Edit->SetPlainText(QStringLiteral("ab\ncd\n"));
    testsupport::Select(anchor, caret);
    const QString clipboard = QStringLiteral("unberührt");
    QApplication::clipboard()->setText(clipboard);
    PressKey(Qt::Key(key), Qt::KeyboardModifiers(modifiers), character);
    QTest::keyClicks(Main->Edit, typed);
    QCOMPARE(Text(), expected);
    QCOMPARE(Main->Edit->IsModified(), expected != QStringLiteral("ab\ncd\n"));
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
    QCOMPARE(Send(Sci::SCI_GETZOOM), 0L);
    QCOMPARE(Send(Sci::SCI_GETOVERTYPE), 0L);
    QCOMPARE(Send(Sci::SCI_GETSELECTIONS), 1L);
    QVERIFY(!Send(Sci::SCI_SELECTIONISRECTANGLE));
}

// Alt with the mouse selects as without it: from the press to the release, line by line.
void EditorTest::altDragSelectsLines()
{
    Main->Edit->SetPlainText(QStringLiteral("ABCDEF\nGHIJKL\nMNOPQR\n"));
    QWidget *viewport = Main->Edit->viewport();
    const QPoint from = PointAt(1) + QPoint(1, LineHeight() / 2);
    const QPoint to = PointAt(17) + QPoint(1, LineHeight() / 2);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::AltModifier, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), viewport->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::AltModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::AltModifier, to);
    QVERIFY(!Send(Sci::SCI_SELECTIONISRECTANGLE));
    QCOMPARE(Send(Sci::SCI_GETSELECTIONS), 1L);
    QCOMPARE(Main->Edit->selectedText(), QStringLiteral("BCDEF\nGHIJKL\nMNO"));
}

// Ctrl with the wheel scrolls as the wheel alone does and never zooms.
void EditorTest::ctrlWheelScrollsWithoutZoom()
{
    Main->Edit->SetPlainText(Lines(300, QStringLiteral("ECHO")));
    QWidget *viewport = Main->Edit->viewport();
    const QPointF at = viewport->rect().center();
    for (const int delta : {-120, 120, -120}) {
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }
    QCOMPARE(Send(Sci::SCI_GETZOOM), 0L);
    QVERIFY(Send(Sci::SCI_GETFIRSTVISIBLELINE) > 0);
}

// A screen reader finds an editable text named "Batchdatei" and reads the document.
void EditorTest::accessibleAsBatchdatei()
{
    Main->Edit->SetPlainText(QStringLiteral("@ECHO OFF\nECHO Grüße\n"));
    QCOMPARE(Main->Edit->objectName(), QStringLiteral("Edit"));
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(Main->Edit);
    QVERIFY(face);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Batchdatei"));
    QCOMPARE(face->role(), QAccessible::EditableText);
    QAccessibleTextInterface *text = face->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), 21);
    QCOMPARE(text->text(0, text->characterCount()), Text());
}

// The context menu speaks German, as Qt's dialogs do.
void EditorTest::contextMenuInGerman()
{
    Main->Edit->SetPlainText(QStringLiteral("ECHO"));
    QStringList entries;
    WithContextMenu([&](QMenu &menu) {
        for (QAction *action : menu.actions())
            if (!action->isSeparator())
                entries << action->text().remove(QLatin1Char('&'));
    });
    QCOMPARE(entries, (QStringList{QStringLiteral("Rückgängig"), QStringLiteral("Wiederherstellen"),
                                   QStringLiteral("Ausschneiden"), QStringLiteral("Kopieren"),
                                   QStringLiteral("Einfügen"), QStringLiteral("Löschen"),
                                   QStringLiteral("Alle auswählen")}));
}

// A load long enough to show its progress: stopped with "Abbrechen", the document before
// stays as it was (text, name, modified mark, caret, undo); waited for, the file is the
// document. While it loads, the text cannot be changed.
void EditorTest::longLoad_data()
{
    QTest::addColumn<bool>("stop");
    QTest::newRow("Abbrechen") << true;
    QTest::newRow("waited for") << false;
}

void EditorTest::longLoad()
{
    QFETCH(bool, stop);
    const QString large = LargeFile();
    QVERIFY(!large.isEmpty());
    const QString previous = Folder + QStringLiteral("/ALT.BAT");
    testsupport::UseSavedDocument(previous, "ECHO ALT\r\n");
    QTest::keyClicks(Main->Edit, QStringLiteral("X"));
    const int caret = testsupport::Caret();

    QString label;
    long lengthWhileShown = -1;
    bool changedWhileShown = true;
    auto seen = testsupport::AnswerModals({testsupport::Click(QStringLiteral("&Nein")), [&](QWidget *dialog) {
        if (auto *text = dialog->findChild<QLabel *>())
            label = text->text();
        lengthWhileShown = Send(Sci::SCI_GETLENGTH);
        QTest::keyClicks(Main->Edit, QStringLiteral("Y"));
        changedWhileShown = Send(Sci::SCI_GETLENGTH) != lengthWhileShown;
        if (stop)
            testsupport::ClickButton(dialog, QStringLiteral("Abbrechen"));
    }});
    Main->OpenNamedFile(large);
    QCOMPARE(*seen, (QStringList{QStringLiteral("Bestätigen"), QStringLiteral("LoadProgress")}));
    QCOMPARE(label, QStringLiteral("GROSS.BAT wird geöffnet …"));
    QVERIFY(lengthWhileShown > 0); // the window shows the text as it grows
    QVERIFY(!changedWhileShown);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    if (stop) {
        QCOMPARE(Text(), QStringLiteral("XECHO ALT\n"));
        QCOMPARE(DocumentPath, previous);
        QCOMPARE(Main->windowTitle(), QStringLiteral("ALT.BAT - Tamrel 1.0"));
        QVERIFY(Main->Edit->IsModified());
        QCOMPARE(testsupport::Caret(), caret);
        Undo();
        QCOMPARE(Text(), QStringLiteral("ECHO ALT\n"));
        QVERIFY(!Main->Edit->IsModified());
    } else {
        QCOMPARE(DocumentPath, large);
        QCOMPARE(Main->windowTitle(), QStringLiteral("GROSS.BAT - Tamrel 1.0"));
        QVERIFY(!Main->Edit->IsModified());
        QVERIFY(!Main->Edit->isUndoAvailable());
        const QString line = QString::fromLatin1(LargeFileLine).trimmed();
        QCOMPARE(testsupport::LineText(0), line);
        const qint64 lines = QFileInfo(large).size() / LargeFileLine.size();
        QCOMPARE(qint64(Send(Sci::SCI_GETLENGTH)), lines * (line.toUtf8().size() + 1));
    }
    const long length = Send(Sci::SCI_GETLENGTH);
    QTest::keyClicks(Main->Edit, QStringLiteral("Z")); // and the editor takes text again
    QCOMPARE(Send(Sci::SCI_GETLENGTH), length + 1);
}

// A file whose load takes well over half a second here, made once: its size is measured
// against the load of a smaller one.
QString EditorTest::LargeFile()
{
    if (!LargeFolder.path().isEmpty() && QFile::exists(LargeFolder.filePath(QStringLiteral("GROSS.BAT"))))
        return LargeFolder.filePath(QStringLiteral("GROSS.BAT"));
    const auto write = [](const QString &path, qint64 size) {
        QFile file(path);
        const QByteArray piece = LargeFileLine.repeated(int(1024 * 1024 / LargeFileLine.size()));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        for (qint64 written = 0; written < size; written += piece.size())
            if (file.write(piece) != piece.size())
                return false;
        return true;
    };
    const QString sample = LargeFolder.filePath(QStringLiteral("PROBE.BAT"));
    constexpr qint64 SampleSize = qint64(32) * 1024 * 1024;
    if (!write(sample, SampleSize))
        return QString();
    QElapsedTimer clock;
    clock.start();
    Main->LoadText(sample);
    const qint64 sampleMs = std::max<qint64>(1, clock.elapsed());
    QFile::remove(sample);
    Main->MakeUntitled();
    // As many samples as take one and a half seconds to load, both passes over the file.
    const qint64 size = std::min<qint64>(SampleSize * ((1500 + sampleMs - 1) / sampleMs), qint64(512) * 1024 * 1024);
    const QString large = LargeFolder.filePath(QStringLiteral("GROSS.BAT"));
    return write(large, size) ? large : QString();
}

TAMREL_TEST_MAIN(EditorTest)
#include "tst_editor.moc"
