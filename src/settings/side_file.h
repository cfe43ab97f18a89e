// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/file_descriptor.h"

#include <QByteArray>
#include <QByteArrayView>
#include <memory>
#include <optional>
#include <sys/types.h>

namespace ostrilo {

// A new text is written to a side file beside its target ("NAME.new-" and
// eight letters or digits), locked by its writer from the moment it is made,
// and renamed over the target once it is on disk.

enum class SideWrite { Placed, NoRoom, Failed };

// Writes the bytes beside the target, with the given mode or, without one,
// as any new file, and renames them over it; the folder is then flushed.
// NoRoom when the folder takes no new file. Once Placed, `placed` is the
// new file, open for reading and writing and still locked.
SideWrite writeBesideAndRename(const QByteArray& target, QByteArrayView bytes, std::optional<mode_t> mode,
                               std::unique_ptr<FileDescriptor>& placed);

// Removes the target's side files that no live writer holds: a writer that
// was killed or crashed left them. Never another file.
void removeDeadSideFiles(const QByteArray& target);

} // namespace ostrilo
