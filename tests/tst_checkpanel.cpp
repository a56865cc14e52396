// SPDX-License-Identifier: GPL-3.0-or-later
// "Batchdatei prüfen" in the main window: the panel "Prüfergebnis", its rows, clicks on
// them and F8 walking through the findings, with the keyboard in the editor all along.
#include "tests/PinnedTexts.h"
#include "tests/TestSupport.h"
#include "ui/MainUnit.h"
#include "ui/PruefergebnisUnit.h"

#include "platform/HelpViewer.h"
#include "platform/Launch.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTextBrowser>
#include <QTimer>
#include <QAction>
#include <QListWidget>
#include <QStatusBar>

namespace {

// Findings on lines 2, 3, 6 and 7; with 4DOS on line 2 only.
const QString Fixture = QStringLiteral("@ECHO OFF\n"
                                       "GOTO ENDE\n"
                                       "ECHO 100% sicher\n"
                                       "CLS\n"
                                       ":START\n"
                                       "SETLOCAL\n"
                                       "ECHO \"Hallo >NUL\n");

const QString RowLine2 = QStringLiteral(
    "Zeile 2: Die Sprungmarke ENDE gibt es nicht: DOS bricht die Batchdatei hier mit „Sprungmarke nicht gefunden“ ab. [TB101]");
const QString RowLine3 =
    QStringLiteral("Zeile 3: Ein einzelnes % ohne Variable: DOS lässt es weg. Ein Prozentzeichen schreibt man %%. [TB401]");
const QString RowLine6 =
    QStringLiteral("Zeile 6: SETLOCAL kennt nur cmd.exe: DOS meldet „Befehl oder Dateiname nicht gefunden“. [TB305]");
const QString RowLine7 = QStringLiteral(
    "Zeile 7: Das letzte Anführungszeichen hat kein Gegenstück: MS-DOS leitet das folgende <, > oder | trotzdem um, "
    "FreeDOS und die eingebaute Befehlszeile von DOSBox lesen den Rest der Zeile als Text in Anführungszeichen und "
    "leiten nicht um. [TB403]");

QListWidget *List() { return Main->Pruefergebnis->PruefListe; }

QStringList Rows()
{
    QStringList rows;
    for (int i = 0; i < List()->count(); ++i)
        rows << List()->item(i)->text();
    return rows;
}

// Opens a file with this text, as Open does: unmodified.
void OpenDocument(const QString &text)
{
    const QString path = testsupport::NewScratchFolder() + QStringLiteral("/TEST.BAT");
    testsupport::WriteFile(path, text.toLatin1());
    testsupport::LoadDocument(path);
}

void PressF8() { QTest::keyClick(Main->Edit, Qt::Key_F8); }

int CaretLine() { return Main->Edit->CaretLine() + 1; }

bool KeyboardInEditor() { return Main->isActiveWindow() && QApplication::focusWidget() == Main->Edit; }

void ClickRow(int row)
{
    QListWidgetItem *item = List()->item(row);
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, List()->visualItemRect(item).center());
}

} // namespace

class CheckPanelTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void checkShowsFindings_data();
    void checkShowsFindings();
    void cleanFile();
    void rowsEndAfterAThousand();
    void clickSelectsLine();
    void f8WalksThroughFindings();
    void editEmptiesPanel();
    void closedPanelReopens();
    void newAndOpenEmptyPanel_data();
    void newAndOpenEmptyPanel();
    void dosBoxShellGaps();
    void helpForFinding();
};

void CheckPanelTest::init()
{
    testsupport::WriteValidConfiguration();
    testsupport::StartProgram();
    QVERIFY(QTest::qWaitForWindowActive(Main));
    Interpreter = QStringLiteral("COMMAND.COM");
}

void CheckPanelTest::cleanup()
{
    if (Main)
        Main->Edit->SetModified(false);
    testsupport::StopProgram();
}

void CheckPanelTest::checkShowsFindings_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QString>("interpreter");
    QTest::addColumn<QStringList>("rows");

    const QStringList all = {RowLine2, RowLine3, RowLine6, RowLine7};
    QTest::newRow("menu item") << false << "COMMAND.COM" << all;
    QTest::newRow("F8") << true << "COMMAND.COM" << all;
    QTest::newRow("F8 with 4DOS") << true << "4DOS.COM" << QStringList{RowLine2};
}

