// SPDX-License-Identifier: GPL-3.0-or-later
// The check of a batch file before it runs: a table of lines and findings for each check
// and interpreter (the lines that must give none, and those that must give one), the
// characters DOS shows wrongly, and the messages.
#include "core/BatchCheck.h"
#include "ui/Utf16.h"

#include <QStringList>
#include <QTest>

namespace {


// "line:check subject", with "-> other@line" for a label, "#length" for a long line,
// "xcount" for a count and "=shown" for what DOS shows.
QString Describe(const core::BatchFinding &finding)
{
    QString described = QStringLiteral("%1:%2 %3").arg(finding.Line).arg(core::CheckOf(finding.Problem)).arg(FromUtf16(finding.Subject));
    if (!finding.Other.empty())
        described += QStringLiteral(" -> %1@%2").arg(FromUtf16(finding.Other)).arg(finding.OtherLine);
    if (finding.Length)
        described += QStringLiteral("#%1").arg(finding.Length);
    if (finding.Count)
        described += QStringLiteral("x%1").arg(finding.Count);
    if (finding.Shown)
        described += QStringLiteral("=") + QChar(finding.Shown);
    return described.trimmed();
}

// A DOS (OEM 850) document unless said otherwise: its characters are what DOS shows.
QStringList Check(const QString &text, const QString &interpreter, core::CharacterSet set = core::CharacterSet::Oem850)
{
    QStringList described;
    for (const core::BatchFinding &finding : core::CheckBatchFile(Utf16View(text), core::DialectOf(interpreter.toStdString()), set))
        described << Describe(finding);
    return described;
}

QStringList Messages(const QString &text, core::BatchDialect dialect = core::BatchDialect::CommandCom,
                     core::CharacterSet set = core::CharacterSet::Oem850)
{
    QStringList messages;
    for (const core::BatchFinding &finding : core::CheckBatchFile(Utf16View(text), dialect, set))
        messages << QString::fromStdString(core::FindingMessage(finding));
    return messages;
}

const QString Dos = QStringLiteral("COMMAND.COM");
const QString FourDos = QStringLiteral("4DOS.COM");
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
    void everyProblemHasItsMessage();
};

