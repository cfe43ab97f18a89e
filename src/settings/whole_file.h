// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "settings/held_file.h"
#include "settings/write_steps.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace ostrilo {

// What is promised: a write replaces the file's text whole or leaves the old
// text, and nothing another copy of the program or the user wrote is undone.
// How: where the folder takes a new file, the new text is written beside the
// file and renamed over it. Where it does not, the file is rewritten in place
// under a mark on the file itself that holds the old and the new text (see
// torn_write_mark.h); a file found exactly a byte-wise mix of the two is a
// write cut short and reads as the old text, put back on disk; any other
// file is read as it stands. Where the file system takes no such mark, the
// write in place is refused. Nothing is kept anywhere else, and nothing is
// removed but the side files of our own naming beside the file and what the
// last release kept for it (see last_release_copy.h).
enum class FileReplaceResult { Replaced, CannotCreate, WriteFailed, Busy, NoSafeWriteInPlace };

// A file read and written whole, held against every other copy of the
// program from the first read to the last (see held_file.h). The path is
// file-system bytes; a link is followed to the file it names, even a missing
// one.
class WholeFile {
public:
    using Use = HeldFile::Use;
    // For a write, a missing file is made (empty) at once, so that it can be
    // held; it goes again unless a write replaced it.
    WholeFile(QByteArrayView path, Use use);

    // The file's text: nothing for anything but a regular file (a folder, a
    // FIFO, a device: a reader never waits on a pipe), and for a file that
    // cannot be read to its end. Read whether or not another program holds
    // the file's lock; a write in place cut short reads as the text it was
    // to replace, and is mended on disk when the lock is ours.
    std::optional<QByteArray> read();

    // Puts `bytes` in place of the file's contents, or leaves the old text.
    // A file the user made read-only is left alone (CannotCreate); Busy when
    // another program held the file's lock throughout the wait; the side
    // files of writers that died go after a successful write.
    FileReplaceResult replace(QByteArrayView bytes);
    // Another program held the lock throughout a writer's wait.
    bool busy() const { return held_.state() == HeldFile::State::Busy; }

private:
    FileReplaceResult replaceInPlace(QByteArrayView bytes);

    HeldFile held_;
};

std::optional<QByteArray> readRegularFile(QByteArrayView path);
// Why a write of the file at `path` failed, said for the user: the file, or
// that another program is using it, or for a refused write in place, its
// folder.
QString replaceFailureReason(FileReplaceResult result, QByteArrayView path);
FileReplaceResult replaceFileContents(QByteArrayView path, QByteArrayView bytes);

} // namespace ostrilo
