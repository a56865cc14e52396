// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DosBoxLanguage.h"

#include "core/CodePage.h"
#include "core/DosBoxSettings.h"

#include <array>

namespace core {
namespace {

// The words are those of a German DOS where it has them ("Sprungmarke ... nicht gefunden",
// "Befehl oder Dateiname nicht gefunden"), as the batch check quotes them.
constexpr std::array Messages = {
    DosBoxMessage{"SHELL_ILLEGAL_PATH",
                  "Ungültiger Pfad.\n"},
    DosBoxMessage{"SHELL_ILLEGAL_SWITCH",
                  "Ungültiger Schalter: %s.\n"},
    DosBoxMessage{"SHELL_MISSING_PARAMETER",
                  "Erforderlicher Parameter fehlt.\n"},
    DosBoxMessage{"SHELL_CMD_ECHO_ON",
                  "ECHO ist eingeschaltet (ON).\n"},
    DosBoxMessage{"SHELL_CMD_ECHO_OFF",
                  "ECHO ist ausgeschaltet (OFF).\n"},
    DosBoxMessage{"SHELL_CMD_CHDIR_ERROR",
                  "Wechsel nach %s nicht möglich.\n"},
    DosBoxMessage{"SHELL_CMD_CHDIR_HINT",
                  "Ein anderes Laufwerk wählen Sie mit \x1b[31m%c:\x1b[0m\n"},
    DosBoxMessage{"SHELL_CMD_CHDIR_HINT_2",
                  "Der Ordnername ist länger als 8 Zeichen oder enthält Leerzeichen.\n"
                  "Versuchen Sie \x1b[31mcd %s\x1b[0m\n"},
    DosBoxMessage{"SHELL_CMD_CHDIR_HINT_3",
                  "Sie sind noch auf Laufwerk Z:. Wechseln Sie mit \x1b[31mC:\x1b[0m auf ein eingebundenes Laufwerk.\n"},
    DosBoxMessage{"SHELL_CMD_MKDIR_ERROR",
                  "Ordner %s kann nicht angelegt werden.\n"},
    DosBoxMessage{"SHELL_CMD_RMDIR_ERROR",
                  "Ordner %s kann nicht entfernt werden.\n"},
    DosBoxMessage{"SHELL_CMD_DEL_ERROR",
                  "%s kann nicht gelöscht werden.\n"},
    DosBoxMessage{"SHELL_SYNTAXERROR",
                  "Syntaxfehler.\n"},
    DosBoxMessage{"SHELL_CMD_SET_NOT_SET",
                  "Umgebungsvariable %s nicht definiert.\n"},
    DosBoxMessage{"SHELL_CMD_SET_OUT_OF_SPACE",
                  "Nicht genug Platz für Umgebungsvariablen.\n"},
    DosBoxMessage{"SHELL_CMD_IF_EXIST_MISSING_FILENAME",
                  "IF EXIST: Dateiname fehlt.\n"},
    DosBoxMessage{"SHELL_CMD_IF_ERRORLEVEL_MISSING_NUMBER",
                  "IF ERRORLEVEL: Zahl fehlt.\n"},
    DosBoxMessage{"SHELL_CMD_IF_ERRORLEVEL_INVALID_NUMBER",
                  "IF ERRORLEVEL: Ungültige Zahl.\n"},
    DosBoxMessage{"SHELL_CMD_GOTO_MISSING_LABEL",
                  "GOTO ohne Sprungmarke.\n"},
    DosBoxMessage{"SHELL_CMD_GOTO_LABEL_NOT_FOUND",
                  "GOTO: Sprungmarke %s nicht gefunden.\n"},
    DosBoxMessage{"SHELL_CMD_FILE_NOT_FOUND",
                  "Datei %s nicht gefunden.\n"},
    DosBoxMessage{"SHELL_CMD_FILE_EXISTS",
                  "Datei %s ist schon vorhanden.\n"},
    DosBoxMessage{"SHELL_CMD_DIR_INTRO",
                  "Verzeichnis von %s.\n"},
    DosBoxMessage{"SHELL_CMD_DIR_BYTES_USED",
                  "%5d Datei(en)       %17s Bytes.\n"},
    DosBoxMessage{"SHELL_CMD_DIR_BYTES_FREE",
                  "%5d Verzeichnis(se) %17s Bytes frei.\n"},
    DosBoxMessage{"SHELL_EXECUTE_DRIVE_NOT_FOUND",
                  "Laufwerk %c gibt es nicht!\n"
                  "Es muss erst mit \x1b[31mmount\x1b[0m eingebunden werden. Mehr dazu zeigen \x1b[1;33mintro\x1b[0m und \x1b[1;33mintro mount\x1b[0m.\n"},
    DosBoxMessage{"SHELL_EXECUTE_ILLEGAL_COMMAND",
                  "Befehl oder Dateiname nicht gefunden: %s.\n"},
    DosBoxMessage{"SHELL_CMD_PAUSE",
                  "Drücken Sie eine beliebige Taste . . .\n"},
    DosBoxMessage{"SHELL_CMD_COPY_FAILURE",
                  "Kopieren fehlgeschlagen: %s.\n"},
    DosBoxMessage{"SHELL_CMD_COPY_SUCCESS",
                  "   %d Datei(en) kopiert.\n"},
    DosBoxMessage{"SHELL_CMD_SUBST_NO_REMOVE",
                  "Ein Laufwerk zu entfernen geht nicht. Nichts geändert.\n"},
    DosBoxMessage{"SHELL_CMD_SUBST_FAILURE",
                  "SUBST ist fehlgeschlagen: Der Befehl ist fehlerhaft, oder das Ziellaufwerk ist schon belegt.\n"
                  "SUBST geht nur mit lokalen Laufwerken."},
    DosBoxMessage{"SHELL_CMD_VER_VER",
                  "DOSBox Version %s. Gemeldete DOS-Version %d.%02d.\n"},
    // The greeting in its frame, 68 columns inside, as wide as DOSBox's own.
    DosBoxMessage{"SHELL_STARTUP_BEGIN",
                  "\x1b[44;1m╔════════════════════════════════════════════════════════════════════╗\n"
                  "║ \x1b[32mWillkommen bei DOSBox v%-8s\x1b[37m                                    ║\n"
                  "║                                                                    ║\n"
                  "║ Eine kurze Einführung für neue Benutzer zeigt \x1b[33mINTRO\x1b[37m.               ║\n"
                  "║ Die Befehle der Shell zeigt \x1b[33mHELP\x1b[37m.                                  ║\n"
                  "║                                                                    ║\n"
                  "║ Die Geschwindigkeit der CPU stellen \x1b[31mStrg-F11\x1b[37m und \x1b[31mStrg-F12\x1b[37m ein.     ║\n"
                  "║ Die Tastenbelegung ändern Sie mit \x1b[31mStrg-F1\x1b[37m.                         ║\n"
                  "║ Mehr steht in der Datei \x1b[36mREADME\x1b[37m im Ordner von DOSBox.               ║\n"
                  "║                                                                    ║\n"},
    DosBoxMessage{"SHELL_STARTUP_END",
                  "║ \x1b[32mVIEL SPASS!\x1b[37m                                                        ║\n"
                  "║ \x1b[32mDas DOSBox-Team \x1b[33mhttp://www.dosbox.com\x1b[37m                              ║\n"
                  "╚════════════════════════════════════════════════════════════════════╝\x1b[0m\n"},
};

} // namespace

// The span looks straight at the constexpr array, which lives as long as the program, so callers
// may keep it and the string views inside it without copying. Order and content match what
// GermanLanguageFile writes, since both use the same array, but the texts here are still UTF-8.
std::span<const DosBoxMessage> GermanDosBoxMessages() { return Messages; }

// Each entry is appended as one block. SHELL_ILLEGAL_PATH, for example, gives four lines:
// ":SHELL_ILLEGAL_PATH", "Ungültiger Pfad.", an empty line and ".". The result is a string of code
// page 850 bytes, in which an umlaut is one byte; treating it as UTF-8 or converting it again
// would spoil it.
std::string GermanLanguageFile()
{
    std::string file;
    for (const DosBoxMessage &message : Messages) {
        // The colon has to be the first character of its line. It is, because the file starts
        // empty and each block ends with a line break. The name needs no conversion: the names in
        // the array are plain ASCII, the same bytes in code page 850.
        file += ':';
        file += message.name;
        file += '\n';
        // A frame character such as "═" takes three bytes in UTF-8 but one in code page 850, so
        // the greeting's frame becomes 70 characters of one byte each, 68 inside and two for the
        // sides. New texts should keep to characters that code page 850 has, as the present ones
        // do.
        file += Utf8ToBytes(CharacterSet::Oem850, message.text);
        // The first line break here is the one the reader leaves out. A text that ends in "\n"
        // therefore gets an empty line before the "." and keeps its own break, while
        // SHELL_CMD_SUBST_FAILURE, which has none, comes back without one. Dropping that first
        // break would glue the "." to such a text, and the message would not end there. For the
        // same reason no text may contain a line that is just ".".
        file += "\n.\n";
    }
    return file;
}

// The parsing is left to DosBoxSetting, so a "language=" with only blanks after it counts as not
// set, a later empty setting cancels an earlier one, and a "language" line in another section is
// not seen.
bool NamesLanguage(std::string_view dosBoxConfiguration)
{
    return !DosBoxSetting(dosBoxConfiguration, "dosbox", "language").empty();
}

} // namespace core
