// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PruefergebnisUnit.h"

#include "core/BatchCheck.h"
#include "ui/ApplicationState.h"
#include "ui/editor/EditUnit.h"
#include "ui/Utf16.h"

#include <QListWidget>
#include <QMainWindow>

#include <algorithm>

namespace {

const QString PanelTitle = QStringLiteral("Prüfergebnis");
const QString FindingRow = QStringLiteral("Zeile %1: %2");
const QString MoreFindingsRow = QStringLiteral("… und %1 weitere");
const QString NoFindingsRow = QStringLiteral("Keine Probleme gefunden.");
const QString ChangedRow = QStringLiteral("Geändert – F8 prüft erneut.");

// The panel's height when it first opens, in rows of the list.
constexpr int FirstHeightInRows = 6;

} // namespace

// The list is filled only by a check. From then on the editor's textChanged signal decides how
// long the rows stay valid.
TPruefergebnis::TPruefergebnis(QMainWindow *main, TEdit *edit)
    : QDockWidget(PanelTitle, main), MainWindow(main), Edit(edit)
{
    setObjectName(QStringLiteral("Pruefergebnis"));
    // A floating panel would take the keyboard away from the editor, so it stays docked.
    setFeatures(QDockWidget::DockWidgetClosable);
    setAllowedAreas(Qt::BottomDockWidgetArea);
    setFocusPolicy(Qt::NoFocus);
    PruefListe = new QListWidget(this);
    PruefListe->setObjectName(QStringLiteral("PruefListe"));
    PruefListe->setAccessibleName(PanelTitle);
    PruefListe->setFocusPolicy(Qt::NoFocus);
    // Rows are single lines of equal height, so the view need not measure each of up to 1001
    // items.
    PruefListe->setUniformItemSizes(true);
    // Beside the panel "Ablauf" neither is squeezed below four rows.
    PruefListe->setMinimumHeight(PruefListe->fontMetrics().height() * 4 + 2 * PruefListe->frameWidth());
    setWidget(PruefListe);
    main->addDockWidget(Qt::BottomDockWidgetArea, this);
    hide();
    connect(PruefListe, &QListWidget::itemClicked, this, &TPruefergebnis::PruefListeClick);
    connect(Edit, &QsciScintilla::textChanged, this, &TPruefergebnis::DokumentGeaendert);
}

void TPruefergebnis::Pruefen()
{
    // Utf16View only points into this string, so it must live until the check has returned.
    const QString text = Edit->PlainText();
    const std::vector<core::BatchFinding> findings =
        core::CheckBatchFile(Utf16View(text), core::DialectOf(Interpreter.toStdString()), DocumentCharacterSet);
    // Takes the line of each finding, also of those that get no row, so that GoToNextFinding can
    // reach them.
    FindingLines.clear();
    FindingLines.reserve(findings.size());
    for (const core::BatchFinding &finding : findings)
        FindingLines.push_back(finding.Line);

    PruefListe->clear();
    // With 1200 findings the list gets 1000 rows and then "… und 200 weitere".
    const size_t rows = std::min(findings.size(), size_t(MaxRows));
    for (size_t i = 0; i < rows; ++i) {
        // The message is inserted last, so a "%1" inside it is not mistaken for a placeholder.
        auto *item = new QListWidgetItem(
            FindingRow.arg(findings[i].Line).arg(QString::fromStdString(core::FindingMessage(findings[i]))));
        // Only finding rows carry a line number, counted from 1. The other rows have no data,
        // which PruefListeClick reads as 0 and ignores.
        item->setData(Qt::UserRole, qulonglong(findings[i].Line));
        item->setToolTip(item->text()); // the whole message, where the panel is too narrow for it
        PruefListe->addItem(item);
    }
    if (findings.size() > rows)
        PruefListe->addItem(MoreFindingsRow.arg(findings.size() - rows));
    if (findings.empty())
        PruefListe->addItem(NoFindingsRow);
    // From here on the next text change makes DokumentGeaendert discard the rows.
    ShowsResult = true;
    ShowPanel();
    GoToNextFinding();
    Edit->setFocus();
}

// Sets the height at the first opening only, so a height the user drags later is kept. With a font
// height of 16 and a frame of 1, that is 16 * 6 + 2 = 98 pixels.
void TPruefergebnis::ShowPanel()
{
    show();
    if (ShownBefore)
        return;
    ShownBefore = true;
    const int height = PruefListe->fontMetrics().height() * FirstHeightInRows + 2 * PruefListe->frameWidth();
    MainWindow->resizeDocks({this}, {height}, Qt::Vertical);
}

void TPruefergebnis::GoToNextFinding()
{
    if (FindingLines.empty())
        return;
    // The editor counts lines from 0, the findings from 1.
    const size_t caretLine = size_t(Edit->CaretLine()) + 1;
    auto next = std::upper_bound(FindingLines.begin(), FindingLines.end(), caretLine);
    if (next == FindingLines.end())
        next = FindingLines.begin();
    SelectLine(*next);
    const auto row = next - FindingLines.begin();
    // A finding beyond the last row has none to mark; index 1000 would highlight the "weitere" row
    // instead.
    if (row < MaxRows)
        PruefListe->setCurrentRow(int(row));
}

void TPruefergebnis::PruefListeClick(QListWidgetItem *item)
{
    const qulonglong line = item->data(Qt::UserRole).toULongLong();
    if (line > 0)
        SelectLine(size_t(line));
    Edit->setFocus();
}

// The caret goes to the start of the line, and the line is selected.
void TPruefergebnis::SelectLine(size_t line) { Edit->SelectLine(int(line - 1)); }

// With the flag off, later edits add no "Geändert" row to the emptied list.
void TPruefergebnis::Leeren()
{
    ShowsResult = false;
    FindingLines.clear();
    PruefListe->clear();
}

// The rows belong to the text they were found in.
void TPruefergebnis::DokumentGeaendert()
{
    if (!ShowsResult)
        return;
    // Later edits return at the check above, so the notice is added once per check, not at each
    // keystroke.
    ShowsResult = false;
    FindingLines.clear();
    PruefListe->clear();
    PruefListe->addItem(ChangedRow);
}
