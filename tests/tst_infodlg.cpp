// SPDX-License-Identifier: GPL-3.0-or-later
// The info box: its picture, labels and caption, and which keys close it.
#include "tests/TestSupport.h"
#include "ui/InfoDlgUnit.h"
#include "ui/MainUnit.h"

#include <QAction>
#include <QToolButton>

// Opens the info box through the program's own routes and checks it from inside a callback that
// runs while the box is modal. Each test first registers its callback with AnswerNextModal(), then
// triggers the box; the callback records what it sees or presses a key, and must see to it that
// the box closes, since the opening call returns only then. The checks come after that, on the
// recorded values.
class InfoDlgTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsProgramAndNotice_data();
    void showsProgramAndNotice();
    void keys_data();
    void keys();
    void closeBoxCloses();
};

void InfoDlgTest::init()
{
    testsupport::WriteValidConfiguration();
    testsupport::StartProgram();
}

void InfoDlgTest::cleanup()
{
    // Rows that type into the editor leave a modified document, which is marked as unmodified here
    // so that stopping does not meet unsaved text. Main is checked because cleanup() also runs
    // when init() did not get that far.
    if (Main)
        Main->Edit->SetModified(false);
    testsupport::ClearModalAnswers();
    testsupport::StopProgram();
}

// Values copied out of the open box, to be compared once it has closed. The defaults are those
// that make the test fail: buttonDefault starts as true because false is expected.
struct InfoSnapshot {
    bool isInfoDlg = false;
    QString caption;
    QSize clientSize;
    QSize pictureSize;
    QRect picture, programm, copyright, button;
    QString programmText, copyrightText;
    bool copyrightOneLine = false;
    bool buttonFocused = false;
    bool buttonDefault = true;
    QString buttonText;
};

InfoSnapshot TakeSnapshot(QWidget *modal)
{
    InfoSnapshot s;
    // Another kind of window gives null, and the untouched snapshot then fails at isInfoDlg.
    auto *dlg = qobject_cast<TInfoDlg *>(modal);
    if (!dlg)
        return s;
    s.isInfoDlg = dlg == InfoDlg;
    s.caption = dlg->windowTitle();
    s.clientSize = dlg->size();
    s.pictureSize = dlg->Image1->pixmap().size();
    s.picture = dlg->Image1->geometry();
    s.programm = dlg->LProgramm->geometry();
    s.copyright = dlg->LCopyright->geometry();
    s.button = dlg->Button1->geometry();
    s.programmText = dlg->LProgramm->text();
    s.copyrightText = dlg->LCopyright->text();
    // One line means no word wrap, no line feed, a label at least as wide as its text wants, and a
    // right edge inside the box. Without the width checks a text cut off at the edge would pass.
    s.copyrightOneLine = !dlg->LCopyright->wordWrap() && !s.copyrightText.contains(QLatin1Char('\n'))
                         && dlg->LCopyright->sizeHint().width() <= dlg->LCopyright->width()
                         && dlg->LCopyright->geometry().right() < dlg->width();
    s.buttonFocused = dlg->focusWidget() == dlg->Button1 && dlg->Button1->hasFocus();
    // Either flag would let the button answer Enter as the dialog's default. The box is expected
    // to have neither, so Enter works through the focus alone.
    s.buttonDefault = dlg->Button1->isDefault() || dlg->Button1->autoDefault();
    s.buttonText = dlg->Button1->text();
    return s;
}

// The same box, from the menu and the toolbar, whatever document is open.
void InfoDlgTest::showsProgramAndNotice_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("documentName");

    // The route is the object name of the menu action or the toolbar button, looked up with
    // findChild().
    QTest::newRow("menu, untitled") << QStringLiteral("MInfo") << QString();
    QTest::newRow("toolbar, untitled") << QStringLiteral("TBInfo") << QString();
    QTest::newRow("menu, titled and modified") << QStringLiteral("MInfo") << QStringLiteral("START.BAT");
    QTest::newRow("toolbar, titled") << QStringLiteral("TBInfo") << QStringLiteral("X Y.BTM");
}

