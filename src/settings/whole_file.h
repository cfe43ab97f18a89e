// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace ostrilo {

// Reads a regular file whole. Nothing for anything else (a folder, a FIFO, a
// device), so a reader never waits on a pipe, and nothing when the file
// cannot be read to its end. A write in place that was cut short (see below)
// is undone first, so what is read is the text before it. The path is
// file-system bytes.
std::optional<QByteArray> readRegularFile(QByteArrayView path);

enum class FileReplaceResult { Replaced, CannotCreate, WriteFailed };

// Puts `bytes` in place of the file's contents, or leaves the old file byte
// for byte. A file the user made read-only is left alone (CannotCreate). The
// new text is written beside the file, flushed and synced, and renamed over
// it only then; a link is followed to the file it names. Side files of that
// naming ("NAME.new-" and eight letters or digits) that a crash left behind
// are removed after a successful write, once they are a minute old (a
// younger one may be another copy's write under way). Where the folder takes no new file
// but the file itself is writable, the file is rewritten in place: a copy of
// the old text is kept in the user's cache folder until the new text is on
// disk, so a write cut short at any point is undone by the next read, and a
// failed write puts the old bytes back.
FileReplaceResult replaceFileContents(QByteArrayView path, QByteArrayView bytes);

// The steps of a write in place, each announced to the watcher before it is
// taken, so that a test can end the process at any of them.
enum class InPlaceStep { KeepCopy, Reserve, Write, Truncate, Sync, DropCopy, Done };
void watchInPlaceSteps(void (*watcher)(InPlaceStep));

} // namespace ostrilo
