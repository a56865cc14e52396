// SPDX-License-Identifier: GPL-3.0-or-later
// The check of a batch file before it runs: a table of lines and findings for each check
// and interpreter (the lines that must give none, and those that must give one), the
// characters DOS shows wrongly, and the messages.
#include "core/BatchRules.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTest>

namespace {

// The two line-length problems and the text after Ctrl+Z are described without their subject: the
// subject of a long line would swamp the expected string, so "1:TB201 #128" gives its length
// instead.
bool ShowsSubject(core::BatchProblem problem)
{
    return problem != core::BatchProblem::LongLine && problem != core::BatchProblem::FourDosLongLine
           && problem != core::BatchProblem::TextAfterEnd;
}

// Takes the size from the view, since a string_view need not end in a NUL; the bytes are UTF-8, as
// Check and Messages encode them.
QString FromView(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// "line:code subject", with "-> other@line" for a label, "#length" for a long line,
// "xcount" for a count and "=shown" for what DOS shows.
QString Describe(std::string_view text, const core::BatchFinding &finding)
{
    // The code and the subject go in by one arg() call with two strings, which replaces both in a
    // single pass. A subject that itself holds "%1" or "%2", common in batch text, is therefore
    // not taken for a place marker.
    QString described = QStringLiteral("%1:%2 %3")
                            .arg(finding.Line)
                            .arg(QString::fromLatin1(core::RuleOf(finding.Problem).Code),
                                 ShowsSubject(finding.Problem) ? FromView(core::SubjectOf(text, finding)) : QString());
    // A finding without a second label has an empty Other range, and its OtherLine is then left
    // out too.
    if (!finding.Other.empty())
        described += QStringLiteral(" -> %1@%2").arg(FromView(core::OtherOf(text, finding))).arg(finding.OtherLine);
    // Zero means "not given" for Length, Count and Shown. A character found on one line therefore
    // reads "ß=▀" and not "ßx0=▀", while one with two more affected lines reads "üx2=³".
    if (finding.Length)
        described += QStringLiteral("#%1").arg(finding.Length);
    if (finding.Count)
        described += QStringLiteral("x%1").arg(finding.Count);
    // Shown is a single UTF-32 code point, hence the conversion with length 1.
    if (finding.Shown)
        described += QStringLiteral("=") + QString::fromUcs4(&finding.Shown, 1);
    // The pattern leaves a blank after the code even when no subject follows; trimming turns
    // "4:TB502 " into "4:TB502". A blank at the start of a subject survives, because the line and
    // code stand before it.
    return described.trimmed();
}

// Goes through DialectOf, so the rows also test how an interpreter's name becomes a dialect:
// "NDOS.COM" is treated like 4DOS, an empty name like COMMAND.COM.
core::CheckOptions Options(const QString &interpreter, core::CharacterSet set, bool utf8 = false)
{
    return core::CheckOptions{core::DialectOf(interpreter.toStdString()), set, utf8};
}

// A DOS (OEM 850) document unless said otherwise: its characters are what DOS shows.
QStringList Check(const QString &text, const QString &interpreter, core::CharacterSet set = core::CharacterSet::Oem850,
                  bool utf8 = false)
{
    // The findings hold positions in the text, not copies of it, so these bytes must outlive the
    // view and Describe must get the same view that was checked.
    const QByteArray bytes = text.toUtf8();
    // The explicit size keeps NUL bytes inside the text, which the row with Ctrl+Z and NUL padding
    // depends on.
    const std::string_view view(bytes.constData(), size_t(bytes.size()));
    QStringList described;
    for (const core::BatchFinding &finding : core::CheckBatchFile(view, Options(interpreter, set, utf8)))
        described << Describe(view, finding);
    return described;
}

// Like Check, but gives the wording for the user instead of the short form, and takes the dialect
// itself rather than an interpreter's name. The text is not marked as UTF-8 here.
QStringList Messages(const QString &text, core::BatchDialect dialect = core::BatchDialect::CommandCom,
                     core::CharacterSet set = core::CharacterSet::Oem850)
{
    const QByteArray bytes = text.toUtf8();
    const std::string_view view(bytes.constData(), size_t(bytes.size()));
    QStringList messages;
    for (const core::BatchFinding &finding : core::CheckBatchFile(view, core::CheckOptions{dialect, set, false}))
        messages << QString::fromStdString(core::FindingMessage(view, finding));
    return messages;
}

// These names go through DialectOf in Options; they are not compared anywhere in the tests
// themselves.
const QString Dos = QStringLiteral("COMMAND.COM");
const QString FourDos = QStringLiteral("4DOS.COM");
const QString DosBox = QStringLiteral("DOSBOX");
// DOS's end-of-file character, 0x1A. Rows that join it to a literal wrap it in a QString first, so
// that "+" joins strings.
const QChar CtrlZ(0x1A);

// One line of cmd.exe for each construct, in the order of the expected findings.
const QString CmdConstructs = QStringLiteral(
    "IF /I \"%1\"==\"ja\" ECHO ja\n"
    "SETLOCAL\n"
    "COPY %~dp0A.TXT C:\\\n"
    "IF %ERRORLEVEL%==1 DEL A.TXT\n"
    "MD %CD%\\%date%\n"
    "SET /A N=N+1\n"
    "SET /p NAME=Name? \n"
    "FOR /F %%A IN (A.TXT) DO TYPE %%A\n"
    "CALL :UNTER\n"
    "GOTO :EOF\n"
    "EXIT /B 1\n"
    "IF EXIST A.TXT (\n"
    "  DEL A.TXT\n"
    ") ELSE (\n"
    ")\n"
    "CD \\DOS && DIR\n"
    "DIR || VER\n"
    "CLS & DIR & VER\n"
    ":UNTER");

} // namespace

// Qt Test calls each private slot, and a slot with a "_data" partner once for every row the
// partner adds. Partner and test are matched by name alone: renaming one without the other leaves
// the test without its table. The remaining slots hold their own text and expectations.
class BatchCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void findings_data();
    void findings();
    void foreignCharacters_data();
    void foreignCharacters();
    void cleanFile_data();
    void cleanFile();
    void messages();
    void everyRuleHasItsMessage();
    void ruleExamples_data();
    void ruleExamples();
    void columns_data();
    void columns();
    void helpSection();
};

