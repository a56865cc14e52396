// SPDX-License-Identifier: GPL-3.0-or-later
// Files and text dragged onto the main window, delivered as the window system delivers
// them: to the window, where Qt finds the widget under the pointer.
#include "tests/PinnedTexts.h"
#include "tests/TestSupport.h"
#include "ui/MainUnit.h"

#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QProgressDialog>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QWindow>

using testsupport::Click;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// The window's answers to one simulated drag. The defaults stand for a refused drag, and the
// answer to the move event is not kept.
struct DropResult {
    bool enterAccepted = false;
    bool dropAccepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// Enter, move and drop over the middle of the widget, as a file manager offers a file
// with Shift held: proposing to move it.
DropResult DragAndDrop(QWidget *over, const QMimeData &data)
{
    QWindow *window = Main->windowHandle();
    // The events go to the top-level window, so the point must be in Main's coordinates. In the
    // widget's own coordinates it would hit whatever lies near Main's top left corner.
    const QPoint at = over->mapTo(Main, over->rect().center());
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    DropResult result;
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
    // Qt derives the proposed action from the offered actions and the Shift key. This is only a
    // warning because QCOMPARE returns without a value, which a function returning a DropResult
    // cannot do.
    if (enter.proposedAction() != Qt::MoveAction)
        qWarning("the drag does not propose a move");
    QCoreApplication::sendEvent(window, &enter);
    result.enterAccepted = enter.isAccepted();
    // Move and drop are sent even if the enter event was refused, so dropDoesNothing can check
    // that the drop itself is refused too.
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(window, &move);
    QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(window, &drop);
    result.dropAccepted = drop.isAccepted();
    result.action = drop.dropAction();
    return result;
}

// The caller owns the returned data: the drop tests hold it in a unique_ptr, the paste test hands
// it to the clipboard. With an empty text only the addresses are set.
QMimeData *Addresses(const QStringList &addresses, const QString &text = QString())
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &address : addresses)
        urls << QUrl(address);
    data->setUrls(urls);
    if (!text.isEmpty())
        data->setText(text);
    return data;
}

// Any name other than the two tested here gives the editor, so a data row for another widget needs
// its own branch first.
QWidget *Target(const QString &name)
{
    if (name == QLatin1String("status bar"))
        return Main->Status;
    if (name == QLatin1String("toolbar"))
        return Main->Toolbar1Buttons;
    return Main->Edit;
}

} // namespace

// Each test runs against a freshly started program and a new scratch folder, both set up by init.
// A test builds the mime data, sends it through DragAndDrop and checks the accepted flags at once.
// An accepted file is opened only later from the event loop, so its effects are awaited with the
// QTRY macros, while refusals and dropped text are compared directly.
class FileDropsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void dropOpensFile_data();
    void dropOpensFile();
    void requestsWaitForTheLoad_data();
    void requestsWaitForTheLoad();
    void dropFollowsOpen_data();
    void dropFollowsOpen();
    void dropDoesNothing_data();
    void dropDoesNothing();
    void droppedTextIsFiltered();
    void pasteOfCopiedFileInsertsText();

private:
    QString Folder;
    QString Old;      // the document open before the drop
    QString Dropped;  // a readable batch file
    QString Pipe;     // a file that cannot be read
};

void FileDropsTest::init()
{
    testsupport::WriteValidConfiguration();
    Folder = testsupport::NewScratchFolder();
    Old = Folder + QStringLiteral("/ALT.BAT");
    Dropped = Folder + QStringLiteral("/sub/TEST.BAT");
    Pipe = Folder + QStringLiteral("/sub/pipe.bat");
    QDir(Folder).mkpath(QStringLiteral("sub"));
    WriteFile(Old, "ALT\r\n");
    WriteFile(Dropped, "ECHO HALLO\r\n");
    // Opening a pipe for reading blocks by default while nobody writes to it, so a program that
    // simply opened this one would hang instead of showing its error. QProcess::execute returns a
    // negative value if mkfifo cannot be started, so the comparison catches that as well as a
    // failing command.
    QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {Pipe}), 0);
    testsupport::StartProgram();
    // DragAndDrop needs the native window behind Main and a finished layout, and the tests that
    // type need the keyboard focus.
    QVERIFY(QTest::qWaitForWindowActive(Main));
}

