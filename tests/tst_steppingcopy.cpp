// SPDX-License-Identifier: GPL-3.0-or-later
// The stepping copy of a batch file: which lines wait and what is inserted before them,
// the markers DOS writes back, and the German language file of the DOS window.
#include "core/CodePage.h"
#include "core/DosBoxLanguage.h"
#include "core/SteppingCopy.h"
#include "core/SteppingVariables.h"
#include "tests/TestSupport.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::size_t>;

// The length is passed along, so a NUL byte would not cut the text short. QByteArray is what the
// data columns hold and what QCOMPARE prints on a failure.
QByteArray Bytes(const std::string &text) { return QByteArray(text.data(), qsizetype(text.size())); }

std::string Std(const QByteArray &bytes) { return std::string(bytes.constData(), size_t(bytes.size())); }

// The wait line before line n of file 0, switched off, its program on drive D.
QByteArray Wait(int n, const char *note = nullptr, int file = 0)
{
    // File and line are padded to fixed widths, two and seven digits: Wait(12) ends in " 00
    // 0000012" and CR LF. rightJustified only pads, so a wider number would make the line longer.
    const QByteArray place = " " + QByteArray::number(file).rightJustified(2, '0') + " "
                             + QByteArray::number(n).rightJustified(7, '0') + "\r\n";
    // Both forms are 15 characters before the place: "@REM D:\W.COM W" on one side, "@D:\W.COM",
    // five blanks and a one-letter note on the other. Keep them equal, since copy() demands that
    // switching a wait keeps its length.
    return (note ? QByteArray("@D:\\W.COM     ") + note : QByteArray("@REM D:\\W.COM W")) + place;
}

// Expected right after a line with the note X, before the next wait line. It carries no file or
// line and is not a wait point, so it does not count among made.waits.
const QByteArray GoingOn = "@D:\\W.COM R\r\n";

// Calls of HILFE.BAT go to its copy on D:, others stay.
std::optional<std::string> CopyOfHilfe(const core::BatchCall &call)
{
    // The comparison is exact, so it relies on the file name arriving in upper case with .BAT
    // added, as calledBatch() checks. With nullopt the CALL keeps its text and its wait line
    // carries no C, as the ANDERE row shows.
    return call.fileName == "HILFE.BAT" ? std::optional<std::string>("D:\\HILFE.BAT") : std::nullopt;
}

