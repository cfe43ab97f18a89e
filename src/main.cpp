// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/time_zone.h"
#include "windows/start/startup.h"

int main(int argc, char** argv) {
    ostrilo::settleTimeZone();
    return ostrilo::runApplication(argc, argv);
}
