// SPDX-License-Identifier: GPL-3.0-or-later
// The command catalogue against a copy of its table, compared in the bytes that a saved
// document holds (Windows-1252).
#include "core/CodePage.h"
#include "core/CommandCatalogue.h"

#include <QByteArray>
#include <QTest>

#include <string>
#include <vector>

namespace {

// The position in the table is the row number, so the order counts as much as the text. Bytes
// above 127 are written as hex escapes. Such an escape takes in every hex digit that follows it,
// so a literal is split where the next letter is one of a to f: "\xFC" "cken", but "\xE4uft" in
// one piece.
struct ExpectedCommand {
    const char *entry;
    const char *help;
};

// Windows-1252 bytes, so that an umlaut that the encoder would turn into "?" shows up.
const ExpectedCommand Expected[] = {
    {"@ECHO OFF",
     "@ECHO OFF schaltet die Anzeige der Befehle aus, wenn die Batchdatei l\xE4uft. Der Befehl selbst wird nicht angezeigt."},
    {"@ECHO ON",
     "@ECHO ON schaltet die Anzeige der Befehle ein. Der Befehl selbst wird nicht angezeigt."},
    {"ECHO OFF",
     "ECHO OFF schaltet die Anzeige der Befehle aus, der Befehl ECHO OFF wird noch angezeigt."},
    {"ECHO ON",
     "ECHO ON schaltet die Anzeige der Befehle ein. Der Befehl wird nicht angezeigt, wenn die Anzeige vorher mit ECHO OFF ausgeschaltet wurde."},
    {"ECHO ",
     "ECHO zeigt Text an. (z.B. ECHO Hallo zeigt \"Hallo\" an). ECHO ohne Text zeigt an, ob ECHO ein- oder ausgeschaltet ist."},
    {"ECHO.",
     "ECHO. erzeugt eine Leerzeile."},
    {"@",
     "@ bewirkt, da\xDF der aktuelle Befehl nicht angezeigt wird."},
    {"IF \"%1\"==\"\" ",
     "IF \"%1\"==\"/F\" BEFEHL ist ein Vergleich zwischen zwei Werten. %1 bezeichnet den 1. Parameter, z.B. Test /F. Ist der Vergleich erfolgreich, wird \"BEFEHL\" ausgef\xFChrt."},
    {"IF NOT \"%1\"==\"\" ",
     "IF NOT \"%1\"==\"/F\" BEFEHL ist dem vorigen Befehl gleich; der Befehl wird ausgef\xFChrt, wenn die Werte ungleich sind."},
    {"IF ERRORLEVEL 1",
     "IF ERRORLEVEL 1 BEFEHL ist eine Abfrage auf einen DOS-Fehler. 0 bedeutet kein Fehler. \"BEFEHL\" wird ausgef\xFChrt, wenn der Fehler aufgetreten ist."},
    {"IF NOT ERRORLEVEL 1",
     "IF NOT ERRORLEVEL 1 BEFEHL entspricht dem vorigen Befehl; der Befehl wird ausgef\xFChrt, wenn der Fehler nicht aufgetreten ist."},
    {"IF \"%COMSPEC%\"==\"C:\\COMMAND.COM\"",
     "IF \"%COMSPEC%\"==\"C:\\COMMAND.COM\" BEFEHL liest die SET-Variable COMSPEC. Ist sie identisch mit dem zweiten Wert, wird \"BEFEHL\" ausgef\xFChrt."},
    {"IF NOT \"%COMSPEC%\"==\"C:\\COMMAND.COM\"",
     "IF NOT \"%COMSPEC%\"==\"C:\\COMMAND.COM\" BEFEHL entspricht dem vorigen Befehl; \"BEFEHL\" wird jedoch ausgef\xFChrt, wenn die Werte nicht \xFC" "bereinstimmen."},
    {"IF EXIST ",
     "IF EXIST DATEI BEFEHL f\xFChrt \"BEFEHL\" dann aus, wenn \"DATEI\" existiert."},
    {"IF NOT EXIST ",
     "IF NOT EXIST DATEI BEFEHL f\xFChrt \"BEFEHL\" dann aus, wenn \"DATEI\" nicht existiert."},
    {"PAUSE",
     "PAUSE h\xE4lt die Ausf\xFChrung der Batch-Datei an und zeigt die Meldung \"Wenn bereit beliebige Taste dr\xFC" "cken\". Wird dann STRG+C gedr\xFC" "ckt, kann man den Vorgang abbrechen."},
    {"PAUSE >NUL",
     "PAUSE >NUL h\xE4lt wie bei PAUSE die Ausf\xFChrung an, gibt aber keine Meldung aus. Wenn Sie eine eigene Meldung w\xFCnschen, geben Sie in der Programmzeile davor eine mit \"ECHO\" an."},
    {"REM -------------------------  Abschnitt  -------------------------",
     "REM beginnt einen Kommentar. Sie k\xF6nnen damit die Batch-Datei \xFC" "bersichtlicher gestalten. W\xE4hrend der Ausf\xFChrung werden REM-Zeilen \xFC" "bersprungen."},
    {"GOTO",
     "GOTO weist an, an eine Sprungmarke zu springen (z.B. GOTO Ende). Die Sprungmarke beginnt mit einem Doppelpunkt (z.B. :Ende). Sinnvoll ist die Verwendung mit IF-Befehlen."},
    {":",
     ": ist eine Sprungmarke (z.B. :Ende). Siehe auch GOTO."},
    {"CLS",
     "CLS l\xF6scht den Bildschirm."},
    {"FOR %%a IN (*.*) DO ",
     "FOR %%a IN (*.*) DO BEFEHL f\xFChrt den Befehl \"BEFEHL\" mit allen Dateien in \"IN (*.*)\" aus. Ein sinnvoller Befehl w\xE4re z.B. FOR %%a IN (*.*) DO TYPE %%A. (Alle Dateien anzeigen)"},
    {"SHIFT",
     "SHIFT verschiebt die Parameter. Aus %2 wird %1, aus %1 wird %0. Der vorige Parameter %0 geht verloren. SHIFT ben\xF6tigen Sie, wenn Sie mit mehr als 9 Parametern arbeiten wollen."},
    {"BREAK ON",
     "BREAK ON schaltet die STRG+C-Kontrolle ein. DOS \xFC" "berpr\xFC" "ft dann immer, ob STRG+C gedr\xFC" "ckt wird."},
    {"BREAK OFF",
     "BREAK OFF schaltet die STRG+C-Kontrolle aus. DOS \xFC" "berpr\xFC" "ft nur bei Eingabeaufforderungen, ob STRG+C gedr\xFC" "ckt wird."},
    {"VERIFY ON",
     "VERIFY ON schaltet die Pr\xFC" "fung f\xFCr die Laufwerke ein. Jeder Schreibvorgang wird nochmals gepr\xFC" "ft."},
    {"VERIFY OFF",
     "VERIFY OFF schaltet die Pr\xFC" "fung f\xFCr die Laufwerke aus. Schreibvorg\xE4nge werden nicht gepr\xFC" "ft (schneller)."},
    {"PATH",
     "PATH definiert den DOS-Suchpfad. Der Pfad ist standardm\xE4\xDFig auf C:\\WINDOWS;C:\\WINDOWS\\COMMAND festgelegt. Das \";\" trennt die Suchverzeichnisse."},
    {"VER",
     "VER zeigt die aktuelle Betriebssystemversion an."},
    {"DIR ",
     "DIR zeigt das Inhaltsverzeichnis des aktuelle Laufwerks an."},
    {"COPY ",
     "COPY kopiert eine oder mehrere Dateien an eine andere Position."},
    {"DEL ",
     "DEL l\xF6scht die angegebene(n) Datei(en)."},
    {"REN",
     "REN benennt eine oder meherere Dateien um."},
    {"DATE ",
     "DATE zeigt das Systemdatum an und fordert eine neue Eingabe."},
    {"TIME ",
     "TIME zeigt die Systemzeit an und fordert eine neue Eingabe."},
    {"PROMPT $P$G",
     "PROMPT wechselt die Eingabeaufforderung. $P$G zeigt Laufwerk und Pfad sowie das \">\"-Zeichen nach Schema \"C:\\>\" an."},
    {"PROMPT $e[",
     "PROMPT $e[ erm\xF6glicht das Senden von ESC-Steuersequenzen f\xFCr den ANSI.SYS-Treiber."},
    {"CTTY ",
     "CTTY wechselt das aktuelle Eingabeger\xE4t CON (Tastatur). Benutzen Sie diesen Befehl mit Vorsicht! Wenn Sie einen Fehler machen, k\xF6nnen Sie keine Eingaben mehr vornehmen."},
};

// Brings the catalogue's UTF-8 to the one-byte form of the table: "ü" is the two bytes C3 BC
// before and the single byte FC after. The result is a QByteArray so that it can be compared with
// the table's columns, and it owns its bytes.
QByteArray ToAnsi(std::string_view utf8)
{
    return QByteArray::fromStdString(core::Utf8ToAnsi(utf8));
}

} // namespace