// Main is checked because init can end at a failed check before the program starts. Some tests
// leave edited text behind, so the modified mark is cleared before the program stops, to keep a
// question about saving from coming up then.
void FileDropsTest::cleanup()
{
    if (Main)
        Main->Edit->SetModified(false);
    testsupport::StopProgram();
    testsupport::ClearModalAnswers();
}

void FileDropsTest::dropOpensFile_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("second"); // a second file after the first
    QTest::newRow("editor") << "editor" << false;
    // Dropped comes first and ALT.BAT second, so a program that took the last address would end
    // with the wrong path.
    QTest::newRow("editor, two files: the first") << "editor" << true;
    QTest::newRow("status bar") << "status bar" << false;
    QTest::newRow("toolbar") << "toolbar" << false;
}

void FileDropsTest::dropOpensFile()
{
    QFETCH(QString, target);
    QFETCH(bool, second);
    const QStringList files = second ? QStringList{Dropped, Old} : QStringList{Dropped};
    QStringList addresses;
    for (const QString &file : files)
        addresses << QUrl::fromLocalFile(file).toString();
    // The addresses are offered as plain text too. An editor that took the drop as text would then
    // show a file address instead of the file's content.
    std::unique_ptr<QMimeData> data(Addresses(addresses, addresses.join(QLatin1Char('\n'))));

    const DropResult result = DragAndDrop(Target(target), *data);
    QVERIFY(result.enterAccepted);
    QVERIFY(result.dropAccepted);
    // A copy: a move would let the file manager delete the file.
    QCOMPARE(result.action, Qt::CopyAction);
    // Opened from the event loop, after the drop has been answered.
    QCOMPARE(DocumentName, QStringLiteral("Unbenannt"));
    QTRY_COMPARE(DocumentPath, Dropped);
    // The file's CR LF line ends appear as single line feeds in the editor's text.
    QCOMPARE(Main->Edit->PlainText(), QStringLiteral("ECHO HALLO\n"));
    QCOMPARE(Main->windowTitle(), QStringLiteral("TEST.BAT - Tamrel 1.0"));
    QVERIFY(!Main->Edit->IsModified());
    // Opening also makes the file's folder the current one, here Folder/sub for
    // Folder/sub/TEST.BAT.
    QCOMPARE(QDir::currentPath(), Folder + QStringLiteral("/sub"));
}

void FileDropsTest::requestsWaitForTheLoad_data()
{
    QTest::addColumn<QString>("request"); // "drop" a file, "close" the window
    QTest::newRow("a file dropped") << "drop";
    QTest::newRow("the window closed, as at the session's end") << "close";
}

// While a large file loads, its progress shown, a file dropped or a close request waits
// until the load has ended; no second load starts inside the first.
void FileDropsTest::requestsWaitForTheLoad()
{
    QFETCH(QString, request);
    const QString large = Folder + QStringLiteral("/GROSS.BAT");
    {
        // The inner block closes the file, and so writes out its buffer, before the load reads it.
        QFile file(large);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Large enough that the load takes longer than the moment its progress appears.
        const QByteArray lines = QByteArray("ECHO EINE ZEILE DER GROSSEN DATEI \xE4\xF6\xFC\r\n").repeated(30000);
        // One line has 39 bytes, so 300 blocks of 30000 lines make 351,000,000 bytes.
        for (int i = 0; i < 300; ++i)
            QVERIFY(file.write(lines) == lines.size());
    }
    std::unique_ptr<QMimeData> data(Addresses({QUrl::fromLocalFile(Dropped).toString()}));
    bool requested = false;
    bool closedAtOnce = false;
    QTimer watch;
    // OpenNamedFile returns only when the load has ended, so the request has to come from a timer
    // that fires while the load processes events. The progress dialog is looked up on each tick,
    // since it may not exist yet.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *progress = Main->findChild<QProgressDialog *>(QStringLiteral("LoadProgress"));
        if (requested || !progress || !progress->isVisible())
            return;
        // Set before the request is made: if the drop or the close ran events itself, the next
        // tick would otherwise send a second request.
        requested = true;
        if (request == QLatin1String("drop"))
            QVERIFY(DragAndDrop(Main->Edit, *data).dropAccepted);
        else
            closedAtOnce = Main->close();
    });
    watch.start(20);
    Main->OpenNamedFile(large);
    watch.stop();
    if (!requested)
        QSKIP("the file loaded before its progress was shown");
    // The first load must have finished undisturbed: its path is still the current one, although
    // the request came in the middle.
    QCOMPARE(DocumentPath, large);
    // 300 * 30000 gives 9,000,000 lines, each with a line end; the empty line after the last end
    // makes it 9,000,001.
    QCOMPARE(Main->Edit->lines(), 300 * 30000 + 1);
    QVERIFY(!Main->Edit->IsModified());
    if (request == QLatin1String("drop")) {
        QTRY_COMPARE(DocumentPath, Dropped);
        QCOMPARE(Main->Edit->PlainText(), QStringLiteral("ECHO HALLO\n"));
    } else {
        // close() returned false because the window refused while loading. The request is still
        // remembered, and the window disappears once the event loop runs again.
        QVERIFY(!closedAtOnce);
        QTRY_VERIFY(!Main->isVisible());
    }
}

