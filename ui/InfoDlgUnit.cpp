// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/InfoDlgUnit.h"

#include "platform/Dialogs.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

TInfoDlg::TInfoDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InfoDlg"));
    platform::MakeDialogFrame(*this, 288, 214, InfoCaption);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Programmbild"));
    Image1->setPixmap(QPixmap(QStringLiteral(":/programm.png")));
    Image1->setGeometry(8, 8, 32, 29);

    LProgramm = new QLabel(this);
    LProgramm->setObjectName(QStringLiteral("LProgramm"));
    LProgramm->setGeometry(56, 8, 224, 16);

    LCopyright = new QLabel(this);
    LCopyright->setObjectName(QStringLiteral("LCopyright"));
    LCopyright->setGeometry(56, 32, 224, 16);

    // Neither default nor cancel button: Enter and Space press it only because it has
    // the focus, and Escape does nothing.
    Button1 = new QPushButton(QStringLiteral("&OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAccessibleName(QStringLiteral("OK"));
    Button1->setAutoDefault(false);
    Button1->setDefault(false);
    Button1->setGeometry(205, 181, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &TInfoDlg::Button1Click);
}

void TInfoDlg::Button1Click() { accept(); }

void TInfoDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The labels are read out by their captions, which are set just before showing.
    LProgramm->setAccessibleName(LProgramm->text());
    LCopyright->setAccessibleName(LCopyright->text());
    Button1->setFocus();
}

void TInfoDlg::keyPressEvent(QKeyEvent *event)
{
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept(); // QDialog would close on Escape
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A button without autoDefault ignores Enter; the focused button takes it here.
        if (plain) {
            if (auto *button = qobject_cast<QPushButton *>(focusWidget())) {
                button->click();
                event->accept();
                return;
            }
        }
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