// Each row lists all the findings its text must give, in order; an empty list means that the text
// must give none at all. A new rule that fires on one of these texts therefore fails its row,
// which shows false alarms as well as missing findings.
void BatchCheckTest::findings_data()
{
    // The columns are filled in this order by "<<" in each row. Plain literals fit the QString
    // columns because Qt Test stores a const char * as a QString.
    QTest::addColumn<QString>("interpreter");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    // 1: jumps.
    QTest::newRow("missing label") << Dos << "GOTO ENDE\n:START" << QStringList{"1:TB101 ENDE"};
    // All four spellings must reach the one label: no blank before the colon, a leading "@", and
    // an indented label whose name ends at the blank, so that "weiter" is no part of it.
    QTest::newRow("label in any case, with colon, after blanks")
        << Dos << "goto ende\nGOTO :Ende\nGOTO:ENDE\n@GOTO ENDE\n  :ENDE weiter" << QStringList();
    QTest::newRow("jumps after IF conditions")
        << Dos << "IF ERRORLEVEL 1 GOTO FEHLER\nIF NOT \"%1\" == \"\" GOTO WEITER\nIF EXIST A.TXT GOTO DA\n:WEITER"
        << QStringList{"1:TB101 FEHLER", "3:TB101 DA"};
    // A target holding a parameter is known only when the file runs, so it can be neither found
    // nor missed.
    QTest::newRow("target from a variable") << Dos << "GOTO %1\nGOTO ZIEL%2" << QStringList();
    // Both names begin with the eight characters SPRUNGMA, so the jump lands on a label that is
    // spelled differently: a finding of its own, not a missing label.
    QTest::newRow("eight characters: reaches the other label")
        << Dos << ":SPRUNGMARKE1\nGOTO SPRUNGMARKE2" << QStringList{"2:TB102 SPRUNGMARKE2 -> SPRUNGMARKE1@1"};
    // LANGEMARKE cut to eight characters is LANGEMAR, which is the whole name of the label.
    QTest::newRow("eight characters: a label cut to eight is reached")
        << Dos << ":LANGEMAR\nGOTO LANGEMARKE" << QStringList{"2:TB102 LANGEMARKE -> LANGEMAR@1"};
    // SPRUNG has six characters and is compared as it is with SPRUNGMA, the first eight of the
    // label; they differ, so the label counts as missing.
    QTest::newRow("eight characters: a shorter target misses a longer label")
        << Dos << ":SPRUNGMARKE\nGOTO SPRUNG" << QStringList{"2:TB101 SPRUNG"};
    // The names are longer than eight characters but equal apart from case, so the cut changes
    // nothing and there is nothing to report.
    QTest::newRow("eight characters: the full name matches")
        << Dos << ":SPRUNGMARKE1\nGOTO sprungmarke1" << QStringList();
    // These names have exactly eight characters and differ in the last, so each jump still finds
    // its own label.
    QTest::newRow("eight characters: labels differing within them")
        << Dos << ":ABCDEFG1\n:ABCDEFG2\nGOTO ABCDEFG2\nGOTO ABCDEFG1" << QStringList();
    QTest::newRow("eight characters: the jump carries the collision")
        << Dos << ":SPRUNGMARKE1\n:SPRUNGMARKE2\nGOTO SPRUNGMARKE2" << QStringList{"3:TB102 SPRUNGMARKE2 -> SPRUNGMARKE1@1"};
    // A colon after the target and delimiters before a label's name: some DOS only.
    QTest::newRow("a colon after the target: MS-DOS alone reaches the label")
        << Dos << ":menu\ngoto menu:\nGOTO ENDE::\n:ENDE" << QStringList{"2:TB104 menu: -> menu@1", "3:TB104 ENDE:: -> ENDE@4"};
    // The "=" signs, the comma and the blanks before the name are skipped to find it, and the
    // finding names the line of that label, before or after the jump.
    QTest::newRow("delimiters before a label's name: FreeDOS does not reach it")
        << Dos << "GOTO sameDir\n:==== sameDir ====\n:, WEITER\nGOTO weiter" << QStringList{"1:TB105 sameDir -> sameDir@2", "4:TB105 weiter -> WEITER@3"};
    // Without the colon EOF is an ordinary target and gets the missing-label finding; with the
    // colon and no such label it would be TB318.
    QTest::newRow("GOTO EOF without colon is a label") << Dos << "GOTO EOF" << QStringList{"1:TB101 EOF"};
    // A label of that name exists, so the jump is an ordinary one and not cmd.exe's way out of the
    // file.
    QTest::newRow("GOTO :EOF reaches a label EOF") << Dos << "GOTO :EOF\n:eof" << QStringList();
    QTest::newRow("a block's parenthesis is no part of the label")
        << Dos << "IF EXIST A.TXT (GOTO :ENDE)\nIF EXIST B.TXT (\n  GOTO ENDE)\n:ENDE" << QStringList{"2:TB320 ("};
    // Here too the parenthesis is cut off, so the target is still recognised as :EOF.
    QTest::newRow("GOTO :EOF) closing a block") << Dos << "(GOTO :EOF)" << QStringList{"1:TB318 EOF"};
    QTest::newRow("a block with ECHO, closed on its line or not")
        << Dos << "IF ERRORLEVEL 1 (ECHO Fehler)\nIF ERRORLEVEL 1 (ECHO Fehler" << QStringList{"2:TB320 ("};
    // Neither condition has a form that can be parsed, but the GOTO is still found: FEHLT has no
    // label, while ":da" matches ":DA".
    QTest::newRow("an IF that cannot be read still has its jump checked")
        << Dos << "IF %1 GOTO FEHLT\nif [%1] geht (goto :da)\n:DA" << QStringList{"1:TB101 FEHLT"};

    // 2: labels; lines starting with ":" are often comments, and DOS skips them.
    QTest::newRow("comment labels alike, nothing jumps there")
        << Dos << ":- Optionen\n:- Hilfe\n: pause\n:  pause\n:----------\n:----------\n:ENDE\n:ende\nCLS" << QStringList();
    // The first eight characters play no part with 4DOS, and even equal comment labels are left
    // alone as long as nothing jumps to them.
    QTest::newRow("comment labels alike with 4DOS") << FourDos << ":- Optionen\n:- Hilfe\n:----\n:----" << QStringList();
    // The finding is placed on the second label, the one that is not reached, and names the first.
    // Each keeps the case it has in the text.
    QTest::newRow("label twice, jumped to") << Dos << ":ENDE\nGOTO ende\n:ende" << QStringList{"3:TB103 ende -> ENDE@1"};
    // GOSUB counts as a jump to the label just as GOTO does.
    QTest::newRow("label twice, jumped to, 4DOS") << FourDos << ":ENDE\nGOSUB ende\n:ende" << QStringList{"3:TB103 ende -> ENDE@1"};
    QTest::newRow(":: comments are no labels") << Dos << "::\n:: Kommentar\n:: Kommentar" << QStringList();

    // 3: line length, as written.
    QTest::newRow("127 characters") << Dos << "ECHO " + QString(122, 'x') << QStringList();
    // "ECHO " is 5 characters, and 5 + 123 = 128, one more than the limit of 127. An ECHO line
    // gets no exception.
    QTest::newRow("128 characters, an ECHO line") << Dos << "ECHO " + QString(123, 'x') << QStringList{"1:TB201 #128"};
    // "COPY" and the tab make 5 characters, again 128 with the rest. The line break is not
    // counted, and the tab is not widened to its next stop.
    QTest::newRow("a tab is one character") << Dos << "COPY\t" + QString(123, 'x') + "\nCLS" << QStringList{"1:TB201 #128"};
    // A comment may be cut without harm, so its length is not reported.
    QTest::newRow("long comments") << Dos << "REM " + QString(200, 'x') + "\n:: " + QString(200, 'x') << QStringList();
    QTest::newRow("4DOS: 511 characters") << FourDos << "ECHO " + QString(506, 'x') << QStringList();
    // 5 + 507 = 512, one above the 511 that the row before still allows.
    QTest::newRow("4DOS: 512 characters") << FourDos << "COPY " + QString(507, 'x') << QStringList{"1:TB202 #512"};

    // 4: cmd.exe, with COMMAND.COM only; a file with more than five places is cmd.exe's.
    QTest::newRow("cmd.exe constructs") << Dos << CmdConstructs
                                        << QStringList{"1:TB301 x13", "1:TB302 /I", "2:TB305 SETLOCAL", "3:TB307 %~", "4:TB308 %ERRORLEVEL%",
                                                       "5:TB309 %CD%", "5:TB310 %date%", "6:TB314 /A", "7:TB315 /p", "8:TB316 /F",
                                                       "9:TB317 :UNTER", "10:TB318 EOF", "11:TB319 /B", "12:TB320 (", "16:TB321 &&",
                                                       "17:TB322 ||", "18:TB323 &"};
    // An empty interpreter name is checked by COMMAND.COM's rules. Two places are too few for the
    // whole-file finding, so each gives just its own.
    QTest::newRow("cmd.exe constructs, no interpreter named") << "" << "ENDLOCAL\nFOR /R %%A IN (*) DO DEL %%A"
                                                             << QStringList{"1:TB305 ENDLOCAL", "2:TB316 /R"};
    // The same text that gives COMMAND.COM seventeen findings must give none here, so each of
    // these rules has to be limited by dialect.
    QTest::newRow("cmd.exe constructs with NDOS") << "NDOS.COM" << CmdConstructs << QStringList();
    QTest::newRow("cmd.exe constructs with 4DOS") << FourDos << CmdConstructs << QStringList();
    // Guards against false alarms: CALL with a file, EXIT without a switch, and "&" and "(" inside
    // quotes are all DOS's own. The redirection of a handle is the one thing here that DOS reads
    // differently.
    QTest::newRow("what DOS knows too")
        << Dos << "FOR %%A IN (*.TXT) DO TYPE %%A\nCALL ANDERE.BAT\nEXIT\nSET A=%PATH%;C:\\DOS\nDIR > NUL 2>&1\n"
                  "COPY \"A&B.TXT\" C:\nIF \"%1\"==\"(\" CLS"
        << QStringList{"5:TB204 2>&1"};
    // The count is 7: DEFINED, geq, two variables between "!", two changed variables and %*.
    // PUSHD, popd, %ERRORLEVEL% and %CD% get their findings but are not counted, because FreeDOS
    // knows them. The jump after IF DEFINED is still looked up, and the "!!!" around a word is
    // plain text.
    QTest::newRow("more constructs")
        << Dos << "IF DEFINED TEMP GOTO FEHLT\nif %A% geq 3 cls\nPUSHD C:\\\npopd\nECHO !ZAEHLER! !!! Achtung !!!\n"
                  "SET A=!B:~1!\nECHO %DATE:~0,2%\nSET P=%PATH:;=,%\nPROG %*\nECHO Fehler %ERRORLEVEL% in %CD%"
        << QStringList{"1:TB301 x7", "1:TB101 FEHLT", "1:TB303 DEFINED", "2:TB304 geq", "3:TB306 PUSHD", "4:TB306 popd", "5:TB312 !ZAEHLER!",
                       "6:TB312 !B:~1!", "7:TB311 %DATE:~0,2%", "8:TB311 %PATH:;=,%", "9:TB313 %*", "10:TB308 %ERRORLEVEL%", "10:TB309 %CD%"};
    // The boundary from below: five counted places give five findings and no TB301. A sixth would
    // add it.
    QTest::newRow("five places are not yet a cmd.exe file")
        << Dos << "SETLOCAL\nENDLOCAL\nSET /A X=1\nSET /P Y=?\nPROG %*"
        << QStringList{"1:TB305 SETLOCAL", "2:TB305 ENDLOCAL", "3:TB314 /A", "4:TB315 /P", "5:TB313 %*"};
    // Six places would be enough, but FreeDOS knows IF /I, so none of them counts towards TB301.
    QTest::newRow("what FreeDOS knows does not make a cmd.exe file")
        << Dos << QStringLiteral("IF /I %1==a CLS\n").repeated(6)
        << QStringList{"1:TB302 /I", "2:TB302 /I", "3:TB302 /I", "4:TB302 /I", "5:TB302 /I", "6:TB302 /I"};
    // A single "&" separates only with blanks around it and a command after them.
    QTest::newRow("& as an ordinary character")
        << Dos << "COPY A B /O:&D\nPAUSE Taste druecken & weiter\nPROG -& A & B\nECHO Tom & Jerry & CLS" << QStringList();
    // The command after the "&" must be recognised behind an "@" and with a "." directly after
    // ECHO.
    QTest::newRow("& between two commands") << Dos << "CD \\ & DIR\nTITLE X & @echo.Y" << QStringList{"1:TB323 &", "2:TB323 &"};

    // 5: "%", with COMMAND.COM only.
    QTest::newRow("lone %") << Dos << "ECHO 100% sicher\nSET A=a%" << QStringList{"1:TB401 %", "2:TB401 %"};
    // In "%1%%" the parameter is read first and the doubled sign after it, so no single "%" is
    // left over.
    QTest::newRow("%%, %0-%9, closed variables") << Dos << "ECHO %% %0 %9 %PATH% %1%% %%A" << QStringList();
    // DOS takes what stands between the two signs for a variable's name. The subject is " und 60"
    // with its leading blank, hence two blanks in the expected string.
    QTest::newRow("two % around text") << Dos << "ECHO 50% und 60%" << QStringList{"1:TB402  und 60"};
    // 4DOS has its own uses for "%" and its own quoting with back quotes, so none of these
    // findings applies to it.
    QTest::newRow("4DOS's variables and functions")
        << FourDos << "ECHO %@UPPER[%1] %_DATE %[VAR] %PATH %PATH% %# 100% sicher\nSET A=%B %+ ECHO `50% und 60%`"
        << QStringList();

    // 6: quotes. MS-DOS opens no quotation at a last, unmatched quote.
    QTest::newRow("odd quote, nothing redirected after it")
        << Dos << "ECHO Er sagte \" nichts\nECHO \"<\" \"\nCOPY \"A B.TXT\" C:" << QStringList();
    QTest::newRow("odd quote, a redirection after it")
        << Dos << "CHG \" . <TEMP.BAT >X.BAT\nECHO \"a\" \"b | MORE" << QStringList{"1:TB403 \"", "2:TB403 \""};
    QTest::newRow("odd quote with 4DOS") << FourDos << "CHG \" . <TEMP.BAT >X.BAT" << QStringList();

    // 7: DOS redirects in REM lines too.
    QTest::newRow("redirection in REM")
        << Dos << "REM siehe <LIESMICH.TXT> | MORE\n@rem ---> weiter\nREM | MORE" << QStringList{"1:TB501 <", "2:TB501 >", "3:TB501 |"};
    // Signs within paired quotes are not redirected, and a jump, "%", "&" or "(" in a comment has
    // no effect. REMARK=1 shows that REM must be a whole word.
    QTest::newRow("no redirection in REM")
        << Dos << ":: siehe <LIESMICH.TXT> | MORE\nREM \"<A>\" GOTO FEHLT % SETLOCAL & (\nREMARK=1" << QStringList();
    QTest::newRow("redirection in REM with 4DOS") << FourDos << "REM siehe <LIESMICH.TXT> | MORE" << QStringList();

    // 8: Ctrl+Z ends the file; old files are padded with it.
    QTest::newRow("Ctrl+Z padding")
        << Dos << "ECHO A\r\n" + QString(5, CtrlZ) + "\n" + CtrlZ + "  \n\t" + CtrlZ << QStringList();
    QTest::newRow("text after Ctrl+Z, not checked")
        << Dos << "GOTO ENDE\n" + QString(CtrlZ) + "\n\n  GOTO FEHLT\n:ENDE" << QStringList{"1:TB101 ENDE", "4:TB502"};
    // The "%" after the character would give TB401 if that text were still checked.
    QTest::newRow("text after Ctrl+Z on its line") << Dos << "ECHO A" + QString(CtrlZ) + "ECHO 100%" << QStringList{"1:TB502"};
    // 4DOS gets no finding for the text itself, but the label after the character is still out of
    // reach.
    QTest::newRow("text after Ctrl+Z with 4DOS")
        << FourDos << "GOTO ENDE\n" + QString(CtrlZ) + "\n:ENDE" << QStringList{"1:TB101 ENDE"};

    // 4DOS and NDOS: labels in full, GOSUB, their own syntax, TEXT blocks.
    QTest::newRow("4DOS compares labels in full")
        << FourDos << ":SPRUNGMARKE1\n:SPRUNGMARKE2\nGOTO sprungmarke2\nGOTO SPRUNGMARKE3\nGOTO :EOF\ngoto eof"
        << QStringList{"4:TB101 SPRUNGMARKE3"};
    // A GOSUB between "^" separators is found, and the switch in GOTO /I is skipped. The words
    // after ECHO and inside back quotes are text, and targets with a parameter or function are
    // left alone.
    QTest::newRow("4DOS jumps")
        << FourDos
        << "IF \"%1\"==\"\" GOTO FEHLT1\nIFF %A == 1 THEN ^ GOSUB FEHLT2 ^ ENDIFF\nGOSUB UNTER A B\nGOTO /I UNTER\n"
           "ECHO GOTO NIRGENDS\nALIAS X=`GOTO NIRGENDS`\nGOTO %1\nGOSUB %@LOWER[%1]\nQUIT\n:UNTER [A B]\nRETURN"
        << QStringList{"1:TB101 FEHLT1", "2:TB101 FEHLT2"};
    QTest::newRow("4DOS shows TEXT blocks as they stand")
        << FourDos << "TEXT\nGOTO NIRGENDS\n" + QString(600, 'x') + "\n  endtext\nGOTO FEHLT" << QStringList{"5:TB101 FEHLT"};
    // With COMMAND.COM the eight shared characters would make these names match; here they differ.
    QTest::newRow("NDOS like 4DOS") << "NDOS.COM" << ":LANGEMARKE\nGOTO LANGEMAR" << QStringList{"2:TB101 LANGEMAR"};

    // Comments and ECHO lines.
    QTest::newRow("REMARK is no comment") << Dos << "REMARK 100%" << QStringList{"1:TB401 %"};
    // GOTO, SETLOCAL and "(" are plain words in the text of an ECHO, but variables are still
    // replaced there and the length still counts: "ECHO. 100% " and the quote are 12 characters,
    // and 12 + 120 = 132. The unmatched quote stays silent because no redirection follows it.
    QTest::newRow("ECHO lines: length, %, quotes, cmd.exe variables")
        << Dos << "ECHO GOTO FEHLT & SETLOCAL %DATE% (\n@ECHO OFF\nECHO. 100% \"" + QString(120, 'x')
        << QStringList{"1:TB310 %DATE%", "3:TB201 #132", "3:TB401 %"};
    // What follows ECHO is text even behind a condition, while the IF before it is still checked
    // for its own switch.
    QTest::newRow("ECHO after IF") << Dos << "IF \"%1\"==\"\" ECHO Tom & Jerry (\nIF /I a==b ECHO x"
                                   << QStringList{"2:TB302 /I"};

    // What every DOS reads otherwise than written.
    QTest::newRow("< in ECHO's text") << Dos << "ECHO Aufruf: SETUP <Ordner> <Laufwerk>\n@echo.<A>\nIF \"%1\"==\"\" ECHO x <y"
                                     << QStringList{"1:TB205 <", "2:TB205 <", "3:TB205 <"};
    // The "^" is no escape for MS-DOS, so the sign still redirects.
    QTest::newRow("< in ECHO, for FreeDOS only escaped") << Dos << "ECHO SETUP ^<Ordner^>" << QStringList{"1:TB205 <"};
    QTest::newRow("< and > in paired quotes, > and | in ECHO, < elsewhere")
        << Dos << "ECHO \"<Ordner>\" und \"<Laufwerk>\"\nECHO J|DEL *.*\nECHO Text > LOG.TXT\nSORT < LISTE.TXT\nREM x\nECHOS <x>"
        << QStringList();
    // Without a partner for the third quote the "<" is already covered by TB403; a second finding
    // would report the same cause twice.
    QTest::newRow("< after an unmatched quote is that quote's finding")
        << Dos << "ECHO \"a\" \"b <c>" << QStringList{"1:TB403 \""};
    QTest::newRow("< in ECHO with 4DOS") << FourDos << "ECHO SETUP <Ordner>" << QStringList();
    QTest::newRow("IF without a blank") << Dos << "IF\"%1\"==\"\" GOTO ENDE\n@if\"%2\"==\"x\" GOTO FEHLT\n:ENDE"
                                       << QStringList{"1:TB203 IF\"", "2:TB203 if\""};
    // NOT directly before the quote is accepted, and IFX is another word that merely begins with
    // IF.
    QTest::newRow("IF with a blank, or a word of its own")
        << Dos << "IF \"%1\"==\"\" GOTO ENDE\nIF NOT\"%1\"==\"\" CLS\nIFX\"a\"\n:ENDE" << QStringList();
    QTest::newRow("IF without a blank with 4DOS") << FourDos << "IF\"%1\"==\"\" CLS" << QStringList();
    QTest::newRow("handles of cmd.exe")
        << Dos << "MD XDIR 2>NUL\nDIR 1>LISTE.TXT\nECHO Fehler >&2\nCOPY A B 2>>LOG.TXT\nDIR >NUL 2>&1"
        << QStringList{"1:TB204 2>", "2:TB204 1>", "3:TB204 >&2", "4:TB204 2>", "5:TB204 2>&1"};
    // The 2 in XDIR2 ends a file name, and a blank parts the other 2 from its sign; neither is a
    // handle. In the REM line the redirection itself is the finding, not the handle.
    QTest::newRow("a digit that belongs to a word, or in quotes")
        << Dos << "COPY A XDIR2>NUL\nECHO \"2>1\"\nECHO 2 > 1.TXT\nREM 2>NUL" << QStringList{"4:TB501 >"};
    // Leading blanks and an "@" are skipped before the first characters are looked at.
    QTest::newRow("comments of other languages")
        << Dos << "# Sicherung\n  // Sicherung\n;DEL *.BAK\n@# x" << QStringList{"1:TB206 #", "2:TB206 //", "3:TB207 ;", "4:TB206 #"};
    QTest::newRow("#, // and ; further in the line") << Dos << "ECHO # // ;\nCOPY A;B C\n::# x\nREM // x" << QStringList();
    QTest::newRow("START") << Dos << "START EDIT A.TXT\nIF EXIST A.TXT start /w x" << QStringList{"1:TB324 START", "2:TB324 start"};
    // A bare START is a game's own START.EXE or START.BAT.
    QTest::newRow("START in a word or a text, or alone")
        << Dos << "STARTUP.BAT\nECHO START\nCALL START2\nSET START=1\nSTART\n@start >NUL\nSTART.COM /M" << QStringList();
    // "/A:H" and "/AH" both have /A as their subject: the switch is known by its letter, whatever
    // is attached to it.
    QTest::newRow("DEL and RD with cmd.exe's switches")
        << Dos << "DEL /Q *.TMP\nERASE A.TXT /s\ndel /F x\nDEL /A:H x\nDEL /AH x\nRD /S /Q C:\\ALT\nrmdir /q X"
        << QStringList{"1:TB325 /Q", "2:TB325 /s", "3:TB325 /F", "4:TB325 /A", "5:TB325 /A", "6:TB326 /S", "7:TB326 /q"};
    // In "C:/TEMP/SUB/X.TXT" the slashes part a path, so "/SUB" must not be taken for the switch
    // /S. DELTREE is a command of its own.
    QTest::newRow("DEL and RD as DOS knows them")
        << Dos << "DEL /P *.TMP\nDEL C:/TEMP/SUB/X.TXT\nRD C:\\ALT\nDELTREE /Y C:\\ALT\nDEL /V x" << QStringList();
    QTest::newRow("DEL /Q with 4DOS") << FourDos << "DEL /Q *.TMP\nRD /S X\nSTART X\n# x" << QStringList();

    // DOSBox's own shell: COMMAND.COM's rules and the commands it lacks.
    QTest::newRow("DOSBox lacks commands")
        << DosBox << "FOR %%A IN (*.BAK) DO DEL %%A\nbreak on\nIF EXIST A.TXT DATE\nVER\nPROMPT $P$G\nECHO TIME"
        << QStringList{"1:TB701 FOR", "2:TB701 break", "3:TB701 DATE", "5:TB701 PROMPT"};
    // The same kind of commands that DOSBox's shell is reported to lack give nothing here.
    QTest::newRow("COMMAND.COM knows them") << Dos << "FOR %%A IN (*.BAK) DO DEL %%A\nBREAK ON\nDATE" << QStringList();
    // DOSBox does not share 4DOS's exception: the text after the character is reported.
    QTest::newRow("DOSBox: text after Ctrl+Z, and cmd.exe")
        << DosBox << "ECHO A\n" + QString(CtrlZ) + "ECHO B" << QStringList{"2:TB502"};
    QTest::newRow("DOSBox: cmd.exe's constructs") << DosBox << "SETLOCAL\nVOL" << QStringList{"1:TB305 SETLOCAL", "2:TB701 VOL"};

    // Ctrl+Z padding may hold NUL bytes too.
    QTest::newRow("Ctrl+Z and NUL padding")
        << Dos << "ECHO A\r\n" + QString(CtrlZ) + QString(3, QChar(0)) + "\n" + CtrlZ + QString(2, QChar(0)) << QStringList();

    // Silencing comments.
    QTest::newRow("silenced for the next command line")
        << Dos << "@ECHO OFF\nREM tamrel: aus=TB101\n\nGOTO X\nGOTO Y" << QStringList{"5:TB101 Y"};
    QTest::newRow("silenced with ::, several codes, any case")
        << Dos << "CLS\n:: TAMREL: AUS=tb101, TB401\nGOTO X & ECHO 100%\nECHO 100%"
        << QStringList{"3:TB323 &", "4:TB401 %"};
    // No command stands before the comment, just another comment and an empty line, so it holds
    // for the whole file. After "@ECHO OFF" it would cover one command line.
    QTest::newRow("silenced for the whole file at its start")
        << Dos << "REM Sicherung\n\nrem tamrel: aus=TB101\nGOTO X\nGOTO Y" << QStringList();
    // The six SET lines would bring TB301 and the last line TB502; both are silenced, including
    // the finding that belongs to no single line. TB314 is not listed and stays.
    QTest::newRow("the whole file: the cmd.exe row and Ctrl+Z")
        << Dos << ":: tamrel: aus=TB301,TB502\n" + QStringLiteral("SET /A X=1\n").repeated(6) + CtrlZ + "X"
        << QStringList{"2:TB314 /A", "3:TB314 /A", "4:TB314 /A", "5:TB314 /A", "6:TB314 /A", "7:TB314 /A"};
    // A wrong code is reported at the comment itself, and the valid code beside it still works.
    QTest::newRow("unknown code") << Dos << "REM tamrel: aus=TB999,TB101\nGOTO X" << QStringList{"1:TB901 TB999"};
    // One comment lacks the colon, the other has another word than "aus"; neither has any effect,
    // and neither is reported.
    QTest::newRow("no silencing comment") << Dos << "REM tamrel aus=TB101\nREM tamrel: an=TB101\nGOTO X"
                                          << QStringList{"3:TB101 X"};

    QTest::newRow("lines parted by paragraph separators")
        << Dos << QStringLiteral("GOTO A\u2029GOTO B\u2029:A") << QStringList{"2:TB101 B"};
}