std::vector<std::string> StdList(const QStringList &list)
{
    std::vector<std::string> rows;
    for (const QString &row : list)
        rows.push_back(row.toStdString());
    return rows;
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row, so a new test has to be
// declared here to run at all.
class SteppingCopyTest : public QObject
{
    Q_OBJECT

private slots:
    void copy_data();
    void copy();
    void switchedInPlace();
    void waitsFor_data();
    void waitsFor();
    void calledBatch_data();
    void calledBatch();
    void stepMarker_data();
    void stepMarker();
    void environmentRows();
    void variablesInOrder();
    void lineAsRun_data();
    void lineAsRun();
    void languageFileReadsBack();
    void greetingKeepsItsFrame();
    void namesLanguage_data();
    void namesLanguage();
};

// File 0 is the document itself and higher numbers are batch files it calls. The number goes into
// each wait line and decides whether a CALL gets the note C.
void SteppingCopyTest::copy_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<int>("file");
    QTest::addColumn<QByteArray>("copy");

    QTest::newRow("every line can wait") << QByteArray("ECHO a\r\nSET X=1\r\nECHO b\r\n") << 0
                                         << Wait(1) + "ECHO a\r\n" + Wait(2) + "SET X=1\r\n" + Wait(3) + "ECHO b\r\n";
    QTest::newRow("leading @ECHO OFF waits not")
        << QByteArray("@echo off\r\nECHO a\r\n") << 0 << "@echo off\r\n" + Wait(2) + "ECHO a\r\n";
    QTest::newRow("leading ECHO OFF without @, blanks around")
        << QByteArray("  ECHO  Off \r\nCLS\r\n") << 0 << "  ECHO  Off \r\n" + Wait(2) + "CLS\r\n";
    QTest::newRow("a later ECHO OFF waits")
        << QByteArray("CLS\r\n@ECHO OFF\r\n") << 0 << Wait(1) + "CLS\r\n" + Wait(2) + "@ECHO OFF\r\n";
    QTest::newRow("ECHO OFF after a label at the top is still leading")
        << QByteArray(":START\r\n@ECHO OFF\r\nECHO a\r\n") << 0 << ":START\r\n@ECHO OFF\r\n" + Wait(3) + "ECHO a\r\n";
    // A GOTO lands after the label line and waits before the line after it.
    QTest::newRow("labels wait not")
        << QByteArray("@echo off\r\n:ANFANG\r\nECHO a\r\n  :MITTE\r\n::Kommentar\r\nGOTO ANFANG\r\n") << 0
        << "@echo off\r\n:ANFANG\r\n" + Wait(3) + "ECHO a\r\n  :MITTE\r\n::Kommentar\r\n" + Wait(6) + "GOTO ANFANG\r\n";
    QTest::newRow("empty and blank lines wait not")
        << QByteArray("ECHO a\r\n\r\n \t \r\nECHO b\r\n") << 0 << Wait(1) + "ECHO a\r\n\r\n \t \r\n" + Wait(4) + "ECHO b\r\n";
    // The literal is split after \xE1 because a hex escape takes in all hex digits that follow,
    // and the "e" would become part of it. The bytes above 0x7F must come out unchanged, without a
    // conversion.
    QTest::newRow("the document's character set kept")
        << QByteArray("ECHO Gr\x94\xE1" "e\r\nECHO \xC9\xCD\xBB\r\n") << 0
        << Wait(1) + "ECHO Gr\x94\xE1" "e\r\n" + Wait(2) + "ECHO \xC9\xCD\xBB\r\n";
    QTest::newRow("LF line ends kept, the inserted lines end in CR LF")
        << QByteArray("ECHO a\nECHO b\n") << 0 << Wait(1) + "ECHO a\n" + Wait(2) + "ECHO b\n";
    // No line end is added to the last line, so the copy differs from the original only by what is
    // inserted.
    QTest::newRow("last line without a line end")
        << QByteArray("ECHO a\r\nECHO b") << 0 << Wait(1) + "ECHO a\r\n" + Wait(2) + "ECHO b";
    QTest::newRow("Ctrl+Z at the end waits not") << QByteArray("ECHO a\r\n\x1A") << 0 << Wait(1) + "ECHO a\r\n\x1A";
    // DOSBox's shell drops Ctrl+Z and goes on reading.
    QTest::newRow("Ctrl+Z within a line")
        << QByteArray("ECHO a\x1A\r\nECHO b\r\n") << 0 << Wait(1) + "ECHO a\x1A\r\n" + Wait(2) + "ECHO b\r\n";
    // The shell drops a lone CR, so one of its lines holds two of the editor's.
    QTest::newRow("lone CR: lines counted as the editor counts them")
        << QByteArray("ECHO a\rECHO b\r\nECHO c\r\n") << 0 << Wait(1) + "ECHO a\rECHO b\r\n" + Wait(3) + "ECHO c\r\n";
    QTest::newRow("percent signs and redirections as they are")
        << QByteArray("ECHO %1>%TEMP%\\A.TXT\r\n") << 0 << Wait(1) + "ECHO %1>%TEMP%\\A.TXT\r\n";
    QTest::newRow("empty file") << QByteArray() << 0 << QByteArray();
    // With file 12 the place reads " 12 0000001". Line numbers start again at 1 in each file, so
    // only both numbers together name a line.
    QTest::newRow("a called file numbers its waits") << QByteArray("ECHO a\r\n") << 12 << Wait(1, nullptr, 12) + "ECHO a\r\n";
    // A line that may end DOS tells of itself, and the line after it that DOS went on.
    QTest::newRow("EXIT tells of itself")
        << QByteArray("ECHO a\r\nIF ERRORLEVEL 1 exit\r\nECHO b\r\n") << 0
        << Wait(1) + "ECHO a\r\n" + Wait(2, "X") + "IF ERRORLEVEL 1 exit\r\n" + GoingOn + Wait(3) + "ECHO b\r\n";
    // With no line end after EXIT there is no following line to hold the R command, so none is
    // appended.
    QTest::newRow("EXIT as the last line without a line end")
        << QByteArray("ECHO a\r\nEXIT") << 0 << Wait(1) + "ECHO a\r\n" + Wait(2, "X") + "EXIT";
    QTest::newRow("EXIT only as a part of a word") << QByteArray("ECHO EXITUS\r\n") << 0 << Wait(1) + "ECHO EXITUS\r\n";
    // A called batch file of the document's folder is run from its copy; in the document,
    // such a CALL tells of itself, so that the mark stays there while the run is inside.
    QTest::newRow("CALL of a stepped batch file")
        << QByteArray("@ECHO OFF\r\ncall hilfe eins zwei\r\nCALL  Hilfe.Bat\r\nCALL ANDERE\r\n") << 0
        << "@ECHO OFF\r\n" + Wait(2, "C") + "call D:\\HILFE.BAT eins zwei\r\n" + Wait(3, "C") + "CALL  D:\\HILFE.BAT\r\n"
               + Wait(4) + "CALL ANDERE\r\n";
    // The name is still replaced by the path of the copy, but in file 1 the wait line stays in its
    // plain REM form instead of carrying C.
    QTest::newRow("CALL in a called file tells nothing")
        << QByteArray("CALL HILFE\r\n") << 1 << Wait(1, nullptr, 1) + "CALL D:\\HILFE.BAT\r\n";
}

