// SPDX-License-Identifier: GPL-3.0-or-later
// Document commands: every answer path of New, Open, Save, Save As and closing, and the
// files they write, byte for byte.
#include "tests/PinnedTexts.h"
#include "tests/TestSupport.h"
#include "ui/MainUnit.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QWindow>

#include <fcntl.h>
#include <sys/stat.h>

using testsupport::AnswerModals;
using testsupport::ChooseFile;
using testsupport::Click;
using testsupport::LoadDocument;
using testsupport::TextThenOK;
using testsupport::Escape;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// Ten bytes with the CR LF. The editor shows this as "ORIGINAL\n", and the "replaced" change in
// ChangeBehindTheBack copies the length, which is why those rows expect ten X.
const QByteArray Original("ORIGINAL\r\n");
const QByteArray Other("OTHER\r\n");

struct Fixture {
    // Has to stay the first member: members are initialised in the order of declaration, and the
    // four paths below are built from it.
    QString folder = testsupport::NewScratchFolder();
    QString orig = folder + QStringLiteral("/orig.bat");
    QString other = folder + QStringLiteral("/other.bat");
    QString saved = folder + QStringLiteral("/saved.bat");
    QString locked = folder + QStringLiteral("/locked"); // a folder nothing can be written into

    Fixture()
    {
        WriteFile(orig, Original);
        WriteFile(other, Other);
        QDir().mkpath(locked);
    }
    // Turns the short names in the data rows into paths, both for the answers given to file
    // dialogs and for the DocumentPath expected afterwards. Other names, the empty one included,
    // give an empty string, which is how a row says that the document has no path.
    QString resolve(const QString &name) const
    {
        if (name == QLatin1String("orig"))
            return orig;
        if (name == QLatin1String("other"))
            return other;
        if (name == QLatin1String("saved"))
            return saved;
        // Names a file inside the folder, not the folder itself, so choosing it makes the save
        // fail when new.bat is to be created.
        if (name == QLatin1String("locked"))
            return locked + QStringLiteral("/new.bat");
        return QString();
    }
};

// Answers written as words: a button's text, "Escape", or "file:NAME" / "cancel" for a
// file dialog.
QList<testsupport::Answer> Answers(const QStringList &words, const Fixture &fx)
{
    QList<testsupport::Answer> answers;
    // The order of the words is the order in which the modal widgets are answered. {"&Ja",
    // "file:saved"} becomes a click on "&Ja" followed by choosing saved.bat; the 5 in mid() is the
    // length of "file:". A word that fits no special form is taken as the text of a button.
    for (const QString &word : words) {
        if (word.startsWith(QLatin1String("file:")))
            answers << ChooseFile(fx.resolve(word.mid(5)));
        else if (word == QLatin1String("Escape") || word == QLatin1String("cancel"))
            answers << Escape();
        else
            answers << Click(word);
    }
    return answers;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for its
// namesake. init() and cleanup() run around every row, so each row gets a newly started program
// and must not count on what an earlier one left behind.
class DocumentTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void answerPaths_data();
    void answerPaths();
    void byteRoundTrip_data();
    void byteRoundTrip();
    void everyByteValue_data();
    void everyByteValue();
    void failedSaveKeepsOldFile();
    void savedFileKeepsPermissionsAndLink();
    void fileNamedUnbenanntCountsAsUntitled_data();
    void fileNamedUnbenanntCountsAsUntitled();
    void saveAsThenCloseAsksNothing();
    void unreadableFileGoesToGeneralErrorBox_data();
    void unreadableFileGoesToGeneralErrorBox();
    void outsideChangeOnSave_data();
    void outsideChangeOnSave();
    void outsideChangeOnActivation_data();
    void outsideChangeOnActivation();
    void typedNameWithoutExtension_data();
    void typedNameWithoutExtension();
    void saveIntoMissingFolderIsRefused();
    void titleShowsPlaceholderLiterally();
    void fileDialogs();
    void unrepresentableCharactersBecomeQuestionMarks();
};

void DocumentTest::init()
{
    // Written before the start, so that the program finds it there when it comes up.
    testsupport::WriteValidConfiguration();
    testsupport::StartProgram();
}

void DocumentTest::cleanup()
{
    // Closing a modified document asks a question, and at this point no test is left to answer it.
    // The mark is therefore cleared before the program is stopped. The test on Main covers the
    // case that there is no main window to clear it in.
    if (Main)
        Main->Edit->SetModified(false);
    testsupport::StopProgram();
}

