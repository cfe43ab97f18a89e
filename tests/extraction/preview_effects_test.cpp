// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "archiver/zip_fixtures.h"
#include "extraction/archiver_library.h"
#include "extraction/preview_effects.h"
#include "support/journal_runs.h"

#include <QDir>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

using test::FixtureEntry;
using test::JournalScratch;

// One line per entry: what the preview says the run would do with it.
QStringList effectsOf(const ArchivePreview& preview) {
    QStringList lines;
    const auto write = [](const BoxedOptional<WriteEffect>& effect) {
        if (!effect)
            return QStringLiteral("none");
        // The change is printed as its enumerator's number and a missing writer as run 0. A
        // same.pac that no recorded run wrote ends in "same.pac 1 run 0", the text the first test
        // looks for, so renumbering the enum breaks that check.
        return QStringLiteral("%1 %2 run %3")
            .arg(effect->destination)
            .arg(int(effect->change))
            .arg(effect->writer ? effect->writer->run : 0);
    };
    // Known or unknown is part of the line, so an entry that was never looked at cannot pass for
    // one without effects.
    for (const PreviewEntry& entry : preview.entries)
        lines.append(QString::fromStdString(entry.name) + " | " + (entry.effectsKnown ? "known" : "unknown") +
                     " | " + entry.problem + " | " + write(entry.target) + " | " + entry.copyProblem + " | " +
                     write(entry.storeCopy));
    return lines;
}

// An archive of every kind of entry, over folders holding every kind of
// file where they go, and a history that wrote some of them.
class PreviewAllEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The new archive holds "same bytes" under both names, so one file with a writer matches
        // its entry and the other differs.
        scratch.run(
            {{"earlier.zip", {{"written-same.pac", "same bytes"}, {"written-other.pac", "old bytes"}}}});
        // A directory stands where the entry's file would go.
        QDir(scratch.postPet()).mkpath("おやつ/folder.pac");
        test::writeBytes(scratch.postPet() + "/おやつ/same.pac", "same bytes");
        // Ten bytes, like "same bytes": the size cannot tell the two apart, only the contents can.
        test::writeBytes(scratch.postPet() + "/おやつ/same-size.pac", "sane bytes");
        test::writeBytes(scratch.store() + "/other-size.pac", "other bytes, longer");
        std::vector<FixtureEntry> entries;
        for (const char* name : {"same.pac", "same-size.pac", "other-size.pac", "absent.pac", "folder.pac",
                                 "written-same.pac", "written-other.pac", "readme.txt", "sub/guest.pxr"})
            entries.push_back({name, "same bytes"});
        entries.push_back({"room.pac", QByteArray(60000, 'r')});
        entries.push_back({"bad.pac", QByteArray("PAYLOAD-") + QByteArray(3000, 'p'), false});
        // Enough entries that the looking thread runs behind and ahead.
        for (int i = 0; i < 200; ++i)
            entries.push_back({"many/snack-" + QByteArray::number(i) + ".pac", QByteArray::number(i)});
        archive = scratch.downloads() + "/new.zip";
        test::writeZip(archive, entries);
        // This must follow writeZip, which records the checksum of the unpatched bytes. Both
        // markers are eight bytes long, so sizes and offsets still hold and only the data of
        // bad.pac stops matching.
        test::patchFile(archive, "PAYLOAD-", "PAYLOAD+");
    }

    ArchivePreview read() { return readArchivePreview(archive, folders, library.get()); }

    // Members are initialised in the order declared, and folders takes its paths from scratch, so
    // scratch has to come first.
    JournalScratch scratch;
    QString archive;
    const PreviewFolders folders{scratch.postPet(), scratch.store(), true};
    const std::unique_ptr<ArchiverLibrary> library = ArchiverLibrary::load();
};

TEST_F(PreviewAllEffectsTest, SaysWhatThePreviewOfEachEntrySays) {
    ArchivePreview oneByOne = read();
    ASSERT_EQ(oneByOne.verdict, ArchivePreview::Verdict::Accepted);
    {
        // The inner scope ends this pass before the second one opens on the same cache folder.
        PreviewPass single(scratch.root() + "/cache", true, writersFor(&scratch.journal(), folders));
        for (PreviewEntry& entry : oneByOne.entries)
            previewEffects(oneByOne, entry, folders, *library, single);
    }
    ArchivePreview together = read();
    std::vector<std::size_t> ends;
    {
        PreviewPass all(scratch.root() + "/cache", true, writersFor(&scratch.journal(), folders));
        // A failed ASSERT_TRUE leaves only this lambda, not the test; that end is then missing
        // from ends.
        previewAllEffects(together, together.entries, folders, *library, all, nullptr, [&](std::size_t end) {
            // Every entry before the end is known when it is said.
            for (std::size_t i = 0; i < end; ++i)
                ASSERT_TRUE(together.entries[i].effectsKnown) << i << " before " << end;
            ends.push_back(end);
        });
    }
    EXPECT_EQ(effectsOf(together), effectsOf(oneByOne));
    // Calling back() on an empty vector is undefined, so the test has to stop here.
    ASSERT_FALSE(ends.empty());
    EXPECT_TRUE(std::is_sorted(ends.begin(), ends.end()));
    EXPECT_EQ(ends.back(), together.entries.size());
    // The table holds what it should: a same-bytes file, a history's file.
    EXPECT_TRUE(effectsOf(together).join('\n').contains("same.pac | known |  | " + scratch.postPet() +
                                                        "/おやつ/same.pac 1 run 0"));
}

TEST_F(PreviewAllEffectsTest, StopsWithTheEntryUnderWay) {
    ArchivePreview preview = read();
    // Atomic because the flag is set in the callback while the looking thread may be reading it.
    std::atomic<bool> stop{false};
    std::size_t calls = 0;
    PreviewPass all(scratch.root() + "/cache", true, {});
    previewAllEffects(preview, preview.entries, folders, *library, all, &stop, [&](std::size_t) {
        ++calls;
        stop = true;
    });
    // A second call would mean that the work went on after the flag was set.
    EXPECT_EQ(calls, 1u);
    // This relies on the archive being long: with 211 entries written, the first report comes well
    // before the last one.
    EXPECT_FALSE(preview.entries.back().effectsKnown);
}

} // namespace
} // namespace ostrilo