// Uses the default character set of Check, DOS (OEM 850), so no row of this table can get a
// finding about wrongly shown characters.
void BatchCheckTest::findings()
{
    QFETCH(QString, interpreter);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(Check(text, interpreter), expected);
}

// The expected string names the character as the document shows it, how many further lines are
// affected, and what DOS shows for the same byte.
void BatchCheckTest::foreignCharacters_data()
{
    QTest::addColumn<QString>("interpreter");
    QTest::addColumn<int>("set");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    const int ansi = int(core::CharacterSet::Ansi);
    const int oem = int(core::CharacterSet::Oem850);
    // Lies outside the character sets: the test below takes a negative number as "the file is
    // UTF-8".
    const int utf8 = -1;

    QTest::newRow("the first line, and how many follow")
        << Dos << ansi << QStringLiteral("REM Grüße\n:: Grüße\n:Größe\nECHO Grüße\nCOPY Bär.TXT A:\nECHO Öl")
        << QStringList{"4:TB601 üx2=³"};
    QTest::newRow("one line") << FourDos << ansi << QStringLiteral("ECHO Straße") << QStringList{"1:TB601 ß=▀"};
    QTest::newRow("DOS (OEM 850) document") << Dos << oem << QStringLiteral("ECHO Grüße\nCOPY Bär.TXT A:") << QStringList();
    QTest::newRow("only in comments") << Dos << ansi << QStringLiteral("REM Grüße\n:: Grüße") << QStringList();
    QTest::newRow("DOS's invisible blank") << Dos << ansi << QStringLiteral("ECHO \u00FF\nECHO Tür") << QStringList{"2:TB601 ü=³"};
    QTest::newRow("4DOS TEXT block") << FourDos << ansi << QStringLiteral("TEXT\nGrüße\nENDTEXT") << QStringList();
    // DOS text read as Windows text: converting it would destroy its letters.
    QTest::newRow("DOS text: a sign between letters")
        << Dos << ansi << QStringLiteral("ECHO Bitte „Weiter“\nECHO Die Sicherung l„uft\nECHO Fertig: s”ßig")
        << QStringList{"2:TB602 „x1=ä"};
    // 0x81 has no character in the Windows set but is ü in OEM 850, and 0xE1 is ß there, so the
    // bytes spell "Grüße" as DOS text.
    QTest::newRow("DOS text: a byte Windows leaves undefined")
        << Dos << ansi << QStringLiteral("ECHO Gr\u0081\u00E1e") << QStringList{"1:TB602 \u0081=ü"};
    QTest::newRow("DOS text: box drawing") << Dos << ansi << QStringLiteral("ECHO ÉÍÍÍÍ»\nECHO º Men\u0081 º")
                                           << QStringList{"1:TB602 Éx1=╔"};
    // The byte 0x86 is a dagger in Windows and å in OEM 850. Directly after a letter and before a
    // blank it makes sense just as a letter.
    QTest::newRow("DOS text: a letter ending a word, where Windows has a sign that ends none")
        << Dos << ansi << QStringLiteral("ECHO Tryk p† en tast") << QStringList{"1:TB602 †=å"};
    // 0xAC is ¼ in OEM 850, which fits after a digit, where the Windows sign does not.
    QTest::newRow("DOS text: a fraction after a digit") << Dos << ansi << QStringLiteral("ECHO Laufwerk 5¬ Zoll")
                                                       << QStringList{"1:TB602 ¬=¼"};
    QTest::newRow("DOS text: box drawing standing alone, twice")
        << Dos << ansi << QStringLiteral("ECHO Û\nECHO Ý Men\u00FC") << QStringList{"1:TB602 Ûx1=█"};
    // The counterpart to the DOS rows: the apostrophe between letters and the ellipsis and
    // trademark sign after words are ordinary in Windows text and must not tip the judgement to
    // TB602.
    QTest::newRow("Windows text: a sign standing alone once, apostrophes, ellipses")
        << Dos << ansi << QStringLiteral("ECHO ± 5\nECHO Müller’s Grüße… – fertig™") << QStringList{"1:TB601 ±x1=▒"};
    QTest::newRow("Windows text: quotes and dashes beside words")
        << Dos << ansi << QStringLiteral("ECHO „Grüße“ – Ende") << QStringList{"1:TB601 „=ä"};
    QTest::newRow("UTF-8: once, every character") << Dos << utf8 << QStringLiteral("ECHO Grüße\nECHO \u00FF\nREM €")
                                                  << QStringList{"1:TB603 üx1=ü"};
    QTest::newRow("UTF-8 with 4DOS and DOSBox") << FourDos << utf8 << QStringLiteral("ECHO Straße") << QStringList{"1:TB603 ß=ß"};
}

