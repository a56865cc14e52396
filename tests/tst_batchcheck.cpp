// The check of a batch file before it runs: a table of lines and findings for each check
// and interpreter, and the messages.
#include "core/BatchCheck.h"
#include "ui/Utf16.h"

#include <QStringList>
#include <QTest>

namespace {


// "line:check subject", with "-> other@line" for a label and " #length" for a long line.
QString Describe(const core::BatchFinding &finding)
{
    QString described = QStringLiteral("%1:%2 %3").arg(finding.Line).arg(core::CheckOf(finding.Problem)).arg(FromUtf16(finding.Subject));
    if (!finding.Other.empty())
        described += QStringLiteral(" -> %1@%2").arg(FromUtf16(finding.Other)).arg(finding.OtherLine);
    if (finding.Length)
        described += QStringLiteral("#%1").arg(finding.Length);
    return described.trimmed();
}

QStringList Check(const QString &text, const QString &interpreter)
{
    QStringList described;
    for (const core::BatchFinding &finding : core::CheckBatchFile(Utf16View(text), core::DialectOf(interpreter.toStdString())))
        described << Describe(finding);
    return described;
}

const QString Dos = QStringLiteral("COMMAND.COM");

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
    void cleanFile_data();
    void cleanFile();
    void messages();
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
    QTest::newRow("eight characters: the first of two alike labels is reached")
        << Dos << ":SPRUNGMARKE1\n:SPRUNGMARKE2\nGOTO SPRUNGMARKE2"
        << QStringList{"2:2 SPRUNGMARKE2 -> SPRUNGMARKE1@1", "3:1 SPRUNGMARKE2 -> SPRUNGMARKE1@1"};
    QTest::newRow("GOTO EOF without colon is a label") << Dos << "GOTO EOF" << QStringList{"1:1 EOF"};
    QTest::newRow("GOTO :EOF reaches a label EOF") << Dos << "GOTO :EOF\n:eof" << QStringList();

    // 2: labels.
    QTest::newRow("label twice") << Dos << ":ENDE\nCLS\n:ende" << QStringList{"3:2 ende -> ENDE@1"};
    QTest::newRow(":: comments are no labels") << Dos << "::\n:: Kommentar\n:: Kommentar" << QStringList();

    // 3: line length, as written.
    QTest::newRow("127 characters") << Dos << "ECHO " + QString(122, 'x') << QStringList();
    QTest::newRow("128 characters, an ECHO line") << Dos << "ECHO " + QString(123, 'x') << QStringList{"1:3 #128"};
    QTest::newRow("a tab is one character") << Dos << "COPY\t" + QString(123, 'x') + "\nCLS" << QStringList{"1:3 #128"};
    QTest::newRow("long comments") << Dos << "REM " + QString(200, 'x') + "\n:: " + QString(200, 'x') << QStringList();

    // 4: cmd.exe, with COMMAND.COM only.
    QTest::newRow("cmd.exe constructs") << Dos << CmdConstructs
                                        << QStringList{"1:4 /I", "2:4 SETLOCAL", "3:4 %~", "4:4 %ERRORLEVEL%",
                                                       "5:4 %CD%", "5:4 %date%", "6:4 /A", "7:4 /p", "8:4 /F",
                                                       "9:4 :UNTER", "10:4 EOF", "11:4 /B", "12:4 (", "16:4 &&",
                                                       "17:4 ||", "18:4 &"};
    QTest::newRow("cmd.exe constructs, no interpreter named") << "" << "ENDLOCAL\nFOR /R %%A IN (*) DO DEL %%A"
                                                             << QStringList{"1:4 ENDLOCAL", "2:4 /R"};
    QTest::newRow("cmd.exe constructs with NDOS") << "NDOS.COM" << CmdConstructs << QStringList();
    QTest::newRow("cmd.exe constructs with 4DOS") << "4DOS.COM" << CmdConstructs << QStringList();
    QTest::newRow("what DOS knows too")
        << Dos << "FOR %%A IN (*.TXT) DO TYPE %%A\nCALL ANDERE.BAT\nEXIT\nSET A=%PATH%;C:\\DOS\nDIR > NUL 2>&1\n"
                  "COPY \"A&B.TXT\" C:\nIF \"%1\"==\"(\" CLS"
        << QStringList();

