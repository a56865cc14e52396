// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The panel "Prüfergebnis" below the editor: what the batch check found, one row per
// finding. The keyboard stays in the editor: a click on a row selects that line there,
// and each check moves the caret on to the next finding.
#include <QDockWidget>

#include <cstddef>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QMainWindow;
class QPoint;
class TEdit;

class TPruefergebnis : public QDockWidget
{
    Q_OBJECT

public:
    // Docks itself below the editor of main, hidden until the first check.
    TPruefergebnis(QMainWindow *main, TEdit *edit);

    QListWidget *PruefListe = nullptr;

    // Checks the editor's text for the chosen interpreter, shows the findings and puts the
    // caret on the first finding below the caret's line, wrapping to the first.
    void Pruefen();
    void PruefListeClick(QListWidgetItem *item);
    // The rows' context menu: "&Hilfe zu dieser Meldung" opens the help at the row's rule.
    void PruefListeContextMenu(const QPoint &position);
    // Another text is the document now (New, Open): no rows are left of the one before.
    void Leeren();

    // The most rows of findings; one more row says how many are left out.
    static constexpr int MaxRows = 1000;

private:
    void DokumentGeaendert();
    void ShowPanel();
    void GoToNextFinding();
    void SelectLine(std::size_t line);

    QMainWindow *MainWindow;
    TEdit *Edit;
    std::vector<std::size_t> FindingLines; // of every finding, in order, also beyond the rows
    bool ShowsResult = false;
    bool ShownBefore = false;
};
