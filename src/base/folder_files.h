// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>
#include <optional>

namespace ostrilo {

// The names of the plain files of a folder, sorted as they are shown (see
// displayText) without regard to case:
// no folders, no hidden (dot) files, no sockets, devices or dangling links.
// Names keep their bytes (see name_text.h). An unreadable folder gives an
// empty list.
QStringList listFolderFiles(const QString& folder);

// The same, or nothing when the folder cannot be read, so that a vanished
// folder is told from an empty one.
std::optional<QStringList> readFolderFiles(const QString& folder);

// The names of the subfolders of a folder (links to folders included),
// sorted and filtered the same way.
QStringList listSubfolders(const QString& folder);

} // namespace ostrilo
