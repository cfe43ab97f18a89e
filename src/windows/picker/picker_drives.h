// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "settings/wine_prefixes.h"

#include <QList>
#include <QString>

namespace ostrilo {

// A place the folder picker's drive selector offers.
struct PickerDrive {
    QString label;
    // Where choosing it leads, every link resolved.
    QString folder;
};

// What a user needs to reach on a system without drive letters: the root,
// the home folder, mounted removable media (under /media and /run/media),
// then each Wine prefix's drives from its dosdevices links, labelled
// with the letter, the tool and the prefix ("C: — Bottles · PostPet2001"),
// so that "C:\Program Files\…" can be walked as on Windows. Drives leading
// to the root itself (a prefix's z:) are left out: the root is first.
QList<PickerDrive> pickerDrives(const WinePlaces& places);

// The index of the drive whose folder holds `folder` most closely, the
// first of equals; 0 when none does.
int driveHolding(const QList<PickerDrive>& drives, const QString& folder);

} // namespace ostrilo
