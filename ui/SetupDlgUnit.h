// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings dialog: whether the interpreter closes after the batch file, which
// interpreter is started, and the path of an alternative one. It is filled from the
// application state before every showing and writes it back on "&OK".
#include <QDialog>
#include <QString>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TSetupDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TSetupDlg(QWidget *parent = nullptr);

    QGroupBox *GroupBox1 = nullptr; // " Ausführung "
    QCheckBox *CBClose = nullptr;
    QGroupBox *GroupBox2 = nullptr; // " Befehlsinterpreter "
    // Two exclusive radio groups: RBCommand and RBAlternativ; RBNdos and RB4dos (in Panel1).
    QRadioButton *RBCommand = nullptr;
    QRadioButton *RBAlternativ = nullptr;
    QFrame *Panel1 = nullptr;
    QRadioButton *RBNdos = nullptr;
    QRadioButton *RB4dos = nullptr;
    QLabel *Label1 = nullptr;       // "Pfad:"
    QLineEdit *NdosPfad = nullptr;
    QPushButton *Button1 = nullptr; // "&OK", default
    QPushButton *Button2 = nullptr; // "&Abbrechen", cancel

    // Fills the controls from CloseAfterRun, Interpreter and InterpreterPath.
    void Prepare();

    void RBCommandClick();
    void RBAlternativClick();
    void Button1Click();
    void Button2Click();

private:
    void CreateControls();
    void MakeRadioGroup(const char *name, QRadioButton *first, QRadioButton *second);
    void SetTabOrder();
    void NdosPfadEdited(const QString &text);

    QString PfadBeforeEdit; // NdosPfad's text before the user's latest edit
};

inline TSetupDlg *SetupDlg = nullptr;
