// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "settings/postpet_search.h"

#include <QString>
#include <cstdio>

namespace ostrilo {

// One line per found PostPet folder: tool, prefix, Linux path and Windows
// path (empty when no drive leads to it), separated by tabs, each name by the
// terminal's rule (terminalText), so a tab or a line break in a name cannot
// split a field or a line.
QString foundFoldersText(const QList<FoundPostPet>& found);

// "--find-postpet": searches the prefixes of `places` and prints what it
// found. 0 when it found any, 1 when none or when `out` could not be
// written (said on `err`).
int printFoundPostPet(const WinePlaces& places, std::FILE* out, std::FILE* err);

} // namespace ostrilo