void BatchCheckTest::findings_data()
{
    QTest::addColumn<QString>("interpreter");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    // 1: jumps.
    QTest::newRow("missing label") << Dos << "GOTO ENDE\n:START" << QStringList{"1:1 ENDE"};
    QTest::newRow("label in any case, with colon, after blanks")
        << Dos << "goto ende\nGOTO :Ende\nGOTO:ENDE\n@GOTO ENDE\n  :ENDE weiter" << QStringList();
    QTest::newRow("jumps after IF conditions")
        << Dos << "IF ERRORLEVEL 1 GOTO FEHLER\nIF NOT \"%1\" == \"\" GOTO WEITER\nIF EXIST A.TXT GOTO DA\n:WEITER"
        << QStringList{"1:1 FEHLER", "3:1 DA"};
    QTest::newRow("target from a variable") << Dos << "GOTO %1\nGOTO ZIEL%2" << QStringList();
    QTest::newRow("eight characters: reaches the other label")
        << Dos << ":SPRUNGMARKE1\nGOTO SPRUNGMARKE2" << QStringList{"2:1 SPRUNGMARKE2 -> SPRUNGMARKE1@1"};
    QTest::newRow("eight characters: a label cut to eight is reached")
        << Dos << ":LANGEMAR\nGOTO LANGEMARKE" << QStringList{"2:1 LANGEMARKE -> LANGEMAR@1"};
    QTest::newRow("eight characters: a shorter target misses a longer label")
        << Dos << ":SPRUNGMARKE\nGOTO SPRUNG" << QStringList{"2:1 SPRUNG"};
    QTest::newRow("eight characters: the full name matches")
        << Dos << ":SPRUNGMARKE1\nGOTO sprungmarke1" << QStringList();
    QTest::newRow("eight characters: labels differing within them")
        << Dos << ":ABCDEFG1\n:ABCDEFG2\nGOTO ABCDEFG2\nGOTO ABCDEFG1" << QStringList();
    QTest::newRow("eight characters: the jump carries the collision")
        << Dos << ":SPRUNGMARKE1\n:SPRUNGMARKE2\nGOTO SPRUNGMARKE2" << QStringList{"3:1 SPRUNGMARKE2 -> SPRUNGMARKE1@1"};
    QTest::newRow("GOTO EOF without colon is a label") << Dos << "GOTO EOF" << QStringList{"1:1 EOF"};
    QTest::newRow("GOTO :EOF reaches a label EOF") << Dos << "GOTO :EOF\n:eof" << QStringList();
    QTest::newRow("a block's parenthesis is no part of the label")
        << Dos << "IF EXIST A.TXT (GOTO :ENDE)\nIF EXIST B.TXT (\n  GOTO ENDE)\n:ENDE" << QStringList{"2:4 ("};
    QTest::newRow("GOTO :EOF) closing a block") << Dos << "(GOTO :EOF)" << QStringList{"1:4 EOF"};
    QTest::newRow("a block with ECHO, closed on its line or not")
        << Dos << "IF ERRORLEVEL 1 (ECHO Fehler)\nIF ERRORLEVEL 1 (ECHO Fehler" << QStringList{"2:4 ("};
    QTest::newRow("an IF that cannot be read still has its jump checked")
        << Dos << "IF %1 GOTO FEHLT\nif [%1] geht (goto :da)\n:DA" << QStringList{"1:1 FEHLT"};

    // 2: labels; lines starting with ":" are often comments, and DOS skips them.
    QTest::newRow("comment labels alike, nothing jumps there")
        << Dos << ":- Optionen\n:- Hilfe\n: pause\n:  pause\n:----------\n:----------\n:ENDE\n:ende\nCLS" << QStringList();
    QTest::newRow("comment labels alike with 4DOS") << FourDos << ":- Optionen\n:- Hilfe\n:----\n:----" << QStringList();
    QTest::newRow("label twice, jumped to") << Dos << ":ENDE\nGOTO ende\n:ende" << QStringList{"3:2 ende -> ENDE@1"};
    QTest::newRow("label twice, jumped to, 4DOS") << FourDos << ":ENDE\nGOSUB ende\n:ende" << QStringList{"3:2 ende -> ENDE@1"};
    QTest::newRow(":: comments are no labels") << Dos << "::\n:: Kommentar\n:: Kommentar" << QStringList();

    // 3: line length, as written.
    QTest::newRow("127 characters") << Dos << "ECHO " + QString(122, 'x') << QStringList();
    QTest::newRow("128 characters, an ECHO line") << Dos << "ECHO " + QString(123, 'x') << QStringList{"1:3 #128"};
    QTest::newRow("a tab is one character") << Dos << "COPY\t" + QString(123, 'x') + "\nCLS" << QStringList{"1:3 #128"};
    QTest::newRow("long comments") << Dos << "REM " + QString(200, 'x') + "\n:: " + QString(200, 'x') << QStringList();
    QTest::newRow("4DOS: 511 characters") << FourDos << "ECHO " + QString(506, 'x') << QStringList();
    QTest::newRow("4DOS: 512 characters") << FourDos << "COPY " + QString(507, 'x') << QStringList{"1:3 #512"};

    // 4: cmd.exe, with COMMAND.COM only; a file with more than five places is cmd.exe's.
    QTest::newRow("cmd.exe constructs") << Dos << CmdConstructs
                                        << QStringList{"1:4 x13", "1:4 /I", "2:4 SETLOCAL", "3:4 %~", "4:4 %ERRORLEVEL%",
                                                       "5:4 %CD%", "5:4 %date%", "6:4 /A", "7:4 /p", "8:4 /F",
                                                       "9:4 :UNTER", "10:4 EOF", "11:4 /B", "12:4 (", "16:4 &&",
                                                       "17:4 ||", "18:4 &"};
    QTest::newRow("cmd.exe constructs, no interpreter named") << "" << "ENDLOCAL\nFOR /R %%A IN (*) DO DEL %%A"
                                                             << QStringList{"1:4 ENDLOCAL", "2:4 /R"};
    QTest::newRow("cmd.exe constructs with NDOS") << "NDOS.COM" << CmdConstructs << QStringList();
    QTest::newRow("cmd.exe constructs with 4DOS") << FourDos << CmdConstructs << QStringList();
    QTest::newRow("what DOS knows too")
        << Dos << "FOR %%A IN (*.TXT) DO TYPE %%A\nCALL ANDERE.BAT\nEXIT\nSET A=%PATH%;C:\\DOS\nDIR > NUL 2>&1\n"
                  "COPY \"A&B.TXT\" C:\nIF \"%1\"==\"(\" CLS"
        << QStringList();
    QTest::newRow("more constructs")
        << Dos << "IF DEFINED TEMP GOTO FEHLT\nif %A% geq 3 cls\nPUSHD C:\\\npopd\nECHO !ZAEHLER! !!! Achtung !!!\n"
                  "SET A=!B:~1!\nECHO %DATE:~0,2%\nSET P=%PATH:;=,%\nPROG %*\nECHO Fehler %ERRORLEVEL% in %CD%"
        << QStringList{"1:4 x7", "1:1 FEHLT", "1:4 DEFINED", "2:4 geq", "3:4 PUSHD", "4:4 popd", "5:4 !ZAEHLER!",
                       "6:4 !B:~1!", "7:4 %DATE:~0,2%", "8:4 %PATH:;=,%", "9:4 %*", "10:4 %ERRORLEVEL%", "10:4 %CD%"};
    QTest::newRow("five places are not yet a cmd.exe file")
        << Dos << "SETLOCAL\nENDLOCAL\nSET /A X=1\nSET /P Y=?\nPROG %*"
        << QStringList{"1:4 SETLOCAL", "2:4 ENDLOCAL", "3:4 /A", "4:4 /P", "5:4 %*"};
    QTest::newRow("what FreeDOS knows does not make a cmd.exe file")
        << Dos << QStringLiteral("IF /I %1==a CLS\n").repeated(6)
        << QStringList{"1:4 /I", "2:4 /I", "3:4 /I", "4:4 /I", "5:4 /I", "6:4 /I"};
    // A single "&" separates only with blanks around it and a command after them.
    QTest::newRow("& as an ordinary character")
        << Dos << "COPY A B /O:&D\nPAUSE Taste druecken & weiter\nPROG -& A & B\nECHO Tom & Jerry & CLS" << QStringList();
    QTest::newRow("& between two commands") << Dos << "CD \\ & DIR\nTITLE X & @echo.Y" << QStringList{"1:4 &", "2:4 &"};

    // 5: "%", with COMMAND.COM only.
    QTest::newRow("lone %") << Dos << "ECHO 100% sicher\nSET A=a%" << QStringList{"1:5 %", "2:5 %"};
    QTest::newRow("%%, %0-%9, closed variables") << Dos << "ECHO %% %0 %9 %PATH% %1%% %%A" << QStringList();
    QTest::newRow("two % around text") << Dos << "ECHO 50% und 60%" << QStringList{"1:5  und 60"};
    QTest::newRow("4DOS's variables and functions")
        << FourDos << "ECHO %@UPPER[%1] %_DATE %[VAR] %PATH %PATH% %# 100% sicher\nSET A=%B %+ ECHO `50% und 60%`"
        << QStringList();

    // 6: quotes. MS-DOS opens no quotation at a last, unmatched quote.
    QTest::newRow("odd quote, nothing redirected after it")
        << Dos << "ECHO Er sagte \" nichts\nECHO \"<\" \"\nCOPY \"A B.TXT\" C:" << QStringList();
    QTest::newRow("odd quote, a redirection after it")
        << Dos << "CHG \" . <TEMP.BAT >X.BAT\nECHO \"a\" \"b | MORE" << QStringList{"1:6 \"", "2:6 \""};
    QTest::newRow("odd quote with 4DOS") << FourDos << "CHG \" . <TEMP.BAT >X.BAT" << QStringList();

    // 7: DOS redirects in REM lines too.
    QTest::newRow("redirection in REM")
        << Dos << "REM siehe <LIESMICH.TXT> | MORE\n@rem ---> weiter\nREM | MORE" << QStringList{"1:7 <", "2:7 >", "3:7 |"};
    QTest::newRow("no redirection in REM")
        << Dos << ":: siehe <LIESMICH.TXT> | MORE\nREM \"<A>\" GOTO FEHLT % SETLOCAL & (\nREMARK=1" << QStringList();
    QTest::newRow("redirection in REM with 4DOS") << FourDos << "REM siehe <LIESMICH.TXT> | MORE" << QStringList();

    // 8: Ctrl+Z ends the file; old files are padded with it.
    QTest::newRow("Ctrl+Z padding")
        << Dos << "ECHO A\r\n" + QString(5, CtrlZ) + "\n" + CtrlZ + "  \n\t" + CtrlZ << QStringList();
    QTest::newRow("text after Ctrl+Z, not checked")
        << Dos << "GOTO ENDE\n" + QString(CtrlZ) + "\n\n  GOTO FEHLT\n:ENDE" << QStringList{"1:1 ENDE", "4:8"};
    QTest::newRow("text after Ctrl+Z on its line") << Dos << "ECHO A" + QString(CtrlZ) + "ECHO 100%" << QStringList{"1:8"};
    QTest::newRow("text after Ctrl+Z with 4DOS")
        << FourDos << "GOTO ENDE\n" + QString(CtrlZ) + "\n:ENDE" << QStringList{"1:1 ENDE"};

    // 4DOS and NDOS: labels in full, GOSUB, their own syntax, TEXT blocks.
    QTest::newRow("4DOS compares labels in full")
        << FourDos << ":SPRUNGMARKE1\n:SPRUNGMARKE2\nGOTO sprungmarke2\nGOTO SPRUNGMARKE3\nGOTO :EOF\ngoto eof"
        << QStringList{"4:1 SPRUNGMARKE3"};
    QTest::newRow("4DOS jumps")
        << FourDos
        << "IF \"%1\"==\"\" GOTO FEHLT1\nIFF %A == 1 THEN ^ GOSUB FEHLT2 ^ ENDIFF\nGOSUB UNTER A B\nGOTO /I UNTER\n"
           "ECHO GOTO NIRGENDS\nALIAS X=`GOTO NIRGENDS`\nGOTO %1\nGOSUB %@LOWER[%1]\nQUIT\n:UNTER [A B]\nRETURN"
        << QStringList{"1:1 FEHLT1", "2:1 FEHLT2"};
    QTest::newRow("4DOS shows TEXT blocks as they stand")
        << FourDos << "TEXT\nGOTO NIRGENDS\n" + QString(600, 'x') + "\n  endtext\nGOTO FEHLT" << QStringList{"5:1 FEHLT"};
    QTest::newRow("NDOS like 4DOS") << "NDOS.COM" << ":LANGEMARKE\nGOTO LANGEMAR" << QStringList{"2:1 LANGEMAR"};

    // Comments and ECHO lines.
    QTest::newRow("REMARK is no comment") << Dos << "REMARK 100%" << QStringList{"1:5 %"};
    QTest::newRow("ECHO lines: length, %, quotes, cmd.exe variables")
        << Dos << "ECHO GOTO FEHLT & SETLOCAL %DATE% (\n@ECHO OFF\nECHO. 100% \"" + QString(120, 'x')
        << QStringList{"1:4 %DATE%", "3:3 #132", "3:5 %"};
    QTest::newRow("ECHO after IF") << Dos << "IF \"%1\"==\"\" ECHO Tom & Jerry (\nIF /I a==b ECHO x"
                                   << QStringList{"2:4 /I"};

    QTest::newRow("lines parted by paragraph separators")
        << Dos << QStringLiteral("GOTO A\u2029GOTO B\u2029:A") << QStringList{"2:1 B"};
}