// Each row gives the state before a command, the answers to its dialogs and the full state
// afterwards. The number of answers equals the length of the trace in every row, because each
// modal widget that opens uses up one answer.
void DocumentTest::answerPaths_data()
{
    QTest::addColumn<QString>("command"); // new, open, close, save, saveas
    // True loads orig.bat before the command; false leaves the document the program starts with,
    // which has no path.
    QTest::addColumn<bool>("titled");
    // True replaces the text with EDITED, without a line break, so a save of it writes exactly
    // these six bytes.
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("trace");   // the modal widgets that opened, in order
    QTest::addColumn<QString>("text");        // editor text afterwards
    QTest::addColumn<QString>("name");        // DocumentName afterwards
    QTest::addColumn<QString>("path");        // orig, other, saved or empty
    QTest::addColumn<bool>("modifiedAfter");
    QTest::addColumn<QByteArray>("origOnDisk");
    QTest::addColumn<QByteArray>("savedOnDisk"); // empty: no such file
    QTest::addColumn<bool>("closed");            // for close: whether the window closed

    const QString confirm = QStringLiteral("Bestätigen");
    const QString error = QStringLiteral("Fehler");
    const QString openDlg = QStringLiteral("OpenDialog1");
    const QString saveDlg = QStringLiteral("SaveDialog1");
    const QString untitled = QStringLiteral("Unbenannt");
    const QString orig = QStringLiteral("orig.bat");
    const QString edited = QStringLiteral("EDITED");
    const QByteArray editedBytes("EDITED");
    const QStringList none;

    // New
    QTest::newRow("new untitled unmodified") << "new" << false << false << none << none << QString() << untitled << QString() << false << Original << QByteArray() << false;
    QTest::newRow("new titled unmodified forgets path") << "new" << true << false << none << none << QString() << untitled << QString() << false << Original << QByteArray() << false;
    QTest::newRow("new cancel") << "new" << true << true << QStringList{"Abbrechen"} << QStringList{confirm} << edited << orig << "orig" << true << Original << QByteArray() << false;
    QTest::newRow("new escape is cancel") << "new" << true << true << QStringList{"Escape"} << QStringList{confirm} << edited << orig << "orig" << true << Original << QByteArray() << false;
    QTest::newRow("new no") << "new" << true << true << QStringList{"&Nein"} << QStringList{confirm} << QString() << untitled << QString() << false << Original << QByteArray() << false;
    // A titled document is saved to its own path without a file dialog, so the trace holds the
    // question alone and orig.bat contains EDITED, although the editor is empty afterwards.
    QTest::newRow("new yes titled") << "new" << true << true << QStringList{"&Ja"} << QStringList{confirm} << QString() << untitled << QString() << false << editedBytes << QByteArray() << false;
    QTest::newRow("new yes untitled chosen") << "new" << false << true << QStringList{"&Ja", "file:saved"} << QStringList{confirm, saveDlg} << QString() << untitled << QString() << false << Original << editedBytes << false;
    QTest::newRow("new yes untitled cancelled") << "new" << false << true << QStringList{"&Ja", "cancel"} << QStringList{confirm, saveDlg} << edited << untitled << QString() << true << Original << QByteArray() << false;
    // The failed save opens an error box that needs an answer of its own. It also stops the
    // command: the text, the name and the mark stay, so nothing the user typed is lost.
    QTest::newRow("new yes save fails") << "new" << false << true << QStringList{"&Ja", "file:locked", "OK"} << QStringList{confirm, saveDlg, error} << edited << untitled << QString() << true << Original << QByteArray() << false;

    // Open
    QTest::newRow("open unmodified chosen") << "open" << false << false << QStringList{"file:other"} << QStringList{openDlg} << "OTHER\n" << "other.bat" << "other" << false << Original << QByteArray() << false;
    QTest::newRow("open unmodified cancelled") << "open" << true << false << QStringList{"cancel"} << QStringList{openDlg} << "ORIGINAL\n" << orig << "orig" << false << Original << QByteArray() << false;
    QTest::newRow("open cancel") << "open" << true << true << QStringList{"Abbrechen"} << QStringList{confirm} << edited << orig << "orig" << true << Original << QByteArray() << false;
    QTest::newRow("open no chosen") << "open" << true << true << QStringList{"&Nein", "file:other"} << QStringList{confirm, openDlg} << "OTHER\n" << "other.bat" << "other" << false << Original << QByteArray() << false;
    QTest::newRow("open no cancelled keeps edit") << "open" << true << true << QStringList{"&Nein", "cancel"} << QStringList{confirm, openDlg} << edited << orig << "orig" << true << Original << QByteArray() << false;
    QTest::newRow("open yes titled chosen") << "open" << true << true << QStringList{"&Ja", "file:other"} << QStringList{confirm, openDlg} << "OTHER\n" << "other.bat" << "other" << false << editedBytes << QByteArray() << false;
    // The file is written before the open dialog appears. Cancelling that dialog leaves the
    // document marked as modified even though orig.bat already holds the same text.
    QTest::newRow("open yes titled cancelled keeps mark") << "open" << true << true << QStringList{"&Ja", "cancel"} << QStringList{confirm, openDlg} << edited << orig << "orig" << true << editedBytes << QByteArray() << false;
    QTest::newRow("open yes untitled save cancelled") << "open" << false << true << QStringList{"&Ja", "cancel"} << QStringList{confirm, saveDlg} << edited << untitled << QString() << true << Original << QByteArray() << false;
    QTest::newRow("open yes untitled saved then chosen") << "open" << false << true << QStringList{"&Ja", "file:saved", "file:other"} << QStringList{confirm, saveDlg, openDlg} << "OTHER\n" << "other.bat" << "other" << false << Original << editedBytes << false;
    // A save made on the way to opening another file does not give the document a name. After the
    // cancel it is still "Unbenannt", without a path and modified, although saved.bat now exists.
    // Compare "save untitled chosen", where the name is taken over.
    QTest::newRow("open yes untitled saved not adopted") << "open" << false << true << QStringList{"&Ja", "file:saved", "cancel"} << QStringList{confirm, saveDlg, openDlg} << edited << untitled << QString() << true << Original << editedBytes << false;
    QTest::newRow("open yes save fails") << "open" << false << true << QStringList{"&Ja", "file:locked", "OK"} << QStringList{confirm, saveDlg, error} << edited << untitled << QString() << true << Original << QByteArray() << false;

    // Close
    QTest::newRow("close unmodified") << "close" << true << false << none << none << "ORIGINAL\n" << orig << "orig" << false << Original << QByteArray() << true;
    QTest::newRow("close cancel") << "close" << true << true << QStringList{"Abbrechen"} << QStringList{confirm} << edited << orig << "orig" << true << Original << QByteArray() << false;
    QTest::newRow("close no") << "close" << true << true << QStringList{"&Nein"} << QStringList{confirm} << edited << orig << "orig" << true << Original << QByteArray() << true;
    // As with Open, the save that belongs to closing leaves the mark set. The expected values
    // describe the editor after the window has closed, so Main and its editor must still exist
    // then.
    QTest::newRow("close yes titled") << "close" << true << true << QStringList{"&Ja"} << QStringList{confirm} << edited << orig << "orig" << true << editedBytes << QByteArray() << true;
    QTest::newRow("close yes untitled cancelled") << "close" << false << true << QStringList{"&Ja", "cancel"} << QStringList{confirm, saveDlg} << edited << untitled << QString() << true << Original << QByteArray() << false;
    QTest::newRow("close yes untitled chosen") << "close" << false << true << QStringList{"&Ja", "file:saved"} << QStringList{confirm, saveDlg} << edited << untitled << QString() << true << Original << editedBytes << true;
    QTest::newRow("close yes save fails") << "close" << false << true << QStringList{"&Ja", "file:locked", "OK"} << QStringList{confirm, saveDlg, error} << edited << untitled << QString() << true << Original << QByteArray() << false;

    // Save and Save As
    QTest::newRow("save titled unmodified still writes") << "save" << true << false << none << none << "ORIGINAL\n" << orig << "orig" << false << Original << QByteArray() << false;
    QTest::newRow("save titled") << "save" << true << true << none << none << edited << orig << "orig" << false << editedBytes << QByteArray() << false;
    // Save itself does adopt the chosen file: name, path and title change and the mark is cleared,
    // unlike the saves that answer the question before Open or Close.
    QTest::newRow("save untitled chosen") << "save" << false << true << QStringList{"file:saved"} << QStringList{saveDlg} << edited << "saved.bat" << "saved" << false << Original << editedBytes << false;
    QTest::newRow("save untitled cancelled") << "save" << false << true << QStringList{"cancel"} << QStringList{saveDlg} << edited << untitled << QString() << true << Original << QByteArray() << false;
    QTest::newRow("save fails") << "save" << false << true << QStringList{"file:locked", "OK"} << QStringList{saveDlg, error} << edited << untitled << QString() << true << Original << QByteArray() << false;
    QTest::newRow("save as") << "saveas" << true << true << QStringList{"file:saved"} << QStringList{saveDlg} << edited << "saved.bat" << "saved" << false << Original << editedBytes << false;
}