void BatchCheckTest::foreignCharacters()
{
    QFETCH(QString, interpreter);
    QFETCH(int, set);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    // For UTF-8 the set passed is just a filler beside the utf8 flag; the other rows turn the
    // number back into the set it came from.
    QCOMPARE(set < 0 ? Check(text, interpreter, core::CharacterSet::Ansi, true) : Check(text, interpreter, core::CharacterSet(set)),
             expected);
}

// DOSBox is not among the rows, because the file uses FOR, which gives TB701 there.
void BatchCheckTest::cleanFile_data()
{
    QTest::addColumn<QString>("interpreter");
    QTest::newRow("COMMAND.COM") << Dos;
    QTest::newRow("NDOS.COM") << "NDOS.COM";
    QTest::newRow("4DOS.COM") << FourDos;
}

void BatchCheckTest::cleanFile()
{
    QFETCH(QString, interpreter);
    // Comes close to many rules without breaking one: a doubled "%" in FOR and in the text, a
    // redirection outside the quotes, an indented label, and a colon in the text of an ECHO. A
    // change here must keep the file free of findings for all three interpreters.
    const QString file = QStringLiteral(
        "@ECHO OFF\n"
        "REM Sichert die Briefe: SICHERN.BAT Laufwerk\n"
        ":: Ohne Laufwerk fragt die Datei nach\n"
        "IF \"%1\"==\"\" GOTO FRAGEN\n"
        "SET ZIEL=%1\n"
        "GOTO KOPIEREN\n"
        "\n"
        ":FRAGEN\n"
        "ECHO Bitte ein Laufwerk angeben, zum Beispiel: SICHERN A:\n"
        "GOTO ENDE\n"
        "\n"
        "  :KOPIEREN\n"
        "IF NOT EXIST %ZIEL%\\NUL MD %ZIEL%\\BRIEFE\n"
        "FOR %%D IN (*.TXT *.DOC) DO COPY %%D %ZIEL%\\BRIEFE > NUL\n"
        "IF ERRORLEVEL 1 GOTO FEHLER\n"
        "ECHO Fertig: 100%% gesichert.\n"
        "GOTO ENDE\n"
        ":FEHLER\n"
        "ECHO Fehler beim Kopieren nach \"%ZIEL%\".\n"
        ":ENDE\n"
        "SET ZIEL=\n");
    // The Windows set is no obstacle, as the file holds ASCII characters alone, which both sets
    // share.
    QCOMPARE(Check(file, interpreter, core::CharacterSet::Ansi), QStringList());
}

