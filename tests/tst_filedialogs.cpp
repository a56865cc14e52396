// SPDX-License-Identifier: GPL-3.0-or-later
// Names holding a double quote in the open and save dialogs, through the main window's
// Open and Save As: the name in the name field is one file, never a list of quoted
// names, whether typed or picked in the dialog's list; folders still open.
#include "tests/TestSupport.h"
#include "ui/MainUnit.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>

using testsupport::AnswerModals;
using testsupport::Click;
using testsupport::Escape;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

const QString OverwriteQuestion = QStringLiteral("Die Datei %1 existiert bereits.\nSoll sie überschrieben werden?");

QLineEdit *NameField(QWidget *dialog) { return dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")); }

// Shows the folder in the dialog, then types the name into its name field key by key and
// presses Enter, as a user does.
void TypeName(QWidget *modal, const QString &folder, const QString &name)
{
    auto *dialog = qobject_cast<QFileDialog *>(modal);
    QVERIFY2(dialog, "expected a file dialog");
    dialog->setDirectory(folder);
    (void)QTest::qWaitForWindowActive(dialog, 1000);
    QLineEdit *field = NameField(dialog);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, name);
    QCOMPARE(field->text(), name);
    QTest::keyClick(field, Qt::Key_Return);
}

// Runs the answer; a check that fails in it closes the dialog, so that the test ends.
testsupport::Answer Checked(std::function<void(QWidget *)> answer)
{
    return [answer](QWidget *modal) {
        answer(modal);
        if (QTest::currentTestFailed())
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
    };
}

testsupport::Answer Type(const QString &folder, const QString &name)
{
    return Checked([=](QWidget *modal) { TypeName(modal, folder, name); });
}

// Clicks the file or folder in the dialog's list.
void Pick(QFileDialog *dialog, const QString &path)
{
    auto *model = dialog->findChild<QFileSystemModel *>();
    auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    QVERIFY(model && view && view->isVisible());
    QVERIFY(QTest::qWaitFor([&] { return model->index(path).isValid() && !view->visualRect(model->index(path)).isEmpty(); }));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(model->index(path)).center());
}

// A button's text, or "Escape" or "Return" for that key.
testsupport::Answer Reply(const QString &word)
{
    if (word == QLatin1String("Escape"))
        return Escape();
    if (word == QLatin1String("Return"))
        return [](QWidget *modal) { testsupport::PressKey(modal, Qt::Key_Return); };
    return Click(word);
}

// Keeps the message box's caption and text, and its default button's, then answers it.
testsupport::Answer NoteThen(QStringList &noted, testsupport::Answer answer)
{
    return [&noted, answer](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY2(box, "expected a message box");
        noted << box->windowTitle() << box->text()
              << (box->defaultButton() ? box->defaultButton()->text() : QString());
        answer(modal);
    };
}

} // namespace

class FileDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void openTypedNameWithQuote_data();
    void openTypedNameWithQuote();
    void openPickedNameWithQuote();
    void saveTypedNameWithQuote_data();
    void saveTypedNameWithQuote();
    void foldersStillOpen();

private:
    QString folder;
};

void FileDialogsTest::init()
{
    testsupport::WriteValidConfiguration();
    testsupport::StartProgram();
    folder = testsupport::NewScratchFolder();
    WriteFile(folder + QStringLiteral("/q\"x.bat"), "Q\"X");
    WriteFile(folder + QStringLiteral("/x.bat"), "X");
    WriteFile(folder + QStringLiteral("/zz.bat"), "ZZ");
}

void FileDialogsTest::cleanup()
{
    if (Main)
        Main->Edit->SetModified(false);
    testsupport::ClearModalAnswers();
    testsupport::StopProgram();
}

void FileDialogsTest::openTypedNameWithQuote_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("opened"); // empty: not found

    QTest::newRow("name beside the one Qt would take") << "q\"x.bat" << "q\"x.bat";
    QTest::newRow("without extension: NAME.bat") << "q\"x" << "q\"x.bat";
    QTest::newRow("whole path") << "FOLDER/q\"x.bat" << "q\"x.bat";
    QTest::newRow("quoted name is not a list") << "\"x.bat\"" << "";
}

void FileDialogsTest::openTypedNameWithQuote()
{
    QFETCH(QString, typed);
    QFETCH(QString, opened);
    typed.replace(QStringLiteral("FOLDER"), folder);
    QStringList message;
    auto seen = AnswerModals({Type(folder, typed), NoteThen(message, Click(QStringLiteral("OK"))), Escape()});
    Main->TBOeffnenClick();
    if (opened.isEmpty()) {
        QCOMPARE(*seen, (QStringList{QStringLiteral("OpenDialog1"), QStringLiteral("Fehler"), QStringLiteral("OpenDialog1")}));
        QCOMPARE(message.value(1), QStringLiteral("Die Datei \"%1/%2\" wurde nicht gefunden.").arg(folder, typed));
        QCOMPARE(DocumentName, QStringLiteral("Unbenannt"));
        return;
    }
    QCOMPARE(*seen, QStringList{QStringLiteral("OpenDialog1")});
    QCOMPARE(DocumentPath, folder + QLatin1Char('/') + opened);
    QCOMPARE(DocumentName, opened);
    QCOMPARE(Main->Edit->PlainText(), QStringLiteral("Q\"X"));
}