// The branches of Open, with its question and messages, the drop standing for the dialog.
void FileDropsTest::dropFollowsOpen_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("seen");     // captions of the boxes, in order
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QByteArray>("oldFile");   // ALT.BAT afterwards

    const QByteArray kept("ALT\r\n");
    // The typed X lands at the start of the text, so saving turns ALT into XALT, again with CR LF.
    const QByteArray saved("XALT\r\n");
    QTest::newRow("unmodified, unreadable: general error")
        << false << true << QStringList{"OK"} << QStringList{"Tamrel"} << false << kept;
    QTest::newRow("modified, No") << true << false << QStringList{"&Nein"} << QStringList{"Bestätigen"} << true << kept;
    QTest::newRow("modified, Yes: saved first") << true << false << QStringList{"&Ja"} << QStringList{"Bestätigen"} << true << saved;
    QTest::newRow("modified, Cancel") << true << false << QStringList{"Abbrechen"} << QStringList{"Bestätigen"} << false << kept;
    // Answers and captions match by position: Nein goes to the question about saving, OK to the
    // error box after it.
    QTest::newRow("modified, No, unreadable: general error")
        << true << true << QStringList{"&Nein", "OK"} << QStringList{"Bestätigen", "Tamrel"} << false << kept;
    // Saving comes before the attempt to open, so ALT.BAT keeps the new text even though the
    // dropped file then fails.
    QTest::newRow("modified, Yes, unreadable: saved, then the general error")
        << true << true << QStringList{"&Ja", "OK"} << QStringList{"Bestätigen", "Tamrel"} << false << saved;
}

void FileDropsTest::dropFollowsOpen()
{
    QFETCH(bool, modified);
    QFETCH(bool, unreadable);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, seen);
    QFETCH(bool, opened);
    QFETCH(QByteArray, oldFile);
    testsupport::LoadDocument(Old);
    if (modified)
        QTest::keyClicks(Main->Edit, QStringLiteral("X"));
    // Taken after the typing, so it includes the X that must survive when nothing is opened.
    const QString before = Main->Edit->PlainText();
    const QString file = unreadable ? Pipe : Dropped;

    QList<testsupport::Answer> clicks;
    for (const QString &answer : answers)
        clicks << Click(answer);
    QString question;
    // Wraps the first answer to note the box's text before the click closes it. The old answer is
    // copied into the capture before the assignment replaces it, so the wrapper does not call
    // itself. Each data row needs at least one answer, because front() on an empty list is
    // undefined.
    clicks.front() = [&question, first = clicks.front()](QWidget *box) {
        if (auto *message = qobject_cast<QMessageBox *>(box))
            question = message->text();
        first(box);
    };
    auto shown = testsupport::AnswerModals(clicks);
    std::unique_ptr<QMimeData> data(Addresses({QUrl::fromLocalFile(file).toString()}));
    QVERIFY(DragAndDrop(Main->Edit, *data).dropAccepted);
    // No box inside the drop handler: the program the file came from would wait for it.
    QVERIFY(shown->isEmpty());
    QTRY_COMPARE(*shown, seen);
    // The list of captions can be complete while the last box is still showing; the checks below
    // need it closed.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    testsupport::ExpectNoModal();

    // Only the first box's text is noted. With both flags set that is the question about saving,
    // so the error's text is checked in the unmodified row alone.
    if (modified)
        QCOMPARE(question, QStringLiteral("ALT.BAT wurde nicht gespeichert. Jetzt speichern?"));
    else if (unreadable)
        QCOMPARE(question, pinned::CannotOpen.arg(Pipe));
    QCOMPARE(ReadFile(Old), oldFile);
    if (opened) {
        QCOMPARE(DocumentPath, Dropped);
        QCOMPARE(Main->Edit->PlainText(), QStringLiteral("ECHO HALLO\n"));
        QVERIFY(!Main->Edit->IsModified());
    } else {
        // When nothing is opened, path, text and modified mark must be as before the drop, even in
        // the row where ALT.BAT was saved.
        QCOMPARE(DocumentPath, Old);
        QCOMPARE(Main->Edit->PlainText(), before);
        QCOMPARE(Main->Edit->IsModified(), modified);
    }
}

