// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/file_descriptor.h"

#include <QString>
#include <optional>
#include <sys/stat.h>

namespace ostrilo {

// An archive held open from before its check to its last extraction, so
// that what a run extracts is what it checked and asked about.
//
// The library is handed the open descriptor's own name, /proc/self/fd/N: a
// file renamed over the archive's path meanwhile is never read, and the
// checked one still is. A file changed in place keeps its descriptor, but a
// write moves its size or times (the change time cannot be set back), so
// unchanged() compares them with how the file stood when it was opened (a
// change time moved along with the link count is a rename over the file or
// its removal, which leaves the bytes as they were);
// the run refuses the entries of a changed archive, and the library reads
// again, at each extraction, the records it checked and the entry's CRC.
// Where /proc cannot name the descriptor the library is given the path, and
// a file renamed over it counts as a change as well.
class CheckedArchive {
public:
    enum class Opening {
        Opened,
        NoFile,     // gone, a folder, a device: no regular file
        Unreadable, // a file the user may not read
    };

    explicit CheckedArchive(const QString& path);

    Opening opening() const { return opening_; }
    // What the library's check and commands name the archive by.
    QString libraryPath() const { return libraryPath_; }
    // True while the file stands as it did when it was opened.
    bool unchanged() const;
    // See file_being_written.h: asked after a failed check, to tell a
    // download in progress from a file that is no archive.
    bool stillBeingWritten() const;

private:
    QString path_;
    std::optional<FileDescriptor> fd_; // while opened
    Opening opening_ = Opening::NoFile;
    struct stat opened_ {};
    QString libraryPath_;
};

} // namespace ostrilo
