// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AblaufUnit.h"

#include "core/SteppingVariables.h"
#include "ui/editor/EditUnit.h"

#include <QListWidget>
#include <QMainWindow>

namespace {

// Shows where a stepping run stands and passes the user's commands on to it. Follow hands out
// three callbacks stamped with a run number: LaufBegonnen makes that number the followed one,
// ZeileWartet redraws the list at a stop, and LaufBeendet draws the end. Run is the object the
// commands go to, while FollowedRun decides which reports are let through. The editor translates
// between its own lines and the run's, counting from the MarkRunLines call at the start.
const QString PanelTitle = QStringLiteral("Ablauf");
const QString WaitingRow = QStringLiteral("Zeile %1: %2");
const QString CalledFileRow = QStringLiteral("%1, Zeile %2: %3");
const QString DeletedRow = QStringLiteral("Zeile gelöscht");
const QString ErrorLevelRow = QStringLiteral("ERRORLEVEL %1");
const QString RunRow = QStringLiteral("→ %1");
const QString EndRow = QStringLiteral("Die Batchdatei ist beendet.");
const QString AbortRow = QStringLiteral("Der Lauf wurde abgebrochen.");

// The panel's height when it first opens, and the least it keeps beside another panel, in
// rows of the list.
constexpr int FirstHeightInRows = 6;
constexpr int LeastHeightInRows = 4;

std::vector<std::string> StdRows(const QStringList &rows)
{
    std::vector<std::string> stdRows;
    for (const QString &row : rows)
        stdRows.push_back(row.toStdString());
    return stdRows;
}

// Font height times rows, plus the frame at top and bottom: 4 rows of a 16-pixel font in a 1-pixel
// frame make 66.
int HeightInRows(const QListWidget *list, int rows) { return list->fontMetrics().height() * rows + 2 * list->frameWidth(); }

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
    AblaufListe->setMinimumHeight(HeightInRows(AblaufListe, LeastHeightInRows));
    setWidget(AblaufListe);
    main->addDockWidget(Qt::BottomDockWidgetArea, this);
    // Through this hook changed stops reach a run that is already going, not just with the next
    // Fortsetzen.
    Edit->StopsChanged = [this] { StopsChanged(); };
    hide();
}

// Reports that reach the panel only while it lives, and only for the run it follows.
platform::SteppingReports TAblauf::Follow()
{
    // Counted up before use, so the first run is 1 and 0 stays free for none. The panel does not
    // switch yet; that waits for the start report.
    const int run = ++Runs;
    const QPointer<TAblauf> panel(this);
    return {
        [panel, run](platform::SteppingRun *stepping) {
            // No comparison with FollowedRun here, since this report is what sets it. If run 2
            // starts while run 1 is shown, run 1's later reports are dropped because 1 is no
            // longer the followed number.
            if (panel)
                panel->LaufBegonnen(run, stepping);
        },
        [panel, run](const platform::SteppingStop &stop) {
            if (panel && panel->FollowedRun == run)
                panel->ZeileWartet(stop);
        },
        [panel, run](const platform::SteppingEnd &end) {
            if (panel && panel->FollowedRun == run)
                panel->LaufBeendet(end);
        },
    };
}

// Run is a QPointer and turns null when the run object is destroyed, so it is tested before Live
// is asked.
bool TAblauf::LaufAktiv() const { return Run && Run->Live(); }

void TAblauf::Einzelschritt()
{
    if (LaufAktiv())
        Run->Step();
}

void TAblauf::Fortsetzen()
{
    if (LaufAktiv())
        Run->Continue(RunStops());
}

void TAblauf::BisZurEinfuegemarke()
{
    if (LaufAktiv())
        Run->RunTo(Edit->RunLineAt(Edit->CaretLine()));
}

void TAblauf::Abbrechen()
{
    if (Run)
        Run->Abort();
}

void TAblauf::Leeren()
{
    if (LaufAktiv())
        Run->Abort();
    // Cleared after Abort, so that late reports of the aborted run are ignored; whatever Abort
    // itself caused to be drawn goes with the clear below.
    FollowedRun = 0;
    Run = nullptr;
    Edit->MarkWaitingLine(-1);
    AblaufListe->clear();
}

