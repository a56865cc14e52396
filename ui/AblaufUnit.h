// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The panel "Ablauf" below the editor, which follows a debug run through DOSBox's own
// shell and steers it. Where the run waits: "Zeile N: TEXT" (the line as the editor has it
// now, marked there as well; "Zeile gelöscht" when it is gone), or "HILFE.BAT, Zeile 3:
// TEXT" in a called batch file, while the mark stays on the document's CALL line; then
// "ERRORLEVEL N"; "→ TEXT", the line as DOS runs it, where it names variables; then DOS's
// environment, first the variables the document sets, in its order, a value changed since
// the last stop in bold. At the end the last state stays under "Die Batchdatei ist
// beendet." or "Der Lauf wurde abgebrochen.". It shows when a run starts and never takes
// the keyboard. The newest stepping run is the one followed.
#include <QDockWidget>
#include <QPointer>

#include "platform/SteppingRun.h"

#include <cstddef>
#include <string>
#include <vector>

class QListWidget;
class QMainWindow;
class TEdit;

class TAblauf : public QDockWidget
{
    Q_OBJECT

public:
    // Docks itself below the editor of main, hidden until a stepping run starts.
    TAblauf(QMainWindow *main, TEdit *edit);

    QListWidget *AblaufListe = nullptr;

    // What a debug run is to tell the panel, should it become a stepping run.
    platform::SteppingReports Follow();

    // Whether the followed run's batch file still runs or waits.
    bool LaufAktiv() const;
    // The controls of the followed run; each does nothing without one.
    void Einzelschritt();
    void Fortsetzen();
    void BisZurEinfuegemarke();
    void Abbrechen();

    // Another text is the document now (New, Open): the rows go, and a run still going
    // ends, since nothing could steer it any more.
    void Leeren();

private:
    void LaufBegonnen(int run, platform::SteppingRun *stepping);
    void ZeileWartet(const platform::SteppingStop &stop);
    void LaufBeendet(const platform::SteppingEnd &end);
    void ShowState(const QString &firstRow, const QString &runRow, int errorLevel, const QStringList &environment);
    std::vector<std::size_t> RunStops() const;
    void StopsChanged();
    void ShowPanel();

    QMainWindow *MainWindow;
    TEdit *Edit;
    int Runs = 0;         // debug runs asked to be followed
    int FollowedRun = 0;  // the stepping run shown, 0 for none
    QPointer<platform::SteppingRun> Run;
    std::vector<std::string> NamesSet; // by the document, in its order
    QStringList LastEnvironment;       // at the last stop
    bool Stopped = false;              // the run has waited or told its end
    bool ShownBefore = false;
};
