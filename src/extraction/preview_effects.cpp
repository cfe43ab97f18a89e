// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "extraction/preview_effects.h"

#include "base/exception.h"
#include "base/name_text.h"
#include "base/paths.h"
#include "extraction/archive_preview_scratch.h"
#include "extraction/archiver_commands.h"
#include "extraction/archiver_library.h"
#include "extraction/extracted_entry.h"
#include "extraction/run_texts.h"
#include "history/file_state.h"
#include "history/journal.h"
#include "unzip32.h"

#include <limits>
#include <sys/stat.h>
#include <thread>

namespace ostrilo {
namespace {

// Where the run would write an entry and copy it, the file named by the
// library, and what is to be read of the files standing there. Made in the
// thread that asks the library.
struct PlannedWrites {
    QString target;            // empty when the run would not write; the entry says why
    QString storeCopy;         // empty when no copy is asked for, or none can be made
    bool storeRefused = false; // asked for, and the store folder is none
    FileReading targetReading;
    FileReading storeReading;
};

// What stood at the planned places when they were looked at.
struct StandingFiles {
    FileState target;
    FileState storeCopy;
};

FileReading readingFor(const QString& destination, const PreviewEntry& entry, const PreviewPass& pass) {
    FileReading reading;
    reading.digest = pass.writers().anyAt(destination);
    if (entry.size && *entry.size <= kPictureLimit)
        reading.compareSize = *entry.size;
    return reading;
}

PlannedWrites planWrites(const ArchivePreview& preview, PreviewEntry& entry, const PreviewFolders& folders,
                         const ArchiverLibrary& library, PreviewPass& pass) {
    PlannedWrites plan;
    QByteArray output;
    const int code = library.unZip(nameCommand(preview.archive, entry.name), output);
    const QByteArray fileName = code == UNZIP32_OK ? writtenFileName(output) : QByteArray();
    if (fileName.isEmpty()) {
        entry.problem = entryProblemText(code);
        return plan;
    }
    const QString name = textFromBytes(fileName);
    const QString folder = joinPath(folders.postPetFolder, kindFolderText(*entry.kind));
    // The library makes a missing kind folder, and fails where something
    // else stands in its place.
    if (pass.standsAsNoFolder(folder)) {
        entry.problem = kExtractFailed;
        return plan;
    }
    plan.target = joinPath(folder, name);
    plan.targetReading = readingFor(plan.target, entry, pass);
    if (*entry.kind != PluginKind::Snack || !folders.copySnacks)
        return plan;
    if (!pass.isFolder(folders.storeFolder)) {
        plan.storeRefused = true;
        return plan;
    }
    plan.storeCopy = joinPath(folders.storeFolder, name);
    plan.storeReading = readingFor(plan.storeCopy, entry, pass);
    return plan;
}

// Touches nothing but the file system: the thread that looks may run
// beside the one that plans and settles.
StandingFiles lookAt(const PlannedWrites& plan) {
    StandingFiles standing;
    if (!plan.target.isEmpty())
        standing.target = fileStateAt(bytesFromText(plan.target), plan.targetReading);
    if (!plan.storeCopy.isEmpty())
        standing.storeCopy = fileStateAt(bytesFromText(plan.storeCopy), plan.storeReading);
    return standing;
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

// What one write of the run would do at `destination`, where `state`
// stands, or why the run would not make it (`problem`): with a history,
// anything but a plain file or nothing is refused before the write, in the
// run's words; without one, the rename that puts the new file in place
// cannot replace a folder.
std::optional<WriteEffect> effectAt(const QString& destination, const FileState& state,
                                    const FileReading& reading, const PreviewEntry& entry,
                                    EntryDigest& digest, PreviewPass& pass, bool storeCopy,
                                    QString& problem) {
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

void settleEffects(const ArchivePreview& preview, PreviewEntry& entry, const PlannedWrites& plan,
                   const StandingFiles& standing, const ArchiverLibrary& library, PreviewPass& pass) {
    entry.effectsKnown = true;
    if (plan.target.isEmpty())
        return;
    EntryDigest digest(library, preview.archive, entry.name, pass);
    entry.target =
        effectAt(plan.target, standing.target, plan.targetReading, entry, digest, pass, false, entry.problem);
    // A copy is made only of a snack that was written.
    if (!entry.target)
        return;
    if (plan.storeRefused)
        entry.copyProblem = kCopyFailed;
    else if (!plan.storeCopy.isEmpty())
        entry.storeCopy = effectAt(plan.storeCopy, standing.storeCopy, plan.storeReading, entry, digest, pass,
                                   true, entry.copyProblem);
}

// Whether the run would ask the library about the entry, whose effects are
// not yet known; an entry it would not ask about is known to have none.
bool needsWorkingOut(const ArchivePreview& preview, PreviewEntry& entry) {
    if (entry.effectsKnown)
        return false;
    if (preview.verdict == ArchivePreview::Verdict::Accepted && entry.kind)
        return true;
    entry.effectsKnown = true;
    return false;
}

// The thread that looks at the standing files, one planned entry after
// another, as the plans come; stopped and joined however the pass ends.
class Looker {
public:
    Looker(const std::vector<PlannedWrites>& plans, std::vector<StandingFiles>& standing)
        : plans_(plans), standing_(standing), thread_([this] { run(); }) {}

    ~Looker() {
        stop_.store(true);
        planned_.store(kNoMore);
        planned_.notify_one();
        thread_.join();
    }

    // The plans before `end` are made. The looking thread is woken for
    // every few dozen: it looks faster than the library names, and a wake
    // for each plan cost a system call each.
    void planned(std::size_t end) {
        planned_.store(end, std::memory_order_release);
        if (end % 32 == 0 || end == plans_.size())
            planned_.notify_one();
    }

    // Waits until what stands at the places of plan `i` is known.
    const StandingFiles& standing(std::size_t i) {
        for (std::size_t known = looked_.load(std::memory_order_acquire); known <= i;
             known = looked_.load(std::memory_order_acquire))
            looked_.wait(known);
        return standing_[i];
    }

private:
    static constexpr std::size_t kNoMore = std::numeric_limits<std::size_t>::max();

    void run() {
        for (std::size_t i = 0; i < plans_.size(); ++i) {
            for (std::size_t ready = planned_.load(std::memory_order_acquire); ready <= i;
                 ready = planned_.load(std::memory_order_acquire))
                planned_.wait(ready);
            if (stop_.load())
                return;
            standing_[i] = lookAt(plans_[i]);
            looked_.store(i + 1, std::memory_order_release);
            looked_.notify_one();
        }
    }

    const std::vector<PlannedWrites>& plans_;
    std::vector<StandingFiles>& standing_;
    std::atomic<std::size_t> planned_{0};
    std::atomic<std::size_t> looked_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_; // last: it starts once the rest is made
};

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

void previewEffects(const ArchivePreview& preview, PreviewEntry& entry, const PreviewFolders& folders,
                    const ArchiverLibrary& library, PreviewPass& pass) {
    if (!needsWorkingOut(preview, entry))
        return;
    const PlannedWrites plan = planWrites(preview, entry, folders, library, pass);
    settleEffects(preview, entry, plan, lookAt(plan), library, pass);
}

void previewAllEffects(const ArchivePreview& preview, std::vector<PreviewEntry>& entries,
                       const PreviewFolders& folders, const ArchiverLibrary& library, PreviewPass& pass,
                       const std::atomic<bool>* stop, const std::function<void(std::size_t end)>& settled) {
    const auto stopped = [stop] { return stop && stop->load(); };
    // Only the entries the run would ask the library about have plans.
    std::vector<std::size_t> asked;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (needsWorkingOut(preview, entries[i]))
            asked.push_back(i);
    if (asked.empty()) {
        settled(entries.size());
        return;
    }
    std::vector<PlannedWrites> plans(asked.size());
    std::vector<StandingFiles> standing(asked.size());
    Looker looker(plans, standing);
    // Every name first: the library's calls for them are quick, and the
    // looking thread has files to look at while this one settles.
    for (std::size_t k = 0; k < asked.size(); ++k) {
        if (stopped())
            return;
        plans[k] = planWrites(preview, entries[asked[k]], folders, library, pass);
        looker.planned(k + 1);
    }
    for (std::size_t k = 0; k < asked.size(); ++k) {
        if (stopped())
            return;
        PreviewEntry& entry = entries[asked[k]];
        settleEffects(preview, entry, plans[k], looker.standing(k), library, pass);
        // The entries up to the next one asked about have no effects.
        settled(k + 1 < asked.size() ? asked[k + 1] : entries.size());
    }
}

} // namespace ostrilo