void CheckPanelTest::checkShowsFindings()
{
    QFETCH(bool, byKey);
    QFETCH(QString, interpreter);
    QFETCH(QStringList, rows);

    OpenDocument(Fixture);
    Interpreter = interpreter;
    TPruefergebnis *panel = Main->Pruefergebnis;
    QVERIFY(!panel->isVisible());
    if (byKey)
        PressF8();
    else
        Main->findChild<QAction *>(QStringLiteral("MPruefen"))->trigger();

    QVERIFY(panel->isVisible());
    QCOMPARE(panel->windowTitle(), QStringLiteral("Prüfergebnis"));
    QCOMPARE(Main->dockWidgetArea(panel), Qt::BottomDockWidgetArea);
    QCOMPARE(panel->features(), QDockWidget::DockWidgetClosable);
    QVERIFY(!panel->isFloating());
    // Nothing in the panel can take the keyboard: not its list, scroll bars or close button.
    for (QWidget *widget : panel->findChildren<QWidget *>())
        QVERIFY2(widget->focusPolicy() == Qt::NoFocus, qPrintable(widget->objectName() + QLatin1Char(' ')
                                                                  + QString::fromLatin1(widget->metaObject()->className())));
    QCOMPARE(Rows(), rows);
    QVERIFY(KeyboardInEditor());
    // The caret went to the first finding below line 1.
    QCOMPARE(CaretLine(), 2);
    QCOMPARE(List()->currentRow(), 0);
    // The document stands as it was, and so does its modified mark.
    QCOMPARE(Main->Edit->PlainText(), Fixture);
    QVERIFY(!Main->Edit->IsModified());
    QVERIFY(Main->Status->currentMessage().isEmpty());
}

void CheckPanelTest::cleanFile()
{
    OpenDocument(QStringLiteral("@ECHO OFF\nGOTO ENDE\nECHO 100%% sicher\n:ENDE\n"));
    const int caret = testsupport::LineStart(2) + 4;
    testsupport::PlaceCaret(caret);
    PressF8();
    QCOMPARE(Rows(), QStringList{QStringLiteral("Keine Probleme gefunden.")});
    QCOMPARE(testsupport::Caret(), caret);
    QVERIFY(!Main->Edit->hasSelectedText());
    QVERIFY(Main->Status->currentMessage().isEmpty());
    QVERIFY(KeyboardInEditor());
}

void CheckPanelTest::rowsEndAfterAThousand()
{
    QString text;
    for (int i = 0; i < TPruefergebnis::MaxRows + 5; ++i)
        text += QStringLiteral("ECHO 100% sicher\n");
    OpenDocument(text);
    PressF8();
    const QStringList rows = Rows();
    QCOMPARE(rows.size(), 1001);
    QVERIFY(rows.at(999).startsWith(QStringLiteral("Zeile 1000: Ein einzelnes %")));
    QCOMPARE(rows.last(), QStringLiteral("… und 5 weitere"));

    // The last row leads nowhere; the findings it stands for are still walked by F8.
    Main->Pruefergebnis->show();
    List()->scrollToBottom();
    ClickRow(1000);
    QCOMPARE(CaretLine(), 2);
    QVERIFY(KeyboardInEditor());
    testsupport::PlaceCaret(testsupport::LineStart(1001));
    PressF8();
    QCOMPARE(CaretLine(), 1003);
}

void CheckPanelTest::clickSelectsLine()
{
    OpenDocument(Fixture);
    PressF8();
    ClickRow(2);
    QCOMPARE(testsupport::Caret(), testsupport::LineStart(5));
    QCOMPARE(Main->Edit->selectedText(), QStringLiteral("SETLOCAL"));
    QVERIFY(KeyboardInEditor());
    QVERIFY(!Main->Edit->IsModified());

    // Typing goes on in the editor, over the selected line.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("CLS"));
    QCOMPARE(testsupport::LineText(5), QStringLiteral("CLS"));
}

void CheckPanelTest::f8WalksThroughFindings()
{
    OpenDocument(Fixture);
    const QList<int> walk = {2, 3, 6, 7, 2};
    for (const int line : walk) {
        PressF8();
        QCOMPARE(CaretLine(), line);
        QCOMPARE(Main->Edit->selectedText(), testsupport::LineText(line - 1));
        QCOMPARE(List()->currentItem()->text(), Rows().at(walk.indexOf(line)));
        QVERIFY(KeyboardInEditor());
    }
    // From a caret between findings, F8 goes to the next one below.
    testsupport::PlaceCaret(testsupport::LineStart(3));
    PressF8();
    QCOMPARE(CaretLine(), 6);
    QVERIFY(!Main->Edit->IsModified());
}

void CheckPanelTest::editEmptiesPanel()
{
    OpenDocument(Fixture);
    PressF8();
    QCOMPARE(Rows().size(), 4);
    QTest::keyClicks(Main->Edit, QStringLiteral("X"));
    QCOMPARE(Rows(), QStringList{pinned::ChangedRow});

    // The X replaced the selected line 2, and its finding is gone. Checking a modified
    // document leaves its mark set.
    QVERIFY(Main->Edit->IsModified());
    PressF8();
    QCOMPARE(Rows(), (QStringList{RowLine3, RowLine6, RowLine7}));
    QVERIFY(Main->Edit->IsModified());

}

void CheckPanelTest::closedPanelReopens()
{
    OpenDocument(Fixture);
    PressF8();
    auto *close = Main->Pruefergebnis->findChild<QAbstractButton *>(QStringLiteral("qt_dockwidget_closebutton"));
    QVERIFY(close && close->isVisible());
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!Main->Pruefergebnis->isVisible());
    QVERIFY(KeyboardInEditor());
    PressF8();
    QVERIFY(Main->Pruefergebnis->isVisible());
    QCOMPARE(Rows().size(), 4);
}