// Picking the file in the list puts its name into the name field; Enter opens that file.
void FileDialogsTest::openPickedNameWithQuote()
{
    const QString quoted = folder + QStringLiteral("/q\"x.bat");
    auto seen = AnswerModals({Checked([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        dialog->setDirectory(folder);
        Pick(dialog, quoted);
        QCOMPARE(NameField(dialog)->text(), QStringLiteral("q\"x.bat"));
        testsupport::PressKey(dialog, Qt::Key_Return);
    })});
    Main->TBOeffnenClick();
    QCOMPARE(*seen, QStringList{QStringLiteral("OpenDialog1")});
    QCOMPARE(DocumentPath, quoted);
    QCOMPARE(Main->Edit->PlainText(), QStringLiteral("Q\"X"));
}

void FileDialogsTest::saveTypedNameWithQuote_data()
{
    QTest::addColumn<bool>("exists");           // the typed file is there already
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("answers");   // to the overwrite question, then the dialog
    QTest::addColumn<QString>("written");       // empty: nothing saved

    QTest::newRow("new name beside the one Qt would take") << false << "q\"zz.bat" << QStringList() << "q\"zz.bat";
    QTest::newRow("default extension") << false << "q\"zz" << QStringList() << "q\"zz.bat";
    QTest::newRow("existing: asks about that file, Ja") << true << "q\"zz.bat" << QStringList{"&Ja"} << "q\"zz.bat";
    QTest::newRow("existing: Nein goes back to the dialog")
        << true << "q\"zz.bat" << QStringList{"&Nein", "Escape"} << "";
    QTest::newRow("existing: Enter answers Nein") << true << "q\"zz.bat" << QStringList{"Return", "Escape"} << "";
    QTest::newRow("quotes around blanks and an ampersand")
        << false << "FOLDER/a\" & x \"b.BAT" << QStringList() << "a\" & x \"b.BAT";
}

void FileDialogsTest::saveTypedNameWithQuote()
{
    QFETCH(bool, exists);
    QFETCH(QString, typed);
    QFETCH(QStringList, answers);
    QFETCH(QString, written);
    typed.replace(QStringLiteral("FOLDER"), folder);
    const QString target = folder + QStringLiteral("/q\"zz.bat");
    if (exists)
        WriteFile(target, "OLD");
    Main->Edit->SetPlainText(QStringLiteral("NEW"));
    Main->Edit->SetModified(true);

    QStringList question;
    QList<testsupport::Answer> replies{Type(folder, typed)};
    for (const QString &answer : answers)
        replies << (replies.size() == 1 ? NoteThen(question, Reply(answer)) : Reply(answer));
    auto seen = AnswerModals(replies);
    Main->MSpeichernunterClick();

    QCOMPARE(seen->size(), replies.size());
    if (exists)
        QCOMPARE(question, (QStringList{Main->SaveDialog1->windowTitle(), OverwriteQuestion.arg(QStringLiteral("q\"zz.bat")),
                                        QStringLiteral("&Nein")}));
    else
        QVERIFY(question.isEmpty());
    QCOMPARE(ReadFile(folder + QStringLiteral("/zz.bat")), QByteArray("ZZ"));
    if (written.isEmpty()) {
        QCOMPARE(ReadFile(target), QByteArray("OLD"));
        QCOMPARE(DocumentName, QStringLiteral("Unbenannt"));
        QVERIFY(Main->Edit->IsModified());
        return;
    }
    QCOMPARE(ReadFile(folder + QLatin1Char('/') + written), QByteArray("NEW"));
    QCOMPARE(DocumentPath, folder + QLatin1Char('/') + written);
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 4);
}

// A folder typed into the name field, with or without a quote, or picked in the list
// while the field still holds a name, is opened, and the dialog stays.
void FileDialogsTest::foldersStillOpen()
{
    const QString quoted = folder + QStringLiteral("/d\"ir");
    const QString plain = quoted + QStringLiteral("/sub");
    QVERIFY(QDir().mkpath(plain));
    auto seen = AnswerModals({Checked([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        TypeName(dialog, folder, QStringLiteral("d\"ir"));
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->directory().absolutePath(), quoted);
        QCOMPARE(NameField(dialog)->text(), QString());

        QTest::keyClicks(NameField(dialog), QStringLiteral("name"));
        Pick(dialog, plain);
        QCOMPARE(NameField(dialog)->text(), QStringLiteral("name"));
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Save)->click();
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->directory().absolutePath(), plain);

        TypeName(dialog, plain, QStringLiteral("x"));
    })});
    Main->Edit->SetPlainText(QStringLiteral("IN SUB"));
    Main->MSpeichernunterClick();
    QCOMPARE(seen->size(), 1);
    QCOMPARE(DocumentPath, plain + QStringLiteral("/x.bat"));
    QCOMPARE(ReadFile(plain + QStringLiteral("/x.bat")), QByteArray("IN SUB"));
}

TAMREL_TEST_MAIN(FileDialogsTest)
#include "tst_filedialogs.moc"
