// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SetupDlgUnit.h"

#include "core/Configuration.h"
#include "platform/Dialogs.h"
#include "ui/ApplicationState.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString Caption = QStringLiteral("Einstellungen");
const QString AusfuehrungText = QStringLiteral(" Ausführung ");
const QString CloseText = QStringLiteral("Befehlsinterpreter beim Beenden schließen");
const QString BefehlsinterpreterText = QStringLiteral(" Befehlsinterpreter ");
const QString CommandText = QStringLiteral("COMMAND.COM");
const QString AlternativText = QStringLiteral("Alternativer Befehlsinterpreter");
const QString NdosText = QStringLiteral("NDOS-Befehlsinterpreter der Norton Utilities");
const QString FourDosText = QStringLiteral("4DOS-Befehlsinterpreter");
const QString PfadText = QStringLiteral("Pfad:");
const QString OkText = QStringLiteral("&OK");
const QString AbbrechenText = QStringLiteral("&Abbrechen");

const QString CommandCom = QString::fromLatin1(core::InterpreterNames[0]);
const QString NdosCom = QString::fromLatin1(core::InterpreterNames[1]);
const QString FourDosCom = QString::fromLatin1(core::InterpreterNames[2]);

// A control at a fixed place in its parent, named, and with its caption (without the
// mnemonic mark) as its accessible name, or its name when it has no caption.
template <typename Widget>
Widget *Place(QWidget *parent, const char *name, const QString &text, int x, int y, int width, int height)
{
    auto *widget = new Widget(text, parent);
    widget->setObjectName(QString::fromLatin1(name));
    QString accessible = text.trimmed();
    accessible.remove(QLatin1Char('&'));
    widget->setAccessibleName(accessible.isEmpty() ? QString::fromLatin1(name) : accessible);
    widget->setGeometry(x, y, width, height);
    return widget;
}

bool IsLineBreak(QChar ch) { return ch == QLatin1Char('\r') || ch == QLatin1Char('\n'); }

} // namespace

TSetupDlg::TSetupDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SetupDlg"));
    platform::MakeDialogFrame(*this, 295, 255, Caption);
    CreateControls();
    SetTabOrder();
    Button1->setFocus(); // where the keyboard focus is at the first opening
}

void TSetupDlg::CreateControls()
{
    GroupBox1 = Place<QGroupBox>(this, "GroupBox1", AusfuehrungText, 4, 4, 287, 48);
    CBClose = Place<QCheckBox>(GroupBox1, "CBClose", CloseText, 8, 20, 275, 20);

    GroupBox2 = Place<QGroupBox>(this, "GroupBox2", BefehlsinterpreterText, 4, 58, 287, 150);
    RBCommand = Place<QRadioButton>(GroupBox2, "RBCommand", CommandText, 8, 20, 270, 20);
    RBAlternativ = Place<QRadioButton>(GroupBox2, "RBAlternativ", AlternativText, 8, 42, 270, 20);

    Panel1 = new QFrame(GroupBox2);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAccessibleName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::NoFrame);
    Panel1->setGeometry(12, 66, 272, 44);
    RBNdos = Place<QRadioButton>(Panel1, "RBNdos", NdosText, 0, 0, 272, 20);
    RB4dos = Place<QRadioButton>(Panel1, "RB4dos", FourDosText, 0, 22, 272, 20);

    Label1 = Place<QLabel>(GroupBox2, "Label1", PfadText, 14, 116, 34, 22);
    NdosPfad = Place<QLineEdit>(GroupBox2, "NdosPfad", QString(), 50, 116, 228, 22);
    Label1->setBuddy(NdosPfad);

    Button1 = Place<QPushButton>(this, "Button1", OkText, 125, 222, 80, 25);
    Button2 = Place<QPushButton>(this, "Button2", AbbrechenText, 211, 222, 80, 25);
    Button1->setDefault(true);

    // Two explicit groups: Qt's automatic grouping by parent searches the whole subtree,
    // so the group of RBCommand would also take in the buttons inside Panel1.
    MakeRadioGroup("InterpreterGroup", RBCommand, RBAlternativ);
    MakeRadioGroup("AlternativGroup", RBNdos, RB4dos);
    RBCommand->setChecked(true);
    RBNdos->setChecked(true);
    RBNdos->setEnabled(false);
    RB4dos->setEnabled(false);
    NdosPfad->setEnabled(false);

    // The rules follow the state, however it changes: a click, a key, or an assistive
    // tool's toggle action, which emits toggled but not clicked.
    connect(RBCommand, &QRadioButton::toggled, this, &TSetupDlg::RBCommandClick);
    connect(RBAlternativ, &QRadioButton::toggled, this, &TSetupDlg::RBAlternativClick);
    connect(NdosPfad, &QLineEdit::textEdited, this, &TSetupDlg::NdosPfadEdited);
    connect(Button1, &QPushButton::clicked, this, &TSetupDlg::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TSetupDlg::Button2Click);
}

