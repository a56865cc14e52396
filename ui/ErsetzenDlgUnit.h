// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The replace dialog: it stays open while the user works through the matches one by one,
// or replaces them all at once. The editor behind it shows the current match with an
// indicator, since its selection is hidden while the keyboard is in the dialog.
#include <QDialog>

#include "ui/editor/EditSearch.h"

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TEdit;

class TErsetzenDlg : public QDialog
{
    Q_OBJECT

public:
    // Searches and replaces in edit, the main window's editor.
    TErsetzenDlg(QWidget *parent, TEdit *edit);

    QLabel *LSuchen = nullptr;   // "&Suchen nach:"
    QLineEdit *ESuchen = nullptr;
    QLabel *LErsetzen = nullptr; // "Ersetzen &durch:"
    QLineEdit *EErsetzen = nullptr;
    QCheckBox *CBGross = nullptr; // "&Groß-/Kleinschreibung beachten"
    QCheckBox *CBWort = nullptr;  // "&Nur ganze Wörter"
    QLabel *LHinweis = nullptr;   // where a search that went on from the start says so
    QPushButton *BWeitersuchen = nullptr; // default
    QPushButton *BErsetzen = nullptr;
    QPushButton *BAlleErsetzen = nullptr;
    QPushButton *BSchliessen = nullptr;   // cancel

    // Fills the controls from the last search and replacement, the search text selected;
    // a selection that is a match is the current match.
    void Prepare();

    void BWeitersuchenClick();
    // Replaces the current match, then finds the next.
    void BErsetzenClick();
    void BAlleErsetzenClick();
    void BSchliessenClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Keeps the fields as the last search and replacement; false with nothing to look for.
    bool TakeFields();
    void FindNextMatch();
    void ShowCurrentMatch(const std::optional<SearchMatch> &match);
    void KeepMatchInSight();

    TEdit *Edit;
    std::optional<SearchMatch> CurrentMatch;
};

inline TErsetzenDlg *ErsetzenDlg = nullptr;
