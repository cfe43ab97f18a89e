// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

class QDropEvent;
class QMimeData;

namespace ostrilo {

// The local paths a drag carries, in its order, when none is a folder and
// none is a remote address; otherwise nothing.
QStringList droppedFiles(const QMimeData* mime);

// The path of the one local folder a drag carries, or an empty text.
QString droppedFolder(const QMimeData* mime);

// Takes a drag as a copy, whatever the source proposed: a source told "move"
// may delete what it dragged. Refuses a drag that cannot be copied.
bool acceptAsCopy(QDropEvent* event);

} // namespace ostrilo
