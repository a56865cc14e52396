// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SuchenDlgUnit.h"

#include "platform/Dialogs.h"
#include "ui/ApplicationState.h"
#include "ui/editor/EditSearch.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString Caption = QStringLiteral("Suchen");
const QString SuchenText = QStringLiteral("&Suchen nach:");
const QString GrossText = QStringLiteral("&Groß-/Kleinschreibung beachten");
const QString WortText = QStringLiteral("&Nur ganze Wörter");
const QString WeitersuchenText = QStringLiteral("&Weitersuchen");
const QString AbbrechenText = QStringLiteral("Abbrechen");

} // namespace

// Builds the controls without any search values; Prepare fills them in.
TSuchenDlg::TSuchenDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SuchenDlg"));
    platform::MakeDialogFrame(*this, 376, 92, Caption);

    LSuchen = new QLabel(SuchenText, this);
    platform::PlaceControl(*LSuchen, "LSuchen", SuchenText, QRect(8, 11, 84, 16));
    ESuchen = new QLineEdit(this);
    platform::PlaceControl(*ESuchen, "ESuchen", SuchenText, QRect(94, 8, 176, 21));
    // The limit also cuts text set by the program, so Prepare cannot put in a longer one.
    ESuchen->setMaxLength(SearchTextLimit);
    // The label's mnemonic, Alt+S, moves the focus to its buddy, the input field.
    LSuchen->setBuddy(ESuchen);
    CBGross = new QCheckBox(GrossText, this);
    platform::PlaceControl(*CBGross, "CBGross", GrossText, QRect(8, 40, 262, 20));
    CBWort = new QCheckBox(WortText, this);
    platform::PlaceControl(*CBWort, "CBWort", WortText, QRect(8, 62, 262, 20));

    BWeitersuchen = new QPushButton(WeitersuchenText, this);
    platform::PlaceControl(*BWeitersuchen, "BWeitersuchen", WeitersuchenText, QRect(280, 8, 88, 25));
    // Enter in the input field therefore starts the search.
    BWeitersuchen->setDefault(true);
    BAbbrechen = new QPushButton(AbbrechenText, this);
    platform::PlaceControl(*BAbbrechen, "BAbbrechen", AbbrechenText, QRect(280, 38, 88, 25));
    connect(BWeitersuchen, &QPushButton::clicked, this, &TSuchenDlg::BWeitersuchenClick);
    connect(BAbbrechen, &QPushButton::clicked, this, &TSuchenDlg::BAbbrechenClick);
}

// Has to run before each showing: the controls keep their state when the dialog closes, so input
// from a cancelled search would otherwise reappear.
void TSuchenDlg::Prepare()
{
    ESuchen->setText(LastSearch.Text);
    CBGross->setChecked(LastSearch.MatchCase);
    CBWort->setChecked(LastSearch.WholeWords);
    // Comes after setText, which drops any selection. With everything selected, typing replaces
    // the old text at once.
    ESuchen->selectAll();
    ESuchen->setFocus();
}

// With nothing to look for, the dialog stays open.
void TSuchenDlg::BWeitersuchenClick()
{
    // Only a text of length zero is refused. Blanks are not trimmed, so a single space is a valid
    // search text.
    if (ESuchen->text().isEmpty())
        return;
    // Text and both options are replaced together, and before accept(), so whoever continues after
    // the dialog closes finds the new search complete.
    LastSearch = {ESuchen->text(), CBGross->isChecked(), CBWort->isChecked()};
    accept();
}

// Escape and the close box reject the dialog the same way; the last search stays.
void TSuchenDlg::BAbbrechenClick() { reject(); }
