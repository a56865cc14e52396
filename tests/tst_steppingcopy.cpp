// SPDX-License-Identifier: GPL-3.0-or-later
// The stepping copy of a batch file: which lines wait and what is inserted before them,
// the markers DOS writes back, and the German language file of the DOS window.
#include "core/CodePage.h"
#include "core/DosBoxLanguage.h"
#include "core/SteppingCopy.h"
#include "tests/TestSupport.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::size_t>;

QByteArray Bytes(const std::string &text) { return QByteArray(text.data(), qsizetype(text.size())); }

std::string Std(const QByteArray &bytes) { return std::string(bytes.constData(), size_t(bytes.size())); }

// What the copy inserts before line n, its marker on drive D.
QByteArray Wait(int n)
{
    return "@SET>D:\\SET.TXT\r\n@ECHO " + QByteArray::number(n) + ">D:\\STEP.TXT\r\n@PAUSE>NUL\r\n";
}

} // namespace

class SteppingCopyTest : public QObject
{
    Q_OBJECT

private slots:
    void copy_data();
    void copy();
    void endMarker();
    void stepMarker_data();
    void stepMarker();
    void environmentRows();
    void languageFileReadsBack();
    void greetingKeepsItsFrame();
    void namesLanguage_data();
    void namesLanguage();
};

void SteppingCopyTest::copy_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<Lines>("stops");
    QTest::addColumn<QByteArray>("copy");

    const Lines none;
    QTest::newRow("every line waits") << QByteArray("ECHO a\r\nSET X=1\r\nECHO b\r\n") << none
                                      << Wait(1) + "ECHO a\r\n" + Wait(2) + "SET X=1\r\n" + Wait(3) + "ECHO b\r\n";
    QTest::newRow("leading @ECHO OFF waits not")
        << QByteArray("@echo off\r\nECHO a\r\n") << none << "@echo off\r\n" + Wait(2) + "ECHO a\r\n";
    QTest::newRow("leading ECHO OFF without @, blanks around")
        << QByteArray("  ECHO  Off \r\nCLS\r\n") << none << "  ECHO  Off \r\n" + Wait(2) + "CLS\r\n";
    QTest::newRow("a later ECHO OFF waits")
        << QByteArray("CLS\r\n@ECHO OFF\r\n") << none << Wait(1) + "CLS\r\n" + Wait(2) + "@ECHO OFF\r\n";
    QTest::newRow("ECHO OFF after a label at the top is still leading")
        << QByteArray(":START\r\n@ECHO OFF\r\nECHO a\r\n") << none << ":START\r\n@ECHO OFF\r\n" + Wait(3) + "ECHO a\r\n";
    // A GOTO lands after the label line and waits before the line after it.
    QTest::newRow("labels wait not")
        << QByteArray("@echo off\r\n:ANFANG\r\nECHO a\r\n  :MITTE\r\n::Kommentar\r\nGOTO ANFANG\r\n") << none
        << "@echo off\r\n:ANFANG\r\n" + Wait(3) + "ECHO a\r\n  :MITTE\r\n::Kommentar\r\n" + Wait(6) + "GOTO ANFANG\r\n";
    QTest::newRow("empty and blank lines wait not")
        << QByteArray("ECHO a\r\n\r\n \t \r\nECHO b\r\n") << none
        << Wait(1) + "ECHO a\r\n\r\n \t \r\n" + Wait(4) + "ECHO b\r\n";
    QTest::newRow("a stop on line 3 only")
        << QByteArray("ECHO a\r\nECHO b\r\nECHO c\r\n") << Lines{3} << "ECHO a\r\nECHO b\r\n" + Wait(3) + "ECHO c\r\n";
    QTest::newRow("stops on lines 1 and 3")
        << QByteArray("ECHO a\r\nECHO b\r\nECHO c\r\n") << Lines{1, 3}
        << Wait(1) + "ECHO a\r\nECHO b\r\n" + Wait(3) + "ECHO c\r\n";
    QTest::newRow("a stop on a label counts for the line after it")
        << QByteArray("@ECHO OFF\r\n:M\r\nECHO a\r\nECHO b\r\n") << Lines{2}
        << "@ECHO OFF\r\n:M\r\n" + Wait(3) + "ECHO a\r\nECHO b\r\n";
    QTest::newRow("a stop on the leading ECHO OFF counts for the next line")
        << QByteArray("@ECHO OFF\r\n\r\nECHO a\r\n") << Lines{1} << "@ECHO OFF\r\n\r\n" + Wait(3) + "ECHO a\r\n";
    QTest::newRow("a stop after the last command waits nowhere")
        << QByteArray("ECHO a\r\n\r\n") << Lines{2} << QByteArray("ECHO a\r\n\r\n");
    QTest::newRow("the document's character set kept")
        << QByteArray("ECHO Gr\x94\xE1" "e\r\nECHO \xC9\xCD\xBB\r\n") << none
        << Wait(1) + "ECHO Gr\x94\xE1" "e\r\n" + Wait(2) + "ECHO \xC9\xCD\xBB\r\n";
    QTest::newRow("LF line ends kept, the inserted lines end in CR LF")
        << QByteArray("ECHO a\nECHO b\n") << none << Wait(1) + "ECHO a\n" + Wait(2) + "ECHO b\n";
    QTest::newRow("last line without a line end")
        << QByteArray("ECHO a\r\nECHO b") << none << Wait(1) + "ECHO a\r\n" + Wait(2) + "ECHO b";
    QTest::newRow("Ctrl+Z at the end waits not") << QByteArray("ECHO a\r\n\x1A") << none << Wait(1) + "ECHO a\r\n\x1A";
    // DOSBox's shell drops Ctrl+Z and goes on reading.
    QTest::newRow("Ctrl+Z within a line")
        << QByteArray("ECHO a\x1A\r\nECHO b\r\n") << none << Wait(1) + "ECHO a\x1A\r\n" + Wait(2) + "ECHO b\r\n";
    // The shell drops a lone CR, so one of its lines holds two of the editor's.
    QTest::newRow("lone CR: lines counted as the editor counts them")
        << QByteArray("ECHO a\rECHO b\r\nECHO c\r\n") << none << Wait(1) + "ECHO a\rECHO b\r\n" + Wait(3) + "ECHO c\r\n";
    QTest::newRow("lone CR: a stop on its second line")
        << QByteArray("ECHO a\rECHO b\r\nECHO c\r\n") << Lines{2} << Wait(1) + "ECHO a\rECHO b\r\nECHO c\r\n";
    QTest::newRow("percent signs and redirections as they are")
        << QByteArray("ECHO %1>%TEMP%\\A.TXT\r\n") << none << Wait(1) + "ECHO %1>%TEMP%\\A.TXT\r\n";
    QTest::newRow("empty file") << QByteArray() << none << QByteArray();
}