// The messages say what DOS does, in the words the user meets.
void BatchCheckTest::messages()
{
    const QString text = QStringLiteral("GOTO ENDE\n:SPRUNGMARKE1\nGOTO SPRUNGMARKE2\n:SPRUNGMARKE3\nCOPY ") + QString(130, 'x');
    QCOMPARE(Messages(text),
             QStringList({"Die Sprungmarke ENDE gibt es nicht: DOS bricht die Batchdatei hier mit „Sprungmarke nicht "
                          "gefunden“ ab.",
                          "GOTO SPRUNGMARKE2 erreicht unter MS-DOS :SPRUNGMARKE1 in Zeile 2: MS-DOS vergleicht nur die "
                          "ersten acht Zeichen einer Sprungmarke. FreeDOS vergleicht den ganzen Namen.",
                          "Die Zeile hat 135 Zeichen: MS-DOS liest nur die ersten 127 und lässt den Rest weg."}));

    const QStringList cmd = Messages(QStringLiteral("SETLOCAL\nSET /A A=1\nSET /P B=?\nCALL :X\nGOTO :EOF\nEXIT /B\n:X"));
    // Six places and one message for the whole file, which comes first. The label :X is there so
    // that the CALL is the finding and not anything about its target.
    QCOMPARE(cmd.size(), 7);
    QCOMPARE(cmd.first(), QStringLiteral("Diese Datei ist für cmd.exe (Windows) geschrieben: 6 Stellen kennt COMMAND.COM nicht."));
    QCOMPARE(cmd.last(),
             QStringLiteral("EXIT /B kennt nur cmd.exe: DOS beendet mit EXIT jeden COMMAND.COM, der nicht mit /P gestartet "
                            "wurde, also den ganzen Befehlsinterpreter und nicht nur die Batchdatei; im ständigen COMMAND.COM "
                            "tut EXIT nichts, und die Batchdatei läuft weiter. Die eingebaute Befehlszeile von DOSBox "
                            "schließt das DOSBox-Fenster."));

    // What FreeDOS accepts is still reported, for MS-DOS, and says so.
    for (const QString &message : Messages(QStringLiteral("IF /I a==b CLS\nECHO %ERRORLEVEL% %CD%\nPUSHD A")))
        QVERIFY2(message.contains(QStringLiteral("MS-DOS")) && message.contains(QStringLiteral("FreeDOS und cmd.exe")),
                 qPrintable(message));

    QCOMPARE(Messages(QStringLiteral("CHG \" . <TEMP.BAT >X.BAT\nECHO A") + CtrlZ + QStringLiteral("ECHO B")),
             QStringList({"Das letzte Anführungszeichen hat kein Gegenstück: MS-DOS leitet das folgende <, > oder | "
                          "trotzdem um, FreeDOS und die eingebaute Befehlszeile von DOSBox lesen den Rest der Zeile als "
                          "Text in Anführungszeichen und leiten nicht um.",
                          "Nach dem Zeichen Strg+Z steht noch Text: MS-DOS liest die Batchdatei nur bis zu diesem Zeichen "
                          "und führt den Text nie aus, FreeDOS und die eingebaute Befehlszeile von DOSBox führen ihn "
                          "aus."}));

    const QString umlauts = QStringLiteral("ECHO Grüße\nECHO Äpfel\nECHO Öl");
    // Written for three affected lines, so two follow the first. The two comparisons after the
    // next derive their wording from it: one further line needs the singular, and none drops the
    // whole phrase.
    const QString umlautMessage =
        QStringLiteral("DOS zeigt „ü“ als „³“ … und in 2 weiteren Zeilen: Die Datei hat den Zeichensatz Windows (ANSI), "
                       "DOS liest sie als OEM 850, und ein Dateiname mit solchen Zeichen meint dort eine andere Datei. "
                       "Abhilfe: Datei > Zeichensatz > DOS (OEM 850). Zeigt schon das Textfeld die Zeichen falsch, liest "
                       "Datei > Zeichensatz > Als DOS-Text lesen die Datei richtig.");
    QCOMPARE(Messages(umlauts, core::BatchDialect::CommandCom, core::CharacterSet::Ansi), QStringList{umlautMessage});
    QCOMPARE(Messages(QStringLiteral("ECHO Grüße\nECHO Äpfel"), core::BatchDialect::CommandCom, core::CharacterSet::Ansi),
             QStringList{QString(umlautMessage).replace(QStringLiteral("2 weiteren Zeilen"), QStringLiteral("1 weiteren Zeile"))});
    // The wording is the same for 4DOS: the character set is a matter of the file, not of the
    // interpreter.
    QCOMPARE(Messages(QStringLiteral("ECHO Grüße"), core::BatchDialect::FourDos, core::CharacterSet::Ansi),
             QStringList{QString(umlautMessage).remove(QStringLiteral(" … und in 2 weiteren Zeilen"))});
}

