// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's keyboard layout: from the X server's root window when the program draws on
// an X server (a real Xvfb here, its layout property set by the test), else from the
// system's keyboard settings.
#include "platform/DesktopKeyboard.h"
#include "tests/TestSupport.h"
#include "tests/XServer.h"

#include <QProcess>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <cstdio>

using testsupport::WriteFile;

namespace {

const char ChildVariable[] = "TAMREL_TEST_KEYBOARD_CHILD";

// Sets the root window's _XKB_RULES_NAMES on the display, or deletes it for an empty value.
bool SetRulesNames(const QByteArray &display, const QByteArray &value)
{
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    static const char Name[] = "_XKB_RULES_NAMES";
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof Name - 1, Name), nullptr);
    const bool ok = atom != nullptr;
    if (ok && value.isEmpty())
        xcb_delete_property(connection, root, atom->atom);
    else if (ok)
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, atom->atom, XCB_ATOM_STRING, 8,
                            uint32_t(value.size()), value.constData());
    free(atom);
    // A round trip: the change has reached the server before the child asks.
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
    return ok;
}

} // namespace

class DesktopKeyboardTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void withoutXServer_data();
    void withoutXServer();
    void fromXServer_data();
    void fromXServer();
    void childReportsLayout();

private:
    QProcess xServer;
    QByteArray display;
};

void DesktopKeyboardTest::initTestCase()
{
    if (!qEnvironmentVariableIsEmpty(ChildVariable))
        return;
    display = testsupport::StartXServer(xServer, QStringLiteral("320x200x24")).toLatin1();
}

void DesktopKeyboardTest::cleanupTestCase() { testsupport::StopXServer(xServer); }

void DesktopKeyboardTest::withoutXServer_data()
{
    QTest::addColumn<QByteArray>("settings"); // the keyboard settings file; empty: none
    QTest::addColumn<QString>("layout");

    QTest::newRow("Debian's settings")
        << QByteArray("XKBMODEL=\"pc105\"\nXKBLAYOUT=\"de\"\nXKBVARIANT=\"\"\nXKBOPTIONS=\"\"\n") << "de";
    QTest::newRow("first of a list") << QByteArray("XKBLAYOUT=\"ch,de\"\n") << "ch";
    QTest::newRow("no layout named") << QByteArray("XKBMODEL=\"pc105\"\n") << "";
    QTest::newRow("no settings file") << QByteArray() << "";
}

// The tests draw on no X server (offscreen), as under Wayland: the settings file counts.
void DesktopKeyboardTest::withoutXServer()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, layout);
    const QString file = testsupport::NewScratchFolder() + QStringLiteral("/keyboard");
    if (!settings.isEmpty())
        WriteFile(file, settings);
    QCOMPARE(platform::DesktopKeyboardLayout(file), layout);
}

void DesktopKeyboardTest::fromXServer_data()
{
    QTest::addColumn<QByteArray>("rulesNames"); // empty: no property
    QTest::addColumn<QString>("layout");

    QTest::newRow("layout list") << QByteArray("evdev\0pc105\0ch,de\0,nodeadkeys\0grp:alt_shift_toggle\0", 49) << "ch";
    QTest::newRow("one layout") << QByteArray("evdev\0pc105\0gb\0\0\0", 18) << "gb";
    // The settings file of the child names "fr".
    QTest::newRow("no layout in the property") << QByteArray("evdev\0pc105\0\0\0\0", 16) << "fr";
    QTest::newRow("no property") << QByteArray() << "fr";
}

// A child of this test draws on the Xvfb display and reports what it finds.
void DesktopKeyboardTest::fromXServer()
{
    if (display.isEmpty())
        QSKIP("Xvfb is not installed");
    QFETCH(QByteArray, rulesNames);
    QFETCH(QString, layout);
    QVERIFY(SetRulesNames(display, rulesNames));
    const QString settings = testsupport::NewScratchFolder() + QStringLiteral("/keyboard");
    WriteFile(settings, "XKBLAYOUT=\"fr\"\n");

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ChildVariable), settings);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("childReportsLayout")});
    QVERIFY(child.waitForFinished(60000));
    const QByteArray output = child.readAllStandardOutput();
    QCOMPARE(child.exitCode(), 0);
    const qsizetype at = output.indexOf("layout:");
    QVERIFY2(at >= 0, output.constData());
    QCOMPARE(QString::fromUtf8(output.mid(at + 7, output.indexOf('\n', at) - at - 7)), layout);
}

void DesktopKeyboardTest::childReportsLayout()
{
    const QString settings = qEnvironmentVariable(ChildVariable);
    if (settings.isEmpty())
        QSKIP("runs only as the child process of fromXServer");
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    printf("layout:%s\n", qPrintable(platform::DesktopKeyboardLayout(settings)));
    fflush(stdout);
}

TAMREL_TEST_MAIN(DesktopKeyboardTest)
#include "tst_desktopkeyboard.moc"
