// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

namespace ostrilo {

// Copies a file over the target, replacing it whole: the copy is written
// beside the target and renamed over it only when complete, so a failed copy
// leaves the target as it was, and a link at the target is replaced rather
// than written through. False when the copy could not be made.
bool copyFileReplacing(const QString& source, const QString& target);

// Whether a file name is the partial copy that process `pid` makes beside a
// target: ".ostrilo-copy-PID-XXXXXX". Its maker holds a lock on it while it
// lives, so that a cleaner can tell one left by a killed copy.
bool isCopyPartial(const QByteArray& name, const QByteArray& pid);

} // namespace ostrilo