// Every rule has a code of its own, a severity, dialects, and a message whose fields are
// all filled in.
void BatchCheckTest::everyRuleHasItsMessage()
{
    // The first letter takes two bytes in UTF-8, so the subject below spans 6 bytes for 5
    // characters; its length must be the byte count.
    const std::string_view text = "ÄRGER";
    QSet<QString> codes;
    for (const core::BatchRule &rule : core::BatchRules()) {
        core::BatchFinding finding;
        finding.Problem = rule.Problem;
        finding.Subject = {0, std::uint32_t(text.size())};
        // Count, Length and the second label keep their defaults; Shown is set so that messages
        // naming the shown character have one to insert.
        finding.Shown = U'x';
        const QString message = QString::fromStdString(core::FindingMessage(text, finding));
        const QString code = QString::fromLatin1(rule.Code);
        QVERIFY2(QRegularExpression(QStringLiteral("^TB\\d{3}$")).match(code).hasMatch() && !codes.contains(code), qPrintable(code));
        codes.insert(code);
        // Compares addresses: the lookup must return the entry of the rule table itself, and must
        // find it from a code in small letters.
        QCOMPARE(core::RuleOfCode(code.toLower().toStdString()), &rule);
        // A "{" left in the text means that a field of the message was not filled in.
        QVERIFY2(message.endsWith(QLatin1Char('.')) && !message.contains(QLatin1Char('{')), qPrintable(message));
        QVERIFY2(rule.Dialects != 0 && !rule.Title.empty() && !rule.Gives.empty() && !rule.Avoids.empty(), qPrintable(code));
    }
    QCOMPARE(core::RuleOfCode("TB999"), nullptr);
}

