#pragma once

#include <QStringList>

namespace ostrilo {

// The names of the plain files of a folder, sorted as they are shown (see
// displayText) without regard to case:
// no folders, no hidden (dot) files, no sockets, devices or dangling links.
// Names keep their bytes (see name_text.h). An unreadable folder gives an
// empty list.
QStringList listFolderFiles(const QString& folder);

// The names of the subfolders of a folder (links to folders included),
// sorted and filtered the same way.
QStringList listSubfolders(const QString& folder);

} // namespace ostrilo
