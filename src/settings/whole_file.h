// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "settings/held_file.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace ostrilo {

enum class FileReplaceResult { Replaced, CannotCreate, WriteFailed };

// A file read and written whole, held against every other copy of the
// program from the first read to the last (see held_file.h), so that a
// read, a change and its check never interleave with another copy's. The
// path is file-system bytes; a link is followed to the file it names, even
// a missing one.
class WholeFile {
public:
    enum class Use { Read, Write };
    // For a write, a missing file is made (empty) at once, so that it can be
    // held; it goes again unless a write replaced it.
    WholeFile(QByteArrayView path, Use use);

    // The file's text. Nothing for anything but a regular file (a folder, a
    // FIFO, a device: a reader never waits on a pipe), for a file that
    // cannot be read to its end or that another copy holds for good, and
    // for a file torn by a write in place that cannot be undone. A write in
    // place that was cut short is undone first, when the file is still as
    // it left it (see kept_copy.h).
    std::optional<QByteArray> read();

    // Puts `bytes` in place of the file's contents, or leaves the old file
    // byte for byte. A file the user made read-only is left alone
    // (CannotCreate). The new text is written beside the file, flushed and
    // synced, and renamed over it only then; the side files of writers that
    // died go after a successful write. Where the folder takes no new file
    // but the file itself is writable, the file is rewritten in place, the
    // old text kept meanwhile (see kept_copy.h), so that a write cut short at
    // any point is undone by the next read and a failed write puts the old
    // bytes back.
    FileReplaceResult replace(QByteArrayView bytes);

private:
    FileReplaceResult replaceInPlace(QByteArrayView bytes);

    HeldFile held_;
};

std::optional<QByteArray> readRegularFile(QByteArrayView path);
FileReplaceResult replaceFileContents(QByteArrayView path, QByteArrayView bytes);

// The steps of a write in place, each announced to the watcher before it is
// taken, so that a test can end or pause the process at any of them.
enum class InPlaceStep { KeepCopy, Reserve, Write, Truncate, Sync, DropCopy, Done };
void watchInPlaceSteps(void (*watcher)(InPlaceStep));

} // namespace ostrilo
