// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's own DOSBox settings, found as DOSBox finds them: the one file
// ~/.dosbox/dosbox-VERSION.conf, VERSION as "dosbox -version" prints it (which writes
// nothing, unlike "-printconf", which makes ~/.dosbox). Files of other versions are not read.
#include <QByteArray>
#include <QString>

namespace platform {

struct UserDosBoxSettings {
    QString file;          // the file DOSBox reads; empty where it reads none
    bool present = false;  // something is there under that name
    bool readable = false; // a regular file that can be read: DOSBox gets it
    QByteArray text;       // its text where readable and not too large to look at
};

// The settings of the DOSBox program, asked for its version. Nothing is written.
UserDosBoxSettings FindUserDosBoxSettings(const QString &dosBoxProgram);

// Whether the settings name a language file that DOSBox can load: a readable regular file,
// found as DOSBox finds it ("~/" for the home, a relative name in the settings' folder).
// DOSBox ends at once on one it cannot open, and waits for ever on a named pipe.
bool NamesLoadableLanguage(const UserDosBoxSettings &settings);

// Whether the settings choose a keyboard layout of their own.
bool ChoosesOwnKeyboardLayout(const UserDosBoxSettings &settings);

} // namespace platform
