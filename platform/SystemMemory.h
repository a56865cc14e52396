// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How much memory the system can give the program now.
#include <QtGlobal>

#include <functional>
#include <optional>

namespace platform {

// The memory available for new allocations without swapping, in bytes, as the kernel
// estimates it (MemAvailable); nothing where it says nothing.
std::optional<qint64> AvailableMemory();
// How Open asks for it; tests put a small figure of their own in its place.
inline std::function<std::optional<qint64>()> AvailableMemoryNow = AvailableMemory;

} // namespace platform
