// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extraction/archive_preview.h"

namespace ostrilo {

// The folders as the main window starts with them, for the commands that
// answer on the terminal: its copy box is ticked at every start, so snacks
// are copied. Unreadable settings name no folder and say why, naming the
// file, in `whyUnreadable`.
PreviewFolders foldersFromSettings(QString& whyUnreadable);

} // namespace ostrilo
