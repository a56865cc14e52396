// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/TestSupport.h"

#include "ui/MainUnit.h"
#include "ui/Startup.h"

#include <QAbstractButton>
#include <QAction>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QPointer>
#include <QTimer>

#include <unistd.h>

#include <list>
#include <memory>

namespace testsupport {
namespace {

std::unique_ptr<QTemporaryDir> Root;
int ScratchCount = 0;
std::list<ModalAnswer> Answers; // stable addresses for the callers
// A timer deletes itself after its answer, which turns its QPointer null; ClearModalAnswers can
// therefore delete whatever the list still holds.
std::list<QPointer<QTimer>> PendingTimers;

} // namespace

void IsolateEnvironment()
{
    Root = std::make_unique<QTemporaryDir>();
    QDir(Root->path()).mkpath(QStringLiteral("config"));
    QDir(Root->path()).mkpath(QStringLiteral("cwd"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Root->path() + QStringLiteral("/config")));
    // Where the user's own DOS interpreters would be looked for; the folder is not made.
    qputenv("XDG_DATA_HOME", QFile::encodeName(Root->path() + QStringLiteral("/data")));
    // Where recovery copies of files written in place are kept.
    qputenv("XDG_STATE_HOME", QFile::encodeName(Root->path() + QStringLiteral("/state")));
    // Relative paths used by a test now end up in the temporary folder.
    QDir::setCurrent(Root->path() + QStringLiteral("/cwd"));
}

QString ConfigFolder() { return Root->path() + QStringLiteral("/config"); }
QString ConfigFile() { return ConfigFolder() + QStringLiteral("/Tamrel.INI"); }

// The counter goes up with each call, giving scratch1, then scratch2, so no two calls in a test
// program share a folder.
QString NewScratchFolder()
{
    const QString path = Root->path() + QStringLiteral("/scratch%1").arg(++ScratchCount);
    QDir().mkpath(path);
    return path;
}

// A failed QVERIFY2 marks the test as failed but returns from this helper alone; the caller
// carries on.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(bytes);
}

// A file that cannot be opened and an empty file both give an empty array, so a caller that must
// tell them apart has to check for the file itself.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QString AssembleDosProgram(const QString &fixture, const QString &output)
{
    const QString nasm = QStandardPaths::findExecutable(QStringLiteral("nasm"));
    if (nasm.isEmpty())
        return QString();
    const QString source = qEnvironmentVariable("TAMREL_SOURCE_DIR") + QStringLiteral("/tests/fixtures/") + fixture;
    QProcess assembler;
    assembler.start(nasm, {QStringLiteral("-f"), QStringLiteral("bin"), QStringLiteral("-o"), output, source});
    // waitForFinished is also false when nasm does not start or takes longer than 30 seconds.
    if (!assembler.waitForFinished(30000) || assembler.exitCode() != 0)
        return QString();
    return output;
}

QMap<QByteArray, QByteArray> ReadDosBoxLanguageFile(const QByteArray &file)
{
    QMap<QByteArray, QByteArray> messages;
    QByteArray name;
    QByteArray text;
    QList<QByteArray> lines = file.split('\n');
    // Splitting "a\n" gives "a" and an empty piece. That piece is no line of the file and is
    // dropped.
    if (file.endsWith('\n'))
        lines.removeLast();
    for (const QByteArray &line : lines) {
        if (line.startsWith(':')) {
            name = line.mid(1);
            text.clear();
        } else if (line.startsWith('.')) {
            // Each text line was added with its line break, so ":A", "x", "y", "." collects
            // "x\ny\n" and stores "x\ny" under A. A message without lines stays empty, and a name
            // that comes again replaces the earlier text.
            if (text.endsWith('\n'))
                text.chop(1);
            messages.insert(name, text);
        } else {
            text += line + '\n';
        }
    }
    return messages;
}

void WriteValidConfiguration(const QByteArray &content) { WriteFile(ConfigFile(), content); }

void StartProgram() { CreateForms(); }

void StopProgram() { DestroyForms(); }

ModalAnswer *AnswerNextModal(std::function<void(QWidget *)> answer, int timeoutMs)
{
    return AnswerNextModalAfter(nullptr, std::move(answer), timeoutMs);
}

