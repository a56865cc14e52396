// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ErsetzenDlgUnit.h"

#include "platform/Dialogs.h"
#include "platform/MessageBoxes.h"
#include "ui/ApplicationState.h"
#include "ui/editor/EditSearch.h"
#include "ui/WrapNotice.h"
#include "ui/editor/EditUnit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// The letter after "&" is the Alt shortcut. S, D, G, N, W, E and A are each used once; a repeated
// letter would make Qt move the focus between the controls instead of triggering one.
const QString Caption = QStringLiteral("Ersetzen");
const QString SuchenText = QStringLiteral("&Suchen nach:");
const QString ErsetzenDurchText = QStringLiteral("Ersetzen &durch:");
const QString GrossText = QStringLiteral("&Groß-/Kleinschreibung beachten");
const QString WortText = QStringLiteral("&Nur ganze Wörter");
const QString WeitersuchenText = QStringLiteral("&Weitersuchen");
const QString ErsetzenText = QStringLiteral("&Ersetzen");
const QString AlleErsetzenText = QStringLiteral("&Alle ersetzen");
const QString SchliessenText = QStringLiteral("Schließen");

} // namespace

// The controls have fixed places within 376 by 128, and the lowest, LHinweis, ends at 113 + 14 =
// 127, so another row needs a taller frame. Qt's tab order follows the order of creation here.
TErsetzenDlg::TErsetzenDlg(QWidget *parent, TEdit *edit) : QDialog(parent), Edit(edit)
{
    setObjectName(QStringLiteral("ErsetzenDlg"));
    platform::MakeDialogFrame(*this, 376, 128, Caption);

    LSuchen = new QLabel(SuchenText, this);
    platform::PlaceControl(*LSuchen, "LSuchen", SuchenText, QRect(8, 11, 96, 16));
    ESuchen = new QLineEdit(this);
    platform::PlaceControl(*ESuchen, "ESuchen", SuchenText, QRect(106, 8, 164, 21));
    LSuchen->setBuddy(ESuchen);
    LErsetzen = new QLabel(ErsetzenDurchText, this);
    platform::PlaceControl(*LErsetzen, "LErsetzen", ErsetzenDurchText, QRect(8, 39, 96, 16));
    EErsetzen = new QLineEdit(this);
    platform::PlaceControl(*EErsetzen, "EErsetzen", ErsetzenDurchText, QRect(106, 36, 164, 21));
    LErsetzen->setBuddy(EErsetzen);
    CBGross = new QCheckBox(GrossText, this);
    platform::PlaceControl(*CBGross, "CBGross", GrossText, QRect(8, 70, 262, 20));
    CBWort = new QCheckBox(WortText, this);
    platform::PlaceControl(*CBWort, "CBWort", WortText, QRect(8, 92, 262, 20));
    LHinweis = new QLabel(this);
    LHinweis->setObjectName(QStringLiteral("LHinweis"));
    LHinweis->setGeometry(QRect(8, 113, 262, 14));
    // The limit also cuts longer texts that Prepare puts into the fields.
    ESuchen->setMaxLength(SearchTextLimit);
    EErsetzen->setMaxLength(SearchTextLimit);

    BWeitersuchen = new QPushButton(WeitersuchenText, this);
    platform::PlaceControl(*BWeitersuchen, "BWeitersuchen", WeitersuchenText, QRect(280, 8, 88, 25));
    // Enter in either field therefore finds the next match and replaces nothing.
    BWeitersuchen->setDefault(true);
    BErsetzen = new QPushButton(ErsetzenText, this);
    platform::PlaceControl(*BErsetzen, "BErsetzen", ErsetzenText, QRect(280, 37, 88, 25));
    BAlleErsetzen = new QPushButton(AlleErsetzenText, this);
    platform::PlaceControl(*BAlleErsetzen, "BAlleErsetzen", AlleErsetzenText, QRect(280, 66, 88, 25));
    BSchliessen = new QPushButton(SchliessenText, this);
    platform::PlaceControl(*BSchliessen, "BSchliessen", SchliessenText, QRect(280, 95, 88, 25));
    connect(BWeitersuchen, &QPushButton::clicked, this, &TErsetzenDlg::BWeitersuchenClick);
    connect(BErsetzen, &QPushButton::clicked, this, &TErsetzenDlg::BErsetzenClick);
    connect(BAlleErsetzen, &QPushButton::clicked, this, &TErsetzenDlg::BAlleErsetzenClick);
    connect(BSchliessen, &QPushButton::clicked, this, &TErsetzenDlg::BSchliessenClick);
    // However the dialog closes, the editor shows no current match behind it any more.
    connect(this, &QDialog::finished, this, [this] {
        ShowCurrentMatch(std::nullopt);
        // The notice may be standing in a label elsewhere; it is taken down only if it is in this
        // dialog's.
        if (WrapNotice && WrapNotice->Shown() == LHinweis)
            WrapNotice->Hide();
    });
}

