// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The search dialog: the text to look for and how; "&Weitersuchen" keeps them as the last
// search and closes, and the main window searches from the caret downwards.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TSuchenDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TSuchenDlg(QWidget *parent = nullptr);

    QLabel *LSuchen = nullptr;         // "&Suchen nach:"
    QLineEdit *ESuchen = nullptr;
    QCheckBox *CBGross = nullptr;      // "&Groß-/Kleinschreibung beachten"
    QCheckBox *CBWort = nullptr;       // "&Nur ganze Wörter"
    QPushButton *BWeitersuchen = nullptr; // default
    QPushButton *BAbbrechen = nullptr;    // cancel

    // Fills the controls from the last search, its text selected.
    void Prepare();

    void BWeitersuchenClick();
    void BAbbrechenClick();
};

inline TSuchenDlg *SuchenDlg = nullptr;