// Sets up the state, queues the answers, runs one command and compares the whole state with the
// row. The trace is compared first, since a dialog too many or too few explains most differences
// that follow.
void DocumentTest::answerPaths()
{
    QFETCH(QString, command);
    QFETCH(bool, titled);
    QFETCH(bool, modified);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, trace);
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(bool, modifiedAfter);
    QFETCH(QByteArray, origOnDisk);
    QFETCH(QByteArray, savedOnDisk);
    QFETCH(bool, closed);

    Fixture fx;
    if (titled)
        LoadDocument(fx.orig);
    // Runs after LoadDocument, so that a titled document keeps the path of orig.bat while its text
    // differs from the file.
    if (modified) {
        Main->Edit->SetPlainText(QStringLiteral("EDITED"));
        Main->Edit->SetModified(true);
    }
    // The result tells whether the lock has any effect, since file permissions do not hold back
    // every user; root, for example, writes regardless.
    const bool lockedHolds = testsupport::MakeUnwritable(fx.locked);
    // The answers must be queued before the command, because the command waits inside its modal
    // widgets and has to be answered from there.
    auto seen = AnswerModals(Answers(answers, fx));

    // Stays false for the other four commands, which matches the false in the last column of their
    // rows.
    bool closedNow = false;
    if (command == QLatin1String("new"))
        Main->TBNeuClick();
    else if (command == QLatin1String("open"))
        Main->TBOeffnenClick();
    else if (command == QLatin1String("save"))
        Main->TBSpeichernClick();
    else if (command == QLatin1String("saveas"))
        Main->MSpeichernunterClick();
    else
        closedNow = Main->close();
    // Has to come before the skip and the comparisons. Each of these leaves the function when it
    // triggers, and the folder would then stay locked.
    testsupport::MakeWritable(fx.locked);
    // Only the rows that choose "file:locked" depend on the lock; the others are checked even
    // where it has no effect.
    if (answers.contains(QStringLiteral("file:locked")) && !lockedHolds)
        QSKIP("no way here to make a folder unwritable for this user");

    QCOMPARE(*seen, trace);
    QCOMPARE(Main->Edit->PlainText(), text);
    QCOMPARE(DocumentName, name);
    QCOMPARE(DocumentPath, fx.resolve(path));
    QCOMPARE(Main->windowTitle(), name + QStringLiteral(" - Tamrel 1.0"));
    QCOMPARE(Main->Edit->IsModified(), modifiedAfter);
    QCOMPARE(ReadFile(fx.orig), origOnDisk);
    // An empty savedOnDisk stands for a missing file, so existence is checked apart from the
    // content: an empty saved.bat would pass the next comparison but not this one.
    QCOMPARE(QFile::exists(fx.saved), !savedOnDisk.isEmpty());
    QCOMPARE(ReadFile(fx.saved), savedOnDisk);
    QCOMPARE(closedNow, closed);
    // Checked for every row: a failed save must not leave an empty or partial file behind either.
    QVERIFY(!QFile::exists(fx.locked + QStringLiteral("/new.bat")));
}