// The three tests complete each other. row() goes through the expected table, so it would not
// notice additional catalogue rows at the end; the comparison of sizes does. The last test does
// not use the table, so a blank lost in both places would still be found.
class CatalogueTest : public QObject
{
    Q_OBJECT

private slots:
    void sameRowsInSameOrder();
    void row_data();
    void row();
    void blanksAndSectionLine();
};

void CatalogueTest::sameRowsInSameOrder()
{
    QCOMPARE(core::CommandCatalogue.size(), std::size(Expected));
}

void CatalogueTest::row_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QByteArray>("help");
    // The index in front makes each row name unique and leads straight to the table row. The entry
    // is passed as an argument, not as the format, because entries such as IF "%1"=="" contain
    // percent signs that would be taken for placeholders.
    for (size_t i = 0; i < std::size(Expected); ++i)
        QTest::addRow("%zu %s", i, Expected[i].entry) << int(i) << QByteArray(Expected[i].entry)
                                                     << QByteArray(Expected[i].help);
}

void CatalogueTest::row()
{
    QFETCH(int, index);
    QFETCH(QByteArray, entry);
    QFETCH(QByteArray, help);
    // If the catalogue is shorter than the table, the row fails here instead of reading past the
    // end.
    QVERIFY(size_t(index) < core::CommandCatalogue.size());
    const core::CatalogueCommand &command = core::CommandCatalogue[size_t(index)];
    // Bytes are compared with their length, so "ECHO " with 5 bytes differs from "ECHO" with 4,
    // and a lost trailing blank is noticed.
    QCOMPARE(ToAnsi(command.Entry), entry);
    QCOMPARE(ToAnsi(command.HelpText), help);
}

