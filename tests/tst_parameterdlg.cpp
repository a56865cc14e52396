// SPDX-License-Identifier: GPL-3.0-or-later
// The start-parameter dialog, opened from the main window and answered through the
// dialog that is really open: its entries, keys, tab order, and when StartParameter changes.
#include "tests/TestSupport.h"
#include "ui/MainUnit.h"
#include "ui/ParameterDlgUnit.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Opens the dialog through the menu handler and runs steps on it while it is open.
testsupport::ModalAnswer *OpenDialog(std::function<void(TParameterDlg &)> steps)
{
    // The answer is set up before the menu handler runs, because the tests read what steps
    // recorded as soon as this function returns. The lambda holds its own copy of steps.
    auto *answer = testsupport::AnswerNextModal([steps](QWidget *modal) {
        auto *dialog = qobject_cast<TParameterDlg *>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        steps(*dialog);
        // A QCOMPARE that fails inside steps returns from steps alone, so the dialog can still be
        // open here for that reason too. Rejecting it lets the handler that opened it come back.
        if (dialog->isVisible()) { // a step that should have closed it did not
            qWarning("dialog still open");
            dialog->reject();
        }
    });
    Main->MParameterClick();
    return answer;
}

QString Focused(const TParameterDlg &dialog)
{
    // QWidget::focusWidget names the child that has or would get the focus in this window, so the
    // result does not depend on the window being active. With no such child the name is empty.
    return dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
}

} // namespace

// Qt Test runs the private slots and calls init and cleanup around each data row as well, so the
// nine rows of closing each get a freshly started program.
class ParameterDlgTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void content();
    void firstFocusAndTabOrder();
    void closing_data();
    void closing();
    void modifiedEnterAndEscapeKeepItOpen();
};

void ParameterDlgTest::init()
{
    testsupport::WriteValidConfiguration();
    testsupport::StartProgram();
    // StartParameter is global and closing leaves "anders" in it; modifiedEnterAndEscapeKeepItOpen
    // relies on finding it empty.
    StartParameter.clear();
}

void ParameterDlgTest::cleanup()
{
    testsupport::StopProgram();
    testsupport::ClearModalAnswers();
}

void ParameterDlgTest::content()
{
    // The dialog exists once the program has started, so its initial state is read here without
    // opening it.
    TParameterDlg &dialog = *ParameterDlg;
    QCOMPARE(dialog.objectName(), QStringLiteral("ParameterDlg"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Startparameter"));
    QCOMPARE(dialog.size(), QSize(248, 112));
    // Equal minimum and maximum sizes mean the user cannot resize the dialog.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QCOMPARE(dialog.Label1->text(),
             QStringLiteral("Geben Sie den gewünschten Startparameter ein, oder wählen Sie einen aus der Liste aus."));
    QVERIFY(dialog.Label1->wordWrap());
    // The height the wrapped text needs at the label's real width must fit into the label.
    QVERIFY2(dialog.Label1->heightForWidth(dialog.Label1->width()) <= dialog.Label1->height(), "label text cut off");
    // QRect::bottom is the last row inside the rectangle, so a label ending at row 39 and a box
    // starting at row 40 pass.
    QVERIFY(dialog.Label1->geometry().bottom() < dialog.CBParameter->geometry().top());
    QCOMPARE(dialog.CBParameter->objectName(), QStringLiteral("CBParameter"));
    QVERIFY(dialog.CBParameter->isEditable());
    QStringList entries;
    for (int i = 0; i < dialog.CBParameter->count(); ++i)
        entries << dialog.CBParameter->itemText(i);
    // The order matters: closing picks "/F:720" as the third entry.
    QCOMPARE(entries, QStringList({"/?", "-?", "/F:720", "/F:1440", "-e", "/P"}));
    QCOMPARE(dialog.CBParameter->currentText(), QString());
    QCOMPARE(dialog.Button->objectName(), QStringLiteral("Button"));
    QCOMPARE(dialog.Button->text(), QStringLiteral("&OK"));
    QVERIFY(dialog.Button->isDefault());
    QCOMPARE(dialog.Button1->objectName(), QStringLiteral("Button1"));
    QCOMPARE(dialog.Button1->text(), QStringLiteral("&Abbrechen"));
    QVERIFY(!dialog.Button1->isDefault());
    for (QWidget *widget : {static_cast<QWidget *>(dialog.Label1), static_cast<QWidget *>(dialog.CBParameter),
                            static_cast<QWidget *>(dialog.Button), static_cast<QWidget *>(dialog.Button1)})
        QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(widget->objectName()));
}

