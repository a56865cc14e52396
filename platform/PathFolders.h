// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folders a program is looked for in.
#include <QStringList>

namespace platform {

// The absolute folders of PATH. Empty and relative entries would mean the current
// folder, which follows the file dialogs and so may hold a downloaded program.
QStringList PathFolders();

} // namespace platform
