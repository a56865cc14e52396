// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start-parameter dialog: the text that the batch file receives when it is run.
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

class TParameterDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TParameterDlg(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QComboBox *CBParameter = nullptr; // keeps its text between openings
    QPushButton *Button = nullptr;    // "&OK"
    QPushButton *Button1 = nullptr;   // "&Abbrechen"

    void ButtonClick();
    void Button1Click();
};

inline TParameterDlg *ParameterDlg = nullptr;
