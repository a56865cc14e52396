// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The panel "Ablauf" below the editor: where a stepping run waits ("Zeile N: TEXT", the
// line marked in the editor as well) and DOS's environment there, one row "NAME=WERT"
// each; at the end "Die Batchdatei ist beendet.". It shows when a stepping run starts
// and never takes the keyboard. The newest stepping run is the one followed.
#include <QDockWidget>

#include "platform/SteppingRun.h"

#include <cstddef>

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

private:
    void LaufBegonnen(int run);
    void ZeileWartet(std::size_t line, const QStringList &environment);
    void LaufBeendet();
    void ShowPanel();

    QMainWindow *MainWindow;
    TEdit *Edit;
    int Runs = 0;         // debug runs asked to be followed
    int FollowedRun = 0;  // the stepping run shown, 0 for none
    bool ShownBefore = false;
};
