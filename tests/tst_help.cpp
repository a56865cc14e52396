// SPDX-License-Identifier: GPL-3.0-or-later
// The help window: opened at the contents page from F1, the menu and the toolbar, links
// and history, the missing-file message, closing at program end, the places searched
// (also in the installed layout), and the help file's own content.
#include "core/CommandCatalogue.h"
#include "platform/HelpViewer.h"
#include "platform/MessageBoxes.h"
#include "tests/TestSupport.h"
#include "ui/InfoDlgUnit.h"
#include "ui/MainUnit.h"

#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

namespace {

// Drives the running program and checks the help window it opens, then checks the help file itself
// as a document. Before each test a copy of the source help file is put into the current folder
// and the program is started, so the window under test reads that copy while the content tests
// read the source file directly. The tests share the global Main and the single window returned by
// platform::HelpWindow(); the small functions here find its browser, read its top line and click
// its links. The window has to be ended with platform::QuitHelp() between tests, or its history
// and page would carry over into the next one.
QString SourceHelpFile()
{
    // With TAMREL_SOURCE_DIR unset this becomes "/help/Tamrel.hlp", and the copy in init() then
    // fails unless a file happens to be there.
    return qEnvironmentVariable("TAMREL_SOURCE_DIR") + QStringLiteral("/help/Tamrel.hlp");
}

QString CurrentFolderHelpFile() { return QDir::currentPath() + QStringLiteral("/Tamrel.hlp"); }

QTextBrowser *Browser()
{
    // Looked up afresh on each call, so the result is null before help is opened and after
    // QuitHelp(), never a pointer kept from an earlier window. The browser is found by its object
    // name, which therefore has to stay "HelpBrowser".
    QWidget *window = platform::HelpWindow();
    return window ? window->findChild<QTextBrowser *>(QStringLiteral("HelpBrowser")) : nullptr;
}

// The heading at the top of the visible part of the help text.
QString TopLine(QTextBrowser *browser)
{
    // The point is in viewport coordinates, four pixels in from the corner, so the answer follows
    // the scroll position. After a jump to an anchor it is the block the view was scrolled to,
    // which shows that the page really moved and not just the source URL.
    return browser->cursorForPosition(QPoint(4, 4)).block().text();
}

// Parses the HTML as Qt would show it, so tags vanish and entities become characters. simplified()
// then turns line breaks and runs of blanks into single spaces, so a sentence wrapped in the file
// still matches; text searched for in the result must use single spaces too.
QString HelpPlainText()
{
    QTextDocument document;
    document.setHtml(QString::fromUtf8(testsupport::ReadFile(SourceHelpFile())));
    return document.toPlainText().simplified();
}

// Clicks the first link to this target that is in view.
bool ClickLink(QTextBrowser *browser, const QString &href)
{
    // Walks the blocks of the document and the fragments in each, since a link is only a character
    // format on a fragment. A link that is scrolled out of view is passed over and the search goes
    // on, so the same target further down may still be clicked; false means none was in view.
    const QRect view = browser->viewport()->rect();
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() != href)
                continue;
            QTextCursor cursor(browser->document());
            // One character into the fragment, so that the point clicked lies inside the link's
            // text and not on its left edge, where the click could hit what stands before it.
            cursor.setPosition(fragment.position() + 1);
            const QPoint point = browser->cursorRect(cursor).center();
            if (!view.contains(point))
                continue;
            QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::NoModifier, point);
            return true;
        }
    }
    return false;
}

// Searches the PATH. An empty result means not found, and installedLayout() then skips instead of
// failing.
bool HaveProgram(const QString &name) { return !QStandardPaths::findExecutable(name).isEmpty(); }

} // namespace

class HelpTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each test function, and for the data-driven ones
    // around each row, so every row starts with a new program and no help window.
    void init();
    void cleanup();
    void opensContents_data();
    void opensContents();
    void linksAndHistory();
    void reopeningShowsContentsInSameWindow();
    void missingFileSaysSo();
    void quitHelpClosesWindow();
    void windowForKeyboardAndScreenReader();
    void placeBeside_data();
    void placeBeside();
    void opensBesideMainWindow();
    void f1InModalDoesNothing_data();
    void f1InModalDoesNothing();
    void lookupOrder_data();
    void lookupOrder();
    void installedLayout();
    void helpQuotesEveryMessage_data();
    void helpQuotesEveryMessage();
    void helpNamesEveryCommand();
    void helpLinksResolve();
};

