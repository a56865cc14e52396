// SPDX-License-Identifier: GPL-3.0-or-later
// The manual pages name the options the program itself names: every option that
// "tamrel --help" lists is described in each page's options section, and that section
// describes no option the program does not list.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTest>

namespace {

// An option's name without its value: "--interpreter" of "--interpreter=NAME", and "--".
const QRegularExpression OptionName(QStringLiteral("(?<![\\w-])--?[a-z]*"));

QStringList OptionsIn(const QString &text)
{
    QStringList names;
    for (auto match = OptionName.globalMatch(text); match.hasNext();)
        names << match.next().captured();
    return names;
}

// The options --help lists: the first column of its indented rows that start with "-".
QSet<QString> HelpOptions(const QString &help)
{
    QSet<QString> options;
    static const QRegularExpression row(QStringLiteral("^  (-[^\\s,]*(?:, -[^\\s,]*)*)"), QRegularExpression::MultilineOption);
    for (auto match = row.globalMatch(help); match.hasNext();)
        for (const QString &name : OptionsIn(match.next().captured(1)))
            options.insert(name);
    return options;
}

// The options a page's options section describes: the tag line after each ".TP", with
// its font requests and quotes taken out and "\-" read as "-".
QSet<QString> PageOptions(const QString &page, const QString &sectionName)
{
    QSet<QString> options;
    const QStringList lines = page.split(QLatin1Char('\n'));
    const qsizetype start = lines.indexOf(QStringLiteral(".SH ") + sectionName);
    if (start < 0)
        return options;
    static const QRegularExpression fontRequest(QStringLiteral("^\\.(?:B|I|BR|RB|BI|IB|IR|RI)\\s"));
    for (qsizetype i = start + 1; i + 1 < lines.size() && !lines[i].startsWith(QStringLiteral(".SH ")); ++i) {
        if (lines[i] != QLatin1String(".TP"))
            continue;
        QString tag = lines[i + 1];
        tag.remove(fontRequest).remove(QLatin1Char('"')).replace(QStringLiteral("\\-"), QStringLiteral("-"));
        for (const QString &name : OptionsIn(tag))
            options.insert(name);
    }
    return options;
}

QString Sorted(const QSet<QString> &names)
{
    QStringList list(names.begin(), names.end());
    list.sort();
    return list.join(QLatin1Char(' '));
}

} // namespace

class ManPagesTest : public QObject
{
    Q_OBJECT

private slots:
    void optionsMatchHelp_data();
    void optionsMatchHelp();
};

void ManPagesTest::optionsMatchHelp_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("section");
    QTest::newRow("English") << QStringLiteral("tamrel.1.in") << QStringLiteral("OPTIONS");
    QTest::newRow("German") << QStringLiteral("tamrel.de.1.in") << QStringLiteral("OPTIONEN");
}

void ManPagesTest::optionsMatchHelp()
{
    QFETCH(QString, page);
    QFETCH(QString, section);
    const QString program = qEnvironmentVariable("TAMREL_PROGRAM");
    if (program.isEmpty())
        QSKIP("needs the built program (TAMREL_PROGRAM)");
    QProcess help;
    help.start(program, {QStringLiteral("--help")});
    QVERIFY(help.waitForFinished(30000));
    QCOMPARE(help.exitCode(), 0);
    const QSet<QString> listed = HelpOptions(QString::fromUtf8(help.readAllStandardOutput()));
    QVERIFY2(listed.contains(QStringLiteral("--check")), qPrintable(Sorted(listed)));

    QFile file(qEnvironmentVariable("TAMREL_SOURCE_DIR") + QStringLiteral("/resources/man/") + page);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QSet<QString> described = PageOptions(QString::fromUtf8(file.readAll()), section);
    QCOMPARE(Sorted(QSet<QString>(listed).subtract(described)), QString()); // listed, not described
    QCOMPARE(Sorted(QSet<QString>(described).subtract(listed)), QString()); // described, not listed
}

QTEST_GUILESS_MAIN(ManPagesTest)
#include "tst_manpages.moc"
