// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's keyboard layout. Qt has no interface for it: on an X desktop it is the
// X server's _XKB_RULES_NAMES property of the root window, read through Qt's own XCB
// connection; elsewhere (Wayland, no display) the system's keyboard settings.
#include <QString>

namespace platform {

// The system's keyboard settings, written by Debian's keyboard configuration.
inline constexpr char SystemKeyboardDefaults[] = "/etc/default/keyboard";

// The first layout the desktop names, as X names it ("de"); empty when none is found.
// keyboardDefaults is the file read where the X server names none.
QString DesktopKeyboardLayout(const QString &keyboardDefaults = QString::fromLatin1(SystemKeyboardDefaults));

} // namespace platform