void SteppingCopyTest::copy()
{
    QFETCH(QByteArray, original);
    QFETCH(int, file);
    QFETCH(QByteArray, copy);
    // The same resolver serves all rows; it matters only where a line calls HILFE.
    const core::SteppingCopyText made = core::SteppingCopy(Std(original), 'D', file, CopyOfHilfe);
    QCOMPARE(Bytes(made.bytes), copy);
    // Each wait point is where its wait line is, and is switched in the same length.
    for (const core::WaitPoint &wait : made.waits) {
        // The offset points at the "@" of the wait line. WaitSwitch returns just the 15 characters
        // in front of file and line, so the comparison stops before the place, which the
        // comparison of the whole copy has already covered.
        const std::string off = core::WaitSwitch(wait, 'D', false);
        QCOMPARE(Bytes(made.bytes.substr(wait.offset, off.size())), Bytes(off));
        // Equal length lets a wait be overwritten inside the finished copy without moving the
        // bytes behind it, so the offsets of the other wait points stay valid.
        QCOMPARE(core::WaitSwitch(wait, 'D', true).size(), off.size());
    }
    std::vector<std::size_t> lines;
    for (const core::WaitPoint &wait : made.waits)
        lines.push_back(wait.line);
    // SteppableLines has to name the same lines in the same order as the waits, without knowing
    // drive, file number or resolver. For the row with a lone CR both give 1 and 3.
    QCOMPARE(lines, core::SteppableLines(Std(original)));
}

// Switched on, a wait line runs the wait program, whatever it tells when off.
void SteppingCopyTest::switchedInPlace()
{
    const core::SteppingCopyText made = core::SteppingCopy("ECHO a\r\nEXIT\r\nCALL HILFE\r\n", 'D', 0, CopyOfHilfe);
    // One wait per line of the document; the R command after EXIT adds none. QCOMPARE leaves the
    // test on a failure, so the indexing below is not reached with too few waits.
    QCOMPARE(made.waits.size(), size_t(3));
    for (const core::WaitPoint &wait : made.waits)
        QCOMPARE(core::WaitSwitch(wait, 'D', true), std::string("@D:\\W.COM     W"));
    QCOMPARE(core::WaitSwitch(made.waits[0], 'D', false), std::string("@REM D:\\W.COM W"));
    QCOMPARE(core::WaitSwitch(made.waits[1], 'D', false), std::string("@D:\\W.COM     X"));
    QCOMPARE(core::WaitSwitch(made.waits[2], 'D', false), std::string("@D:\\W.COM     C"));
    // The drive letter comes from the argument, hence E here instead of D. The command has neither
    // a leading "@" nor a line end.
    QCOMPARE(core::EndMarkerCommand('E'), std::string("E:\\W.COM ENDE"));
}