void HelpTest::init()
{
    // QFile::copy() does not overwrite, so a copy left by an earlier test has to go first or the
    // next line would fail.
    QFile::remove(CurrentFolderHelpFile());
    QVERIFY(QFile::copy(SourceHelpFile(), CurrentFolderHelpFile()));
    // Written before the program starts, because the configuration is there to be read at the
    // start.
    testsupport::WriteValidConfiguration();
    testsupport::StartProgram();
    // Key presses and focus checks in the tests rely on the main window being active, so wait for
    // it here.
    Main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Main));
}

void HelpTest::cleanup()
{
    // Closes help while the program is still running. It may be called with no help window open,
    // as after a test in which none appeared.
    platform::QuitHelp();
    testsupport::ClearModalAnswers();
    testsupport::StopProgram();
}

// F1 from anywhere in the main window, the menu item and the toolbar button.
void HelpTest::opensContents_data()
{
    // The first rows name a place to press F1; the last two hold the object name of the action or
    // button, which opensContents() passes straight to findChild().
    QTest::addColumn<QString>("route");
    QTest::newRow("F1 in the editor") << QStringLiteral("F1 editor");
    QTest::newRow("F1 on the menu bar") << QStringLiteral("F1 menubar");
    QTest::newRow("F1 on the floating toolbar") << QStringLiteral("F1 floating toolbar");
    QTest::newRow("menu item") << QStringLiteral("MHilfe");
    QTest::newRow("toolbar button") << QStringLiteral("TBHilfe");
}

void HelpTest::opensContents()
{
    QFETCH(QString, route);
    if (route == QLatin1String("F1 editor")) {
        QTest::keyClick(Main->Edit, Qt::Key_F1);
    } else if (route == QLatin1String("F1 menubar")) {
        QTest::keyClick(Main->menuBar(), Qt::Key_F1);
    } else if (route == QLatin1String("F1 floating toolbar")) {
        // Floating makes the toolbar a window of its own, outside the main window. F1 pressed
        // there must open help all the same, and the toolbar has to be the active window before
        // the key is sent.
        Main->Toolbar1->setFloating(true);
        Main->Toolbar1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Main->Toolbar1));
        QTest::keyClick(Main->Toolbar1Buttons, Qt::Key_F1);
    } else if (route == QLatin1String("MHilfe")) {
        Main->findChild<QAction *>(route)->trigger();
    } else {
        Main->findChild<QToolButton *>(route)->click();
    }

    // From here on the checks are the same for each route: a visible top-level window with the
    // contents page at the top.
    QWidget *window = platform::HelpWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(window->isWindow());
    QCOMPARE(window->windowTitle(), QStringLiteral("Tamrel-Hilfe"));
    QTextBrowser *browser = Browser();
    QVERIFY(browser);
    // The source URL holds both the file and the anchor; toLocalFile() gives the path alone, so
    // the fragment is compared separately.
    QCOMPARE(browser->source().toLocalFile(), CurrentFolderHelpFile());
    QCOMPARE(browser->source().fragment(), QStringLiteral("inhalt"));
    QCOMPARE(TopLine(browser), QStringLiteral("Inhalt"));
    // Umlauts and German quotation marks in one heading: this also fails if the file is read in
    // the wrong encoding.
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Menü „Datei“")));
    // Opening at the contents must not count as a step in the history, or the back button would
    // lead to an empty page.
    QVERIFY(!browser->isBackwardAvailable());
}