void TSetupDlg::MakeRadioGroup(const char *name, QRadioButton *first, QRadioButton *second)
{
    auto *group = new QButtonGroup(this);
    group->setObjectName(QString::fromLatin1(name));
    group->addButton(first);
    group->addButton(second);
    // Each group is one tab stop, at its checked button; the arrow keys move within it.
    connect(group, &QButtonGroup::buttonToggled, this, [group] {
        for (QAbstractButton *button : group->buttons())
            button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    });
}

void TSetupDlg::SetTabOrder()
{
    QWidget *const order[] = {Button1, CBClose, RBCommand, RBAlternativ, NdosPfad, RBNdos, RB4dos, Button2};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
}

void TSetupDlg::Prepare()
{
    CBClose->setChecked(CloseAfterRun);
    // Checking one button of a group unchecks the other.
    if (Interpreter == CommandCom) {
        RBCommand->setChecked(true);
    } else if (Interpreter == NdosCom) {
        RBAlternativ->setChecked(true);
        RBNdos->setChecked(true);
    } else if (Interpreter == FourDosCom) {
        RBAlternativ->setChecked(true);
        RB4dos->setChecked(true);
    }
    // Any other value (empty, after an unknown code in the configuration file) leaves
    // the radio buttons as the dialog last showed them.
    NdosPfad->setText(InterpreterPath);
    PfadBeforeEdit = NdosPfad->text();
    RBCommandClick();
    RBAlternativClick();
}

void TSetupDlg::RBCommandClick()
{
    if (!RBCommand->isChecked())
        return;
    RBNdos->setEnabled(false);
    RB4dos->setEnabled(false);
    NdosPfad->setEnabled(false);
}

void TSetupDlg::RBAlternativClick()
{
    if (!RBAlternativ->isChecked())
        return;
    RBNdos->setEnabled(true);
    RB4dos->setEnabled(true);
    NdosPfad->setEnabled(true);
}

void TSetupDlg::Button1Click()
{
    CloseAfterRun = CBClose->isChecked();
    if (RBNdos->isChecked())
        Interpreter = NdosCom;
    if (RB4dos->isChecked())
        Interpreter = FourDosCom;
    // Asked last: COMMAND.COM wins over the NDOS or 4DOS button that stays checked below.
    if (RBCommand->isChecked())
        Interpreter = CommandCom;
    // Kept also while the field is disabled, so a path typed earlier is not lost.
    InterpreterPath = NdosPfad->text();
    accept();
}

// Escape and the close box end in reject() as well; none of them touches the settings.
void TSetupDlg::Button2Click() { reject(); }

// The path is one line of the configuration file: a line break in it would split that
// line and make the whole file unreadable at the next start. So, as in any single-line
// edit field, pasted or dropped text keeps only its first line.
void TSetupDlg::NdosPfadEdited(const QString &text)
{
    const int cursor = NdosPfad->cursorPosition(); // the end of the inserted text
    int start = 0;
    while (start < cursor && start < PfadBeforeEdit.size() && text[start] == PfadBeforeEdit[start])
        ++start;
    for (int i = start; i < cursor; ++i) {
        if (IsLineBreak(text[i])) {
            NdosPfad->setText(text.left(i) + text.mid(cursor));
            NdosPfad->setCursorPosition(i);
            break;
        }
    }
    PfadBeforeEdit = NdosPfad->text();
}