// Pairs the bytes of a file with the bytes expected after an unchanged save and with the text
// shown in between. Every kind of line break is shown as one \n and saved as CR LF; the other
// bytes must come back as they were.
void DocumentTest::byteRoundTrip_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<QString>("shown");

    QTest::newRow("CR LF kept") << QByteArray("A\r\nB\r\n") << QByteArray("A\r\nB\r\n") << QStringLiteral("A\nB\n");
    QTest::newRow("lone LF") << QByteArray("A\nB\n") << QByteArray("A\r\nB\r\n") << QStringLiteral("A\nB\n");
    QTest::newRow("lone CR") << QByteArray("A\rB\r") << QByteArray("A\r\nB\r\n") << QStringLiteral("A\nB\n");
    // Only CR followed by LF is one break. Here the order is reversed, so the LF ends the first
    // line and the CR ends a second, empty one, giving two CR LF in the saved file.
    QTest::newRow("LF CR is two breaks") << QByteArray("A\n\rB") << QByteArray("A\r\n\r\nB") << QStringLiteral("A\n\nB");
    QTest::newRow("no final break") << QByteArray("ECHO\r\nCLS") << QByteArray("ECHO\r\nCLS") << QStringLiteral("ECHO\nCLS");
    QTest::newRow("empty file") << QByteArray() << QByteArray() << QString();
    // Read from the left this is CR LF, then LF, then CR: three breaks, saved as three CR LF, so
    // four bytes become six.
    QTest::newRow("only breaks") << QByteArray("\r\n\n\r") << QByteArray("\r\n\r\n\r\n") << QStringLiteral("\n\n\n");
    // Qt's own conversion of a text document to plain text turns a no-break space into an ordinary
    // space, and this row would show such a loss. The literal is split because a hex escape takes
    // in all hex digits that follow and would swallow the B.
    QTest::newRow("no-break space") << QByteArray("A\xA0" "B") << QByteArray("A\xA0" "B") << QStringLiteral("A\u00A0B");
    // The umlauts and the sharp s have the same numbers in Windows-1252 as in Unicode, but the
    // euro sign is byte 0x80 there and U+20AC in Unicode. A plain widening of bytes to characters
    // would fail on the last one.
    QTest::newRow("umlauts and euro") << QByteArray("\xC4\xD6\xDC\xE4\xF6\xFC\xDF\x80") << QByteArray("\xC4\xD6\xDC\xE4\xF6\xFC\xDF\x80") << QStringLiteral("ÄÖÜäöüß€");
    // The length 7 is given because the literal contains a NUL, at which the text would otherwise
    // end after the A. The seven are A, NUL, B, form feed, C, Ctrl-Z and D.
    QTest::newRow("NUL, form feed, Ctrl-Z") << QByteArray("A\0B\x0C" "C\x1A" "D", 7) << QByteArray("A\0B\x0C" "C\x1A" "D", 7) << QString::fromUtf16(u"A\0B\fC\x1A" "D", 7);
    // Undefined in Windows-1252, they are read as DOS's letters.
    QTest::newRow("undefined bytes") << QByteArray("\x81\x8D\x8F\x90\x9D") << QByteArray("\x81\x8D\x8F\x90\x9D") << QStringLiteral("üìÅÉØ");
    QTest::newRow("tabs") << QByteArray("\tA\t\r\n") << QByteArray("\tA\t\r\n") << QStringLiteral("\tA\t\n");
}

// Open the file, check what the editor shows, save it unchanged, check the bytes.
void DocumentTest::byteRoundTrip()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, saved);
    QFETCH(QString, shown);
    Fixture fx;
    WriteFile(fx.other, file);
    // The file goes in through the open dialog, so the whole path of the command is covered and
    // not only the reading.
    auto seen = AnswerModals({ChooseFile(fx.other)});
    Main->TBOeffnenClick();
    QCOMPARE(*seen, QStringList{QStringLiteral("OpenDialog1")});
    // Qt may separate paragraphs with U+2029 instead of \n; both are accepted here, so the row
    // only checks how many breaks there are and where.
    QCOMPARE(Main->Edit->PlainText().replace(QChar(0x2029), QLatin1Char('\n')), shown);
    // Save writes an unmodified titled document too. The bytes compared next therefore come from
    // the editor's text and are not the untouched input.
    Main->TBSpeichernClick();
    QCOMPARE(ReadFile(fx.other), saved);
}

void DocumentTest::everyByteValue_data()
{
    QTest::addColumn<QByteArray>("readAs"); // the menu item that reads the text in that set
    QTest::addColumn<bool>("dos");
    QTest::newRow("Windows (ANSI)") << QByteArray("MAlsAnsiLesen") << false;
    QTest::newRow("DOS") << QByteArray("MAlsOemLesen") << true;
}

// Every one of the 256 byte values comes back in either set, CR and LF only as CR LF.
void DocumentTest::everyByteValue()
{
    QFETCH(QByteArray, readAs);
    QFETCH(bool, dos);
    QByteArray all;
    // The counter is an int because a char cannot reach 256 and the loop would not end. Leaving
    // out CR and LF gives 254 bytes, starting with NUL.
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n')
            all += char(b);
    // Four copies of the 254 bytes, joined by each of the three kinds of break. The copies hold no
    // CR or LF of their own, so each joint is exactly one break. QByteArray joins by length, so
    // the NUL in each copy does not cut it short.
    const QByteArray file = all + "\r\n" + all + "\n" + all + "\r" + all;
    const QByteArray expected = all + "\r\n" + all + "\r\n" + all + "\r\n" + all;
    Fixture fx;
    WriteFile(fx.other, file);
    QCOMPARE(Main->LoadText(fx.other), TMain::LoadOutcome::Loaded);
    // The file is loaded first and then read in the set under test by way of the menu, as a user
    // would choose it.
    testsupport::MenuAction(readAs.constData())->trigger();
    // Compares two truth values, so the ANSI row also checks that the DOS set is not in use.
    QCOMPARE(DocumentCharacterSet == core::CharacterSet::Oem850, dos);
    // 1019 characters: four times 254, plus three breaks of one character each. A byte dropped or
    // turned into two characters would show here, even before the saved file is compared.
    QCOMPARE(testsupport::TextLength(), 4 * 254 + 3);
    QVERIFY(Main->SaveText(fx.saved));
    QCOMPARE(ReadFile(fx.saved), expected);
}

void DocumentTest::failedSaveKeepsOldFile()
{
    Fixture fx;
    LoadDocument(fx.orig);
    Main->Edit->SetPlainText(QStringLiteral("NEW TEXT"));
    Main->Edit->SetModified(true);
    // The file itself is locked here, not its folder, so the save meets an existing file that it
    // may not overwrite.
    const bool holds = testsupport::MakeUnwritable(fx.orig);
    auto seen = AnswerModals({Click(QStringLiteral("OK"))});
    Main->TBSpeichernClick();
    // Restored before the skip and the checks, which may leave the function.
    testsupport::MakeWritable(fx.orig);
    if (!holds)
        QSKIP("no way here to make a file unwritable for this user");
    QCOMPARE(*seen, QStringList{QStringLiteral("Fehler")});
    QCOMPARE(ReadFile(fx.orig), Original);
    QCOMPARE(Main->windowTitle(), QStringLiteral("orig.bat - Tamrel 1.0"));
    QVERIFY(Main->Edit->IsModified());
    // The two are orig.bat and other.bat. The folder "locked" is not counted as a file, and hidden
    // files are included so that a temporary file with a leading dot would be noticed.
    QCOMPARE(QDir(fx.folder).entryList(QDir::Files | QDir::Hidden).size(), 2); // no temporary file left
}