// A link in the contents, back and forward through the window's own buttons.
void HelpTest::linksAndHistory()
{
    // The history built below runs inhalt, meldungen, konfiguration. Two steps back return to
    // inhalt, and one step forward ends at meldungen again.
    Main->MHilfeClick();
    QTextBrowser *browser = Browser();
    QVERIFY(browser);
    QWidget *window = platform::HelpWindow();
    auto *back = window->findChild<QToolButton *>(QStringLiteral("HelpBack"));
    auto *forward = window->findChild<QToolButton *>(QStringLiteral("HelpForward"));
    auto *contents = window->findChild<QToolButton *>(QStringLiteral("HelpContents"));
    QVERIFY(back && forward && contents);
    QCOMPARE(back->text(), QStringLiteral("&Zurück"));
    QCOMPARE(forward->text(), QStringLiteral("&Vorwärts"));
    QCOMPARE(contents->text(), QStringLiteral("&Inhalt"));
    QVERIFY(!back->isEnabled());

    // ClickLink() needs the link in view, so #meldungen must be listed in the part of the contents
    // that fits the window at its opening size.
    QVERIFY(ClickLink(browser, QStringLiteral("#meldungen")));
    QTRY_COMPARE(browser->source().fragment(), QStringLiteral("meldungen"));
    QCOMPARE(TopLine(browser), QStringLiteral("Meldungen und was Sie tun können"));
    QVERIFY(back->isEnabled());

    // A link from one section to another.
    QVERIFY(ClickLink(browser, QStringLiteral("#konfiguration")));
    QTRY_COMPARE(browser->source().fragment(), QStringLiteral("konfiguration"));
    QCOMPARE(TopLine(browser), QStringLiteral("Die Konfigurationsdatei"));

    // Alt+Left goes back one step, like the button.
    QTest::keyClick(browser, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(browser->source().fragment(), QStringLiteral("meldungen"));
    QCOMPARE(TopLine(browser), QStringLiteral("Meldungen und was Sie tun können"));
    back->click();
    QCOMPARE(browser->source().fragment(), QStringLiteral("inhalt"));
    QCOMPARE(TopLine(browser), QStringLiteral("Inhalt"));
    // Back at the first page: nothing lies before it, but the pages visited later must still be
    // reachable with the forward button.
    QVERIFY(!back->isEnabled());
    QVERIFY(forward->isEnabled());
    forward->click();
    QCOMPARE(browser->source().fragment(), QStringLiteral("meldungen"));

    contents->click();
    QCOMPARE(TopLine(browser), QStringLiteral("Inhalt"));
}

// One window for the run: asking again brings it back at the contents page.
void HelpTest::reopeningShowsContentsInSameWindow()
{
    Main->MHilfeClick();
    // A QPointer turns null when its widget is destroyed, so the checks after close() also show
    // that closing only hides the window.
    QPointer<QWidget> first = platform::HelpWindow();
    QVERIFY(first);
    // A bare fragment is resolved against the current source, so this moves within the same file.
    // Leaving the contents first makes the return to it below mean something.
    Browser()->setSource(QUrl(QStringLiteral("#drucken")));
    QCOMPARE(TopLine(Browser()), QStringLiteral("Drucken und Druckereinrichtung"));
    first->close();
    QVERIFY(!first->isVisible());

    Main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Main));
    QTest::keyClick(Main->Edit, Qt::Key_F1);
    // The same pointer as before: reopening shows the hidden window again and does not build a
    // second one.
    QCOMPARE(platform::HelpWindow(), first.data());
    QVERIFY(first->isVisible());
    QCOMPARE(Browser()->source().fragment(), QStringLiteral("inhalt"));
    QCOMPARE(TopLine(Browser()), QStringLiteral("Inhalt"));
}

// No help file in any of the places: an error box names the file and the folders.
void HelpTest::missingFileSaysSo()
{
    // Removes the copy made by init(). The message can only be expected if the other two folders
    // searched hold no help file either.
    QVERIFY(QFile::remove(CurrentFolderHelpFile()));
    // Set up before the key press, because the error box is modal and has to be answered while it
    // is open.
    auto *answer = testsupport::AnswerNextModal([](QWidget *box) { testsupport::PressKey(box, Qt::Key_Return); });
    QTest::keyClick(Main->Edit, Qt::Key_F1);
    QTRY_VERIFY(answer->done);
    QVERIFY(answer->seen);
    QCOMPARE(answer->caption, QStringLiteral("Fehler"));
    QVERIFY2(answer->text.startsWith(QStringLiteral(
                 "Die Hilfedatei \"Tamrel.hlp\" wurde nicht gefunden oder kann nicht gelesen werden.")),
             qPrintable(answer->text));
    const QString programFolder = QCoreApplication::applicationDirPath();
    // cleanPath() folds the "..", so a program in /opt/x/bin gives /opt/x/share/tamrel. The line
    // feed put before each folder checks that each one begins a line of its own in the message.
    for (const QString &folder : {programFolder, QDir::cleanPath(programFolder + QStringLiteral("/../share/tamrel")),
                                  QDir::currentPath()})
        QVERIFY2(answer->text.contains(QLatin1Char('\n') + folder), qPrintable(folder));
    // A failed lookup must not leave an empty help window behind.
    QVERIFY(!platform::HelpWindow());
}

