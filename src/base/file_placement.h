// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

namespace ostrilo {

// A file the program writes is made beside its target and renamed over it
// only once it is whole; the folder is then flushed so that the rename
// survives a power cut. Paths are file-system bytes (see name_text.h).

// The folder part of a path: "." for a bare name, "/" for a name in the root.
QByteArray folderOfPath(const QByteArray& path);

// Flushes a folder, making a rename or a new name in it durable: 0, or the
// errno of what went wrong.
int syncFolder(const QByteArray& folder);

// A file being made beside its target, removed again unless it was renamed
// into place.
class PartialFile {
public:
    explicit PartialFile(QByteArray path) : path_(std::move(path)) {}
    ~PartialFile();
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    const QByteArray& path() const { return path_; }
    // rename() replaces whatever stands at the target, a link included,
    // without following it.
    bool placeAt(const QByteArray& target);

private:
    QByteArray path_;
    bool placed_ = false;
};

} // namespace ostrilo