void ParameterDlgTest::firstFocusAndTabOrder()
{
    QStringList order;
    auto *answer = OpenDialog([&](TParameterDlg &dialog) {
        // Focus starts on Button; three Tabs give CBParameter, Button1 and Button again, which
        // shows the wrap, and one step back gives Button1.
        order << Focused(dialog);
        for (int i = 0; i < 3; ++i) {
            testsupport::PressKey(&dialog, Qt::Key_Tab);
            order << Focused(dialog);
        }
        testsupport::PressKey(&dialog, Qt::Key_Backtab, Qt::ShiftModifier);
        order << Focused(dialog);
        testsupport::PressKey(&dialog, Qt::Key_Escape);
    });
    QVERIFY(answer->seen);
    QCOMPARE(order, QStringList({"Button", "CBParameter", "Button1", "Button", "Button1"}));
}

// How the dialog is left, and what StartParameter and the box hold afterwards.
void ParameterDlgTest::closing_data()
{
    QTest::addColumn<QString>("typed");     // typed into the box, after Tab from "&OK"
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("parameter"); // StartParameter afterwards; it was "alt" before
    QTest::addColumn<QString>("kept");      // the box's text at the next opening

    QTest::newRow("OK takes the typed text") << "/F:720 %1" << "OK" << "/F:720 %1" << "/F:720 %1";
    // "/" begins the entry "/?", so a box that completed text inline would hand over "/?" and fail
    // this row.
    QTest::newRow("Enter in the box presses OK, nothing completed")
        << "/" << "Enter" << "/" << "/";
    QTest::newRow("keypad Enter in the box presses OK") << "-e" << "KeypadEnter" << "-e" << "-e";
    // An empty result differs from the "alt" set beforehand, so OK with no text cannot be mistaken
    // for a cancel.
    QTest::newRow("OK with an empty box empties the parameter") << "" << "OK" << "" << "";
    // Nothing is selected at first, so three Down presses move the index from -1 to 0, 1 and 2,
    // which is "/F:720".
    QTest::newRow("entry picked from the list") << "" << "PickThirdThenOK" << "/F:720" << "/F:720";
    QTest::newRow("Abbrechen keeps the parameter, the box keeps the text")
        << "neu" << "Abbrechen" << "alt" << "neu";
    QTest::newRow("Escape cancels") << "neu" << "Escape" << "alt" << "neu";
    QTest::newRow("close box cancels") << "neu" << "CloseBox" << "alt" << "neu";
    QTest::newRow("Enter on the focused Abbrechen cancels") << "neu" << "EnterOnAbbrechen" << "alt" << "neu";
}