void BatchCheckTest::findings()
{
    QFETCH(QString, interpreter);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(Check(text, interpreter), expected);
}

void BatchCheckTest::foreignCharacters_data()
{
    QTest::addColumn<QString>("interpreter");
    QTest::addColumn<int>("set");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    const int ansi = int(core::CharacterSet::Ansi);
    const int oem = int(core::CharacterSet::Oem850);

    QTest::newRow("the first line, and how many follow")
        << Dos << ansi << QStringLiteral("REM Grüße\n:: Grüße\n:Größe\nECHO Grüße\nCOPY Bär.TXT A:\nECHO Öl")
        << QStringList{"4:9 üx2=³"};
    QTest::newRow("one line") << FourDos << ansi << QStringLiteral("ECHO Straße") << QStringList{"1:9 ß=▀"};
    QTest::newRow("DOS (OEM 850) document") << Dos << oem << QStringLiteral("ECHO Grüße\nCOPY Bär.TXT A:") << QStringList();
    QTest::newRow("only in comments") << Dos << ansi << QStringLiteral("REM Grüße\n:: Grüße") << QStringList();
    QTest::newRow("DOS's invisible blank") << Dos << ansi << QStringLiteral("ECHO \u00FF\nECHO Tür") << QStringList{"2:9 ü=³"};
    QTest::newRow("4DOS TEXT block") << FourDos << ansi << QStringLiteral("TEXT\nGrüße\nENDTEXT") << QStringList();
}

