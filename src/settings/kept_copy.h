// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>
#include <sys/types.h>

namespace ostrilo {

// A write in place keeps the old text in the user's cache folder until the
// new one is on disk. With it goes what identifies the torn state the copy
// may have to undo: the file (device, inode, mode) and the old and the new
// text. The same record, without the texts and with the copy's path, is
// attached to the file itself as an extended attribute, so that a copy of
// the program that looks for the copy in another cache folder still knows
// the file is torn.
struct InPlaceRecord {
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    QByteArray old;
    QByteArray fresh;
    // When the write began, in seconds since the epoch.
    qint64 since = 0;
};

// Where the copy for that file goes; empty when there is no cache folder.
QByteArray keptCopyPath(const QByteArray& target);

// Writes the copy and the file's mark, each durably before the file is
// touched: false when the copy could not be written.
bool keepCopy(const QByteArray& copyPath, int fd, const InPlaceRecord& record);

// Removes the copy and the file's mark, the removal on disk before this
// returns: false when it could not be made so.
bool dropCopy(const QByteArray& copyPath, int fd);

// What a reader finds, under the file's lock.
struct SettledText {
    enum class Kind { Whole, Torn } kind = Kind::Whole;
    QByteArray text;
};

// Reads the held file, first putting back the old text of a write in place
// cut short, when and only when the file is still the one that write left
// torn: the same file, not re-moded, holding neither text whole but bytes
// only that write could have left. In every other case the copy goes (it
// would undo a change made since) and the file reads as it stands. A file
// marked torn whose copy cannot be reached reads as Torn. Leftovers of an
// interrupted keeping of the copy are removed.
std::optional<SettledText> settleAndRead(const QByteArray& target, int fd);

// The file is gone: no copy of it can apply to any file made there later.
void forgetCopy(const QByteArray& target);

} // namespace ostrilo
