// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A broken property stops the fuzzer as a crash does: libFuzzer keeps the input that
// broke it, and the message names the property.
#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void Require(bool holds, const char *property, const char *where = "")
{
    if (holds)
        return;
    std::fprintf(stderr, "Property broken: %s %s\n", property, where);
    std::abort();
}

} // namespace fuzz