    // 5: "%".
    QTest::newRow("lone %") << Dos << "ECHO 100% sicher\nSET A=a%" << QStringList{"1:5 %", "2:5 %"};
    QTest::newRow("%%, %0-%9, closed variables") << Dos << "ECHO %% %0 %9 %PATH% %1%% %%A" << QStringList();
    QTest::newRow("two % around text") << Dos << "ECHO 50% und 60%" << QStringList{"1:5  und 60"};
    QTest::newRow("4DOS variables") << "4DOS.COM" << "ECHO %@UPPER[%1] %_DATE %[VAR] %PATH %PATH% %#" << QStringList();
    QTest::newRow("lone % with 4DOS") << "4DOS.COM" << "ECHO 100% sicher" << QStringList{"1:5 %"};

    // 6: quotes.
    QTest::newRow("odd quotes") << Dos << "ECHO \"Hallo\nCOPY \"A B.TXT\" C:" << QStringList{"1:6"};

    // Comments and ECHO lines.
    QTest::newRow("REM comments") << Dos << "REM GOTO FEHLT % \" SETLOCAL & (\n@rem % \"\n  REM. %" << QStringList();
    QTest::newRow("REMARK is no comment") << Dos << "REMARK 100%" << QStringList{"1:5 %"};
    QTest::newRow("ECHO lines: only length, % and quotes")
        << Dos << "ECHO GOTO FEHLT & SETLOCAL %DATE% (\n@ECHO OFF\nECHO. 100% \"" + QString(120, 'x')
        << QStringList{"3:3 #132", "3:5 %", "3:6"};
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

void BatchCheckTest::cleanFile_data()
{
    QTest::addColumn<QString>("interpreter");
    QTest::newRow("COMMAND.COM") << Dos;
    QTest::newRow("NDOS.COM") << "NDOS.COM";
    QTest::newRow("4DOS.COM") << "4DOS.COM";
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
    QCOMPARE(Check(file, interpreter), QStringList());
}

void BatchCheckTest::messages()
{
    const QString text = QStringLiteral("GOTO ENDE\n:SPRUNGMARKE1\nGOTO SPRUNGMARKE2\n:SPRUNGMARKE3\nCOPY ") + QString(130, 'x');
    QStringList messages;
    for (const core::BatchFinding &finding : core::CheckBatchFile(Utf16View(text), core::BatchDialect::CommandCom))
        messages << QString::fromStdString(core::FindingMessage(finding));
    QCOMPARE(messages,
             QStringList({"Die Sprungmarke ENDE gibt es nicht: DOS bricht die Batchdatei hier mit „Sprungmarke nicht "
                          "gefunden“ ab.",
                          "MS-DOS vergleicht nur die ersten acht Zeichen einer Sprungmarke: GOTO SPRUNGMARKE2 springt "
                          "zu SPRUNGMARKE1 in Zeile 2.",
                          "MS-DOS vergleicht nur die ersten acht Zeichen und hält SPRUNGMARKE3 für die Sprungmarke "
                          "SPRUNGMARKE1 in Zeile 2: GOTO springt immer dorthin, nie hierher.",
                          "Die Zeile hat 135 Zeichen: MS-DOS liest nur die ersten 127 und lässt den Rest weg."}));

    // Every problem has its check and a message whose fields are all filled in.
    for (int problem = 0; problem <= int(core::BatchProblem::OddQuotes); ++problem) {
        core::BatchFinding finding;
        finding.Problem = core::BatchProblem(problem);
        finding.Subject = u"ÄRGER";
        const QString message = QString::fromStdString(core::FindingMessage(finding));
        QVERIFY2(core::CheckOf(finding.Problem) >= 1 && core::CheckOf(finding.Problem) <= 6, qPrintable(message));
        QVERIFY2(message.endsWith(QLatin1Char('.')) && !message.contains(QLatin1Char('{')), qPrintable(message));
    }
}

QTEST_APPLESS_MAIN(BatchCheckTest)
#include "tst_batchcheck.moc"
