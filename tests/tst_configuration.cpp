// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration file's line rules, read and written byte for byte, and the
// configuration messages and fallback at start-up.
#include "core/Configuration.h"
#include "tests/TestSupport.h"
#include "ui/MainUnit.h"

#include <QFile>
#include <QProcess>

#include <unistd.h>

using core::ConfigurationRead;

// Checks the configuration file on two levels. parse and format call the core functions directly
// on bytes and need no file. The other tests put a file in place, start the program through
// testsupport, let it close or write, and compare what is then on disk. They share the path from
// testsupport::ConfigFile() and the program's globals, so each sets up its file before
// StartProgram. Message boxes are modal, so their answer is arranged before the call that opens
// them.
class ConfigurationTest : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void format_data();
    void format();
    void startupMessages_data();
    void startupMessages();
    void closeWritesFileAlsoWhenRefused();
    void failedWriteKeepsOldFile();
};

// The lines are the close flag, the interpreter code (0 COMMAND.COM, 1 NDOS.COM, 2 4DOS.COM), the
// path and the end mark @. A malformed row expects the defaults throughout, even where its first
// lines were good: nothing is taken over from half a file.
void ConfigurationTest::parse_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("malformed");
    QTest::addColumn<bool>("closeAfterRun");
    QTest::addColumn<QString>("interpreter");
    QTest::addColumn<QString>("path");

    const QString defaultInterpreter = QStringLiteral("COMMAND.COM");
    QTest::newRow("four good lines") << QByteArray("1\r\n2\r\nD:\\4DOS\r\n@\r\n") << false << true
                                     << QStringLiteral("4DOS.COM") << QStringLiteral("D:\\4DOS");
    QTest::newRow("ndos") << QByteArray("0\r\n1\r\n\r\n@\r\n") << false << false
                          << QStringLiteral("NDOS.COM") << QString();
    QTest::newRow("no final line break") << QByteArray("1\r\n0\r\nx\r\n@") << false << true
                                         << defaultInterpreter << QStringLiteral("x");
    // Code 3 does not make the file malformed. The interpreter just stays empty, as it is in fresh
    // settings, and the other lines count.
    QTest::newRow("unknown code keeps interpreter empty")
        << QByteArray("0\r\n3\r\n\r\n@\r\n") << false << false << QString() << QString();
    QTest::newRow("three lines is malformed") << QByteArray("1\r\n2\r\nD:\\4DOS\r\n") << true << false
                                              << defaultInterpreter << QString();
    QTest::newRow("empty file is malformed") << QByteArray() << true << false << defaultInterpreter << QString();
    // Without a CR the whole input is a single line, so the four lines are never reached.
    QTest::newRow("LF alone is an ordinary character")
        << QByteArray("1\n2\nD:\\4DOS\n@\n") << true << false << defaultInterpreter << QString();
    QTest::newRow("CR alone ends a line") << QByteArray("1\r2\rP\r@\r") << false << true
                                          << QStringLiteral("4DOS.COM") << QStringLiteral("P");
    // The lines are 1, LF followed by 2, an empty path and @. The second is not exactly 2, so it
    // counts as an unknown code and the interpreter stays empty.
    QTest::newRow("second LF after CR belongs to the next line")
        << QByteArray("1\r\n\n2\r\n\r\n@\r\n") << false << true << QString() << QString();
    // Any first line other than exactly 1 means false; it is not an error.
    QTest::newRow("true is not 1") << QByteArray("true\r\n0\r\n\r\n@\r\n") << false << false
                                   << defaultInterpreter << QString();
    QTest::newRow("01 is not 1") << QByteArray("01\r\n0\r\n\r\n@\r\n") << false << false
                                 << defaultInterpreter << QString();
    // Each blank counts: "1 " is not 1 and gives false, " 1" is an unknown code and leaves the
    // interpreter empty, and the path is one blank.
    QTest::newRow("nothing is trimmed") << QByteArray("1 \r\n 1\r\n \r\n@\r\n") << false << false
                                        << QString() << QStringLiteral(" ");
    QTest::newRow("end mark with blank is malformed") << QByteArray("1\r\n1\r\n\r\n@ \r\n") << true
                                                      << false << defaultInterpreter << QString();
    QTest::newRow("fifth line never read") << QByteArray("1\r\n1\r\n\r\n@\r\ngarbage\r\n") << false
                                           << true << QStringLiteral("NDOS.COM") << QString();
    // The text stops inside the third line, so the end mark behind it is never seen.
    QTest::newRow("Ctrl-Z ends the text") << QByteArray("1\r\n1\r\nP\x1A\r\n@\r\n") << true << false
                                          << defaultInterpreter << QString();
    // Here the fourth line is already a complete @ when the text ends, and zz is ignored.
    QTest::newRow("Ctrl-Z after the end mark") << QByteArray("1\r\n1\r\nP\r\n@\x1Azz") << false << true
                                               << QStringLiteral("NDOS.COM") << QStringLiteral("P");
    // The byte 80 hex is the euro sign in Windows-1252 but a control character in Latin-1, so this
    // row tells the two apart.
    QTest::newRow("path in Windows-1252") << QByteArray("0\r\n2\r\nC:\\T\xDC\xDF\x80\r\n@\r\n") << false
                                          << false << QStringLiteral("4DOS.COM")
                                          << QStringLiteral("C:\\TÜß€");
    // A limit on line length would cut the path or lose the end mark after it.
    QTest::newRow("long path line") << QByteArray("0\r\n0\r\n") + QByteArray(100000, 'p') + "\r\n@\r\n"
                                    << false << false << defaultInterpreter << QString(100000, QLatin1Char('p'));
}