void DocumentTest::savedFileKeepsPermissionsAndLink()
{
    Fixture fx;
    // The execute bit is the telling one: a newly created file normally lacks it, so a save that
    // put a new file in place of the old one without copying its permissions would be caught.
    const QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup;
    QFile::setPermissions(fx.orig, permissions);
    const QString link = fx.folder + QStringLiteral("/link.bat");
    QVERIFY(QFile::link(fx.orig, link));
    // The document is opened under the path of the link, so the save has to follow the link and
    // write its target. Replacing the link by a plain file would leave orig.bat with its old text.
    LoadDocument(link);
    Main->Edit->SetPlainText(QStringLiteral("THROUGH LINK"));
    Main->TBSpeichernClick();
    QCOMPARE(QFileInfo(link).symLinkTarget(), fx.orig);
    QCOMPARE(ReadFile(fx.orig), QByteArray("THROUGH LINK"));
    // Qt also reports what the current user may do, in the bits 0x0700, which were not part of the
    // value set above. The mask drops them and keeps owner, group and others: 0x7040 is expected.
    QCOMPARE(QFile::permissions(fx.orig) & 0x7077, permissions);
}

void DocumentTest::fileNamedUnbenanntCountsAsUntitled_data()
{
    QTest::addColumn<QString>("fileName");
    // True where Save must open the save dialog although the document was read from a file.
    QTest::addColumn<bool>("asksForName");
    // Only this exact spelling equals the name of an untitled document. The two rows with other
    // capitals show that the comparison respects case and that such files are saved in place.
    QTest::newRow("Unbenannt") << QStringLiteral("Unbenannt") << true;
    QTest::newRow("UNBENANNT") << QStringLiteral("UNBENANNT") << false;
    QTest::newRow("unbenannt") << QStringLiteral("unbenannt") << false;
}

void DocumentTest::fileNamedUnbenanntCountsAsUntitled()
{
    QFETCH(QString, fileName);
    QFETCH(bool, asksForName);
    Fixture fx;
    const QString path = fx.folder + QLatin1Char('/') + fileName;
    WriteFile(path, "ECHO\r\n");
    auto opened = AnswerModals({ChooseFile(path)});
    Main->TBOeffnenClick();
    QCOMPARE(opened->size(), 1);
    QCOMPARE(DocumentName, fileName);
    if (!asksForName) {
        testsupport::ExpectNoModal([] { Main->TBSpeichernClick(); });
        return;
    }
    // Escape closes the save dialog without choosing a file; all that matters here is that the
    // dialog came up.
    auto seen = AnswerModals({Escape()});
    Main->TBSpeichernClick();
    QTRY_COMPARE(seen->size(), 1);
}

void DocumentTest::saveAsThenCloseAsksNothing()
{
    Fixture fx;
    Main->Edit->SetPlainText(QStringLiteral("ECHO"));
    Main->Edit->SetModified(true);
    auto seen = AnswerModals({ChooseFile(fx.saved)});
    Main->MSpeichernunterClick();
    QCOMPARE(Main->windowTitle(), QStringLiteral("saved.bat - Tamrel 1.0"));
    bool closed = false;
    // With the mark cleared by Save As, closing has nothing to ask. The result is carried out of
    // the lambda by reference, because close() also returns whether the window accepted.
    testsupport::ExpectNoModal([&closed] { closed = Main->close(); });
    QVERIFY(closed);
    QCOMPARE(ReadFile(fx.saved), QByteArray("ECHO"));
}

// Files that exist and can be chosen in the dialog but give no usable content. Opening a named
// pipe for reading normally waits for a writer, and /dev/zero delivers bytes without end, so an
// open that simply read them would hang the test rather than fail it.
void DocumentTest::unreadableFileGoesToGeneralErrorBox_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("savedFirst"); // modified, "&Ja" to the question: saved, then the open fails
    QTest::newRow("opens but cannot be read") << "proc" << false; // for root too
    QTest::newRow("named pipe would wait forever") << "fifo" << false;
    QTest::newRow("device without end") << "device" << false;
    QTest::newRow("after a successful save") << "proc" << true;
}

// Also after "&Ja" has saved the document: the save worked, so the open's own failure is
// shown, not the save message.
void DocumentTest::unreadableFileGoesToGeneralErrorBox()
{
    QFETCH(QString, kind);
    QFETCH(bool, savedFirst);
    Fixture fx;
    LoadDocument(fx.orig);
    if (savedFirst) {
        Main->Edit->SetPlainText(QStringLiteral("GESPEICHERT"));
        Main->Edit->SetModified(true);
    }
    QString unreadable = QStringLiteral("/proc/self/clear_refs");
    if (kind == QLatin1String("fifo")) {
        unreadable = fx.folder + QStringLiteral("/pipe.bat");
        // A return value of 0 means that mkfifo ran and succeeded; when it cannot be started, the
        // value is negative and the test stops here.
        QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {unreadable}), 0);
    } else if (kind == QLatin1String("device")) {
        unreadable = QStringLiteral("/dev/zero");
    }
    if (!QFileInfo::exists(unreadable))
        QSKIP("no such file here");
    // Filled in when the box is answered, so it has to exist before the answers are built and
    // until the command has returned.
    QString text;
    QList<testsupport::Answer> answers{ChooseFile(unreadable), TextThenOK(text)};
    if (savedFirst)
        answers.prepend(Click(QStringLiteral("&Ja")));
    auto seen = AnswerModals(answers);
    Main->TBOeffnenClick();
    QCOMPARE(text, pinned::CannotOpen.arg(unreadable));
    // With savedFirst the question about saving comes first in the trace; mid(1) drops it, so both
    // kinds of row compare the same two entries.
    QCOMPARE(seen->mid(savedFirst ? 1 : 0), (QStringList{QStringLiteral("OpenDialog1"), QStringLiteral("Tamrel")}));
    // The failed open must leave the document as it was. With savedFirst that is the edited text,
    // which by then is in orig.bat as well.
    QCOMPARE(Main->Edit->PlainText(), savedFirst ? QStringLiteral("GESPEICHERT") : QStringLiteral("ORIGINAL\n"));
    QCOMPARE(ReadFile(fx.orig), savedFirst ? QByteArray("GESPEICHERT") : Original);
    QCOMPARE(DocumentPath, fx.orig);
}

