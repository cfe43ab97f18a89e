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
    QString digest;               // for File, when read (see FileReading)
    int error = 0;                // errno for Other, 0 when the path holds something that is no plain file
    qint64 size = -1;             // for File
    std::optional<quint32> crc32; // for File, when read

    // The digest of a file, or nothing when the path is empty; never asked
    // of `Other`.
    std::optional<QString> digestOrAbsent() const;
    bool is(const std::optional<QString>& digestOrAbsent) const;
};

// What is read of a plain file's bytes, in one pass over them.
struct FileReading {
    bool digest = true; // its SHA-256, whatever its size
    // Both its SHA-256 and its CRC-32 when it holds exactly this many bytes:
    // a zip entry's listed size and CRC-32 tell most files that differ from
    // it without extracting anything.
    qint64 compareSize = -1;
};

// A file neither of whose sums is asked for is not even opened: its kind is
// File, its digest empty.
FileState fileStateAt(const QByteArray& path, const FileReading& reading = {});

// The SHA-256 of everything the descriptor reads from its current position,
// or nothing when a read fails.
std::optional<QString> digestOfDescriptor(int fd);

} // namespace ostrilo