// The column "lines" holds the editor lines where a stop is wanted, and "waiting" the lines whose
// wait is switched on for them. The two differ where a wanted line has no wait of its own.
void SteppingCopyTest::waitsFor_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<Lines>("waiting");

    const QByteArray three("ECHO a\r\nECHO b\r\nECHO c\r\n");
    QTest::newRow("line 3 only") << three << Lines{3} << Lines{3};
    // The wanted lines need not be sorted. The result comes in the order of the document because
    // it is read off the wait points.
    QTest::newRow("lines 1 and 3") << three << Lines{3, 1} << Lines{1, 3};
    QTest::newRow("none") << three << Lines{} << Lines{};
    QTest::newRow("a label counts for the line after it")
        << QByteArray("@ECHO OFF\r\n:M\r\nECHO a\r\nECHO b\r\n") << Lines{2} << Lines{3};
    QTest::newRow("the leading ECHO OFF counts for the next line")
        << QByteArray("@ECHO OFF\r\n\r\nECHO a\r\n") << Lines{1} << Lines{3};
    QTest::newRow("after the last command: nowhere") << QByteArray("ECHO a\r\n\r\n") << Lines{2} << Lines{};
    QTest::newRow("lone CR: the second of its lines")
        << QByteArray("ECHO a\rECHO b\r\nECHO c\r\n") << Lines{2} << Lines{1};
}

void SteppingCopyTest::waitsFor()
{
    QFETCH(QByteArray, original);
    QFETCH(Lines, lines);
    QFETCH(Lines, waiting);
    // Without a resolver and with file 0. No row here contains a CALL, and the tested choice
    // depends only on the line numbers of the waits.
    const core::SteppingCopyText made = core::SteppingCopy(Std(original), 'D', 0);
    // The flags run parallel to made.waits: on[i] belongs to made.waits[i]. The loop below relies
    // on there being no more flags than waits.
    const std::vector<bool> on = core::WaitsFor(made.waits, lines);
    Lines found;
    for (std::size_t i = 0; i < on.size(); ++i)
        if (on[i])
            found.push_back(made.waits[i].line);
    QCOMPARE(found, waiting);
}

// nameStart and nameEnd are byte offsets into the whole line, the end exclusive. In "CALL HILFE"
// the name covers bytes 5 to 9, which gives 5 and 10. This is the range a copy's path can replace
// while the parameters stay.
void SteppingCopyTest::calledBatch_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("file"); // empty: not a call of a batch file by its bare name
    QTest::addColumn<int>("nameStart");
    QTest::addColumn<int>("nameEnd");

    QTest::newRow("bare name") << QByteArray("CALL HILFE") << "HILFE.BAT" << 5 << 10;
    // The range covers the name as typed, extension included: nine characters from 9 give 18. The
    // reported file name is in upper case, whatever the line uses.
    QTest::newRow("with .BAT, parameters, lower case")
        << QByteArray("  @ call hilfe.bat eins zwei\r\n") << "HILFE.BAT" << 9 << 18;
    QTest::newRow("tab before the name") << QByteArray("CALL\tX1") << "X1.BAT" << 5 << 7;
    QTest::newRow("a drive") << QByteArray("CALL C:HILFE") << "" << 0 << 0;
    QTest::newRow("a folder") << QByteArray("CALL SUB\\HILFE") << "" << 0 << 0;
    QTest::newRow("another extension") << QByteArray("CALL HILFE.CMD") << "" << 0 << 0;
    QTest::newRow("a variable") << QByteArray("CALL %DATEI%") << "" << 0 << 0;
    // NEUNZEICH has nine letters, one more than a DOS file name may have before its extension.
    QTest::newRow("longer than eight") << QByteArray("CALL NEUNZEICH") << "" << 0 << 0;
    QTest::newRow("no name") << QByteArray("CALL ") << "" << 0 << 0;
    QTest::newRow("not CALL") << QByteArray("CALLE HILFE") << "" << 0 << 0;
    QTest::newRow("after IF ERRORLEVEL") << QByteArray("IF ERRORLEVEL 3 CALL HILFE") << "HILFE.BAT" << 21 << 26;
    // Conditions are skipped one after another, even nested: the first IF ends after A.TXT, the
    // second after its comparison. The name is the single letter at 37.
    QTest::newRow("after IF NOT EXIST, IF a==b")
        << QByteArray("@IF NOT EXIST A.TXT IF \"%1\"==\"\" call h") << "H.BAT" << 37 << 38;
    // A blank within the comparison leaves no clear end of the condition, so the expected answer
    // is no call, although CALL HILFE follows.
    QTest::newRow("an IF with a blank in its comparison") << QByteArray("IF A B==A CALL HILFE") << "" << 0 << 0;
    QTest::newRow("ECHO of a CALL") << QByteArray("ECHO CALL HILFE") << "" << 0 << 0;
}

