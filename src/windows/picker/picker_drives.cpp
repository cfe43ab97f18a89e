// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/picker/picker_drives.h"

#include "base/name_text.h"
#include "base/paths.h"

#include <QCoreApplication>
#include <QStorageInfo>

namespace ostrilo {
namespace {

// Builds the folder picker's list of starting places and finds the entry a given folder belongs
// to. The list begins with the root, and the other places pass through one filter that drops
// unusable or repeated entries. The lookup relies on that first entry as its fallback, so the root
// has to stay at index 0.
const QString kRoot = QStringLiteral("/");

bool isRemovableMount(const QString& root) {
    // Where the desktop mounts removable media (udisks2: /media/USER on
    // Debian, /run/media/USER elsewhere); /mnt holds what an administrator
    // mounted by hand.
    for (const char* place : {"/media/", "/run/media/"})
        if (root.startsWith(QLatin1String(place)))
            return true;
    return false;
}

// Paths are compared as text. The added slash keeps "/media/u/disk" from holding "/media/u/disk2";
// the root needs its own case, since "//" would match no ordinary path.
bool holds(const QString& drive, const QString& folder) {
    return drive == kRoot || folder == drive || folder.startsWith(drive + QLatin1Char('/'));
}

} // namespace

QList<PickerDrive> pickerDrives(const WinePlaces& places) {
    QList<PickerDrive> drives{{kRoot, kRoot}};
    const auto add = [&drives](const QString& label, const QString& folder) {
        if (folder.isEmpty() || folder == kRoot)
            return;
        // Only an equal label and folder together make a duplicate, so one folder can be listed
        // under two labels.
        for (const PickerDrive& drive : drives)
            if (drive.label == label && drive.folder == folder)
                return;
        drives.append({label, folder});
    };
    const QString home = resolvedPath(places.home);
    add(QCoreApplication::translate("TPPSetForm", "ホーム (%1)").arg(displayText(home)), home);
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = textFromBytes(volume.rootPath().toUtf8());
        if (!volume.isValid() || !volume.isReady() || !isRemovableMount(root))
            continue;
        const QString name = volume.displayName();
        // Qt gives the root path as the display name of an unnamed volume; the path is then shown
        // once, not twice.
        add(name.isEmpty() || name == volume.rootPath()
                ? displayText(root)
                : QStringLiteral("%1 (%2)").arg(name, displayText(root)),
            resolvedPath(root));
    }
    for (const WinePrefix& prefix : findWinePrefixes(places))
        for (const WineDrive& drive : wineDrives(prefix.path))
            add(QStringLiteral("%1: — %2 · %3").arg(drive.letter).arg(prefix.tool, displayText(prefix.name)),
                drive.folder);
    return drives;
}

int driveHolding(const QList<PickerDrive>& drives, const QString& folder) {
    int best = 0;
    // The longest match wins: among "/", "/home/u" and "/home/u/.wine/drive_c", a folder below the
    // last matches all three and gets index 2.
    for (int i = 0; i < drives.size(); ++i)
        if (holds(drives[i].folder, folder) && drives[i].folder.size() > drives[best].folder.size())
            best = i;
    return best;
}

} // namespace ostrilo