// Another document keeps no rows of the one before, findings or the changed row.
void CheckPanelTest::newAndOpenEmptyPanel_data()
{
    QTest::addColumn<QString>("command"); // New or Open
    QTest::addColumn<bool>("changed");    // the text was changed after the check
    QTest::addColumn<int>("paddingBytes"); // appended to the checked text
    QTest::newRow("new") << "new" << false << 0;
    QTest::newRow("new after a change") << "new" << true << 0;
    QTest::newRow("open") << "open" << false << 0;
    QTest::newRow("open after a change") << "open" << true << 0;
    // A large text tells of its changes from the event loop, after the command.
    QTest::newRow("new, large text") << "new" << true << 1200000;
    QTest::newRow("open, large text") << "open" << true << 1200000;
}

void CheckPanelTest::newAndOpenEmptyPanel()
{
    QFETCH(QString, command);
    QFETCH(bool, changed);
    QFETCH(int, paddingBytes);
    OpenDocument(Fixture + QStringLiteral("REM ") + QString(paddingBytes, QLatin1Char('x')) + QStringLiteral("\n"));
    PressF8();
    QCOMPARE(Rows().size(), 4);
    if (changed)
        QTest::keyClicks(Main->Edit, QStringLiteral("X"));
    Main->Edit->SetModified(false);
    const QString other = testsupport::NewScratchFolder() + QStringLiteral("/OTHER.BAT");
    testsupport::WriteFile(other, "CLS\r\n");
    if (command == QLatin1String("new"))
        Main->MNeuClick();
    else
        Main->OpenNamedFile(other);
    QCOMPARE(Main->Edit->PlainText(), command == QLatin1String("new") ? QString() : QStringLiteral("CLS\n"));
    QTest::qWait(50); // what the event loop still tells
    QCOMPARE(Rows(), QStringList());
    QVERIFY(KeyboardInEditor());
    PressF8();
    QCOMPARE(Rows(), QStringList{QStringLiteral("Keine Probleme gefunden.")});
}

// With COMMAND.COM chosen and no such file to be found, "Starten" runs the document in
// DOSBox's own shell: F8 adds the commands it lacks. A COMMAND.COM of one's own runs them.
void CheckPanelTest::dosBoxShellGaps()
{
    const QString row = QStringLiteral("Zeile 1: FOR kennt die eingebaute Befehlszeile von DOSBox nicht: dort meldet sie "
                                       "„Unzulässiger Befehl“. Mit einem eigenen COMMAND.COM, etwa dem von FreeDOS, im "
                                       "Pfad-Ordner (Einstellungen) läuft er. [TB701]");
    OpenDocument(QStringLiteral("FOR %%A IN (*.BAK) DO DEL %%A\n"));
    PressF8();
    QCOMPARE(Rows(), QStringList{row});
    const QString own = platform::TamrelDosFolder();
    QVERIFY(QDir().mkpath(own));
    testsupport::WriteFile(own + QStringLiteral("/command.com"), "MZ");
    PressF8();
    QCOMPARE(Rows(), QStringList{QStringLiteral("Keine Probleme gefunden.")});
    QVERIFY(QFile::remove(own + QStringLiteral("/command.com")));
}

// The context menu of a row opens the help at the row's rule; F1 stays the contents.
void CheckPanelTest::helpForFinding()
{
    const QString built = QFileInfo(qEnvironmentVariable("TAMREL_PROGRAM")).absolutePath() + QStringLiteral("/Tamrel.hlp");
    if (!QFile::exists(built))
        QSKIP("needs the built program's help (TAMREL_PROGRAM)");
    OpenDocument(Fixture);
    // Opening made the document's folder the current one, where the help is looked for last.
    QVERIFY(QFile::copy(built, QDir::currentPath() + QStringLiteral("/Tamrel.hlp")));
    PressF8();
    QString offered;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        answer.stop();
        for (QAction *action : menu->actions())
            offered += action->text();
        menu->close();
        menu->actions().value(0)->trigger();
    });
    answer.start();
    const QRect place = List()->visualItemRect(List()->item(2));
    emit List()->customContextMenuRequested(place.center());
    QCOMPARE(offered, QStringLiteral("&Hilfe zu dieser Meldung"));
    QWidget *help = platform::HelpWindow();
    QVERIFY(help && help->isVisible());
    auto *browser = help->findChild<QTextBrowser *>(QStringLiteral("HelpBrowser"));
    QCOMPARE(browser->source().fragment(), QStringLiteral("TB305"));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("TB305: SETLOCAL und ENDLOCAL (Fehler)")));
    QTest::keyClick(Main->Edit, Qt::Key_F1);
    QCOMPARE(browser->source().fragment(), QStringLiteral("inhalt"));
    platform::QuitHelp();
}

TAMREL_TEST_MAIN(CheckPanelTest)
#include "tst_checkpanel.moc"
