// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The choices of the menu "Ansicht", kept in a file of their own, Tamrel/Ansicht.conf in
// the folder of Tamrel.INI, in Qt's settings format. Tamrel.INI is never touched.
#include <QString>

struct ViewSettings {
    bool LineNumbers = false;
    bool SyntaxColours = false;
    bool operator==(const ViewSettings &) const = default;
};

QString ViewSettingsFilePath();
// Only a regular file is read, so that a named pipe in its place cannot block; a missing,
// unreadable or damaged file gives the defaults, without a message.
ViewSettings ReadViewSettings();
// Written whole or not at all; false when it could not be.
bool WriteViewSettings(const ViewSettings &settings);
