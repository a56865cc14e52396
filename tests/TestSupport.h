// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers shared by the widget tests: an isolated configuration and working folder per
// test program, the program's windows created as at start-up, and modal dialogs answered
// through the widget that is really open.
#include <QApplication>
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QTest>

#include "ui/Startup.h"

#include <functional>
#include <memory>

class QAction;
class QWidget;

namespace testsupport {

// Sets XDG_CONFIG_HOME and the current folder to fresh temporary folders. Called before
// the application object exists.
void IsolateEnvironment();
QString ConfigFolder();
QString ConfigFile();
// A fresh scratch folder inside the test's temporary area.
QString NewScratchFolder();

void WriteFile(const QString &path, const QByteArray &bytes);
QByteArray ReadFile(const QString &path);

// The messages of a DOSBox language file as DOSBox 0.74 reads it: ":NAME" starts a
// message, "." ends it, and the lines between, each with its line break, are its text,
// the last line break left out.
QMap<QByteArray, QByteArray> ReadDosBoxLanguageFile(const QByteArray &file);

// Writes a valid configuration so that start-up shows no message.
void WriteValidConfiguration(const QByteArray &content = QByteArray("0\r\n0\r\n\r\n@\r\n"));

// Creates the windows as the program does (InitialiseApplication must have run once).
void StartProgram();
// Destroys them again without a close request.
void StopProgram();

// Calls answer with the next modal widget that becomes active (a message box or dialog),
// from the event loop, within timeoutMs. Records what it saw for the caller.
struct ModalAnswer {
    bool seen = false;
    bool done = false; // answered, or timed out without a modal widget
    QString caption;
    QString text;      // a message box's text, else empty
    QString className;
};
ModalAnswer *AnswerNextModal(std::function<void(QWidget *)> answer, int timeoutMs = 5000);
// The same, but the widget the previous answer went to is passed over until it has closed.
ModalAnswer *AnswerNextModalAfter(QWidget *answered, std::function<void(QWidget *)> answer, int timeoutMs = 5000);
// Withdraws every answer still waiting and forgets the records.
void ClearModalAnswers();

// Runs trigger (if any), then waits up to waitMs for a modal widget; one that shows is
// closed and fails the current test with its caption and text. For what must open no
// box: only a bounded wait can show that none comes.
void ExpectNoModal(const std::function<void()> &trigger = {}, int waitMs = 400);

// Answers the modal widgets that open one after another, each with its own function.
// The returned list names each widget answered: its objectName, or its caption.
using Answer = std::function<void(QWidget *)>;
std::shared_ptr<QStringList> AnswerModals(QList<Answer> answers, int timeoutMs = 5000);
// Runs trigger and answers each modal widget that opens, one after another, with Enter,
// until none opens for quietMs. Returns "caption: text" for each (a dialog's text is empty).
QStringList AnswerInTurn(const std::function<void()> &trigger, int quietMs = 1000);
// Answers a file dialog with this file, as if typed into its name field and accepted.
Answer ChooseFile(const QString &path);
// Presses this push button of a message box or dialog.
Answer Click(const QString &buttonText);
// Presses Escape in the dialog.
Answer Escape();
// Keeps the message box's text, then presses its "OK".
Answer TextThenOK(QString &text);

// Loads the file into the main window as Open does, unmodified.
void LoadDocument(const QString &path);
// As after Open: the file holds these bytes, and the document is that file, unmodified.
void UseSavedDocument(const QString &path, const QByteArray &bytes);

// The main window's menu item or other action of this objectName.
QAction *MenuAction(const char *name);

// The main window's editor, counted in characters from the start of its text (lines
// counted from 0, each line end one character).
int Caret();
int Anchor();

// What marks and views must leave of the document: text, selection, modified mark, undo.
struct DocumentState {
    QString text;
    int anchor;
    int caret;
    bool modified;
    bool canUndo;
    bool operator==(const DocumentState &) const = default;
};
DocumentState DocumentNow();
void Select(int anchor, int caret);
void PlaceCaret(int position);
int TextLength();
int LineStart(int line);
// The line's text without its line end.
QString LineText(int line);

// Assembles the DOS program tests/fixtures/<fixture> with nasm into output. Returns
// output, or an empty string when nasm is missing or fails.
QString AssembleDosProgram(const QString &fixture, const QString &output);

// Writes a program file, executable by everyone.
void WriteProgram(const QString &path, const QByteArray &content);

// What one start of a recording stand-in program saw.
struct Record {
    QString program; // its own path as it was started
    QString folder;  // its working folder
    QStringList arguments;
};
// A stand-in program that records "$0", its folder and each argument into
// recordFolder/<kind>.<pid>, ended by "end" once complete. The kind "terminal" then runs
// the words after -e; any other kind keeps running while recordFolder/hold exists.
QByteArray RecordingScript(const QString &recordFolder, const QString &kind);
// The complete records of that kind, oldest process first by name.
QList<Record> ReadRecords(const QString &recordFolder, const QString &kind);
// The same, waiting up to ten seconds for count of them.
QList<Record> WaitForRecords(const QString &recordFolder, const QString &kind, int count);

// Makes a file or folder unwritable also for root (immutable attribute where possible,
// else no write permission). Returns false when the protection does not hold here.
bool MakeUnwritable(const QString &path);
void MakeWritable(const QString &path);

// Presses a key on the widget that has the keyboard focus in the active modal widget.
void PressKey(QWidget *modal, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Clicks the push button with this text in the widget.
void ClickButton(QWidget *widget, const QString &text);

} // namespace testsupport

// Like QTEST_MAIN, but the test program's environment is isolated first and the
// application is set up as the program sets it up.
#define TAMREL_TEST_MAIN(TestClass)                                                     \
    int main(int argc, char *argv[])                                                    \
    {                                                                                   \
        testsupport::IsolateEnvironment();                                              \
        QApplication app(argc, argv);                                                   \
        InitialiseApplication(app);                                                     \
        TestClass test;                                                                 \
        const int failures = QTest::qExec(&test, argc, argv);                          \
        testsupport::StopProgram();                                                     \
        return failures;                                                                \
    }