// Every rule's example gives its finding under each dialect the rule applies to, and the
// line like it does not; under the other dialects neither gives it.
void BatchCheckTest::ruleExamples_data()
{
    // The enumerators travel as int and are turned back in the test.
    QTest::addColumn<int>("rule");
    QTest::addColumn<int>("dialect");
    const std::pair<core::BatchDialect, const char *> dialects[] = {
        {core::BatchDialect::CommandCom, "COMMAND.COM"}, {core::BatchDialect::FourDos, "4DOS"}, {core::BatchDialect::DosBox, "DOSBox"}};
    // One row for each pair of rule and dialect, including the pairs the rule does not apply to,
    // since those must give nothing.
    for (const core::BatchRule &rule : core::BatchRules())
        for (const auto &[dialect, name] : dialects)
            QTest::addRow("%s %s", rule.Code.data(), name) << int(rule.Problem) << int(dialect);
}

void BatchCheckTest::ruleExamples()
{
    QFETCH(int, rule);
    QFETCH(int, dialect);
    // The number of the problem serves as the index into the rule table, so the table must keep
    // the order of the enumerators; a rule inserted elsewhere would be tested with another rule's
    // example.
    const core::BatchRule &checked = core::BatchRules()[size_t(rule)];
    const core::CheckOptions options = core::ExampleOptions(checked, core::BatchDialect(dialect));
    // Asks for the checked problem alone, so an example may give other findings as well.
    const auto gives = [&](std::string_view text) {
        const core::BatchFindings findings = core::CheckBatchFile(text, options);
        return std::any_of(findings.begin(), findings.end(),
                           [&](const core::BatchFinding &finding) { return finding.Problem == checked.Problem; });
    };
    // Both directions in one comparison: a finding is required where the rule is reported and
    // forbidden where it is not.
    QCOMPARE(gives(checked.Gives), core::ReportedFor(checked.Problem, core::BatchDialect(dialect)));
    QVERIFY(!gives(checked.Avoids));
}