void TErsetzenDlg::Prepare()
{
    ESuchen->setText(LastSearch.Text);
    EErsetzen->setText(LastReplacement);
    CBGross->setChecked(LastSearch.MatchCase);
    CBWort->setChecked(LastSearch.WholeWords);
    ESuchen->selectAll();
    ESuchen->setFocus();
    // Without a matching selection this clears a mark left from before. Scrolling waits for
    // showEvent, because KeepMatchInSight does nothing while the dialog is invisible.
    ShowCurrentMatch(SelectedMatch(*Edit, LastSearch));
}

// Where the dialog opens is known only now.
void TErsetzenDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    KeepMatchInSight();
}

bool TErsetzenDlg::TakeFields()
{
    // The fields are stored even when the search text is empty and the result is false. An empty
    // replacement is no obstacle: it deletes the match.
    LastSearch = {ESuchen->text(), CBGross->isChecked(), CBWort->isChecked()};
    LastReplacement = EErsetzen->text();
    return !LastSearch.Text.isEmpty();
}

void TErsetzenDlg::FindNextMatch()
{
    // The old mark and notice go first, so a search without a result leaves neither standing
    // behind the message.
    ShowCurrentMatch(std::nullopt);
    WrapNotice->Hide();
    const std::optional<SearchMatch> match = FindNext(*Edit, LastSearch);
    if (!match) {
        platform::ShowInformation(this, NotFoundText(LastSearch.Text));
        return;
    }
    // The selection is what links the steps: BErsetzenClick later reads the match back from it
    // through SelectedMatch.
    SelectMatch(*Edit, *match);
    ShowCurrentMatch(match);
    KeepMatchInSight();
    if (match->Wrapped)
        WrapNotice->ShowIn(LHinweis);
}

void TErsetzenDlg::ShowCurrentMatch(const std::optional<SearchMatch> &match)
{
    // KeepMatchInSight works from this stored copy, so it has to be set before that is called.
    CurrentMatch = match;
    if (match)
        Edit->ShowCurrentMatch(match->Start, match->End);
    else
        Edit->ClearCurrentMatch();
}