void FileDropsTest::dropDoesNothing_data()
{
    QTest::addColumn<QStringList>("addresses"); // %F: the scratch folder
    QTest::addColumn<QString>("target");
    QTest::newRow("folder on the editor") << QStringList{"file://%F/sub"} << "editor";
    QTest::newRow("folder on the status bar") << QStringList{"file://%F/sub"} << "status bar";
    // The first address decides: the readable file behind the folder is not opened in its place.
    QTest::newRow("folder first, then a file") << QStringList{"file://%F/sub", "file://%F/sub/TEST.BAT"} << "editor";
    QTest::newRow("remote address") << QStringList{"https://example.org/TEST.BAT"} << "editor";
    // QUrl::isLocalFile is true for this address because its scheme is file; only the host name
    // tells it from a file on this machine.
    QTest::newRow("file on another machine") << QStringList{"file://server/share/TEST.BAT"} << "editor";
}

// Neither opened nor pasted as an address.
void FileDropsTest::dropDoesNothing()
{
    QFETCH(QStringList, addresses);
    QFETCH(QString, target);
    addresses.replaceInStrings(QStringLiteral("%F"), Folder);
    // With ALT.BAT loaded, a wrong opening would show in the path and a wrong paste in the text.
    testsupport::LoadDocument(Old);
    std::unique_ptr<QMimeData> data(Addresses(addresses, addresses.join(QLatin1Char('\n'))));

    DropResult result;
    testsupport::ExpectNoModal([&] { result = DragAndDrop(Target(target), *data); });
    QVERIFY(!result.enterAccepted);
    QVERIFY(!result.dropAccepted);
    QCOMPARE(DocumentPath, Old);
    QCOMPARE(Main->Edit->PlainText(), QStringLiteral("ALT\n"));
    QVERIFY(!Main->Edit->IsModified());
}

// Text from another program goes in where it is dropped, through the character filter.
void FileDropsTest::droppedTextIsFiltered()
{
    QMimeData data;
    data.setText(QStringLiteral("ECHO \u2192 fertig"));
    const DropResult result = DragAndDrop(Main->Edit, data);
    QVERIFY(result.enterAccepted);
    QVERIFY(result.dropAccepted);
    // The arrow is replaced by one question mark and the rest is unchanged. Unlike a dropped file,
    // the text is there as soon as the drop returns.
    QCOMPARE(Main->Edit->PlainText(), QStringLiteral("ECHO ? fertig"));
    QCOMPARE(DocumentName, QStringLiteral("Unbenannt"));
    QVERIFY(Main->Edit->IsModified());
}

// A file copied in a file manager pastes as the clipboard's text, as before.
void FileDropsTest::pasteOfCopiedFileInsertsText()
{
    const QString address = QUrl::fromLocalFile(Dropped).toString();
    // The clipboard takes ownership of the data, so no unique_ptr may hold it here.
    QApplication::clipboard()->setMimeData(Addresses({address}, address));
    Main->Edit->setFocus();
    testsupport::ExpectNoModal([] { QTest::keyClick(Main->Edit, Qt::Key_V, Qt::ControlModifier); });
    QCOMPARE(Main->Edit->PlainText(), address);
    QCOMPARE(DocumentName, QStringLiteral("Unbenannt"));
    QVERIFY(Main->Edit->IsModified());
}

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included at the
// end.
TAMREL_TEST_MAIN(FileDropsTest)
#include "tst_filedrops.moc"
