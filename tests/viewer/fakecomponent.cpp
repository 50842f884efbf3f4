// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// A stand-in component library whose registration answers what the test asks for:
// FAKE_COMPONENT_STATUS (decimal or 0x hex, default 0), and a line appended to the file
// FAKE_COMPONENT_CALLS for every call.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int32_t DllRegisterServer(void)
{
    if (const char *calls = std::getenv("FAKE_COMPONENT_CALLS"))
        if (std::FILE *file = std::fopen(calls, "a")) {
            std::fputs("called\n", file);
            std::fclose(file);
        }
    const char *status = std::getenv("FAKE_COMPONENT_STATUS");
    return status ? int32_t(std::strtoll(status, nullptr, 0)) : 0;
}