// A current match behind the dialog would be no use: the text scrolls so that its line
// stands below the dialog, or above it, wherever the editor has room for a line. Where
// the text cannot scroll so far (a short one), the dialog moves below or above the line.
void TErsetzenDlg::KeepMatchInSight()
{
    if (!CurrentMatch || !isVisible())
        return;
    const long line =
        Edit->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(CurrentMatch->Start));
    const int lineHeight = int(Edit->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, static_cast<unsigned long>(line)));
    // The view is in screen coordinates, like frameGeometry, so that the two can be compared.
    const QRect view(Edit->viewport()->mapToGlobal(QPoint(0, 0)), Edit->viewport()->size());
    // Asks the editor anew at each call, since scrolling moves the match. Both messages take the
    // position as their second argument; the first is unused.
    const auto matchPlace = [&] {
        const auto at = [&](long position) {
            return QPoint(int(Edit->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position)),
                          int(Edit->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position)));
        };
        return QRect(at(CurrentMatch->Start), at(CurrentMatch->End) + QPoint(0, lineHeight)).translated(view.topLeft());
    };
    const auto hidden = [&] { return matchPlace().intersects(frameGeometry()); };
    // The line height is a divisor below, so zero must not get past this point.
    if (lineHeight <= 0 || !hidden())
        return;
    const QRect dialog = frameGeometry();
    const long firstLine = Edit->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    // Rows count from the top of the view. The row below is rounded up, the row above is the last
    // that ends before the dialog. With 16-pixel lines, the view's top at 100 and a dialog from
    // 200 to 299, rowBelow is (300 - 100 + 15) / 16 = 13, starting 208 into the view, and rowAbove
    // is 100 / 16 - 1 = 5, ending at 96.
    const int rowBelow = (dialog.bottom() + 1 - view.top() + lineHeight - 1) / lineHeight;
    const int rowAbove = (dialog.top() - view.top()) / lineHeight - 1;
    const int linesBelow = LinesKeptBelow(*Edit, int(line));
    for (const int row : {rowBelow, rowAbove}) {
        // A row is skipped if it lies above the view, if it and the lines to be kept below it do
        // not fit, or if the text has too few lines before the match. With two lines kept below,
        // row 13 needs 16 * 16 = 256 pixels; in a view 240 high only row 5 is tried.
        if (row < 0 || (row + 1 + linesBelow) * lineHeight > view.height() || line < row)
            continue;
        Edit->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(line - row));
        // Measured again rather than assumed, because the editor may stop scrolling early near the
        // end of the text.
        if (!hidden())
            return;
    }
    // Takes back the attempts at scrolling, so that the match is measured where the user last saw
    // it.
    Edit->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(firstLine));
    const QRect match = matchPlace();
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
    // One line height stays free between match and dialog. For a match from 180 to 196, 16-pixel
    // lines and a dialog 100 high, below is 196 + 1 + 16 = 213 and above is 180 - 16 - 100 = 64.
    const int below = match.bottom() + 1 + lineHeight;
    const int above = match.top() - lineHeight - dialog.height();
    // QRect's bottom is the last pixel inside, hence the + 1. The dialog moves only vertically,
    // and stays where it is if neither place fits on the screen.
    if (below + dialog.height() <= screen.bottom() + 1)
        move(pos() + QPoint(0, below - dialog.top()));
    else if (above >= screen.top())
        move(pos() + QPoint(0, above - dialog.top()));
}

void TErsetzenDlg::BWeitersuchenClick()
{
    if (TakeFields())
        FindNextMatch();
}

// A selection that is no match (none found yet, or the text was changed in the field) is
// left alone: the button then finds the next match first.
void TErsetzenDlg::BErsetzenClick()
{
    if (!TakeFields())
        return;
    // The match comes from the editor's present selection and the settings just taken, not from
    // CurrentMatch, so a changed search text or option counts at once.
    if (const std::optional<SearchMatch> match = SelectedMatch(*Edit, LastSearch))
        ReplaceMatch(*Edit, *match, LastReplacement);
    FindNextMatch();
}

void TErsetzenDlg::BAlleErsetzenClick()
{
    if (!TakeFields())
        return;
    Edit->ClearCurrentMatch();
    WrapNotice->Hide();
    const ReplaceAllOutcome outcome = ReplaceAll(*Edit, LastSearch, LastReplacement);
    // A refusal text takes the place of the count; without one the count is reported, even if it
    // is zero.
    if (!outcome.Refusal.isEmpty())
        platform::ShowError(this, outcome.Refusal);
    else
        platform::ShowInformation(this, ReplacedText(outcome.Count));
}

// Escape and the close box reject the dialog the same way.
void TErsetzenDlg::BSchliessenClick() { reject(); }