namespace {

// Another program changes the file: "changed" rewrites it in place, "replaced" puts a new
// file of the same size and time in its place (only the inode tells), "deleted" removes
// it, "renamed" moves it away.
void ChangeBehindTheBack(const QString &file, const QString &how)
{
    const QByteArray path = QFile::encodeName(file);
    // An empty "how" matches none of the branches and leaves the file alone, which is what the
    // "unchanged" rows use.
    if (how == QLatin1String("changed")) {
        // Truncating keeps the same inode and changes size and time. The QFile is closed at the
        // end of this block, so the new content is on disk before the function returns.
        QFile changed(file);
        QVERIFY(changed.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(changed.write("GEAENDERT VON DRAUSSEN\r\n") > 0);
    } else if (how == QLatin1String("replaced")) {
        struct stat before;
        QVERIFY(::stat(path.constData(), &before) == 0);
        const QString other = file + QStringLiteral(".neu");
        // For the ten bytes of Original this writes ten X and no line break.
        WriteFile(other, QByteArray(ReadFile(file).size(), 'X'));
        const timespec times[2] = {before.st_atim, before.st_mtim};
        // The old times are put on after the content is written, since writing sets a new
        // modification time, and before the rename, so that the file appears in its place with the
        // old times already on it.
        QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(other).constData(), times, 0) == 0);
        // Replaces the old file in one step; at no moment is the path missing, so this cannot be
        // mistaken for a deletion.
        QVERIFY(::rename(QFile::encodeName(other).constData(), path.constData()) == 0);
    } else if (how == QLatin1String("deleted")) {
        QVERIFY(QFile::remove(file));
    } else if (how == QLatin1String("renamed")) {
        QVERIFY(QFile::rename(file, file + QStringLiteral(".alt")));
    }
}

// Another window takes the focus, then the main window is activated again, as when the
// user comes back from another program.
void ComeBackToMain()
{
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    // Main has to lose the focus for certain before it is activated again, otherwise no change of
    // activation would reach it and the file would not be looked at.
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    elsewhere.hide();
    Main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Main));
}

// The full wording is compared, with %1 replaced by the path of the file.
const QString ChangedQuestion = QStringLiteral(
    "%1 wurde außerhalb von Tamrel geändert. Trotzdem speichern und die Änderungen überschreiben?");

} // namespace

void DocumentTest::outsideChangeOnSave_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("answer"); // empty: no question
    QTest::addColumn<bool>("saved");
    QTest::newRow("unchanged: saved without a question") << "" << "" << true;
    QTest::newRow("changed, Ja: overwritten") << "changed" << "&Ja" << true;
    QTest::newRow("changed, Nein: nothing saved") << "changed" << "&Nein" << false;
    QTest::newRow("changed, Abbrechen: nothing saved") << "changed" << "Abbrechen" << false;
    QTest::newRow("replaced by a new file, same size and time, Nein") << "replaced" << "&Nein" << false;
    QTest::newRow("replaced by a new file, Ja") << "replaced" << "&Ja" << true;
    // With the file gone there is nothing left to overwrite, so Save creates it again at the same
    // path.
    QTest::newRow("deleted: made anew without a question") << "deleted" << "" << true;
}

// Save over a file changed since Tamrel read it asks first; "&Nein" and "Abbrechen" change
// nothing, on disk or in the document. After the save the file is Tamrel's own again.
void DocumentTest::outsideChangeOnSave()
{
    QFETCH(QString, how);
    QFETCH(QString, answer);
    QFETCH(bool, saved);
    Fixture fx;
    LoadDocument(fx.orig);
    Main->Edit->SetPlainText(QStringLiteral("AUS TAMREL"));
    Main->Edit->SetModified(true);
    ChangeBehindTheBack(fx.orig, how);
    // Taken after the outside change and before the save. It is what must still be on disk when
    // the answer refuses the save; for a deleted file it is empty.
    const QByteArray outside = QFileInfo::exists(fx.orig) ? ReadFile(fx.orig) : QByteArray();

    QString question;
    QList<testsupport::Answer> answers;
    if (!answer.isEmpty())
        answers << [&question, answer](QWidget *box) {
            question = qobject_cast<QMessageBox *>(box)->text();
            Click(answer)(box);
        };
    auto seen = AnswerModals(answers, 500);
    Main->TBSpeichernClick();
    QCOMPARE(*seen, answer.isEmpty() ? QStringList() : QStringList{QStringLiteral("Bestätigen")});
    if (!answer.isEmpty())
        QCOMPARE(question, ChangedQuestion.arg(fx.orig));
    QCOMPARE(ReadFile(fx.orig), saved ? QByteArray("AUS TAMREL") : outside);
    // A refused save leaves the mark set, so the edit can still be saved later.
    QCOMPARE(Main->Edit->IsModified(), !saved);
    QCOMPARE(Main->Edit->PlainText(), QStringLiteral("AUS TAMREL"));

    // Tamrel's own save is no outside change: the next save asks nothing.
    if (saved) {
        // An answer is queued although no box is expected: a box that came up by mistake would be
        // answered and recorded, and the test would fail at the comparison instead of hanging.
        auto again = AnswerModals({Click(QStringLiteral("&Ja"))}, 300);
        Main->TBSpeichernClick();
        QTest::qWait(400);
        QCOMPARE(*again, QStringList());
    }
}

