// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialog "Gehe zu Zeile": the number of the line the caret goes to.
#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

class TZeileDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TZeileDlg(QWidget *parent = nullptr);

    QLabel *LZeile = nullptr;   // "&Zeilennummer (1–N):"
    QSpinBox *EZeile = nullptr;
    QPushButton *BOK = nullptr;        // default
    QPushButton *BAbbrechen = nullptr; // cancel

    // For a document whose last line is lastLine (from 1), the field at line.
    void Prepare(int lastLine, int line);
    // The line chosen, from 1 to the last line.
    int Zeile() const;

    void BOKClick();
    void BAbbrechenClick();
};

inline TZeileDlg *ZeileDlg = nullptr;