// At program end the help window closes, whether or not it was opened.
void HelpTest::quitHelpClosesWindow()
{
    // Quitting with no window open must do no harm, since the program may end without help ever
    // having been asked for.
    platform::QuitHelp();
    QVERIFY(!platform::HelpWindow());
    Main->MHilfeClick();
    QPointer<QWidget> window = platform::HelpWindow();
    QVERIFY(window && window->isVisible());
    platform::QuitHelp();
    // The QPointer is null as soon as QuitHelp() returns, so the window is destroyed within the
    // call and not merely hidden or marked for later deletion.
    QVERIFY(window.isNull());
    QVERIFY(!platform::HelpWindow());
    // Help can be opened again after QuitHelp(); a new window is then built.
    Main->MHilfeClick();
    QVERIFY(platform::HelpWindow() && platform::HelpWindow()->isVisible());
}

// While a dialog or a message box is open, F1 does not reach the main window.
// Announced to assistive technology as a window; its text has a caret that the arrow
// keys move, for reading line by line; Escape closes it, and F1 shows it again.
void HelpTest::windowForKeyboardAndScreenReader()
{
    QTest::keyClick(Main->Edit, Qt::Key_F1);
    QWidget *window = platform::HelpWindow();
    QVERIFY(window && window->isVisible());
    // Asks for the same interface that a screen reader is given, so role and name are checked as
    // announced, not as set on the widget.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(window);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Window);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Tamrel-Hilfe"));

    QTextBrowser *browser = Browser();
    // Focus arrives with the activation of the window, which can come after the window is shown,
    // hence the retrying compare.
    QTRY_COMPARE(QApplication::focusWidget(), browser);
    // Comparing caret positions shows that Down moves the caret; if the key only scrolled the
    // view, the position would stay as it was.
    const int before = browser->textCursor().position();
    QTest::keyClick(browser, Qt::Key_Down);
    QVERIFY(browser->textCursor().position() > before);

    QTest::keyClick(browser, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    // A window manager would activate the main window again; offscreen, the test does.
    Main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Main));
    QTest::keyClick(Main->Edit, Qt::Key_F1);
    // Escape must hide the window and keep it, as the close box does: F1 brings back the same
    // widget.
    QCOMPARE(platform::HelpWindow(), window);
    QVERIFY(window->isVisible());
}

// Beside the main window on the first side where the screen has room for the whole
// help window; with none, on the side with the most room, on the screen.
void HelpTest::placeBeside_data()
{
    QTest::addColumn<QRect>("owner");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("place");
    // All rows place a help window of 620 by 540. On the wide screen there is often room at the
    // side; on the square one an owner in the middle leaves less than 620 on either side, which
    // forces the other cases.
    const QRect wide(0, 0, 1920, 1080);
    const QRect square(0, 0, 1280, 1024);
    // The owner ends at 100 + 515 = 615, and 615 + 620 = 1235 fits within 1920. The top edges are
    // level.
    QTest::newRow("room on the right") << QRect(100, 100, 515, 396) << wide << QPoint(615, 100);
    // To the right the window would end at 1815 + 620 = 2435, beyond 1920. To the left it starts
    // at 1300 - 620 = 680.
    QTest::newRow("room on the left only") << QRect(1300, 100, 515, 396) << wide << QPoint(680, 100);
    // At the sides only 383 and 382 pixels are free. Below, 10 + 396 = 406, and 406 + 540 = 946
    // fits within 1024.
    QTest::newRow("room below only") << QRect(382, 10, 515, 396) << square << QPoint(382, 406);
    // Below the owner only 1024 - 1006 = 18 pixels are left; above it the window starts at 610 -
    // 540 = 70.
    QTest::newRow("room above only") << QRect(382, 610, 515, 396) << square << QPoint(382, 70);
    // Free are 385 on the right, 380 on the left and 314 both above and below. The right wins, and
    // the window is pushed back to 1280 - 620 = 660, overlapping the owner.
    QTest::newRow("no room: most on the right, kept on screen") << QRect(380, 314, 515, 396) << square
                                                               << QPoint(660, 314);
    // The screen starts at x = 1920, so room has to be measured from the screen's own edges: 2515
    // + 620 = 3135 lies within 3840.
    QTest::newRow("second screen") << QRect(2000, 100, 515, 396) << QRect(1920, 0, 1920, 1080) << QPoint(2515, 100);
    // On the right, -200 + 515 = 315 has room. Level with the owner the window would end at 900 +
    // 540 = 1440, so it is moved up to 1080 - 540 = 540.
    QTest::newRow("owner partly off the screen") << QRect(-200, 900, 515, 396) << wide << QPoint(315, 540);
}