// The trailing blanks and the section line are easy to lose in a copy; checked once more
// from their description.
void CatalogueTest::blanksAndSectionLine()
{
    // Collects row numbers instead of counting, so that a blank that moved from one entry to
    // another is found too.
    std::vector<size_t> endingInBlank;
    for (size_t i = 0; i < core::CommandCatalogue.size(); ++i) {
        const std::string_view entry = core::CommandCatalogue[i].Entry;
        // Rules out two blanks at the end, so each row collected below ends in exactly one.
        QVERIFY(!entry.ends_with("  "));
        if (entry.ends_with(' '))
            endingInBlank.push_back(i);
    }
    // Rows count from 0: 4 is "ECHO ", 37 is "CTTY ". Inserting or moving a catalogue row shifts
    // these numbers, and the list has to follow. The parentheses around the vector are needed
    // because the preprocessor would otherwise take the commas between the braces for further
    // macro arguments.
    QCOMPARE(endingInBlank, (std::vector<size_t>{4, 7, 8, 13, 14, 21, 29, 30, 31, 33, 34, 37}));
    // Round brackets matter here: with braces this would be a string of two characters, the one
    // with code 25 and a hyphen.
    const std::string hyphens(25, '-');
    // The catalogue's view is copied into a std::string so that both sides have the same type, as
    // QCOMPARE expects.
    QCOMPARE(std::string(core::CommandCatalogue[17].Entry), "REM " + hyphens + "  Abschnitt  " + hyphens);
    // "REM " has 4 characters, each run of hyphens 25, and "Abschnitt" with two blanks on either
    // side 13: 4 + 25 + 13 + 25 = 67.
    QCOMPARE(core::CommandCatalogue[17].Entry.size(), size_t(67));
}

// Runs without an application object, which is enough for comparing bytes; a test that needs
// widgets or events would require another main macro. The moc file is included after it because
// the Q_OBJECT class is declared in a source file, not in a header.
QTEST_APPLESS_MAIN(CatalogueTest)
#include "tst_catalogue.moc"