void ConfigurationTest::parse()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, malformed);
    QFETCH(bool, closeAfterRun);
    QFETCH(QString, interpreter);
    QFETCH(QString, path);

    core::Settings settings; // as at start-up: interpreter empty
    const auto result = core::ParseConfiguration(std::string_view(bytes.constData(), bytes.size()), settings);
    QCOMPARE(result == ConfigurationRead::Malformed, malformed);
    QCOMPARE(settings.CloseAfterRun, closeAfterRun);
    QCOMPARE(QString::fromStdString(settings.Interpreter), interpreter);
    QCOMPARE(QString::fromStdString(settings.InterpreterPath), path);

    // Start-up reads only the bytes ConfigurationLength names: they read the same.
    const std::string_view all(bytes.constData(), size_t(bytes.size()));
    // A second, fresh object, so that no value from the first parse can hide a difference.
    core::Settings fromNeeded;
    // When ConfigurationLength names no length, the whole input is parsed again.
    const auto neededResult = core::ParseConfiguration(all.substr(0, core::ConfigurationLength(all).value_or(all.size())), fromNeeded);
    QCOMPARE(neededResult, result);
    QCOMPARE(fromNeeded.CloseAfterRun, settings.CloseAfterRun);
    QCOMPARE(fromNeeded.Interpreter, settings.Interpreter);
    QCOMPARE(fromNeeded.InterpreterPath, settings.InterpreterPath);
}

void ConfigurationTest::format_data()
{
    QTest::addColumn<bool>("closeAfterRun");
    QTest::addColumn<QString>("interpreter");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("defaults") << false << QStringLiteral("COMMAND.COM") << QString()
                              << QByteArray("0\r\n0\r\n\r\n@\r\n");
    QTest::newRow("4dos") << true << QStringLiteral("4DOS.COM") << QStringLiteral("D:\\4DOS")
                          << QByteArray("1\r\n2\r\nD:\\4DOS\r\n@\r\n");
    QTest::newRow("ndos") << false << QStringLiteral("NDOS.COM") << QStringLiteral("x y")
                          << QByteArray("0\r\n1\r\nx y\r\n@\r\n");
    // The code line is left out altogether, not written empty, so the path moves up to the second
    // line.
    QTest::newRow("unknown interpreter writes three lines")
        << true << QString() << QStringLiteral("P") << QByteArray("1\r\nP\r\n@\r\n");
    // The literal is split before the e because a hex escape takes every hex digit that follows;
    // joined, DF and e would be read as one number.
    QTest::newRow("umlauts in Windows-1252") << false << QStringLiteral("COMMAND.COM")
                                             << QStringLiteral("C:\\Grüße") << QByteArray("0\r\n0\r\nC:\\Gr\xFC\xDF" "e\r\n@\r\n");
}

void ConfigurationTest::format()
{
    QFETCH(bool, closeAfterRun);
    QFETCH(QString, interpreter);
    QFETCH(QString, path);
    QFETCH(QByteArray, bytes);
    // The values are matched by position: flag, interpreter, path. Both strings have the same
    // type, so the compiler would not notice them swapped.
    const std::string written =
        core::FormatConfiguration({closeAfterRun, interpreter.toStdString(), path.toStdString()});
    QCOMPARE(QByteArray::fromStdString(written), bytes);
}

// Start-up: which message appears (before the main window) and what the first close writes.
void ConfigurationTest::startupMessages_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("writtenAtClose");

    const QString unreadable = QStringLiteral(
        "Kann Konfigurationsdatei nicht lesen. Tamrel wird eventuell nicht richtig konfiguriert sein. "
        "Beim Beenden wird eine neue Konfiguration geschrieben.");
    const QString malformed = QStringLiteral(
        "Die Konfigurationsdatei enthälf fehlerhafte Daten. Tamrel wird die Standardkonfiguration "
        "verwenden. Beim Beenden wird eine neue Konfiguration geschrieben.");
    QTest::newRow("missing file") << false << QByteArray() << unreadable << QByteArray("0\r\n0\r\n\r\n@\r\n");
    QTest::newRow("malformed") << true << QByteArray("1\n2\n\n@\n") << malformed
                               << QByteArray("0\r\n0\r\n\r\n@\r\n");
    QTest::newRow("good") << true << QByteArray("1\r\n2\r\nD:\\4DOS\r\n@\r\n") << QString()
                          << QByteArray("1\r\n2\r\nD:\\4DOS\r\n@\r\n");
    // An unknown code brings no message at start-up. The empty interpreter is carried through to
    // the close, which then writes the three-line form.
    QTest::newRow("unknown code: three lines written") << true << QByteArray("1\r\n3\r\nP\r\n@\r\n")
                                                       << QString() << QByteArray("1\r\nP\r\n@\r\n");
}