// Polls every 10 ms instead of waiting in place, so the answer also comes while a dialog runs its
// own event loop inside the code under test. The returned record belongs to Answers and is valid
// until ClearModalAnswers.
ModalAnswer *AnswerNextModalAfter(QWidget *answered, std::function<void(QWidget *)> answer, int timeoutMs)
{
    ModalAnswer *record = &Answers.emplace_back();
    auto *timer = new QTimer(qApp);
    PendingTimers.emplace_back(timer);
    auto elapsed = std::make_shared<int>(0);
    // The widget the previous answer went to counts again only once it has closed: a
    // dialog may take a few events to close after its answer.
    auto previous = std::make_shared<QPointer<QWidget>>(answered);
    timer->setInterval(10);
    // The lambda holds copies, since it runs long after this function has returned. The count and
    // the previous widget sit behind shared pointers so that one tick can change what the next one
    // sees.
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        *elapsed += 10;
        QWidget *modal = QApplication::activeModalWidget();
        // Once another widget or none is active, the previous one is forgotten, so the same dialog
        // can be answered again when it reopens.
        if (*previous && modal != *previous)
            *previous = nullptr;
        if (modal && modal == *previous)
            modal = nullptr;
        // Ticks are counted, not clock time: 5000 ms are 500 ticks, and a blocked event loop
        // stretches the limit. At the limit without a widget the code goes on, and the record ends
        // as done but not seen.
        if (!modal && *elapsed < timeoutMs)
            return;
        // The timer stops before the answer runs, because the answer may open a dialog whose event
        // loop would fire it again. It is deleted later since this is its own signal handler.
        timer->stop();
        timer->deleteLater();
        record->done = true;
        if (!modal)
            return;
        // The record is filled before the answer is called, as the answer may close and destroy
        // the widget.
        record->seen = true;
        record->caption = modal->windowTitle();
        record->className = QString::fromLatin1(modal->metaObject()->className());
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            record->text = box->text();
        answer(modal);
    });
    timer->start();
    return record;
}

void ExpectNoModal(const std::function<void()> &trigger, int waitMs)
{
    // Set up before trigger runs: a dialog opened there may block until it is closed, and this
    // answer is what closes it.
    ModalAnswer *shown = AnswerNextModal(
        [](QWidget *modal) {
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        },
        waitMs);
    if (trigger)
        trigger();
    // The extra minute leaves room for a slow event loop; normally the record is done after about
    // waitMs.
    QVERIFY(QTest::qWaitFor([shown] { return shown->done; }, waitMs + 60000));
    QVERIFY2(!shown->seen, qPrintable(QStringLiteral("a %1 opened: \"%2\" %3").arg(shown->className, shown->caption, shown->text)));
}

std::shared_ptr<QStringList> AnswerModals(QList<Answer> answers, int timeoutMs)
{
    auto seen = std::make_shared<QStringList>();
    // The function holds itself only weakly; each waiting answer holds it strongly, so
    // that it goes with the last answer (or with ClearModalAnswers).
    auto next = std::make_shared<std::function<void(int, QWidget *)>>();
    *next = [seen, answers, timeoutMs, self = std::weak_ptr(next)](int index, QWidget *answered) {
        // With two answers the calls come with index 0, 1 and 2; the last finds no answer and
        // schedules nothing, which ends the chain.
        if (index >= answers.size())
            return;
        AnswerNextModalAfter(
            answered,
            [seen, answers, index, next = self.lock()](QWidget *modal) {
                seen->append(modal->objectName().isEmpty() ? modal->windowTitle() : modal->objectName());
                (*next)(index + 1, modal); // schedule before answering: the answer may open the next one
                answers[index](modal);
            },
            timeoutMs);
    };
    (*next)(0, nullptr);
    // The list is still empty here and grows as the widgets are answered; the shared pointer keeps
    // it alive for both sides.
    return seen;
}

