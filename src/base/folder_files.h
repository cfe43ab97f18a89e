#pragma once

#include <QStringList>

namespace ostrilo {

// The names of the plain files of a folder, sorted without regard to case:
// no folders, no hidden (dot) files, no sockets, devices or dangling links.
// An unreadable folder gives an empty list.
QStringList listFolderFiles(const QString& folder);

} // namespace ostrilo