void ParameterDlgTest::closing()
{
    QFETCH(QString, typed);
    QFETCH(QString, how);
    QFETCH(QString, parameter);
    QFETCH(QString, kept);

    StartParameter = QStringLiteral("alt");
    auto *answer = OpenDialog([&](TParameterDlg &dialog) {
        testsupport::PressKey(&dialog, Qt::Key_Tab);
        // On failure this leaves only the lambda; OpenDialog then rejects the dialog and the
        // checks after it still run.
        QCOMPARE(Focused(dialog), QStringLiteral("CBParameter"));
        QTest::keyClicks(dialog.focusWidget(), typed);
        if (how == QLatin1String("OK")) {
            QTest::mouseClick(dialog.Button, Qt::LeftButton);
        } else if (how == QLatin1String("Enter")) {
            testsupport::PressKey(&dialog, Qt::Key_Return);
        } else if (how == QLatin1String("KeypadEnter")) {
            testsupport::PressKey(&dialog, Qt::Key_Enter, Qt::KeypadModifier);
        } else if (how == QLatin1String("PickThirdThenOK")) {
            for (int i = 0; i < 3; ++i)
                testsupport::PressKey(&dialog, Qt::Key_Down);
            QTest::mouseClick(dialog.Button, Qt::LeftButton);
        } else if (how == QLatin1String("Abbrechen")) {
            QTest::mouseClick(dialog.Button1, Qt::LeftButton);
        } else if (how == QLatin1String("Escape")) {
            testsupport::PressKey(&dialog, Qt::Key_Escape);
        } else if (how == QLatin1String("CloseBox")) {
            dialog.close();
        } else if (how == QLatin1String("EnterOnAbbrechen")) {
            // A second Tab moves from the box to Button1. Enter must press that button and not the
            // default one, or StartParameter would become "neu".
            testsupport::PressKey(&dialog, Qt::Key_Tab);
            QCOMPARE(Focused(dialog), QStringLiteral("Button1"));
            testsupport::PressKey(&dialog, Qt::Key_Return);
        }
    });
    QVERIFY(answer->seen);
    QVERIFY(!ParameterDlg->isVisible());
    QCOMPARE(StartParameter, parameter);
    // An editable QComboBox by default adds typed text to its list on Enter; the six original
    // entries must stay the only ones.
    QCOMPARE(ParameterDlg->CBParameter->count(), 6);

    // Opening again shows the box as it was left, not StartParameter.
    StartParameter = QStringLiteral("anders");
    QString shown;
    // "anders" is no row's expected text, so a box refilled from StartParameter would show up
    // here.
    answer = OpenDialog([&](TParameterDlg &dialog) {
        shown = dialog.CBParameter->currentText();
        testsupport::PressKey(&dialog, Qt::Key_Escape);
    });
    QVERIFY(answer->seen);
    QCOMPARE(shown, kept);
    QCOMPARE(StartParameter, QStringLiteral("anders"));
}

// Enter and Escape press the default and cancel buttons only with no Shift, Ctrl or Alt held.
void ParameterDlgTest::modifiedEnterAndEscapeKeepItOpen()
{
    QStringList stillOpen;
    auto *answer = OpenDialog([&](TParameterDlg &dialog) {
        testsupport::PressKey(&dialog, Qt::Key_Tab);
        // With "x" in the box, a press that wrongly triggered OK would also leave "x" in
        // StartParameter.
        QTest::keyClicks(dialog.focusWidget(), QStringLiteral("x"));
        const std::pair<Qt::Key, Qt::KeyboardModifier> presses[] = {
            {Qt::Key_Return, Qt::ShiftModifier}, {Qt::Key_Return, Qt::ControlModifier},
            {Qt::Key_Return, Qt::AltModifier},   {Qt::Key_Escape, Qt::ShiftModifier},
            {Qt::Key_Escape, Qt::ControlModifier}, {Qt::Key_Escape, Qt::AltModifier}};
        for (const auto &[key, modifier] : presses) {
            testsupport::PressKey(&dialog, key, modifier);
            if (dialog.isVisible())
                stillOpen << QKeySequence(key | modifier).toString();
        }
        testsupport::PressKey(&dialog, Qt::Key_Escape);
    });
    QVERIFY(answer->seen);
    // One entry for each of the six presses; once a press closes the dialog, it and the later ones
    // add nothing.
    QCOMPARE(stillOpen.size(), 6);
    QCOMPARE(StartParameter, QString());
}

TAMREL_TEST_MAIN(ParameterDlgTest)
#include "tst_parameterdlg.moc"