void SteppingCopyTest::calledBatch()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, file);
    QFETCH(int, nameStart);
    QFETCH(int, nameEnd);
    const auto call = core::CalledBatch(Std(line));
    // An empty file column means that nullopt is expected. The offsets of such rows are mere
    // fillers, and the return below keeps them from being compared and the empty optional from
    // being read.
    QCOMPARE(call.has_value(), !file.isEmpty());
    if (!call)
        return;
    QCOMPARE(QString::fromStdString(call->fileName), file);
    QCOMPARE(int(call->nameStart), nameStart);
    QCOMPARE(int(call->nameEnd), nameEnd);
}

// A marker is one line: a number, the kind, then file and line for W, C and X, and the ERRORLEVEL
// last. The test does not check the leading number. Whatever does not fit this form has to be read
// as Unfinished.
void SteppingCopyTest::stepMarker_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("errorLevel");

    using Kind = core::StepMarker::Kind;
    const int unfinished = int(Kind::Unfinished);
    QTest::newRow("a wait, as DOS writes it") << QByteArray("17 W 00 0000012 3\r\n") << int(Kind::Waiting) << 0 << 12 << 3;
    QTest::newRow("in a called file, LF only") << QByteArray("1 W 02 0000003 0\n") << int(Kind::Waiting) << 2 << 3 << 0;
    // A wait line that is switched on has five blanks before its W, and they can turn up in the
    // marker. Fields are therefore separated by one or more blanks. 255 is the highest ERRORLEVEL
    // accepted.
    QTest::newRow("the blanks of the command tail") << QByteArray("5     W  01 0000004 255\r\n") << int(Kind::Waiting) << 1 << 4 << 255;
    QTest::newRow("a CALL") << QByteArray("2 C 00 0000007 1\r\n") << int(Kind::Calling) << 0 << 7 << 1;
    QTest::newRow("an EXIT") << QByteArray("2 X 00 0000008 4\r\n") << int(Kind::Exiting) << 0 << 8 << 4;
    // R and ENDE name no place, so file and line are expected to be 0.
    QTest::newRow("going on after it") << QByteArray("3 R 4\r\n") << int(Kind::GoingOn) << 0 << 0 << 4;
    QTest::newRow("end") << QByteArray("9 ENDE 2\r\n") << int(Kind::Ended) << 0 << 0 << 2;
    QTest::newRow("emptied, not yet written") << QByteArray() << unfinished << 0 << 0 << 0;
    // All fields are there, but without the line end the last number may be cut off: the 3 could
    // be the start of 34.
    QTest::newRow("no line end yet") << QByteArray("17 W 00 0000012 3") << unfinished << 0 << 0 << 0;
    QTest::newRow("no line 0") << QByteArray("1 W 00 0000000 0\r\n") << unfinished << 0 << 0 << 0;
    QTest::newRow("no ERRORLEVEL") << QByteArray("1 W 00 0000002\r\n") << unfinished << 0 << 0 << 0;
    QTest::newRow("ERRORLEVEL beyond a byte") << QByteArray("1 ENDE 256\r\n") << unfinished << 0 << 0 << 0;
    QTest::newRow("unknown kind") << QByteArray("1 Q 00 0000002 0\r\n") << unfinished << 0 << 0 << 0;
    // Twenty nines exceed even 64 bits. The number has to be refused, not wrapped round to some
    // line that might exist.
    QTest::newRow("too long a number") << QByteArray("1 W 00 99999999999999999999 0\r\n") << unfinished << 0 << 0 << 0;
    QTest::newRow("the old marker") << QByteArray("12\r\n") << unfinished << 0 << 0 << 0;
}

void SteppingCopyTest::stepMarker()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QFETCH(int, file);
    QFETCH(int, line);
    QFETCH(int, errorLevel);
    const core::StepMarker marker = core::ReadStepMarker(Std(bytes));
    QCOMPARE(int(marker.kind), kind);
    // For an unfinished marker the other fields carry no meaning, so their values are not
    // compared.
    if (marker.kind == core::StepMarker::Kind::Unfinished)
        return;
    QCOMPARE(marker.file, file);
    QCOMPARE(int(marker.line), line);
    QCOMPARE(marker.errorLevel, errorLevel);
}