// The answers write into local variables by reference, so the function must not return while one
// is pending. Each answer schedules its successor, and the chain ends with the first one that
// times out without a widget.
QStringList AnswerInTurn(const std::function<void()> &trigger, int quietMs)
{
    QStringList seen;
    ModalAnswer *last = nullptr;
    std::function<void()> next = [&] {
        last = AnswerNextModal(
            [&](QWidget *modal) {
                const auto *box = qobject_cast<QMessageBox *>(modal);
                seen << modal->windowTitle() + QStringLiteral(": ") + (box ? box->text() : QString());
                next(); // before answering: the answer may open the next one
                PressKey(modal, Qt::Key_Return);
            },
            quietMs);
    };
    next();
    trigger();
    // Waits here, so that the answers never outlive what they write into.
    if (!QTest::qWaitFor([&] { return last->done && !last->seen; }, 60000)) {
        qWarning("modal widgets kept opening");
        // This also frees the record that last points to, so last must not be read afterwards.
        ClearModalAnswers();
    }
    return seen;
}

Answer ChooseFile(const QString &path)
{
    return [path](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY2(dialog, "expected a file dialog");
        dialog->selectFile(path);
        // Qt's own file dialog has a name field with this object name. Setting it directly makes
        // the full path the one accepted, even if selectFile did not fill it in.
        if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(path);
        // accept is protected in QFileDialog, so it is invoked by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    };
}

Answer Click(const QString &buttonText)
{
    return [buttonText](QWidget *modal) { ClickButton(modal, buttonText); };
}

Answer Escape()
{
    return [](QWidget *modal) { PressKey(modal, Qt::Key_Escape); };
}

bool MakeUnwritable(const QString &path)
{
    // The immutable attribute binds root as well, but setting it needs privileges and a file
    // system that supports it; otherwise the permissions below are used.
    if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0)
        return true;
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ReadOther);
    // Root is not held back by permission bits, so for root this fallback reports false.
    return geteuid() != 0;
}

// The attribute goes first, because the mode of an immutable file cannot be changed. Only the
// owner's write permission is added; the earlier mode is not restored.
void MakeWritable(const QString &path)
{
    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path});
    QFile(path).setPermissions(QFile(path).permissions() | QFile::WriteOwner);
}

// Pointers returned by AnswerNextModal and AnswerNextModalAfter are invalid after this call.
void ClearModalAnswers()
{
    // Answers still waiting are withdrawn first, so that none writes into a cleared record.
    for (const QPointer<QTimer> &timer : PendingTimers)
        delete timer.data();
    PendingTimers.clear();
    Answers.clear();
}

void PressKey(QWidget *modal, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (modal->isWindow())
        (void)QTest::qWaitForWindowActive(modal, 1000);
    // Without a focused child the key goes to the widget itself.
    QWidget *target = modal->focusWidget() ? modal->focusWidget() : modal;
    QTest::keyClick(target, key, modifiers);
}

// The text must match exactly, including any "&" that marks a shortcut key. The first match is
// clicked and the search ends at once, since the click may destroy the widget. Without a match
// there is a warning, but the test does not fail here.
void ClickButton(QWidget *widget, const QString &text)
{
    for (QAbstractButton *button : widget->findChildren<QAbstractButton *>()) {
        if (button->text() == text) {
            button->click();
            return;
        }
    }
    qWarning("no button %s", qPrintable(text));
}

// The answer keeps a reference to text, so the caller's string must live until the answer has run
// or been withdrawn.
Answer TextThenOK(QString &text)
{
    return [&text](QWidget *box) {
        text = qobject_cast<QMessageBox *>(box)->text();
        Click(QStringLiteral("OK"))(box);
    };
}

void LoadDocument(const QString &path)
{
    // QCOMPARE returns from this function on a mismatch, so a file that did not load is not
    // adopted.
    QCOMPARE(Main->LoadText(path), TMain::LoadOutcome::Loaded);
    Main->AdoptFile(path);
}

void UseSavedDocument(const QString &path, const QByteArray &bytes)
{
    WriteFile(path, bytes);
    LoadDocument(path);
}

QAction *MenuAction(const char *name) { return Main->findChild<QAction *>(QString::fromLatin1(name)); }

namespace {

// Scintilla counts in bytes of UTF-8.
int CharactersBefore(long byte)
{
    // In "Bär" the ä takes two bytes, so byte 3 gives 2 characters.
    return int(Main->Edit->SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, 0UL, byte));
}

// The reverse of CharactersBefore: character 2 of "Bär" is byte 3. A count past the end of the
// text gives 0, the start.
long ByteAt(int character)
{
    return Main->Edit->SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVE, 0UL, long(character));
}

} // namespace

