// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/start/settings_folders.h"

#include "base/exception.h"
#include "base/terminal_text.h"
#include "settings/settings_key.h"

#include <QCoreApplication>

namespace ostrilo {

// Reads the two folders from the settings for the terminal commands. A key that does not exist
// leaves its folder as PreviewFolders starts it, without a problem being reported. whyUnreadable
// is written only when an Exception is caught, so callers pass an empty string and test it
// afterwards.
PreviewFolders foldersFromSettings(QString& whyUnreadable) {
    PreviewFolders folders;
    folders.copySnacks = true;
    try {
        const SettingsKey key;
        if (key.exists(QStringLiteral("PPPATH")))
            folders.postPetFolder = key.read(QStringLiteral("PPPATH"));
        if (key.exists(QStringLiteral("SHPATH")))
            folders.storeFolder = key.read(QStringLiteral("SHPATH"));
    } catch (const Exception& failure) {
        whyUnreadable =
            QCoreApplication::translate("ArchivePreview", "設定ファイル %1 を読み込めません（%2）")
                .arg(terminalText(settingsFilePath()), failure.message());
    }
    return folders;
}

} // namespace ostrilo
