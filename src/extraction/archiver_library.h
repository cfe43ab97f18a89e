// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QLibrary>
#include <QStringList>
#include <memory>

namespace ostrilo {

// The archiver library, loaded for one extraction run and released when the
// object goes. All three entry points are there, or the library counts as
// one that could not be loaded.
class ArchiverLibrary {
public:
    using UnZipProc = int (*)(void* window, const char* command, char* output, unsigned long size);
    using GetRunningProc = int (*)();
    using CheckArchiveProc = int (*)(const char* path, int mode);

    // The library's bare file name on this platform.
    static QString fileName();

    // Where the program looks: the executable's folder (the build tree), the
    // private library folder of an installed program, then the system's own
    // search by bare name.
    static QStringList defaultCandidates();

    // The first candidate that loads, or null when none does or the one that
    // loads lacks an entry point.
    static std::unique_ptr<ArchiverLibrary> load(const QStringList& candidates = defaultCandidates());

    ~ArchiverLibrary();
    ArchiverLibrary(const ArchiverLibrary&) = delete;
    ArchiverLibrary& operator=(const ArchiverLibrary&) = delete;

    bool isRunning() const;
    bool checkArchive(const QByteArray& quotedPath) const;
    // One command, its result and the text the library left in a buffer of
    // `size` bytes.
    int unZip(const QByteArray& command, QByteArray& output, unsigned long size = 4095) const;
    // The same, asked again with a larger buffer for as long as the library
    // says its text did not fit, so that a long listing is read whole.
    int unZipWhole(const QByteArray& command, QByteArray& output) const;

private:
    explicit ArchiverLibrary(std::unique_ptr<QLibrary> library);

    std::unique_ptr<QLibrary> library_;
    UnZipProc unZip_ = nullptr;
    GetRunningProc getRunning_ = nullptr;
    CheckArchiveProc checkArchive_ = nullptr;
};

} // namespace ostrilo