void HelpTest::placeBeside()
{
    QFETCH(QRect, owner);
    QFETCH(QRect, screen);
    QFETCH(QPoint, place);
    const QSize size(620, 540);
    const QRect placed = platform::PlaceBeside(owner, size, screen);
    QCOMPARE(placed, QRect(place, size));
    // Holds for each row, also where the owner itself reaches over the edge of the screen.
    QVERIFY(screen.contains(placed));
}

// The help window opens on the screen and leaves part of the main window in view.
void HelpTest::opensBesideMainWindow()
{
    QTest::keyClick(Main->Edit, Qt::Key_F1);
    QWidget *window = platform::HelpWindow();
    QVERIFY(window && window->isVisible());
    // The available geometry leaves out panels and task bars, so the help window must not cover
    // those either.
    const QRect screen = Main->screen()->availableGeometry();
    QVERIFY(screen.contains(window->frameGeometry()));
    QVERIFY(!window->frameGeometry().contains(Main->frameGeometry()));
    // Feeds the frame sizes of the real windows to the function tested in placeBeside(). Frames
    // are used on both sides of the compare, so title bars and borders count as part of the
    // window.
    QCOMPARE(window->frameGeometry(), platform::PlaceBeside(Main->frameGeometry(), window->frameGeometry().size(), screen));
}

void HelpTest::f1InModalDoesNothing_data()
{
    QTest::addColumn<bool>("messageBox");
    QTest::newRow("info dialog") << false;
    QTest::newRow("message box") << true;
}

void HelpTest::f1InModalDoesNothing()
{
    QFETCH(bool, messageBox);
    // Starts as true, so that the test fails if the callback never runs. The callback writes to
    // these locals by reference while the modal call further down is still on the stack.
    bool helpShown = true;
    QWidget *activeAfterF1 = nullptr;
    QWidget *opened = nullptr;
    auto *answer = testsupport::AnswerNextModal([&](QWidget *modal) {
        opened = modal;
        testsupport::PressKey(modal, Qt::Key_F1);
        QTest::keyClick(modal, Qt::Key_F1);
        helpShown = platform::HelpWindow() != nullptr;
        // Must still be the box that was opened: F1 may neither close it nor put another modal
        // window on top.
        activeAfterF1 = QApplication::activeModalWidget();
        if (messageBox)
            testsupport::PressKey(modal, Qt::Key_Return);
        else
            testsupport::ClickButton(modal, QStringLiteral("&OK"));
    });
    // Either call returns only once the callback has closed the box, so the results can be checked
    // straight afterwards.
    if (messageBox)
        platform::ShowInformation(Main, QStringLiteral("Hinweis"));
    else
        Main->MInfoClick();
    QVERIFY(answer->seen);
    QVERIFY(!helpShown);
    QCOMPARE(activeAfterF1, opened);
    QCOMPARE(answer->className, messageBox ? QStringLiteral("QMessageBox") : QStringLiteral("TInfoDlg"));

    // Afterwards F1 works again.
    Main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Main));
    QTest::keyClick(Main->Edit, Qt::Key_F1);
    QVERIFY(platform::HelpWindow());
}

// Beside the program, then ../share/tamrel beside it, then the current folder.
void HelpTest::lookupOrder_data()
{
    // "present" lists the folders that get a help file; "found" is the one whose file must win.
    // The names are the keys of the folder map in lookupOrder().
    QTest::addColumn<QStringList>("present"); // of "bin", "share", "cwd"
    QTest::addColumn<QString>("found");       // the one expected, or empty

    QTest::newRow("all three: beside the program") << QStringList{"bin", "share", "cwd"} << "bin";
    QTest::newRow("installed layout") << QStringList{"share", "cwd"} << "share";
    QTest::newRow("current folder only") << QStringList{"cwd"} << "cwd";
    QTest::newRow("beside the program only") << QStringList{"bin"} << "bin";
    QTest::newRow("none") << QStringList{} << QString();
}