void SteppingCopyTest::environmentRows()
{
    // The empty line in the middle yields no row. Only line ends separate rows, so the blanks in
    // the last value stay.
    const std::vector<std::string> rows =
        core::EnvironmentRows("PATH=Z:\\\r\nCOMSPEC=Z:\\COMMAND.COM\r\n\r\nNAME=WERT MIT BLANKS\r\n");
    QCOMPARE(rows, (std::vector<std::string>{"PATH=Z:\\", "COMSPEC=Z:\\COMMAND.COM", "NAME=WERT MIT BLANKS"}));
    QVERIFY(core::EnvironmentRows("").empty());
}

// The document's own variables first, in the order it first sets them, then the rest as
// SET lists them.
void SteppingCopyTest::variablesInOrder()
{
    // Names are reported in upper case and once, at their first place, so the later SET ZAEHLER=1
    // adds nothing. A SET behind an IF or "@" counts; a bare SET, a SET without a name and the
    // word SETZEN do not.
    const std::vector<std::string> names =
        core::NamesSet("@ECHO OFF\r\nset zaehler=0\r\nIF \"%1\"==\"\" SET MODUS=kurz\r\nSET ZAEHLER=1\r\n"
                       "SET\r\nSET =leer\r\nSETZEN A=1\r\n@SET  B=2\n");
    QCOMPARE(names, (std::vector<std::string>{"ZAEHLER", "MODUS", "B"}));
    const std::vector<std::string> rows{"PATH=Z:\\", "COMSPEC=Z:\\COMMAND.COM", "B=2", "ZAEHLER=1", "ANDERE=3"};
    // MODUS has no row because the environment does not hold it, and nothing is made up for it.
    // ZAEHLER moves ahead of B, following the names and not the rows; the remaining three keep
    // their order.
    QCOMPARE(core::RowsInOrder(rows, names),
             (std::vector<std::string>{"ZAEHLER=1", "B=2", "PATH=Z:\\", "COMSPEC=Z:\\COMMAND.COM", "ANDERE=3"}));
}

void SteppingCopyTest::lineAsRun_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("run"); // "-": no row
    QTest::newRow("a variable") << QByteArray("ECHO %ZAEHLER%") << "ECHO 5";
    QTest::newRow("case of the name") << QByteArray("ECHO %zaehler%!") << "ECHO 5!";
    QTest::newRow("a name not set") << QByteArray("IF \"%LEER%\"==\"\" GOTO A") << "IF \"\"==\"\" GOTO A";
    // %% becomes % only as part of a line that also has a variable to replace, here %PFAD%. The
    // row "only %%" below shows that %% alone gives no result.
    QTest::newRow("parameters stay, %% is %") << QByteArray("FOR %%A IN (%1) DO ECHO %%A %PFAD%")
                                              << "FOR %A IN (%1) DO ECHO %A C:\\DOS";
    QTest::newRow("only parameters") << QByteArray("ECHO %1 %0") << "-";
    QTest::newRow("only %%") << QByteArray("FOR %%A IN (*.*) DO TYPE %%A") << "-";
    QTest::newRow("a lone %") << QByteArray("ECHO 50 %") << "-";
    // The entry is GLEICH=a=b: the name ends at the first "=", and the second one belongs to the
    // value.
    QTest::newRow("a value with = in it") << QByteArray("ECHO %GLEICH%") << "ECHO a=b";
}

void SteppingCopyTest::lineAsRun()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, run);
    // LEER is absent from this list on purpose: a name that is not set is replaced by nothing, as
    // in DOS. The names are in upper case, so %zaehler% is found only if case is ignored.
    const auto asRun =
        core::LineAsRun(Std(line), StdList({"ZAEHLER=5", "PFAD=C:\\DOS", "GLEICH=a=b"}));
    QCOMPARE(asRun ? QString::fromStdString(*asRun) : QStringLiteral("-"), run);
}

