// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "support/qt_printers.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace ostrilo::test {

struct FixtureEntry {
    QByteArray name;
    QByteArray data;
    bool deflate = true;
    // Unix file type and permissions, as a zip made on Unix records them.
    std::optional<unsigned> unixMode;
    // Stores the name's bytes as they are, without the UTF-8 flag.
    bool rawName = false;
    // Modification time, seconds since the epoch.
    std::optional<long long> modified;
    // Another compression method (bzip2, xz) instead of deflate or store.
    std::optional<int> method;
};

// What the library's UnZip answered.
struct Answer {
    int code;
    QByteArray text;
};
Answer unzip(const QByteArray& command, unsigned long size = 1 << 20);

// "path", as the library's commands take a path.
QByteArray quoted(const QString& path);

// Pieces of an archive laid out byte by byte, for the layouts no writer
// makes: stored entries without extra fields or times.
quint32 crcOf(const QByteArray& data);
// A local header followed by the data.
QByteArray localEntry(const QByteArray& name, const QByteArray& data);
// A central record of `data` under `name`, its local header at `localOffset`.
QByteArray centralRecord(const QByteArray& name, const QByteArray& data, quint32 localOffset);
QByteArray endRecord(quint16 count, quint32 directorySize, quint32 directoryOffset,
                     quint16 commentLength = 0);

// Writes a zip archive with libzip; entries keep their order.
void writeZip(const QString& path, const std::vector<FixtureEntry>& entries);

// The bytes of the smallest valid zip archive: no entries at all.
QByteArray emptyZip();

QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);

// Replaces the first occurrence of `from` in the file with `to` (same size).
void patchFile(const QString& path, const QByteArray& from, const QByteArray& to);

// Runs a Python snippet with the given path as sys.argv[1].
void runPython(const QString& script, const QString& path);

// Every file below `root`, relative to it, sorted.
QStringList filesBelow(const QString& root);

} // namespace ostrilo::test