void HelpTest::lookupOrder()
{
    QFETCH(QStringList, present);
    QFETCH(QString, found);

    const QString root = testsupport::NewScratchFolder();
    // The layout of an installed program: prefix/share/tamrel is what ../share/tamrel means as
    // seen from prefix/bin.
    const QMap<QString, QString> folders{{QStringLiteral("bin"), root + QStringLiteral("/prefix/bin")},
                                         {QStringLiteral("share"), root + QStringLiteral("/prefix/share/tamrel")},
                                         {QStringLiteral("cwd"), root + QStringLiteral("/work")}};
    for (const QString &folder : folders)
        QDir().mkpath(folder);
    // A folder of that name is no help file.
    if (!present.contains(QStringLiteral("bin")))
        QDir().mkpath(folders.value(QStringLiteral("bin")) + QStringLiteral("/Tamrel.hlp"));
    // Runs after the decoy folder is made. In the rows without "bin" the search meets a folder
    // called Tamrel.hlp beside the program first and has to go on to the next place.
    for (const QString &where : present)
        testsupport::WriteFile(folders.value(where) + QStringLiteral("/Tamrel.hlp"), where.toLatin1());

    const QStringList places = platform::HelpFolders(folders.value(QStringLiteral("bin")), folders.value(QStringLiteral("cwd")));
    // Checks the order of the places and also that the path through ".." comes back in its short
    // form, equal to the plain folder name.
    QCOMPARE(places, QStringList({folders.value("bin"), folders.value("share"), folders.value("cwd")}));
    const QString path = platform::LocateHelpFile(QStringLiteral("Tamrel.hlp"), places);
    // An empty path means that no place had a readable file, as in the row "none".
    QCOMPARE(path, found.isEmpty() ? QString() : folders.value(found) + QStringLiteral("/Tamrel.hlp"));
}

