// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command dialog: the catalogue of batch command lines with a help text for the
// selected one; "Einfügen" appends the entry as a new last line of the document.
#include <QDialog>
#include <QString>

class QGroupBox;
class QKeyEvent;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class TEdit;
class QPushButton;

class TBefehlDlg : public QDialog
{
    Q_OBJECT

public:
    // Appends to edit, the main window's editor.
    TBefehlDlg(QWidget *parent, TEdit *edit);

    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label1 = nullptr;
    QListWidget *BefehlsBox = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QPlainTextEdit *Befehlshilfe = nullptr;
    QPushButton *Button1 = nullptr; // "&Einfügen", default
    QPushButton *Button2 = nullptr; // "&Abbrechen", cancel

    void FormCreate();
    void BefehlsBoxClick();
    void BefehlsBoxDblClick();
    void Button1Click();
    void Button2Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateControls();
    int SelectedRow() const;
    QString SelectedEntry() const;
    void InsertSelectedEntry();

    TEdit *Edit;
};

inline TBefehlDlg *BefehlDlg = nullptr;
