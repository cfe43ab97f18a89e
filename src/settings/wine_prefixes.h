// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>

// PostPet runs on Linux under Wine, so its folder lies inside a Wine prefix
// (a folder holding drive_c) that one of several tools made, each keeping its
// prefixes somewhere else. Every path here is the program's text for the file
// system's bytes (see base/name_text.h).

namespace ostrilo {

// Where to look: the user's home and the variables that move the tools'
// folders. Each is empty when unset.
struct WinePlaces {
    QString home;
    // $XDG_DATA_HOME, else home/.local/share.
    QString dataHome;
    // $XDG_CONFIG_HOME, else home/.config.
    QString configHome;
    // $WINEPREFIX: the one prefix plain Wine uses instead of ~/.wine.
    QString winePrefix;
    // $WINE_PREFIXES: the folder winetricks keeps its prefixes in.
    QString winePrefixes;
};

// The places of this process's environment.
WinePlaces winePlacesFromEnvironment();

struct WinePrefix {
    // The tool that made it, as its users call it ("Wine", "Bottles", …).
    QString tool;
    // The prefix's own name as the tool shows it: the bottle or game folder,
    // Steam's application number.
    QString name;
    // The prefix folder, with every link resolved.
    QString path;
};

// Every prefix the tools keep, each once (the first tool to name a folder
// names it), in the order Wine, winetricks, Bottles, Lutris, PlayOnLinux,
// CrossOver, Steam's Proton. Folders that cannot be read are passed over.
QList<WinePrefix> findWinePrefixes(const WinePlaces& places);

// One drive of a prefix: its letter (upper case) and the folder its
// dosdevices link leads to, every link resolved.
struct WineDrive {
    QChar letter;
    QString folder;
};

// The drives of a prefix, A: to Z:, from its dosdevices links; links that
// lead nowhere are left out. A prefix without dosdevices (never started)
// still has its drive_c as C:.
QList<WineDrive> wineDrives(const QString& prefix);

// The folder as Wine's programs see it ("C:\Program Files\PostPet"), through
// the drive whose folder holds it most closely; empty when no drive does.
// `folder` must have its links resolved, as a drive's folder has.
QString windowsPath(const QList<WineDrive>& drives, const QString& folder);

// The path with its links resolved, or empty when it does not exist.
QString resolvedPath(const QString& path);

} // namespace ostrilo
