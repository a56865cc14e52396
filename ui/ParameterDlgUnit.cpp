// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ParameterDlgUnit.h"

#include "platform/Dialogs.h"
#include "ui/ApplicationState.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>

namespace {

// Suggestions for the drop-down list, shown in this order. They don't limit the input, since the
// field is editable and takes other text too.
const char *const ParameterEntries[] = {"/?", "-?", "/F:720", "/F:1440", "-e", "/P"};

// The mnemonic mark stays in the visible caption but is stripped from the accessible name, so
// "&OK" is announced as "OK". The parent owns the button and deletes it.
QPushButton *MakeButton(QWidget *parent, const char *name, const QString &caption, const QRect &place)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    button->setGeometry(place);
    return button;
}

} // namespace

TParameterDlg::TParameterDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ParameterDlg"));
    platform::MakeDialogFrame(*this, 248, 112, QStringLiteral("Startparameter"));

    Label1 = new QLabel(QStringLiteral("Geben Sie den gewünschten Startparameter ein, oder wählen Sie "
                                       "einen aus der Liste aus."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAccessibleName(Label1->text());
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setGeometry(8, 6, 232, 42); // three lines, as wide fallback fonts need

    CBParameter = new QComboBox(this);
    CBParameter->setObjectName(QStringLiteral("CBParameter"));
    CBParameter->setAccessibleName(QStringLiteral("Startparameter"));
    CBParameter->setEditable(true);
    // The inner line edit exists only once the box is editable; before setEditable(true),
    // lineEdit() returns null.
    CBParameter->lineEdit()->setAccessibleName(CBParameter->accessibleName());
    // Free text as typed: no completion from the list, and Enter adds no entry.
    CBParameter->setCompleter(nullptr);
    CBParameter->setInsertPolicy(QComboBox::NoInsert);
    for (const char *entry : ParameterEntries)
        CBParameter->addItem(QString::fromLatin1(entry));
    // Adding the first entry to an empty box makes it current, so without this reset the dialog
    // would open with "/?" already filled in.
    CBParameter->setCurrentIndex(-1);
    CBParameter->setEditText(QString());
    CBParameter->setGeometry(8, 52, 232, 21);
    Label1->setBuddy(CBParameter);

    Button = MakeButton(this, "Button", QStringLiteral("&OK"), QRect(40, 81, 75, 25));
    Button1 = MakeButton(this, "Button1", QStringLiteral("&Abbrechen"), QRect(132, 81, 75, 25));
    Button->setDefault(true);
    connect(Button, &QPushButton::clicked, this, &TParameterDlg::ButtonClick);
    connect(Button1, &QPushButton::clicked, this, &TParameterDlg::Button1Click);

    // The controls were created in another order. Tab goes from OK to the field and then to
    // Abbrechen, and the focus starts on OK.
    setTabOrder(Button, CBParameter);
    setTabOrder(CBParameter, Button1);
    Button->setFocus();
}

// Hands over the field's text as it stands, untrimmed and possibly empty, before accept() closes
// the dialog. Cancelling leaves StartParameter alone, yet the typed text stays in the field,
// because nothing here resets it.
void TParameterDlg::ButtonClick()
{
    StartParameter = CBParameter->currentText();
    accept();
}

// Escape and the close box reject the dialog the same way.
void TParameterDlg::Button1Click() { reject(); }