void DocumentTest::outsideChangeOnActivation_data()
{
    QTest::addColumn<QString>("how");
    // Decides which box is due: an unmodified document is offered a reload, a modified one is only
    // told, since reloading would throw the edit away.
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("answer");  // to the box shown, empty: no box
    QTest::addColumn<QString>("message"); // %1 the file's path
    QTest::addColumn<QString>("text");    // the editor's text afterwards
    QTest::addColumn<bool>("modifiedAfter");
    const QString reload = QStringLiteral("%1 wurde außerhalb von Tamrel geändert. Neu laden?");
    const QString askedAtSave = QStringLiteral("%1 wurde außerhalb von Tamrel geändert. Beim Speichern werden Sie gefragt.");
    const QString gone = QStringLiteral(
        "%1 gibt es nicht mehr. Das Dokument bleibt geöffnet; Speichern legt die Datei neu an.");
    QTest::newRow("unchanged: nothing") << "" << false << "" << "" << "ORIGINAL\n" << false;
    QTest::newRow("unmodified, changed, Ja: read again")
        << "changed" << false << "&Ja" << reload << "GEAENDERT VON DRAUSSEN\n" << false;
    QTest::newRow("unmodified, changed, Nein: kept") << "changed" << false << "&Nein" << reload << "ORIGINAL\n" << false;
    QTest::newRow("unmodified, replaced, Ja: read again")
        << "replaced" << false << "&Ja" << reload << "XXXXXXXXXX" << false;
    QTest::newRow("modified, changed: told once") << "changed" << true << "OK" << askedAtSave << "BEARBEITET" << true;
    // The text is unchanged, but it no longer exists on disk under its path, so the document
    // counts as modified.
    QTest::newRow("deleted: told once, counts as modified") << "deleted" << false << "OK" << gone << "ORIGINAL\n" << true;
    QTest::newRow("renamed: told once, counts as modified") << "renamed" << false << "OK" << gone << "ORIGINAL\n" << true;
}

// Coming back to the window after the file changed: one box for each change, none while
// the file stays as it is, and none for a save of Tamrel's own.
void DocumentTest::outsideChangeOnActivation()
{
    QFETCH(QString, how);
    QFETCH(bool, modified);
    QFETCH(QString, answer);
    QFETCH(QString, message);
    QFETCH(QString, text);
    QFETCH(bool, modifiedAfter);
    Fixture fx;
    LoadDocument(fx.orig);
    if (modified) {
        Main->Edit->SetPlainText(QStringLiteral("BEARBEITET"));
        Main->Edit->SetModified(true);
    }
    // Main must be active and have looked at the unchanged file before the change is made; the
    // next return to it is then the first look that can find a difference.
    Main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Main));
    QTest::qWait(50); // the look at the file that the activation brings
    ChangeBehindTheBack(fx.orig, how);

    QString shown;
    QList<testsupport::Answer> answers;
    if (!answer.isEmpty())
        answers << [&shown, answer](QWidget *box) {
            shown = qobject_cast<QMessageBox *>(box)->text();
            Click(answer)(box);
        };
    auto seen = AnswerModals(answers, 1000);
    ComeBackToMain();
    // Rows that expect a box wait up to three seconds for it. Rows without one pass at once and do
    // their waiting in the next line, where 1100 milliseconds give an unwanted box time to appear.
    QTRY_VERIFY_WITH_TIMEOUT(answers.isEmpty() || seen->size() == 1, 3000);
    QTest::qWait(answers.isEmpty() ? 1100 : 100);
    QCOMPARE(seen->size(), answers.size());
    QCOMPARE(shown, message.isEmpty() ? QString() : message.arg(fx.orig));
    QCOMPARE(Main->Edit->PlainText(), text);
    QCOMPARE(Main->Edit->IsModified(), modifiedAfter);

    // The same change again: no second box.
    auto again = AnswerModals({Click(QStringLiteral("OK"))}, 800);
    // Nothing has touched the file since the first box. This holds after every answer, so refusing
    // the reload must also count as having been told about the change.
    ComeBackToMain();
    QTest::qWait(900);
    QCOMPARE(*again, QStringList());
}

// A name typed without an extension in the open dialog means NAME.bat where that exists,
// else the file as named.
void DocumentTest::typedNameWithoutExtension_data()
{
    // Each file created here contains its own name, so the text in the editor tells which of them
    // was opened.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("opened");
    QTest::newRow("default extension added") << QStringList{"start.bat"} << "start.bat";
    QTest::newRow("both exist: the batch file") << QStringList{"start", "start.bat"} << "start.bat";
    QTest::newRow("file without extension") << QStringList{"start"} << "start";
}

void DocumentTest::typedNameWithoutExtension()
{
    QFETCH(QStringList, files);
    QFETCH(QString, opened);
    Fixture fx;
    for (const QString &file : files)
        WriteFile(fx.folder + QLatin1Char('/') + file, file.toLatin1());
    // The same name without extension is chosen in every row; only the files present decide what
    // is opened.
    auto seen = AnswerModals({ChooseFile(fx.folder + QStringLiteral("/start"))});
    Main->TBOeffnenClick();
    QCOMPARE(seen->size(), 1);
    QCOMPARE(DocumentPath, fx.folder + QLatin1Char('/') + opened);
    QCOMPARE(Main->Edit->PlainText(), opened);
}

void DocumentTest::saveIntoMissingFolderIsRefused()
{
    Fixture fx;
    Main->Edit->SetPlainText(QStringLiteral("ECHO"));
    Main->Edit->SetModified(true);
    QString message;
    // The refusal does not end the command: the save dialog comes back for another choice, so a
    // third answer is needed to leave it. The message names the missing folder, not the file.
    auto seen = AnswerModals({ChooseFile(fx.folder + QStringLiteral("/missing/x.bat")),
                              TextThenOK(message),
                              Escape()});
    Main->MSpeichernunterClick();
    QCOMPARE(*seen, (QStringList{QStringLiteral("SaveDialog1"), QStringLiteral("Fehler"), QStringLiteral("SaveDialog1")}));
    QCOMPARE(message, QStringLiteral("Der Ordner \"%1/missing\" existiert nicht.").arg(fx.folder));
    QCOMPARE(DocumentName, QStringLiteral("Unbenannt"));
    QVERIFY(Main->Edit->IsModified());
}