void InfoDlgTest::showsProgramAndNotice()
{
    QFETCH(QString, route);
    QFETCH(QString, documentName);

    // Names the document by setting the globals, without any file on disk, and the typing makes it
    // modified. Neither may change the box.
    if (!documentName.isEmpty()) {
        const QString folder = testsupport::NewScratchFolder();
        DocumentPath = folder + QLatin1Char('/') + documentName;
        DocumentName = documentName;
        Main->SetWindowTitle();
        QTest::keyClicks(Main->Edit, QStringLiteral("@ECHO OFF"));
    }

    // Opened twice, to show that the box comes up the same after it has been closed once.
    for (int opening = 0; opening < 2; ++opening) {
        InfoSnapshot snapshot;
        auto *answer = testsupport::AnswerNextModal([&](QWidget *modal) {
            snapshot = TakeSnapshot(modal);
            testsupport::ClickButton(modal, QStringLiteral("&OK"));
        });
        if (route == QLatin1String("MInfo"))
            Main->findChild<QAction *>(route)->trigger();
        else
            Main->findChild<QToolButton *>(route)->click();
        QVERIFY(answer->seen);
        QVERIFY(snapshot.isInfoDlg);
        QCOMPARE(snapshot.caption, QStringLiteral("Info über Tamrel..."));
        QCOMPARE(snapshot.clientSize, QSize(288, 214));
        QCOMPARE(snapshot.pictureSize, QSize(32, 29));
        QVERIFY(snapshot.picture.left() <= 12 && snapshot.picture.top() <= 12);
        QCOMPARE(snapshot.programmText, QStringLiteral("Tamrel 1.0"));
        QCOMPARE(snapshot.copyrightText, InfoCopyright);
        QVERIFY(snapshot.copyrightText.startsWith(QStringLiteral("Copyright ©")));
        QVERIFY(snapshot.copyrightOneLine);
        QVERIFY(snapshot.programm.left() > snapshot.picture.right());
        QVERIFY(snapshot.copyright.top() > snapshot.programm.bottom());
        // The button sits in the lower right corner: its right edge lies beyond 268 and its bottom
        // edge beyond 194, in a box of 288 by 214.
        QVERIFY(snapshot.button.right() > 288 - 20 && snapshot.button.bottom() > 214 - 20);
        QCOMPARE(snapshot.buttonText, QStringLiteral("&OK"));
        QVERIFY(snapshot.buttonFocused);
        QVERIFY(!snapshot.buttonDefault);
        QVERIFY(!InfoDlg->isVisible());
        // Showing the box must leave the name of the open document alone.
        QCOMPARE(DocumentName, documentName.isEmpty() ? UntitledName : documentName);
    }
}

// Enter and Space press the focused button; Escape does nothing.
void InfoDlgTest::keys_data()
{
    // Key and modifiers travel as plain int and are turned back into the Qt types in keys().
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("closes");

    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << true;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
}

void InfoDlgTest::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, closes);

    bool openAfterKey = false;
    auto *answer = testsupport::AnswerNextModal([&](QWidget *modal) {
        testsupport::PressKey(modal, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        openAfterKey = modal->isVisible();
        // If the key left the box open, as Escape must, it is closed with the button; otherwise
        // MInfoClick() would not return and the test would hang.
        if (openAfterKey)
            testsupport::ClickButton(modal, QStringLiteral("&OK"));
    });
    Main->MInfoClick();
    QVERIFY(answer->seen);
    QCOMPARE(answer->className, QStringLiteral("TInfoDlg"));
    QCOMPARE(openAfterKey, !closes);
    QVERIFY(!InfoDlg->isVisible());
}

// The window's close box closes the box too.
void InfoDlgTest::closeBoxCloses()
{
    bool closed = false;
    // close() returns true only if the window accepted the request, so a box that refuses to close
    // is noticed here.
    auto *answer = testsupport::AnswerNextModal([&](QWidget *modal) { closed = modal->close(); });
    Main->MInfoClick();
    QVERIFY(answer->seen);
    QVERIFY(closed);
    QVERIFY(!InfoDlg->isVisible());
}

TAMREL_TEST_MAIN(InfoDlgTest)
#include "tst_infodlg.moc"