void ConfigurationTest::startupMessages()
{
    QFETCH(bool, fileExists);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QFETCH(QByteArray, writtenAtClose);

    QFile::remove(testsupport::ConfigFile());
    if (fileExists)
        testsupport::WriteFile(testsupport::ConfigFile(), content);
    // The global outlives a row, and the interpreter of the row before would otherwise still be
    // set at this start.
    Interpreter.clear();

    // Starts as true, so the check below passes only if the handler ran and found no visible main
    // window.
    bool mainVisibleAtMessage = true;
    // Arranged before StartProgram, since the box appears during start-up and waits for an answer.
    // Rows without a message use the short limit of 300, because there the wait has to run out
    // with nothing seen.
    auto *answer = testsupport::AnswerNextModal(
        [&](QWidget *box) {
            // Main may still be null while the message is up, so the pointer is tested first.
            mainVisibleAtMessage = Main && Main->isVisible();
            testsupport::PressKey(box, Qt::Key_Escape);
        },
        message.isEmpty() ? 300 : 5000);
    testsupport::StartProgram();
    QTRY_VERIFY(answer->done);
    QCOMPARE(answer->seen, !message.isEmpty());
    if (answer->seen) {
        QCOMPARE(answer->caption, QStringLiteral("Fehler"));
        QCOMPARE(answer->text, message);
        QVERIFY(!mainVisibleAtMessage);
    }
    QCOMPARE(Main->windowTitle(), QStringLiteral("Unbenannt - Tamrel 1.0"));
    QVERIFY(Main->close());
    QCOMPARE(testsupport::ReadFile(testsupport::ConfigFile()), writtenAtClose);
    testsupport::StopProgram();
}

// Closing writes the configuration even if the user then cancels at the question about unsaved
// text. The typed ECHO provokes that question.
void ConfigurationTest::closeWritesFileAlsoWhenRefused()
{
    testsupport::WriteValidConfiguration("1\r\n1\r\nX\r\n@\r\n");
    testsupport::StartProgram();
    QTest::keyClicks(Main->Edit, QStringLiteral("ECHO"));
    // With the file gone, finding it again afterwards proves that this close wrote it.
    QFile::remove(testsupport::ConfigFile());
    auto *answer = testsupport::AnswerNextModal([](QWidget *box) { testsupport::ClickButton(box, QStringLiteral("Abbrechen")); });
    QVERIFY(!Main->close());
    QVERIFY(answer->seen);
    QVERIFY(Main->isVisible());
    QCOMPARE(testsupport::ReadFile(testsupport::ConfigFile()), QByteArray("1\r\n1\r\nX\r\n@\r\n"));
    // Drops the unsaved state so that stopping the program does not meet the same question again.
    Main->Edit->SetModified(false);
    testsupport::StopProgram();
}

// A configuration file that cannot be replaced is reported, and the old one stays whole.
void ConfigurationTest::failedWriteKeepsOldFile()
{
    testsupport::WriteValidConfiguration("1\r\n2\r\nOLD\r\n@\r\n");
    testsupport::StartProgram();
    // Makes the new content differ from the file; with equal content a successful write would look
    // like a failed one.
    InterpreterPath = QStringLiteral("NEW");
    // The immutable attribute stops even root, whom file permissions do not. Setting it needs the
    // privilege and a file system that supports it; any result but 0, also when chattr cannot be
    // started, leads to the read-only permission instead.
    const bool immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), testsupport::ConfigFile()}) == 0;
    if (!immutable)
        QFile::setPermissions(testsupport::ConfigFile(), QFile::ReadOwner);
    auto *answer = testsupport::AnswerNextModal([](QWidget *box) { testsupport::PressKey(box, Qt::Key_Return); });
    Main->WriteConfiguration();
    // Undone before the first check, because a failing check leaves the function at once and the
    // locked file would stay behind for later tests.
    if (immutable)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), testsupport::ConfigFile()});
    QFile::setPermissions(testsupport::ConfigFile(), QFile::ReadOwner | QFile::WriteOwner);
    // Root without chattr is held back by neither lock, so the write may have succeeded and the
    // checks below would prove nothing.
    if (!immutable && geteuid() == 0)
        QSKIP("root may write read-only files and chattr is not available here");
    QVERIFY(answer->seen);
    QVERIFY(answer->text.startsWith(QStringLiteral("Kann Konfigurationsdatei nicht schreiben.")));
    QCOMPARE(testsupport::ReadFile(testsupport::ConfigFile()), QByteArray("1\r\n2\r\nOLD\r\n@\r\n"));
    testsupport::StopProgram();
}

TAMREL_TEST_MAIN(ConfigurationTest)
#include "tst_configuration.moc"