void SteppingCopyTest::copy()
{
    QFETCH(QByteArray, original);
    QFETCH(Lines, stops);
    QFETCH(QByteArray, copy);
    QCOMPARE(Bytes(core::SteppingCopy(Std(original), 'D', stops)), copy);
}

void SteppingCopyTest::endMarker() { QCOMPARE(core::EndMarkerCommand('E'), std::string("ECHO ENDE>E:\\STEP.TXT")); }

void SteppingCopyTest::stepMarker_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("line");

    const int unfinished = int(core::StepMarker::Kind::Unfinished);
    const int waiting = int(core::StepMarker::Kind::Waiting);
    const int ended = int(core::StepMarker::Kind::Ended);
    QTest::newRow("as DOS writes it") << QByteArray("12\r\n") << waiting << 12;
    QTest::newRow("LF only") << QByteArray("3\n") << waiting << 3;
    QTest::newRow("emptied, not yet written") << QByteArray() << unfinished << 0;
    QTest::newRow("no line end yet") << QByteArray("12") << unfinished << 0;
    QTest::newRow("end") << QByteArray("ENDE\r\n") << ended << 0;
    QTest::newRow("no line 0") << QByteArray("0\r\n") << unfinished << 0;
    QTest::newRow("not a number") << QByteArray("x3\r\n") << unfinished << 0;
    QTest::newRow("too long a number") << QByteArray("99999999999999999999\r\n") << unfinished << 0;
}