void DocumentTest::titleShowsPlaceholderLiterally()
{
    Fixture fx;
    // Qt treats "[*]" in a window title as the place for its modified mark and does not show it as
    // written, so a file name containing it has to be escaped by the program.
    const QString odd = fx.folder + QStringLiteral("/a[*].bat");
    WriteFile(odd, "ECHO\r\n");
    LoadDocument(odd);
    QCOMPARE(DocumentName, QStringLiteral("a[*].bat"));
    // Read from the window handle, because windowTitle() returns the string as it was set, with
    // the placeholder or its escaping still in it. The handle holds the title that is passed to
    // the window system.
    QTRY_COMPARE(Main->windowHandle()->title(), QStringLiteral("a[*].bat - Tamrel 1.0"));
}

void DocumentTest::fileDialogs()
{
    Fixture fx;
    // An answer may be any function taking the widget. This one checks the settings of the dialog
    // while it is open and then hands over to ChooseFile, without which the dialog would stay
    // open.
    auto seen = AnswerModals({[&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->nameFilters(), (QStringList{QStringLiteral("Batch-Dateien (*.bat)"),
                                                      QStringLiteral("NDOS/4DOS Dateien (*.btm)"),
                                                      QStringLiteral("Alle Dateien (*.*)")}));
        QCOMPARE(dialog->defaultSuffix(), QStringLiteral("bat"));
        QVERIFY(!dialog->testOption(QFileDialog::DontConfirmOverwrite));
        // Typed without an extension; the default suffix makes it typed.bat, as the path checked
        // below shows.
        ChooseFile(fx.folder + QStringLiteral("/typed"))(modal);
    }});
    Main->MSpeichernunterClick();
    QCOMPARE(seen->size(), 1);
    QCOMPARE(DocumentPath, fx.folder + QStringLiteral("/typed.bat"));
    // Choosing a file also makes its folder the current directory of the whole process.
    QCOMPARE(QDir::currentPath(), fx.folder);
    QFileDialog *saveDialog = Main->SaveDialog1;

    // Saving onto an existing file asks first; the dialog is the same one and remembers the file.
    auto again = AnswerModals({[&](QWidget *modal) {
                                   QCOMPARE(modal, saveDialog);
                                   // value(0) gives an empty string when nothing is selected, so
                                   // that case fails the comparison instead of reading past the
                                   // end of the list.
                                   QCOMPARE(qobject_cast<QFileDialog *>(modal)->selectedFiles().value(0), fx.folder + QStringLiteral("/typed.bat"));
                                   // orig.bat exists, so the question about overwriting follows as
                                   // the second modal widget and "&Ja" answers it.
                                   ChooseFile(fx.orig)(modal);
                               },
                               Click(QStringLiteral("&Ja"))});
    Main->MSpeichernunterClick();
    QCOMPARE(again->size(), 2);
    QCOMPARE(DocumentPath, fx.orig);

    // The open dialog wants an existing file.
    QString message;
    // A missing file is reported and the dialog returns, as with the missing folder when saving.
    // Escape then leaves the document on orig.bat.
    auto open = AnswerModals({ChooseFile(fx.folder + QStringLiteral("/nowhere.bat")),
                              TextThenOK(message),
                              Escape()});
    Main->TBOeffnenClick();
    QCOMPARE(*open, (QStringList{QStringLiteral("OpenDialog1"), QStringLiteral("Fehler"), QStringLiteral("OpenDialog1")}));
    QCOMPARE(message, QStringLiteral("Die Datei \"%1/nowhere.bat\" wurde nicht gefunden.").arg(fx.folder));
    QCOMPARE(DocumentPath, fx.orig);
}

void DocumentTest::unrepresentableCharactersBecomeQuestionMarks()
{
    // The first of three ways by which text gets into the editor; each brings one character that
    // Windows-1252 lacks next to one it has. The omega and the line separator U+2028 become
    // question marks, the euro sign stays.
    QApplication::clipboard()->setText(QStringLiteral("A\u03A9B\u2028C€"));
    Main->MEinfuegenClick();
    // A key event may carry more than one character, so the replacement has to work on each
    // character and not on the event as a whole: the first becomes a question mark and the Ä is
    // kept.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u4E2DÄ"));
    QApplication::sendEvent(Main->Edit, &typed);
    // Text committed by an input method arrives as an event of its own kind, not as a key press,
    // and needs the same replacement.
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("\u0416ö"));
    QApplication::sendEvent(Main->Edit, &composed);
    // Shift+Enter is an ordinary line break, not a line separator the file cannot hold.
    QTest::keyClick(Main->Edit, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(Main->Edit, QStringLiteral("X"));
    // Pasting gives "A?B?C€", the key event "?Ä", the input method "?ö", and then come the line
    // break and the X.
    QCOMPARE(Main->Edit->PlainText(), QStringLiteral("A?B?C€?Ä?ö\nX"));
    QVERIFY(!Main->Edit->PlainText().contains(QChar(QChar::LineSeparator)));
    Fixture fx;
    QVERIFY(Main->SaveText(fx.saved));
    // The replacement is already done in the editor, so the file matches what was shown: the euro
    // sign is 0x80, Ä is 0xC4, ö is 0xF6, and the break is written as CR LF.
    QCOMPARE(ReadFile(fx.saved), QByteArray("A?B?C\x80?\xC4?\xF6\r\nX"));
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the code moc
// generates for it has to be included here, after the class.
TAMREL_TEST_MAIN(DocumentTest)
#include "tst_document.moc"
