// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "extraction/archive_preview.h"

#include "base/exception.h"
#include "base/name_text.h"
#include "base/paths.h"
#include "extraction/archive_preview_scratch.h"
#include "extraction/archiver_commands.h"
#include "extraction/archiver_library.h"
#include "extraction/extracted_entry.h"
#include "extraction/listing_reader.h"
#include "extraction/run_texts.h"
#include "history/file_state.h"
#include "unzip32.h"

#include <QCoreApplication>
#include <charconv>
#include <sys/stat.h>

namespace ostrilo {
namespace {

using Verdict = ArchivePreview::Verdict;

// The check answers only yes or no; whether libzip could open the archive
// at all tells the two ways it fails apart.
QString refusalDetail(const ArchiverLibrary& library, const QString& archive) {
    QByteArray output;
    if (library.unZip(listCommand(archive), output) == UNZIP32_ERROR_ARCHIVE)
        return QCoreApplication::translate("ArchivePreview", "zip 書庫として開けないか、目録が壊れています");
    return QCoreApplication::translate(
        "ArchivePreview", "中身が目録と食い違っているか、重なり合っているか、書庫の外にはみ出しています");
}

// "2026-12-17" and "08:30", read by hand: a format parsed again for each of
// 20,000 entries took longer than the rest of the preview together.
QDateTime listedTime(std::string_view date, std::string_view time) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-' || time.size() != 5 || time[2] != ':')
        return {};
    const auto number = [](std::string_view word, std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i) {
            if (word[i] < '0' || word[i] > '9')
                return -1;
            value = value * 10 + (word[i] - '0');
        }
        return value;
    };
    const QDate day(number(date, 0, 4), number(date, 5, 2), number(date, 8, 2));
    const QTime minute(number(time, 0, 2), number(time, 3, 2));
    if (!day.isValid() || !minute.isValid())
        return {};
    return QDateTime(day, minute);
}

