// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "extraction/archive_preview.h"

#include "base/exception.h"
#include "base/name_text.h"
#include "base/paths.h"
#include "extraction/archiver_commands.h"
#include "extraction/archiver_library.h"
#include "extraction/listing_reader.h"
#include "extraction/run_texts.h"
#include "unzip32.h"

#include <QCoreApplication>
#include <charconv>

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

} // namespace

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

} // namespace ostrilo