// cmake --install into a fresh prefix: the installed program finds its help through
// ../share/tamrel, and the desktop entry and icon are where the desktop looks.
void HelpTest::installedLayout()
{
    // The folder of the built program is handed to cmake --install below, so the program has to
    // lie at the top of the build folder.
    const QString program = qEnvironmentVariable("TAMREL_PROGRAM");
    if (program.isEmpty() || !HaveProgram(QStringLiteral("cmake")))
        QSKIP("needs the built program and cmake");
    const QString prefix = testsupport::NewScratchFolder() + QStringLiteral("/prefix");
    QProcess install;
    install.start(QStringLiteral("cmake"), {QStringLiteral("--install"), QFileInfo(program).absolutePath(),
                                            QStringLiteral("--prefix"), prefix});
    QVERIFY(install.waitForFinished(60000));
    QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());

    const QString installed = prefix + QStringLiteral("/bin/tamrel");
    QVERIFY(QFileInfo(installed).isExecutable());
    QCOMPARE(testsupport::ReadFile(prefix + QStringLiteral("/share/tamrel/Tamrel.hlp")),
             testsupport::ReadFile(SourceHelpFile()));
    // With no help file beside the installed program, the lookup below can succeed only through
    // the share folder.
    QVERIFY(!QFile::exists(prefix + QStringLiteral("/bin/Tamrel.hlp")));
    const QImage icon(prefix + QStringLiteral("/share/icons/hicolor/32x32/apps/tamrel.png"));
    QCOMPARE(icon.size(), QSize(32, 32));
    const QString desktop = QString::fromUtf8(testsupport::ReadFile(prefix + QStringLiteral("/share/applications/tamrel.desktop")));
    for (const char *line : {"[Desktop Entry]", "Type=Application", "Exec=tamrel", "Icon=tamrel",
                             "Categories=Development;TextEditor;", "Comment=DOS-Batchdateien"})
        QVERIFY2(desktop.contains(QString::fromUtf8(line)), line);

    // An empty folder stands in for the current one, so the copy that init() made cannot be the
    // file that is found.
    const QString elsewhere = testsupport::NewScratchFolder();
    QCOMPARE(platform::LocateHelpFile(QStringLiteral("Tamrel.hlp"),
                                      platform::HelpFolders(prefix + QStringLiteral("/bin"), elsewhere)),
             prefix + QStringLiteral("/share/tamrel/Tamrel.hlp"));

    // The installed program itself, in a real X window: F1 shows the help window, no error box.
    if (!HaveProgram(QStringLiteral("xvfb-run")) || !HaveProgram(QStringLiteral("xdotool"))
        || !HaveProgram(QStringLiteral("xwininfo")))
        QSKIP("xvfb-run, xdotool or xwininfo missing: the installed program was not started");
    // Gives the started program a configuration of its own, so it neither reads nor changes that
    // of the user running the tests.
    const QString config = testsupport::NewScratchFolder();
    testsupport::WriteFile(config + QStringLiteral("/Tamrel.INI"), "0\r\n0\r\n\r\n@\r\n");
    // Outside wait_for, $1 is the installed program; inside it, $1 is the window title to look
    // for. wait_for tries 100 times with a pause of 0.1 seconds, so about ten seconds at least
    // before it gives up. Titles are matched with their quotation marks, as xwininfo prints them.
    // Each way out kills the program first, so that it does not outlive the script.
    const QString script = QStringLiteral(
        "\"$1\" & pid=$!\n"
        "wait_for() { for i in $(seq 1 100); do xwininfo -root -tree 2>/dev/null | grep -q \"$1\" && return 0; sleep 0.1; done; return 1; }\n"
        "wait_for '\"Unbenannt - Tamrel 1.0\"' || { echo 'no main window'; kill $pid; exit 1; }\n"
        "win=$(xdotool search --name 'Unbenannt - Tamrel 1.0' | head -n 1)\n"
        "xdotool windowfocus --sync \"$win\"\n"
        "xdotool key F1\n"
        "wait_for '\"Tamrel-Hilfe\"' || { echo 'no help window'; xwininfo -root -tree | grep '\"'; kill $pid; exit 1; }\n"
        "if xwininfo -root -tree | grep -q '\"Fehler\"'; then echo 'error box shown'; kill $pid; exit 1; fi\n"
        "echo 'help window shown'\n"
        "kill $pid\n"
        "wait $pid 2>/dev/null\n"
        "exit 0\n");
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    // A platform set for the tests, such as offscreen, would be inherited, and the program would
    // then open no X window for the script to find.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    run.setProcessEnvironment(environment);
    // Again the empty folder, so that the program itself cannot fall back on a help file in its
    // current folder.
    run.setWorkingDirectory(elsewhere);
    // After bash -c and the script, the next argument becomes $0, here "help", and the one after
    // it $1, the installed program. The option -a lets xvfb-run pick a free display number.
    run.start(QStringLiteral("xvfb-run"), {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1024x768x24"),
                                           QStringLiteral("bash"), QStringLiteral("-c"), script, QStringLiteral("help"), installed});
    QVERIFY(run.waitForFinished(60000));
    const QByteArray output = run.readAllStandardOutput();
    QVERIFY2(run.exitCode() == 0, (output + run.readAllStandardError()).constData());
    QVERIFY(output.contains("help window shown"));
}

// Every message the program shows is quoted in the help, letter for letter.
void HelpTest::helpQuotesEveryMessage_data()
{
    QTest::addColumn<QString>("message");
    // Messages that the program completes with a file name or a number are listed by their fixed
    // part only, such as "kann nicht geöffnet werden.". A message changed in the program has to be
    // changed here and in the help as well.
    const char *const messages[] = {
        "Kann Konfigurationsdatei nicht lesen. Tamrel wird eventuell nicht richtig konfiguriert sein. "
        "Beim Beenden wird eine neue Konfiguration geschrieben.",
        "Die Konfigurationsdatei enthälf fehlerhafte Daten. Tamrel wird die Standardkonfiguration "
        "verwenden. Beim Beenden wird eine neue Konfiguration geschrieben.",
        "Kann Konfigurationsdatei nicht schreiben. Die Tamrel-Einstellungen werden eventuell nicht "
        "richtig konfiguriert sein. Prüfen Sie bitte ob die Konfigurationsdatei \"TAMREL.INI\" "
        "schreibgeschützt ist.",
        "Es konnte nicht gespeichert werden. Das Ziellaufwerk ist voll oder die Datei ist schreibgeschützt.",
        "wurde nicht gespeichert. Jetzt speichern?",
        "kann nicht geöffnet werden.",
        "Sie müssen einen Befehl auswählen, bevor Sie ihn einfügen können.",
        "Der Befehlsinterpreter konnte nicht gestartet werden.",
        "Problem mit dem Druckertreiber. Bitte prüfen Sie, ob ein Drucker installiert ist.",
        "Kein Drucker installiert. Bitte installieren Sie einen Drucker über Systemsteuerung - Drucker.",
        "Die Hilfedatei \"Tamrel.hlp\" wurde nicht gefunden oder kann nicht gelesen werden.",
        "“ wurde nicht gefunden.",
        "Stellen ersetzt.",
    };
    // The raw message also serves as the row's name, so a failure shows at once which text is
    // absent from the help.
    for (const char *message : messages)
        QTest::newRow(message) << QString::fromUtf8(message);
}