void SteppingCopyTest::stepMarker()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QFETCH(int, line);
    const core::StepMarker marker = core::ReadStepMarker(Std(bytes));
    QCOMPARE(int(marker.kind), kind);
    QCOMPARE(int(marker.line), line);
}

void SteppingCopyTest::environmentRows()
{
    const std::vector<std::string> rows =
        core::EnvironmentRows("PATH=Z:\\\r\nCOMSPEC=Z:\\COMMAND.COM\r\n\r\nNAME=WERT MIT BLANKS\r\n");
    QCOMPARE(rows, (std::vector<std::string>{"PATH=Z:\\", "COMSPEC=Z:\\COMMAND.COM", "NAME=WERT MIT BLANKS"}));
    QVERIFY(core::EnvironmentRows("").empty());
}

// DOSBox reads back each text as we wrote it, in code page 850: no line of a text starts
// with ":" or ".", which would start or end a message.
void SteppingCopyTest::languageFileReadsBack()
{
    const QMap<QByteArray, QByteArray> read = testsupport::ReadDosBoxLanguageFile(Bytes(core::GermanLanguageFile()));
    QCOMPARE(size_t(read.size()), core::GermanDosBoxMessages().size());
    for (const core::DosBoxMessage &message : core::GermanDosBoxMessages()) {
        const QByteArray name(message.name.data(), qsizetype(message.name.size()));
        QVERIFY2(read.contains(name), name.constData());
        QCOMPARE(read.value(name), Bytes(core::Utf8ToBytes(core::CharacterSet::Oem850, message.text)));
        // Every character is in code page 850.
        QVERIFY2(Bytes(core::BytesToUtf8(core::CharacterSet::Oem850, Std(read.value(name)))) == Bytes(std::string(message.text)),
                 name.constData());
    }
    const QString labelMissing = QString::fromStdString(
        core::BytesToUtf8(core::CharacterSet::Oem850, Std(read.value("SHELL_CMD_GOTO_LABEL_NOT_FOUND"))));
    QCOMPARE(labelMissing, QStringLiteral("GOTO: Sprungmarke %s nicht gefunden.\n"));
}

// Each line of the greeting's frame is 70 columns wide, as DOSBox's own: colours take no
// room, the version field takes eight.
void SteppingCopyTest::greetingKeepsItsFrame()
{
    for (const char *name : {"SHELL_STARTUP_BEGIN", "SHELL_STARTUP_END"}) {
        const auto messages = core::GermanDosBoxMessages();
        const auto message = std::find_if(messages.begin(), messages.end(),
                                          [name](const core::DosBoxMessage &m) { return m.name == name; });
        QVERIFY(message != messages.end());
        QString text = QString::fromUtf8(message->text.data(), qsizetype(message->text.size()));
        text.remove(QRegularExpression(QStringLiteral("\x1b\\[[0-9;]*m")));
        text.replace(QStringLiteral("%-8s"), QStringLiteral("12345678"));
        QVERIFY(text.endsWith(QLatin1Char('\n')));
        for (const QString &line : text.chopped(1).split(QLatin1Char('\n')))
            QVERIFY2(line.size() == 70, qPrintable(line));
    }
}

void SteppingCopyTest::namesLanguage_data()
{
    QTest::addColumn<QString>("configuration");
    QTest::addColumn<bool>("names");

    QTest::newRow("a language file") << "[sdl]\nfullscreen=false\n[dosbox]\nlanguage=/home/anna/french.lng\n" << true;
    QTest::newRow("case and blanks") << "[DOSBox]\r\n  Language = de.lng \r\n" << true;
    QTest::newRow("empty, as DOSBox writes it") << "[dosbox]\nlanguage=\nmachine=svga_s3\n" << false;
    QTest::newRow("commented out") << "[dosbox]\n#language=de.lng\n" << false;
    QTest::newRow("another section") << "[dos]\nlanguage=de.lng\n" << false;
    QTest::newRow("none") << "" << false;
}

void SteppingCopyTest::namesLanguage()
{
    QFETCH(QString, configuration);
    QFETCH(bool, names);
    QCOMPARE(core::NamesLanguage(configuration.toStdString()), names);
}

QTEST_APPLESS_MAIN(SteppingCopyTest)
#include "tst_steppingcopy.moc"
