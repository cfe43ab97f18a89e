#pragma once

#include <QStringList>
#include <optional>

namespace ostrilo {

// The names of the plain files of a folder, sorted without regard to case:
// no folders, no hidden (dot) files, no sockets, devices or dangling links.
// An unreadable folder gives an empty list.
QStringList listFolderFiles(const QString& folder);

// The same, or nothing when the folder cannot be read, so that a vanished
// folder is told from an empty one.
std::optional<QStringList> readFolderFiles(const QString& folder);

} // namespace ostrilo