void BatchCheckTest::foreignCharacters()
{
    QFETCH(QString, interpreter);
    QFETCH(int, set);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(Check(text, interpreter, core::CharacterSet(set)), expected);
}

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
    const QString umlautMessage =
        QStringLiteral("DOS zeigt „ü“ als „³“ … und in 2 weiteren Zeilen: Die Datei hat den Zeichensatz Windows (ANSI), "
                       "DOS liest sie als OEM 850, und ein Dateiname mit solchen Zeichen meint dort eine andere Datei. "
                       "Abhilfe: Datei > Zeichensatz > DOS (OEM 850). Zeigt schon das Textfeld die Zeichen falsch, liest "
                       "Datei > Zeichensatz > Als DOS-Text lesen die Datei richtig.");
    QCOMPARE(Messages(umlauts, core::BatchDialect::CommandCom, core::CharacterSet::Ansi), QStringList{umlautMessage});
    QCOMPARE(Messages(QStringLiteral("ECHO Grüße\nECHO Äpfel"), core::BatchDialect::CommandCom, core::CharacterSet::Ansi),
             QStringList{QString(umlautMessage).replace(QStringLiteral("2 weiteren Zeilen"), QStringLiteral("1 weiteren Zeile"))});
    QCOMPARE(Messages(QStringLiteral("ECHO Grüße"), core::BatchDialect::FourDos, core::CharacterSet::Ansi),
             QStringList{QString(umlautMessage).remove(QStringLiteral(" … und in 2 weiteren Zeilen"))});
}

// Every problem has its check and a message whose fields are all filled in.
void BatchCheckTest::everyProblemHasItsMessage()
{
    for (int problem = 0; problem <= int(core::BatchProblem::ForeignCharacters); ++problem) {
        core::BatchFinding finding;
        finding.Problem = core::BatchProblem(problem);
        finding.Subject = u"ÄRGER";
        finding.Shown = u'x';
        const QString message = QString::fromStdString(core::FindingMessage(finding));
        QVERIFY2(core::CheckOf(finding.Problem) >= 1 && core::CheckOf(finding.Problem) <= 9, qPrintable(message));
        QVERIFY2(message.endsWith(QLatin1Char('.')) && !message.contains(QLatin1Char('{')), qPrintable(message));
        QVERIFY(core::ReportedFor(finding.Problem, core::BatchDialect::CommandCom)
                || core::ReportedFor(finding.Problem, core::BatchDialect::FourDos));
    }
}

QTEST_APPLESS_MAIN(BatchCheckTest)
#include "tst_batchcheck.moc"
