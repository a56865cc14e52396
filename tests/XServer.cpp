// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/XServer.h"

#include <QStandardPaths>

namespace testsupport {

// Runs a virtual X server for tests and looks up windows on a display through xdotool.
// StartXServer returns the display name, and StopXServer ends the same process object, which the
// caller owns. A missing tool shows up as an empty result, not as an error.
QString Tool(const char *name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

QByteArray RunXdotool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(Tool("xdotool"), arguments);
    tool.waitForFinished(10000);
    return tool.readAllStandardOutput();
}

QStringList XWindows(const QString &titlePattern, bool onlyVisible)
{
    QStringList arguments{QStringLiteral("search")};
    if (onlyVisible)
        arguments << QStringLiteral("--onlyvisible");
    arguments << QStringLiteral("--name") << titlePattern;
    // The output has one window per line; skipping empty parts drops the piece after the last line
    // break and gives an empty list when nothing matched.
    return QString::fromLatin1(RunXdotool(arguments)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString StartXServer(QProcess &server, const QString &screen)
{
    const QString xvfb = Tool("Xvfb");
    if (xvfb.isEmpty())
        return QString();
    // -displayfd: the server picks a free display and prints its number.
    server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                        QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
                        QStringLiteral("0"), screen});
    QByteArray display;
    // The number may arrive in pieces, so it counts as complete only with its line break. 200
    // rounds of up to 100 ms limit the wait to about 20 seconds.
    for (int i = 0; i < 200 && !display.contains('\n'); ++i) {
        server.waitForReadyRead(100);
        display += server.readAllStandardOutput();
    }
    if (!display.contains('\n'))
        return QString();
    // Output of "99\n" becomes ":99".
    return QLatin1Char(':') + QString::fromLatin1(display.trimmed());
}

void StopXServer(QProcess &server)
{
    if (server.state() == QProcess::NotRunning)
        return;
    server.terminate();
    server.waitForFinished(5000);
}

} // namespace testsupport