int Caret() { return CharactersBefore(Main->Edit->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)); }

int Anchor() { return CharactersBefore(Main->Edit->SendScintilla(QsciScintillaBase::SCI_GETANCHOR)); }

void Select(int anchor, int caret)
{
    Main->Edit->SendScintilla(QsciScintillaBase::SCI_SETSEL, unsigned(ByteAt(anchor)), ByteAt(caret));
}

void PlaceCaret(int position) { Select(position, position); }

int TextLength() { return CharactersBefore(Main->Edit->SendScintilla(QsciScintillaBase::SCI_GETLENGTH)); }

int LineStart(int line)
{
    return CharactersBefore(Main->Edit->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
}

QString LineText(int line)
{
    QString text = Main->Edit->text(line);
    // A loop, because "\r\n" takes two rounds; a last line without a line end is left as it is.
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

void WriteProgram(const QString &path, const QByteArray &content)
{
    WriteFile(path, content);
    // Opening a new file for writing does not make it executable, so the permissions are set
    // afterwards.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                    | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

QByteArray RecordingScript(const QString &recordFolder, const QString &kind)
{
    // The folder is put between single quotes in the script, where a single quote in its name
    // would end the string early.
    Q_ASSERT(!recordFolder.contains(QLatin1Char('\'')));
    const QByteArray folder = "'" + QFile::encodeName(recordFolder) + "'";
    // $$ is the shell's process number, so each start writes a file of its own, such as dos.812
    // for the kind "dos". pwd -P resolves symbolic links, so a test must compare the folder with
    // its resolved path.
    QByteArray script = "#!/bin/sh\n"
                        "{\n"
                        "  printf 'program=%s\\n' \"$0\"\n"
                        "  printf 'folder=%s\\n' \"$(pwd -P)\"\n"
                        "  for a in \"$@\"; do printf 'arg=%s\\n' \"$a\"; done\n"
                        "  printf 'end\\n'\n"
                        "} > "
                        + folder + "/" + QFile::encodeName(kind) + ".$$\n";
    if (kind == QLatin1String("terminal"))
        script += "[ \"$1\" = -e ] && shift\nexec \"$@\"\n";
    else
        script += "while [ -e " + folder + "/hold ]; do sleep 0.05; done\n"
                  "printf 'done\\n' > " + folder + "/finished.$$\n";
    return script;
}

QList<Record> ReadRecords(const QString &recordFolder, const QString &kind)
{
    QList<Record> records;
    // The names are sorted as text, so dos.1000 comes before dos.999.
    const QStringList files = QDir(recordFolder).entryList({kind + QStringLiteral(".*")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const QString text = QString::fromUtf8(ReadFile(recordFolder + QLatin1Char('/') + file));
        if (!text.endsWith(QStringLiteral("\nend\n")))
            continue; // still being written
        Record record;
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            // The numbers passed to mid are the prefix lengths: 8 for "program=", 7 for "folder="
            // and 4 for "arg=". A line without a known prefix is ignored, including the rest of an
            // argument that contains a line break.
            if (line.startsWith(QStringLiteral("program=")))
                record.program = line.mid(8);
            else if (line.startsWith(QStringLiteral("folder=")))
                record.folder = line.mid(7);
            else if (line.startsWith(QStringLiteral("arg=")))
                record.arguments << line.mid(4);
        }
        records << record;
    }
    return records;
}

// qWait keeps the event loop running between reads, so the program under test can go on starting
// processes. After the time limit the list may be shorter than count, and the caller has to check
// its size.
QList<Record> WaitForRecords(const QString &recordFolder, const QString &kind, int count)
{
    QDeadlineTimer deadline(10000);
    QList<Record> records = ReadRecords(recordFolder, kind);
    while (records.size() < count && !deadline.hasExpired()) {
        QTest::qWait(20);
        records = ReadRecords(recordFolder, kind);
    }
    return records;
}

DocumentState DocumentNow()
{
    // The values are matched to DocumentState by position; anchor and caret are both int, so
    // swapping them would still compile.
    return {Main->Edit->PlainText(), Anchor(), Caret(), Main->Edit->IsModified(), Main->Edit->isUndoAvailable()};
}

} // namespace testsupport