void HelpTest::helpQuotesEveryMessage()
{
    QFETCH(QString, message);
    QVERIFY(HelpPlainText().contains(message));
}

// Every menu item, every toolbar tip of the real main window and every catalogue entry
// is explained.
void HelpTest::helpNamesEveryCommand()
{
    // Names are first gathered from the live main window, so a new menu item or toolbar button is
    // covered without a change here. Each entry of the menu bar must have a submenu, since menu()
    // is used without a check for null.
    const QString text = HelpPlainText();
    QStringList names;
    for (QAction *menu : Main->menuBar()->actions()) {
        names << menu->text();
        for (QAction *item : menu->menu()->actions())
            if (!item->isSeparator())
                names << item->text();
    }
    for (QToolButton *button : Main->Toolbar1Buttons->findChildren<QToolButton *>())
        if (!button->toolTip().isEmpty())
            names << button->toolTip();
    // Guards against a pass for the wrong reason: with no menus or buttons found, the loop below
    // would have nothing to check.
    QVERIFY(names.size() > 30);
    for (QString name : names) {
        // An item that shows its key in its text, "Einzelschritt\tF7", is named without it.
        name = name.section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
        QVERIFY2(text.contains(name), qPrintable(name));
    }
    for (const core::CatalogueCommand &command : core::CommandCatalogue) {
        // Built from pointer and length, so the entry needs no terminating zero. It is simplified
        // because HelpPlainText() has single spaces only; an entry with aligned columns would not
        // match otherwise.
        const QString entry = QString::fromUtf8(command.Entry.data(), qsizetype(command.Entry.size())).simplified();
        QVERIFY2(text.contains(entry), qPrintable(entry));
    }
    for (const char *place : {"~/.config/Tamrel.INI", "DOSBox", "4DOS.COM", "FreeDOS", "Pfad:", "x-terminal-emulator"})
        QVERIFY2(text.contains(QString::fromUtf8(place)), place);
}

// Every link leads to an anchor of the file, and the contents reach every section.
void HelpTest::helpLinksResolve()
{
    // Works on the raw HTML, as the anchors and targets are not part of the plain text. The
    // patterns expect name or href as the first attribute, in double quotes; a link written in
    // another way is not seen.
    const QString html = QString::fromUtf8(testsupport::ReadFile(SourceHelpFile()));
    QSet<QString> anchors, targets;
    for (const auto &match : QRegularExpression(QStringLiteral("<a name=\"([^\"]+)\"")).globalMatch(html))
        anchors << match.captured(1);
    for (const auto &match : QRegularExpression(QStringLiteral("<a href=\"#([^\"]+)\"")).globalMatch(html))
        targets << match.captured(1);
    QVERIFY(anchors.contains(QStringLiteral("inhalt")));
    // The anchor must stand before the first section heading, so that opening at "inhalt" shows
    // the contents. With no h2 at all indexOf() gives -1 and the check fails.
    QVERIFY(html.indexOf(QStringLiteral("name=\"inhalt\"")) < html.indexOf(QStringLiteral("<h2")));
    for (const QString &target : targets)
        QVERIFY2(anchors.contains(target), qPrintable(target));
    // The contents are whatever comes before the first <hr>. That rule has to stay where it is in
    // the file, since without one the whole file would count as contents.
    const QString contents = html.section(QStringLiteral("<hr>"), 0, 0);
    // "inhalt" is exempt because the contents need no link to themselves.
    for (const QString &anchor : anchors)
        QVERIFY2(anchor == QLatin1String("inhalt") || contents.contains(QStringLiteral("href=\"#%1\"").arg(anchor)),
                 qPrintable(anchor));
}

TAMREL_TEST_MAIN(HelpTest)
#include "tst_help.moc"
