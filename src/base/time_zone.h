// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace ostrilo {

// With TZ unset the C library looks at /etc/localtime again on every local
// time conversion, and libzip converts one time per archive entry. Naming
// the zone file once, before any thread starts, makes that a single read.
void settleTimeZone();

} // namespace ostrilo
