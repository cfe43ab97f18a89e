// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/start/settings_folders.h"

#include "base/exception.h"
#include "settings/settings_key.h"

namespace ostrilo {

PreviewFolders foldersFromSettings() {
    PreviewFolders folders;
    try {
        const SettingsKey key;
        if (key.exists(QStringLiteral("PPPATH")))
            folders.postPetFolder = key.read(QStringLiteral("PPPATH"));
        if (key.exists(QStringLiteral("SHPATH")))
            folders.storeFolder = key.read(QStringLiteral("SHPATH"));
    } catch (const Exception&) {
        // The commands say what they can without folders.
    }
    return folders;
}

} // namespace ostrilo
