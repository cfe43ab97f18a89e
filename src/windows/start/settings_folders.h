// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extraction/archive_preview.h"

namespace ostrilo {

// The folders as the main window starts with them, for the commands that
// answer on the terminal. The copy option is not kept between sessions, so
// no snack is copied; unreadable settings name no folder.
PreviewFolders foldersFromSettings();

} // namespace ostrilo
