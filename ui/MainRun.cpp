// SPDX-License-Identifier: GPL-3.0-or-later
// Running the document: the interpreter's folder, the launch and what its failures say,
// and the check before a run.
#include "ui/MainUnit.h"

#include "core/CommandLine.h"
#include "core/Configuration.h"
#include "platform/Launch.h"
#include "platform/MessageBoxes.h"
#include "ui/AblaufUnit.h"
#include "ui/PruefergebnisUnit.h"

#include <QFileInfo>

#include <optional>
#include <vector>

namespace {

const QString LaunchFailed = QStringLiteral("Der Befehlsinterpreter konnte nicht gestartet werden.");
// The information boxes that follow the launch error and say what is missing.
const QString DosBoxMissing = QStringLiteral(
    "DOS-Programme wie 4DOS.COM oder NDOS.COM und der COMMAND.COM von DOS laufen unter Linux in "
    "DOSBox, und DOSBox ist nicht installiert.\n\n"
    "Unter Debian installieren Sie DOSBox im Terminal mit dem Befehl\n"
    "sudo apt install dosbox");
const QString TerminalMissing = QStringLiteral(
    "Der gewählte Befehlsinterpreter ist ein Linux-Programm und läuft in einem Terminalfenster, "
    "aber es wurde keines gefunden: weder \"x-terminal-emulator\" noch \"xterm\".\n\n"
    "Unter Debian installieren Sie xterm im Terminal mit dem Befehl\n"
    "sudo apt install xterm");
const QString QuoteInDocumentName = QStringLiteral(
    "Der Dateiname enthält ein Anführungszeichen (\"). Eine solche Datei kann nicht gestartet "
    "werden, denn das Anführungszeichen würde den Dateinamen im Aufruf des Befehlsinterpreters "
    "beenden. Bitte benennen Sie die Datei um, oder speichern Sie sie mit \"Speichern unter...\" "
    "unter einem Namen ohne Anführungszeichen.");
const QString QuoteInDocumentFolder = QStringLiteral(
    "Der Pfad des Ordners, in dem die Datei liegt, enthält ein Anführungszeichen (\"). Eine Datei "
    "in diesem Ordner kann nicht gestartet werden, denn das Anführungszeichen würde den Dateinamen im "
    "Aufruf des Befehlsinterpreters beenden. Bitte benennen Sie den Ordner um, oder speichern Sie die "
    "Datei mit \"Speichern unter...\" in einem Ordner ohne Anführungszeichen im Pfad.");

// %1: the document's name.
const QString TooLargeToStep = QStringLiteral(
    "%1 ist zu groß, um sie Zeile für Zeile auszuführen (höchstens 8 MB). „Starten“ (F9) führt sie aus.");
// %1: the path of the user's DOSBox settings.
const QString SettingsUnreadable =
    QStringLiteral("Die DOSBox-Einstellungen %1 sind keine lesbare Datei; DOSBox startet ohne sie.");

// The alternative interpreters may live in a folder of their own, looked in before PATH.
QString InterpreterFolder()
{
    const bool alternative = Interpreter == QLatin1String(core::InterpreterNames[1])
                             || Interpreter == QLatin1String(core::InterpreterNames[2]);
    return alternative && QFileInfo(InterpreterPath).isDir() ? InterpreterPath : QString();
}

// What the information box after the launch error says, by the launch's result. A result
// not listed has no such box.
struct LaunchHint {
    platform::LaunchResult result;
    QString text;
};

std::vector<LaunchHint> LaunchHints()
{
    return {
        {platform::LaunchResult::NoDosBox, DosBoxMissing},
        {platform::LaunchResult::NoTerminal, TerminalMissing},
        {platform::LaunchResult::QuoteInName, QuoteInDocumentName},
        {platform::LaunchResult::QuoteInFolder, QuoteInDocumentFolder},
    };
}

void ShowLaunchFailure(TMain &main, platform::LaunchResult result)
{
    // The run was never tried: a plain run would take the file.
    if (result == platform::LaunchResult::TooLargeToStep) {
        platform::ShowInformation(&main, TooLargeToStep.arg(DocumentName));
        return;
    }
    platform::ShowError(&main, LaunchFailed);
    for (const LaunchHint &hint : LaunchHints()) {
        if (hint.result == result) {
            platform::ShowInformation(&main, hint.text);
            return;
        }
    }
}

// LaunchFile, SwitchLetter and LaunchParameters: what the request starts, as one text.
void RecordLaunch(const platform::LaunchRequest &request)
{
    const core::CommandLine line = core::BuildCommandLine(request.debugRun, request.closeAfterRun,
                                                          request.documentPath.toStdString(),
                                                          request.parameter.toStdString());
    LaunchFile = request.program;
    SwitchLetter = QLatin1Char(line.SwitchLetter);
    LaunchParameters = QString::fromStdString(line.LaunchParameters);
}

// The editor's stops as the launch counts lines, from 1.
std::vector<std::size_t> Stops(const TEdit &edit)
{
    std::vector<std::size_t> stops;
    for (const int line : edit.StopLines())
        stops.push_back(std::size_t(line) + 1);
    return stops;
}

// Saves, then starts the interpreter on the document. A failed or cancelled save does not
// stop the run: the save reports its own failure. A debug run that DOSBox's own shell
// takes waits at the stops (the editor's, unless given) and is followed in the panel
// "Ablauf". A line to run to is where the run waits, whatever the stops.
void RunDocument(TMain &main, bool debugRun, std::optional<std::size_t> toLine = std::nullopt)
{
    main.TBSpeichernClick();
    platform::LaunchRequest request{Interpreter,      DocumentPath, StartParameter, InterpreterFolder(),
                                    debugRun,         CloseAfterRun, DocumentCharacterSet};
    request.startedWithoutSettings = [&main](const QString &settingsFile) {
        platform::ShowInformation(&main, SettingsUnreadable.arg(settingsFile));
    };
    if (debugRun) {
        request.stops = toLine ? std::vector<std::size_t>{*toLine} : Stops(*main.Edit);
        request.toLine = toLine.has_value();
        request.stepping = main.Ablauf->Follow();
    }
    RecordLaunch(request);
    const platform::LaunchResult result = platform::LaunchInterpreter(request);
    if (result != platform::LaunchResult::Started)
        ShowLaunchFailure(main, result);
}

} // namespace

// While a debug run goes, its keys steer it: F7 steps and F9 goes on; no second run starts.
void TMain::TBStartClick()
{
    if (Ablauf->LaufAktiv())
        Ablauf->Fortsetzen();
    else
        RunDocument(*this, false);
}

void TMain::TBDebugClick()
{
    if (Ablauf->LaufAktiv())
        Ablauf->Einzelschritt();
    else
        RunDocument(*this, true);
}

void TMain::MEinzelschrittClick() { TBDebugClick(); }

void TMain::MFortsetzenClick() { Ablauf->Fortsetzen(); }

// Without a run, a debug run starts that waits at the caret's line only.
void TMain::MBisEinfuegemarkeClick()
{
    if (Ablauf->LaufAktiv())
        Ablauf->BisZurEinfuegemarke();
    else
        RunDocument(*this, true, std::size_t(Edit->CaretLine()) + 1);
}

void TMain::MAbbrechenClick() { Ablauf->Abbrechen(); }

void TMain::MPruefenClick() { Pruefergebnis->Pruefen(); }

void TMain::MHaltepunktClick() { Edit->ToggleStop(Edit->CaretLine()); }
