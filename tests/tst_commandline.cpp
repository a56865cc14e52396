// SPDX-License-Identifier: GPL-3.0-or-later
// The interpreter's command tail for a normal and a single-stepped run, byte for byte.
#include "core/CommandLine.h"

#include <QTest>

// Runs one table of cases through core::BuildCommandLine and core::InterpreterSwitches, so the two
// cannot drift apart unnoticed. A row gives the two run flags, a path and a parameter, then the
// switch letter and the complete tail expected for them. Expected tails are bytes, so a lost blank
// or a re-encoded umlaut fails its row.
class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    void build_data();
    void build();
};

void CommandLineTest::build_data()
{
    QTest::addColumn<bool>("debugRun");
    QTest::addColumn<bool>("closeAfterRun");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("parameter");
    QTest::addColumn<char>("switchLetter");
    QTest::addColumn<QByteArray>("tail");

    const QByteArray path = "/home/anna/TEST.BAT";
    // The blank after the closing quote is there even when no parameter follows it.
    QTest::newRow("run, close, no parameter: blank after the path")
        << false << true << path << QByteArray() << 'C' << QByteArray("/C \"/home/anna/TEST.BAT\" ");
    QTest::newRow("run, stay, parameter") << false << false << path << QByteArray("/F:720") << 'K'
                                          << QByteArray("/K \"/home/anna/TEST.BAT\" /F:720");
    QTest::newRow("debug, stay, parameter") << true << false << path << QByteArray("/F:720") << 'K'
                                            << QByteArray("/Y /K \"/home/anna/TEST.BAT\" /F:720");
    QTest::newRow("debug, close, no parameter") << true << true << path << QByteArray() << 'C'
                                                << QByteArray("/Y /C \"/home/anna/TEST.BAT\" ");
    // A document without a path still gets its pair of quotes, so the parameter never moves into
    // the path's place.
    QTest::newRow("untitled: empty quoted path") << false << false << QByteArray() << QByteArray() << 'K'
                                                 << QByteArray("/K \"\" ");
    QTest::newRow("untitled, debug, parameter") << true << true << QByteArray() << QByteArray("-e") << 'C'
                                                << QByteArray("/Y /C \"\" -e");
    QTest::newRow("blanks in the path stay inside the quotes")
        << false << true << QByteArray("/home/anna/Meine Batches/a  b.bat") << QByteArray() << 'C'
        << QByteArray("/C \"/home/anna/Meine Batches/a  b.bat\" ");
    // The parameter's own leading blank comes on top of the separating one, hence two blanks after
    // the path.
    QTest::newRow("parameter as typed, blanks and quotes kept")
        << true << false << path << QByteArray(" \"a b\"  & del *.* ") << 'K'
        << QByteArray("/Y /K \"/home/anna/TEST.BAT\"  \"a b\"  & del *.* ");
    QTest::newRow("UTF-8 path and parameter") << false << true << QByteArray("/tmp/Grüße.bat")
                                              << QByteArray("Müller") << 'C'
                                              << QByteArray("/C \"/tmp/Grüße.bat\" Müller");
}

void CommandLineTest::build()
{
    QFETCH(bool, debugRun);
    QFETCH(bool, closeAfterRun);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, parameter);
    QFETCH(char, switchLetter);
    QFETCH(QByteArray, tail);

    const core::CommandLine line =
        core::BuildCommandLine(debugRun, closeAfterRun, path.toStdString(), parameter.toStdString());
    QCOMPARE(line.SwitchLetter, switchLetter);
    QCOMPARE(QByteArray::fromStdString(line.LaunchParameters), tail);
    // The switches each route puts before the document are the tail's words before the path.
    QByteArrayList switches;
    for (const std::string &word : core::InterpreterSwitches(debugRun, closeAfterRun))
        switches << QByteArray::fromStdString(word);
    // The path's opening quote is the first quote in the tail, so the cut falls right before it.
    // In /Y /K "/home/anna/TEST.BAT" the blank and quote are found at index 5; the five characters
    // to the left split into /Y and /K. Quotes in a parameter come later and do not matter.
    QCOMPARE(switches, tail.left(tail.indexOf(" \"")).split(' '));
}

QTEST_APPLESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