// Columns count characters of the line from 1, a tab as one, at the finding's subject.
void BatchCheckTest::columns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("columns");
    QTest::newRow("a jump's target") << "GOTO ENDE" << QList<int>{6};
    // The tab is column 1, so the IF starts at 2 and not at a tab stop.
    QTest::newRow("after a tab") << "\tIF\"%1\"==\"\" CLS" << QList<int>{2};
    // The "%" is the 17th character but the 21st byte: ü and ß take one byte more each, € two.
    // Counting bytes would show up here.
    QTest::newRow("after characters of two and three bytes") << QStringLiteral("ECHO Grüße € 100%") << QList<int>{17};
    QTest::newRow("a long line at its 128th character") << "ECHO " + QString(130, 'x') << QList<int>{128};
    // The first 1 belongs to the finding for the whole file, then six times 5 for the "/" in "SET
    // /A". On the last line the character and two blanks come first, so the text starts at 4.
    QTest::newRow("the whole file, and text after Ctrl+Z")
        << QStringLiteral("SET /A A=1\n").repeated(6) + QChar(0x1A) + "  X" << QList<int>{1, 5, 5, 5, 5, 5, 5, 4};
}

void BatchCheckTest::columns()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, columns);
    const QByteArray bytes = text.toUtf8();
    QList<int> found;
    // Findings about characters are left out, since the row with ü and € tests the position of the
    // "%" and not the character set.
    for (const core::BatchFinding &finding :
         core::CheckBatchFile(std::string_view(bytes.constData(), size_t(bytes.size())), core::CheckOptions{}))
        if (finding.Problem != core::BatchProblem::ForeignCharacters)
            found << int(finding.Column);
    QCOMPARE(found, columns);
}

// The help has a heading with an anchor for every code, with the message its example gives.
void BatchCheckTest::helpSection()
{
    const QString help = QString::fromStdString(core::RulesHelpSection());
    for (const core::BatchRule &rule : core::BatchRules()) {
        const QString code = QString::fromLatin1(rule.Code);
        // The anchor must be exactly the code, as a link to a rule's help finds it by that name.
        QVERIFY2(help.contains(QStringLiteral("<h3><a name=\"%1\"></a>%1: ").arg(code)), qPrintable(code));
    }
    // The message must stand in the help as a paragraph of its own, with the word from the example
    // filled in.
    QVERIFY(help.contains(QStringLiteral("<p>FOR kennt die eingebaute Befehlszeile von DOSBox nicht: dort meldet sie "
                                         "„Unzulässiger Befehl“. Mit einem eigenen COMMAND.COM, etwa dem von FreeDOS, "
                                         "im Pfad-Ordner (Einstellungen) läuft er.</p>")));
    // The example has to be escaped: in HTML an unescaped "<Ordner>" would be taken for a tag and
    // vanish from the shown line.
    QVERIFY(help.contains(QStringLiteral("<pre>ECHO Aufruf: SETUP &lt;Ordner&gt; &lt;Laufwerk&gt;</pre>")));
}

// The checks need no event loop and no application object, so none is created. The moc output is
// included after this line because the Q_OBJECT class is defined in a source file, not in a
// header.
QTEST_APPLESS_MAIN(BatchCheckTest)
#include "tst_batchcheck.moc"
