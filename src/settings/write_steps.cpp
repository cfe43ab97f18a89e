// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/write_steps.h"

namespace ostrilo {
namespace {

void (*stepWatcher)(WriteStep) = nullptr;

} // namespace

void watchWriteSteps(void (*watcher)(WriteStep)) {
    stepWatcher = watcher;
}

void announceWriteStep(WriteStep step) {
    if (stepWatcher)
        stepWatcher(step);
}

} // namespace ostrilo
