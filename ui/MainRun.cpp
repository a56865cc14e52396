// Running the document: the interpreter's folder, the launch and what its failures say,
// and the check before a run.
#include "ui/MainUnit.h"

#include "core/CommandLine.h"
#include "core/Configuration.h"
#include "platform/Launch.h"
#include "platform/MessageBoxes.h"
#include "ui/PruefergebnisUnit.h"

#include <QFileInfo>

#include <vector>

namespace {

const QString LaunchFailed = QStringLiteral("Der Befehlsinterpreter konnte nicht gestartet werden.");
// The information boxes that follow the launch error and say what is missing.
// %1 is the user's Tamrel DOS folder.
const QString SteppingInterpreterNeeded = QStringLiteral(
    "Der Debug-Modus braucht einen eigenen DOS-Befehlsinterpreter, der die Batchdatei Zeile für "
    "Zeile ausführen kann, zum Beispiel den COMMAND.COM von FreeDOS oder 4DOS. Die eingebaute "
    "Befehlszeile von DOSBox kann das nicht.\n\n"
    "Den COMMAND.COM von FreeDOS gibt es in den Paketen des FreeDOS-Projekts (Paket FreeCOM). "
    "Legen Sie ihn mit dem Dateinamen COMMAND.COM in den Ordner\n%1\n(Tamrel legt diesen Ordner "
    "nicht selbst an) oder in einen Ordner des Suchpfads (PATH).\n\n"
    "Für NDOS oder 4DOS wählen Sie in den Einstellungen \"Alternativer Befehlsinterpreter\" und "
    "geben unter \"Pfad:\" den Ordner an, in dem NDOS.COM oder 4DOS.COM liegt; auch im Ordner "
    "oben werden sie gefunden.");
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

// The alternative interpreters may live in a folder of their own, looked in before PATH.
QString InterpreterFolder()
{
    const bool alternative = Interpreter == QLatin1String(core::InterpreterNames[1])
                             || Interpreter == QLatin1String(core::InterpreterNames[2]);
    return alternative && QFileInfo(InterpreterPath).isDir() ? InterpreterPath : QString();
}

// What the information box after the launch error says, by the launch's result; a debug
// run may need more than a normal run. A result not listed has no such box.
struct LaunchHint {
    platform::LaunchResult result;
    QString afterRun;
    QString afterDebugRun;
};

std::vector<LaunchHint> LaunchHints()
{
    const QString stepping = SteppingInterpreterNeeded.arg(platform::TamrelDosFolder());
    return {
        {platform::LaunchResult::NoDosBox, DosBoxMissing, DosBoxMissing + QStringLiteral("\n\n") + stepping},
        {platform::LaunchResult::NoTerminal, TerminalMissing, TerminalMissing},
        {platform::LaunchResult::NeedsSteppingInterpreter, stepping, stepping},
        {platform::LaunchResult::QuoteInName, QuoteInDocumentName, QuoteInDocumentName},
        {platform::LaunchResult::QuoteInFolder, QuoteInDocumentFolder, QuoteInDocumentFolder},
    };
}

void ShowLaunchFailure(TMain &main, platform::LaunchResult result, bool debugRun)
{
    platform::ShowError(&main, LaunchFailed);
    for (const LaunchHint &hint : LaunchHints()) {
        if (hint.result == result) {
            platform::ShowInformation(&main, debugRun ? hint.afterDebugRun : hint.afterRun);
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

// Saves, then starts the interpreter on the document. A failed or cancelled save does not
// stop the run: the save reports its own failure.
void RunDocument(TMain &main, bool debugRun)
{
    main.TBSpeichernClick();
    const platform::LaunchRequest request{Interpreter,      DocumentPath, StartParameter, InterpreterFolder(),
                                          debugRun,         CloseAfterRun, DocumentCharacterSet};
    RecordLaunch(request);
    const platform::LaunchResult result = platform::LaunchInterpreter(request);
    if (result != platform::LaunchResult::Started)
        ShowLaunchFailure(main, result, debugRun);
}

} // namespace

void TMain::TBStartClick() { RunDocument(*this, false); }

void TMain::TBDebugClick() { RunDocument(*this, true); }

void TMain::MPruefenClick() { Pruefergebnis->Pruefen(); }
