// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AblaufUnit.h"

#include "ui/editor/EditUnit.h"

#include <QListWidget>
#include <QMainWindow>
#include <QPointer>

namespace {

const QString PanelTitle = QStringLiteral("Ablauf");
const QString WaitingRow = QStringLiteral("Zeile %1: %2");
const QString EndRow = QStringLiteral("Die Batchdatei ist beendet.");

// The panel's height when it first opens, in rows of the list.
constexpr int FirstHeightInRows = 6;

} // namespace

TAblauf::TAblauf(QMainWindow *main, TEdit *edit) : QDockWidget(PanelTitle, main), MainWindow(main), Edit(edit)
{
    setObjectName(QStringLiteral("Ablauf"));
    // A floating panel would take the keyboard away from the editor, so it stays docked.
    setFeatures(QDockWidget::DockWidgetClosable);
    setAllowedAreas(Qt::BottomDockWidgetArea);
    setFocusPolicy(Qt::NoFocus);
    AblaufListe = new QListWidget(this);
    AblaufListe->setObjectName(QStringLiteral("AblaufListe"));
    AblaufListe->setAccessibleName(PanelTitle);
    AblaufListe->setFocusPolicy(Qt::NoFocus);
    AblaufListe->setUniformItemSizes(true);
    setWidget(AblaufListe);
    main->addDockWidget(Qt::BottomDockWidgetArea, this);
    hide();
}

// Reports that reach the panel only while it lives, and only for the run it follows.
platform::SteppingReports TAblauf::Follow()
{
    const int run = ++Runs;
    const QPointer<TAblauf> panel(this);
    return {
        [panel, run] {
            if (panel)
                panel->LaufBegonnen(run);
        },
        [panel, run](std::size_t line, const QStringList &environment) {
            if (panel && panel->FollowedRun == run)
                panel->ZeileWartet(line, environment);
        },
        [panel, run] {
            if (panel && panel->FollowedRun == run)
                panel->LaufBeendet();
        },
    };
}

void TAblauf::LaufBegonnen(int run)
{
    FollowedRun = run;
    Edit->MarkWaitingLine(-1);
    AblaufListe->clear();
    ShowPanel();
}

// The mark and the row go by line number: the text may have been edited meanwhile.
void TAblauf::ZeileWartet(std::size_t line, const QStringList &environment)
{
    const int editorLine = int(line) - 1;
    Edit->MarkWaitingLine(editorLine);
    AblaufListe->clear();
    AblaufListe->addItem(WaitingRow.arg(line).arg(Edit->LineText(editorLine)));
    AblaufListe->addItems(environment);
}

void TAblauf::LaufBeendet()
{
    FollowedRun = 0;
    Edit->MarkWaitingLine(-1);
    AblaufListe->clear();
    AblaufListe->addItem(EndRow);
}

void TAblauf::ShowPanel()
{
    show();
    if (ShownBefore)
        return;
    ShownBefore = true;
    const int height = AblaufListe->fontMetrics().height() * FirstHeightInRows + 2 * AblaufListe->frameWidth();
    MainWindow->resizeDocks({this}, {height}, Qt::Vertical);
}
