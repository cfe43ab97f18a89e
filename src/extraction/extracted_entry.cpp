// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "extraction/extracted_entry.h"

#include "base/file_descriptor.h"
#include "base/name_text.h"
#include "base/paths.h"
#include "extraction/archive_preview_scratch.h"
#include "extraction/archiver_commands.h"
#include "extraction/archiver_library.h"
#include "extraction/run_texts.h"
#include "unzip32.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <fcntl.h>
#include <unistd.h>

namespace ostrilo {

// Extracts one archive entry into a scratch folder under the user's cache and reads it back into
// memory, up to a limit. readEntryBytes does the whole trip: it judges the listed size, has
// ExtractedEntry::extract write the file, reads it with bytes() and lets the file go on return.
// extractInto does the same extraction in a folder the caller keeps. Failures travel as the
// library's codes, which entryProblemText turns into words.
QString previewCacheFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/Halgarth/Ostrilo");
}

namespace {

// The extracted file's path in the folder's "entry" subfolder; empty, with
// the library's error in `code`, when nothing was extracted.
QString extractedPath(const PreviewScratch& folder, const ArchiverLibrary& library, const QString& archive,
                      const std::string& entry, int& code) {
    QByteArray output;
    const QString destination = folder.path() + QStringLiteral("/entry");
    code = library.unZip(extractCommand(archive, destination, entry), output);
    const QByteArray fileName = writtenFileName(output);
    if (code != UNZIP32_OK)
        return {};
    if (fileName.isEmpty()) {
        // The library reported success but no usable name. Setting an error here keeps the rule
        // that an empty path comes with a failure code.
        code = UNZIP32_ERROR_DESTINATION;
        return {};
    }
    return joinPath(destination, textFromBytes(fileName));
}

} // namespace

std::unique_ptr<ExtractedEntry> ExtractedEntry::extract(const ArchiverLibrary& library,
                                                        const QString& archive, const std::string& entry,
                                                        int& code) {
    // Set beforehand, because the library is never asked when the scratch folder cannot be made,
    // and the caller still needs a code for that.
    code = UNZIP32_ERROR_DESTINATION;
    // A folder that a later start removes should this copy be killed
    // before it can.
    std::unique_ptr<PreviewScratch> folder = PreviewScratch::make(previewCacheFolder());
    if (!folder)
        return nullptr;
    const QString path = extractedPath(*folder, library, archive, entry, code);
    if (path.isEmpty())
        return nullptr;
    // The folder has to move into the result: destroyed here, it would take the extracted file
    // with it.
    return std::unique_ptr<ExtractedEntry>(new ExtractedEntry(std::move(folder), path));
}

std::unique_ptr<ExtractedEntry> ExtractedEntry::extractInto(const PreviewScratch& folder,
                                                            const ArchiverLibrary& library,
                                                            const QString& archive, const std::string& entry,
                                                            int& code) {
    const QString path = extractedPath(folder, library, archive, entry, code);
    if (path.isEmpty())
        return nullptr;
    // The null folder marks the file as a guest in the caller's folder, which must last as long as
    // the path is used.
    return std::unique_ptr<ExtractedEntry>(new ExtractedEntry(nullptr, path));
}

ExtractedEntry::ExtractedEntry(std::unique_ptr<PreviewScratch> folder, QString path)
    : folder_(std::move(folder)), path_(std::move(path)) {}

ExtractedEntry::~ExtractedEntry() {
    // A folder of its own goes with the object, file included. In a borrowed folder only this one
    // file is removed.
    if (!folder_)
        ::unlink(bytesFromText(path_).constData());
}

// Gives the whole file or nothing: a file that cannot be opened or read to its end gives no value,
// as does one over the limit.
std::optional<QByteArray> ExtractedEntry::bytes(qint64 limit) const {
    const FileDescriptor fd(::open(bytesFromText(path_).constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return std::nullopt;
    QByteArray data;
    bool fits = true;
    // Stops one piece past the limit: a file that is too large is never read
    // whole.
    const bool read = readInPieces(fd.get(), [&](QByteArrayView piece) {
        // Tested before appending, so data never outgrows the limit. With a limit of 10 and 6
        // bytes held, a piece of 4 fits and a piece of 5 stops the read.
        fits = data.size() + piece.size() <= limit;
        if (fits)
            data.append(piece);
        return fits;
    });
    if (!fits || !read)
        return std::nullopt;
    return data;
}

EntryBytes readEntryBytes(const ArchiverLibrary& library, const QString& archive, const std::string& entry,
                          qint64 listedSize, qint64 limit) {
    EntryBytes result;
    const QString tooLarge =
        QCoreApplication::translate("ArchivePreview", "%1 MB を超えるため表示しません").arg(limit >> 20);
    // Settled from the listing before anything is written to disk. The listing is only a claim, so
    // bytes() below counts against the same limit again.
    if (listedSize < 0 || listedSize > limit) {
        result.outcome = EntryBytes::Outcome::TooLarge;
        result.problem = tooLarge;
        return result;
    }
    int code = 0;
    const std::unique_ptr<ExtractedEntry> extracted = ExtractedEntry::extract(library, archive, entry, code);
    if (!extracted) {
        result.problem = entryProblemText(code);
        return result;
    }
    std::optional<QByteArray> bytes = extracted->bytes(limit);
    if (!bytes) {
        result.problem = tooLarge;
        result.outcome = EntryBytes::Outcome::TooLarge;
        return result;
    }
    result.outcome = EntryBytes::Outcome::Read;
    result.bytes = std::move(*bytes);
    return result;
}

QString entryProblemText(int code) {
    switch (code) {
    case UNZIP32_ERROR_ENTRY_REFUSED:
        return QCoreApplication::translate("ArchivePreview", "安全に取り出せない名前か、暗号化されています");
    case UNZIP32_ERROR_CORRUPT:
        return QCoreApplication::translate("ArchivePreview", "データが壊れています");
    case UNZIP32_ERROR_METHOD:
        return QCoreApplication::translate("ArchivePreview", "対応していない圧縮方式です");
    // Also reached by UNZIP32_ERROR_DESTINATION, the code for a scratch folder that could not be
    // made.
    default:
        return kExtractFailed;
    }
}

} // namespace ostrilo