// The run's lines are marked on the text it runs: the document was saved just before.
void TAblauf::LaufBegonnen(int run, platform::SteppingRun *stepping)
{
    FollowedRun = run;
    Run = stepping;
    // Together with the emptied environment this keeps the first stop from being compared with the
    // previous run's values.
    Stopped = false;
    LastEnvironment.clear();
    Edit->MarkRunLines();
    // Taken once at the start, so edits made during the run do not reorder the rows.
    NamesSet = core::NamesSet(Edit->Utf8Text());
    Edit->MarkWaitingLine(-1);
    AblaufListe->clear();
    ShowPanel();
}

void TAblauf::ZeileWartet(const platform::SteppingStop &stop)
{
    // Counted from 0 and negative when the line is gone, hence the + 1 for the row's text.
    const int documentLine = Edit->RunLineNow(stop.documentLine);
    Edit->MarkWaitingLine(documentLine);
    QString firstRow;
    if (stop.file != 0)
        firstRow = CalledFileRow.arg(stop.fileName).arg(stop.line).arg(stop.lineText);
    else if (documentLine < 0)
        firstRow = DeletedRow;
    else
        firstRow = WaitingRow.arg(documentLine + 1).arg(Edit->LineText(documentLine));
    // Without a result the row text is empty, and ShowState then leaves that row out.
    const auto asRun = core::LineAsRun(stop.lineText.toStdString(), StdRows(stop.environment));
    ShowState(firstRow, asRun ? RunRow.arg(QString::fromStdString(*asRun)) : QString(), stop.errorLevel,
              stop.environment);
}

void TAblauf::LaufBeendet(const platform::SteppingEnd &end)
{
    FollowedRun = 0;
    Edit->MarkWaitingLine(-1);
    const QString firstRow = end.completed ? EndRow : AbortRow;
    // A run that never stopped and brought no environment has no state to show, so the closing row
    // stands alone, without an ERRORLEVEL.
    if (!Stopped && end.environment.isEmpty()) {
        AblaufListe->clear();
        AblaufListe->addItem(firstRow);
        return;
    }
    ShowState(firstRow, QString(), end.errorLevel, end.environment);
}

void TAblauf::ShowState(const QString &firstRow, const QString &runRow, int errorLevel, const QStringList &environment)
{
    AblaufListe->clear();
    AblaufListe->addItem(firstRow);
    AblaufListe->addItem(ErrorLevelRow.arg(errorLevel));
    if (!runRow.isEmpty())
        AblaufListe->addItem(runRow);
    for (const std::string &row : core::RowsInOrder(StdRows(environment), NamesSet)) {
        auto *item = new QListWidgetItem(QString::fromStdString(row), AblaufListe);
        // Whole rows are compared: after A=1 at the last stop, A=2 is not found and turns bold,
        // and so does a newly added variable. A removed one is simply absent.
        if (Stopped && !LastEnvironment.contains(item->text())) {
            QFont font = item->font();
            font.setBold(true);
            item->setFont(font);
        }
    }
    // Both are set only after the loop, which still needs the previous stop's values.
    LastEnvironment = environment;
    Stopped = true;
}

// The editor's stops as the run counts its lines; a stop on a line added since counts for
// the next of the run's lines.
std::vector<std::size_t> TAblauf::RunStops() const
{
    std::vector<std::size_t> stops;
    for (const int line : Edit->StopLines()) {
        // A result of 0 means there is no run line for this stop, so it is left out. Two stops may
        // give the same number, which is then passed twice.
        const std::size_t runLine = Edit->RunLineAt(line);
        if (runLine != 0)
            stops.push_back(runLine);
    }
    return stops;
}

void TAblauf::StopsChanged()
{
    if (LaufAktiv())
        Run->StopsChanged(RunStops());
}

void TAblauf::ShowPanel()
{
    show();
    // Only the first showing sets a height, so one the user has dragged to survives later runs.
    if (ShownBefore)
        return;
    ShownBefore = true;
    MainWindow->resizeDocks({this}, {HeightInRows(AblaufListe, FirstHeightInRows)}, Qt::Vertical);
}