// DOSBox reads back each text as we wrote it, in code page 850: no line of a text starts
// with ":" or ".", which would start or end a message.
void SteppingCopyTest::languageFileReadsBack()
{
    const QMap<QByteArray, QByteArray> read = testsupport::ReadDosBoxLanguageFile(Bytes(core::GermanLanguageFile()));
    // The map holds one value per name, so equal counts together with the lookups below mean that
    // no message is lost, doubled or added.
    QCOMPARE(size_t(read.size()), core::GermanDosBoxMessages().size());
    for (const core::DosBoxMessage &message : core::GermanDosBoxMessages()) {
        const QByteArray name(message.name.data(), qsizetype(message.name.size()));
        QVERIFY2(read.contains(name), name.constData());
        // This comparison alone would miss a character that code page 850 lacks, since both sides
        // would hold the same substitute. Converting back to UTF-8 below and comparing with the
        // source text brings it to light.
        QCOMPARE(read.value(name), Bytes(core::Utf8ToBytes(core::CharacterSet::Oem850, message.text)));
        // Every character is in code page 850.
        QVERIFY2(Bytes(core::BytesToUtf8(core::CharacterSet::Oem850, Std(read.value(name)))) == Bytes(std::string(message.text)),
                 name.constData());
    }
    // One message is spelled out in full as a fixed point independent of the table. The %s and the
    // final line feed have to survive, since they are part of the text.
    const QString labelMissing = QString::fromStdString(
        core::BytesToUtf8(core::CharacterSet::Oem850, Std(read.value("SHELL_CMD_GOTO_LABEL_NOT_FOUND"))));
    QCOMPARE(labelMissing, QStringLiteral("GOTO: Sprungmarke %s nicht gefunden.\n"));
}

// Each line of the greeting's frame is 70 columns wide, as DOSBox's own: colours take no
// room, the version field takes eight.
void SteppingCopyTest::greetingKeepsItsFrame()
{
    for (const char *name : {"SHELL_STARTUP_BEGIN", "SHELL_STARTUP_END"}) {
        // Kept in a local variable so that begin(), end() and the iterator found belong to the
        // same container for as long as they are used.
        const auto messages = core::GermanDosBoxMessages();
        const auto message = std::find_if(messages.begin(), messages.end(),
                                          [name](const core::DosBoxMessage &m) { return m.name == name; });
        QVERIFY(message != messages.end());
        QString text = QString::fromUtf8(message->text.data(), qsizetype(message->text.size()));
        // Removes the escape sequences for colours: ESC, "[", digits and semicolons, "m". They are
        // characters of the text but take no column on the screen.
        text.remove(QRegularExpression(QStringLiteral("\x1b\\[[0-9;]*m")));
        // %-8s pads to at least eight columns, so eight characters stand in for it. A longer
        // version text would push the frame's right edge outwards.
        text.replace(QStringLiteral("%-8s"), QStringLiteral("12345678"));
        QVERIFY(text.endsWith(QLatin1Char('\n')));
        // The final line feed is cut off first; otherwise split() would return an empty last line,
        // which would fail with a width of 0. size() counts columns here because each character of
        // code page 850 is one QChar.
        for (const QString &line : text.chopped(1).split(QLatin1Char('\n')))
            QVERIFY2(line.size() == 70, qPrintable(line));
    }
}

// True is expected only for a value that is not empty, under the key language, in the section
// dosbox.
void SteppingCopyTest::namesLanguage_data()
{
    QTest::addColumn<QString>("configuration");
    QTest::addColumn<bool>("names");

    QTest::newRow("a language file") << "[sdl]\nfullscreen=false\n[dosbox]\nlanguage=/home/anna/french.lng\n" << true;
    // Section and key are matched without regard to case, and blanks around the key, the "=" and
    // the value as well as CR LF line ends are accepted.
    QTest::newRow("case and blanks") << "[DOSBox]\r\n  Language = de.lng \r\n" << true;
    QTest::newRow("empty, as DOSBox writes it") << "[dosbox]\nlanguage=\nmachine=svga_s3\n" << false;
    QTest::newRow("commented out") << "[dosbox]\n#language=de.lng\n" << false;
    // The key alone is not enough: under [dos] the same line does not count.
    QTest::newRow("another section") << "[dos]\nlanguage=de.lng\n" << false;
    QTest::newRow("none") << "" << false;
}

void SteppingCopyTest::namesLanguage()
{
    QFETCH(QString, configuration);
    QFETCH(bool, names);
    QCOMPARE(core::NamesLanguage(configuration.toStdString()), names);
}

// Runs the tests without creating an application object, so none of them may depend on an event
// loop. The .moc file is included below because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_APPLESS_MAIN(SteppingCopyTest)
#include "tst_steppingcopy.moc"
