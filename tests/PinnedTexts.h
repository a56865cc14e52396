// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's German messages as the tests expect them, written out here rather than
// taken from the program, so that a changed text fails a test.
#include <QString>

namespace pinned {

// Constants holding message texts for a failed start, a missing terminal or DOSBox, a quotation
// mark in a path, a failed save or open, and a changed row. They are inline, so several test
// sources can include them without clashing definitions.
inline const QString LaunchFailed = QStringLiteral("Der Befehlsinterpreter konnte nicht gestartet werden.");
// The adjacent literals join into one string with nothing put between them, so the space before a
// closing quote is part of the text. The line breaks count as well in an exact comparison.
inline const QString TerminalMissing = QStringLiteral(
    "Der gewählte Befehlsinterpreter ist ein Linux-Programm und läuft in einem Terminalfenster, "
    "aber es wurde keines gefunden: weder \"x-terminal-emulator\" noch \"xterm\".\n\n"
    "Unter Debian installieren Sie xterm im Terminal mit dem Befehl\n"
    "sudo apt install xterm");
inline const QString DosBoxMissing = QStringLiteral(
    "DOS-Programme wie 4DOS.COM oder NDOS.COM und der COMMAND.COM von DOS laufen unter Linux in "
    "DOSBox, und DOSBox ist nicht installiert.\n\n"
    "Unter Debian installieren Sie DOSBox im Terminal mit dem Befehl\n"
    "sudo apt install dosbox");
// This text is about the file's own name and advises renaming the file; QuoteInFolder is its
// counterpart for a quotation mark in the path above the file.
inline const QString QuoteInName = QStringLiteral(
    "Der Dateiname enthält ein Anführungszeichen (\"). Eine solche Datei kann nicht gestartet "
    "werden, denn das Anführungszeichen würde den Dateinamen im Aufruf des Befehlsinterpreters "
    "beenden. Bitte benennen Sie die Datei um, oder speichern Sie sie mit \"Speichern unter...\" "
    "unter einem Namen ohne Anführungszeichen.");
inline const QString QuoteInFolder = QStringLiteral(
    "Der Pfad des Ordners, in dem die Datei liegt, enthält ein Anführungszeichen (\"). Eine Datei "
    "in diesem Ordner kann nicht gestartet werden, denn das Anführungszeichen würde den Dateinamen im "
    "Aufruf des Befehlsinterpreters beenden. Bitte benennen Sie den Ordner um, oder speichern Sie die "
    "Datei mit \"Speichern unter...\" in einem Ordner ohne Anführungszeichen im Pfad.");
inline const QString SaveFailed = QStringLiteral(
    "Es konnte nicht gespeichert werden. Das Ziellaufwerk ist voll oder die Datei ist schreibgeschützt.");
// %1: the file's path.
inline const QString CannotOpen = QStringLiteral("Datei %1 kann nicht geöffnet werden.");
// The dash is an en dash, not a hyphen, and an exact comparison tells them apart.
inline const QString ChangedRow = QStringLiteral("Geändert – F8 prüft erneut.");

} // namespace pinned
