// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The wait program of a debug run (resources/dos/wait.asm), assembled by the build.
#include <string_view>

namespace platform {

std::string_view WaitProgram();

} // namespace platform
