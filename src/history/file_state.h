// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace ostrilo {

// What stands at a path, as the journal compares it: nothing, or a plain file
// known by the SHA-256 of its bytes (lower-case hex). Anything else (a
// folder, a link, a file that cannot be read) is `Other`, with the reason.
struct FileState {
    enum class Kind { Absent, File, Other };
    Kind kind = Kind::Absent;
    QString digest; // for File
    int error = 0;  // errno for Other, 0 when the path holds something that is no plain file

    // The digest of a file, or nothing when the path is empty; never asked
    // of `Other`.
    std::optional<QString> digestOrAbsent() const;
    bool is(const std::optional<QString>& digestOrAbsent) const;
};

FileState fileStateAt(const QByteArray& path);

// The SHA-256 of everything the descriptor reads from its current position,
// or nothing when a read fails.
std::optional<QString> digestOfDescriptor(int fd);

} // namespace ostrilo
