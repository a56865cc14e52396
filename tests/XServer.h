// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An X server of the test's own, and its windows as xdotool sees them: for the tests that
// run the real program or the real DOSBox in real windows.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

// The program of this name on PATH, or an empty string.
QString Tool(const char *name);
// Runs xdotool with the arguments and returns what it printed.
QByteArray RunXdotool(const QStringList &arguments);
// The windows whose title matches the pattern; only the visible ones when asked.
QStringList XWindows(const QString &titlePattern, bool onlyVisible = false);
// Starts Xvfb on a free display with one screen of this geometry ("1024x768x24"); returns
// the display (":N"), or an empty string when no server could be started here. The
// server keeps its state when a client's connection ends (-noreset), and listens on no
// network port.
QString StartXServer(QProcess &server, const QString &screen);
void StopXServer(QProcess &server);

} // namespace testsupport
