// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/time_zone.h"

#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace ostrilo {

void settleTimeZone() {
    if (!std::getenv("TZ") && ::access("/etc/localtime", R_OK) == 0) {
        ::setenv("TZ", ":/etc/localtime", 0);
        ::tzset();
    }
}

} // namespace ostrilo
