// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <string>

namespace ostrilo {

class ArchiverLibrary;
class PreviewScratch;

// One entry extracted by the archiver library, with the checks of every
// extraction, into a folder of its own under the user's cache; the folder
// goes with this object. The preview reads entries this way, so that nothing
// is ever written where the user keeps files.
class ExtractedEntry {
public:
    ~ExtractedEntry();
    // The extracted file, or null with the library's error in `code`.
    static std::unique_ptr<ExtractedEntry> extract(const ArchiverLibrary& library, const QString& archive,
                                                   const std::string& entry, int& code);
    // The same into a folder that outlives this object and serves one entry
    // at a time: the preview compares thousands of entries, and a folder
    // made and locked for each cost more than the extraction. Only the
    // extracted file goes with this object.
    static std::unique_ptr<ExtractedEntry> extractInto(const PreviewScratch& folder,
                                                       const ArchiverLibrary& library, const QString& archive,
                                                       const std::string& entry, int& code);

    QString path() const { return path_; }

    // Every byte, or nothing when the file holds more than `limit` bytes (it
    // is never read whole then) or cannot be read.
    std::optional<QByteArray> bytes(qint64 limit) const;

private:
    ExtractedEntry(std::unique_ptr<PreviewScratch> folder, QString path);

    std::unique_ptr<PreviewScratch> folder_; // null when the folder is not this object's
    QString path_;
};

// How much of an entry the preview takes into memory at most.
inline constexpr qint64 kTextLimit = qint64(4) << 20;
inline constexpr qint64 kPictureLimit = qint64(32) << 20;

// An entry's bytes for the preview, read with the checks of an extraction.
struct EntryBytes {
    enum class Outcome { Read, TooLarge, Failed };
    Outcome outcome = Outcome::Failed;
    QByteArray bytes;
    QString problem; // in words, unless read
};

// Refuses an entry listed as larger than `limit` without extracting it; the
// library stops at the listed size, so a bomb that lies about its size is
// never written past it, and what is read is bounded again.
EntryBytes readEntryBytes(const ArchiverLibrary& library, const QString& archive, const std::string& entry,
                          qint64 listedSize, qint64 limit);

// Why the library would not extract an entry, by its error code, in words.
QString entryProblemText(int code);

// $XDG_CACHE_HOME/Halgarth/Ostrilo (~/.cache/Halgarth/Ostrilo).
QString previewCacheFolder();

} // namespace ostrilo