// A word that is wholly a number in `base`; read in place, as the times
// are, for each of thousands of entries.
template <typename Number> std::optional<Number> wholeNumber(std::string_view word, int base) {
    Number value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    if (word.empty() || error != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    return value;
}

PreviewEntry listedEntry(const ListingEntries& listing, std::size_t i) {
    PreviewEntry entry;
    entry.name = listing.names[i];
    entry.sizeWord = listing.sizes[i];
    if (const auto size = wholeNumber<qint64>(entry.sizeWord, 10); size && *size >= 0)
        entry.size = size;
    entry.modified = listedTime(listing.dates[i], listing.times[i]);
    if (listing.crcs[i].size() == 8)
        entry.crc = wholeNumber<quint32>(listing.crcs[i], 16);
    return entry;
}

// The run's checks before it touches the archive, in the run's order.
QString runRefusal(const QString& archive, const PreviewFolders& folders, const ArchiverLibrary* library) {
    if (!library)
        return kCannotLoad;
    if (library->isRunning())
        return kBusy;
    if (!isFolder(folders.postPetFolder))
        return kNoPostPetFolder;
    if (!fitsInCommand(archive) || !fitsInCommand(folders.postPetFolder))
        return kUnusableName;
    return {};
}

// The entry's bytes, known by their digest once asked for: extracted only
// when a file of the same size and CRC-32 stands at a destination, and only
// within the preview's largest allowance, so that looking never fills the
// cache.
class EntryDigest {
public:
    EntryDigest(const ArchiverLibrary& library, const QString& archive, const std::string& entry,
                PreviewPass& pass)
        : library_(library), archive_(archive), entry_(entry), pass_(pass) {}

    std::optional<QString> get() {
        if (asked_)
            return digest_;
        asked_ = true;
        const PreviewScratch* scratch = pass_.scratch();
        int code = 0;
        if (const auto extracted =
                scratch ? ExtractedEntry::extractInto(*scratch, library_, archive_, entry_, code) : nullptr) {
            const FileState state = fileStateAt(bytesFromText(extracted->path()));
            if (state.kind == FileState::Kind::File)
                digest_ = state.digest;
        }
        return digest_;
    }

private:
    const ArchiverLibrary& library_;
    const QString& archive_;
    const std::string& entry_;
    PreviewPass& pass_;
    bool asked_ = false;
    std::optional<QString> digest_;
};

bool isRealFolder(const QString& path) {
    struct stat st {};
    return ::lstat(bytesFromText(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Whether the plain file standing there holds the entry's bytes. A size or
// a CRC-32 that differs settles it without extracting anything; a CRC-32
// that matches could be chance, and the bytes decide.
bool holdsEntryBytes(const FileState& standing, const PreviewEntry& entry, EntryDigest& digest) {
    if (!entry.size || *entry.size > kPictureLimit || standing.size != *entry.size)
        return false;
    if (entry.crc && standing.crc32 != entry.crc)
        return false;
    return digest.get() == standing.digest;
}

// What one write of the run would do at `destination`, or why the run would
// not make it (`problem`): with a history, anything but a plain file or
// nothing is refused before the write, in the run's words; without one, the
// rename that puts the new file in place cannot replace a folder.
std::optional<WriteEffect> effectAt(const QString& destination, const PreviewEntry& entry,
                                    EntryDigest& digest, PreviewPass& pass, bool storeCopy,
                                    QString& problem) {
    FileReading reading;
    reading.digest = pass.writers().anyAt(destination);
    if (entry.size && *entry.size <= kPictureLimit)
        reading.compareSize = *entry.size;
    const FileState state = fileStateAt(bytesFromText(destination), reading);
    if (pass.recorded() && state.kind == FileState::Kind::Other) {
        problem = keepFailedReason(storeCopy, pathExists(destination));
        return std::nullopt;
    }
    if (!pass.recorded() && isRealFolder(destination)) {
        problem = storeCopy ? QString(kCopyFailed) : QString(kExtractFailed);
        return std::nullopt;
    }
    WriteEffect effect;
    effect.destination = destination;
    if (state.kind == FileState::Kind::Absent)
        return effect;
    effect.change = WriteEffect::Change::Replaces;
    if (state.kind != FileState::Kind::File)
        return effect;
    if (reading.digest)
        effect.writer = pass.writers().writerOf(destination, state.digest);
    if (holdsEntryBytes(state, entry, digest))
        effect.change = WriteEffect::Change::Same;
    return effect;
}

} // namespace

PreviewPass::PreviewPass(QString cacheFolder, bool recorded, JournalWriters writers)
    : cacheFolder_(std::move(cacheFolder)), recorded_(recorded), writers_(std::move(writers)) {}

PreviewPass::~PreviewPass() = default;

const PreviewScratch* PreviewPass::scratch() {
    if (!scratchTried_ && !cacheFolder_.isEmpty())
        scratch_ = PreviewScratch::make(cacheFolder_);
    scratchTried_ = true;
    return scratch_.get();
}

bool PreviewPass::standsAsNoFolder(const QString& path) {
    const auto [known, added] = standsAsNoFolder_.try_emplace(path, false);
    if (added) {
        struct stat st {};
        known->second = ::lstat(bytesFromText(path).constData(), &st) == 0 && !ostrilo::isFolder(path);
    }
    return known->second;
}

bool PreviewPass::isFolder(const QString& path) {
    const auto [known, added] = isFolder_.try_emplace(path, false);
    if (added)
        known->second = ostrilo::isFolder(path);
    return known->second;
}

JournalWriters writersFor(const Journal* journal, const PreviewFolders& folders) {
    if (!journal)
        return {};
    try {
        return journal->writersIn({folders.postPetFolder, folders.storeFolder});
    } catch (const Exception&) {
        return {};
    }
}

QString kindFolderText(PluginKind kind) {
    return QString::fromUtf8(kindFolder(kind).data(), qsizetype(kindFolder(kind).size()));
}

ArchivePreview readArchivePreview(const QString& archive, const PreviewFolders& folders,
                                  const ArchiverLibrary* library) {
    ArchivePreview preview;
    preview.archive = archive;
    if (!isReadableFile(archive)) {
        preview.verdict = Verdict::Unreadable;
        preview.reason = kUnsupported;
        preview.detail = QCoreApplication::translate("ArchivePreview", "読み込めるファイルではありません");
        return preview;
    }
    preview.reason = runRefusal(archive, folders, library);
    // Without a PostPet folder the archive can still be read; the run would
    // not start, and the preview says so, but shows what it holds.
    if (!library || (!preview.reason.isEmpty() && preview.reason != QString(kNoPostPetFolder)))
        return preview;
    if (!library->checkArchive(quoted(archive))) {
        // The run's first refusal is the one it would show.
        if (preview.reason.isEmpty()) {
            preview.reason = kUnsupported;
            preview.detail = refusalDetail(*library, archive);
        }
        return preview;
    }
    QByteArray text;
    library->unZipWhole(listCommand(archive), text);
    const ListingEntries listing = ReadListing(std::string_view(text.constData(), std::size_t(text.size())));
    preview.entries.reserve(listing.names.size());
    for (std::size_t i = 0; i < listing.names.size(); ++i) {
        PreviewEntry entry = listedEntry(listing, i);
        try {
            if (const std::optional<KindGuess> guess = GuessKind(entry.name, entry.sizeWord))
                entry.kind = guess->kind;
        } catch (const Exception& failure) {
            // The run would end here, with the entries before it done.
            if (preview.reason.isEmpty())
                preview.reason = failure.message();
        }
        if (entry.kind && !fitsInCommand(QString::fromStdString(entry.name)))
            entry.problem = kUnusableName;
        entry.effectsKnown = !entry.kind || !entry.problem.isEmpty();
        preview.entries.push_back(std::move(entry));
    }
    preview.verdict = preview.reason.isEmpty() ? Verdict::Accepted : Verdict::Refused;
    return preview;
}

void previewEffects(const ArchivePreview& preview, PreviewEntry& entry, const PreviewFolders& folders,
                    const ArchiverLibrary& library, PreviewPass& pass) {
    if (entry.effectsKnown)
        return;
    entry.effectsKnown = true;
    if (preview.verdict != Verdict::Accepted || !entry.kind)
        return;
    QByteArray output;
    const int code = library.unZip(nameCommand(preview.archive, entry.name), output);
    const QByteArray fileName = code == UNZIP32_OK ? writtenFileName(output) : QByteArray();
    if (fileName.isEmpty()) {
        entry.problem = entryProblemText(code);
        return;
    }
    const QString name = textFromBytes(fileName);
    const QString folder = joinPath(folders.postPetFolder, kindFolderText(*entry.kind));
    // The library makes a missing kind folder, and fails where something
    // else stands in its place.
    if (pass.standsAsNoFolder(folder)) {
        entry.problem = kExtractFailed;
        return;
    }
    EntryDigest digest(library, preview.archive, entry.name, pass);
    entry.target = effectAt(joinPath(folder, name), entry, digest, pass, false, entry.problem);
    if (!entry.target || *entry.kind != PluginKind::Snack || !folders.copySnacks)
        return;
    if (!pass.isFolder(folders.storeFolder)) {
        entry.copyProblem = kCopyFailed;
        return;
    }
    entry.storeCopy =
        effectAt(joinPath(folders.storeFolder, name), entry, digest, pass, true, entry.copyProblem);
}

} // namespace ostrilo
