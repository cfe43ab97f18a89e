// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "archiver/zip_fixtures.h"
#include "extraction/archive_preview.h"
#include "extraction/archive_preview_scratch.h"
#include "extraction/archiver_library.h"
#include "extraction/extraction_run.h"
#include "extraction/preview_effects.h"
#include "history/run_fixture.h"
#include "support/journal_runs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

using test::FixtureEntry;
using test::JournalScratch;
using Change = WriteEffect::Change;

// Both byte strings are 24 characters long, so a file holding one has the size of a file holding
// the other. A size check cannot tell them apart; only their content can.
const QByteArray kSnack = "snack bytes, version one";
const QByteArray kOtherSnack = "snack bytes, version two";

// Takes an archive through the whole preview: writes the zip into the downloads folder, reads its
// list of entries, then has previewEffects fill in what a run would do with each one. The journal
// of the scratch supplies the writers, so any earlier run made through the same scratch counts as
// history.
ArchivePreview previewOf(JournalScratch& scratch, const QString& name,
                         const std::vector<FixtureEntry>& entries, bool copySnacks) {
    const QString archive = scratch.downloads() + "/" + name;
    test::writeZip(archive, entries);
    const PreviewFolders folders{scratch.postPet(), scratch.store(), copySnacks};
    const auto library = ArchiverLibrary::load();
    // EXPECT and not ASSERT, because the fatal form of the macro contains a plain return and does
    // not compile in a function that returns a value.
    EXPECT_NE(library, nullptr);
    ArchivePreview preview = readArchivePreview(archive, folders, library.get());
    // One pass serves all entries of the archive. Its cache folder lies beside the downloads,
    // PostPet and store folders, not inside one of them, so bytes extracted for comparison do not
    // turn up where the test looks for results.
    PreviewPass pass(scratch.root() + "/cache", true, writersFor(&scratch.journal(), folders));
    // By reference, since previewEffects stores its answer in the entry itself; a copy would lose
    // the target and storeCopy the tests read later.
    for (PreviewEntry& entry : preview.entries)
        previewEffects(preview, entry, folders, *library, pass);
    return preview;
}

// A run number the table expects of a writer: none, or the run the setup made.
constexpr qint64 kNoRun = 0;
// A marker, not a run number: the real number is known only after setUp has run, so the table
// holds -1 and expectedRun swaps it for the number found in the journal.
constexpr qint64 kSetupRun = -1;

// Each row prepares the folders and the journal, then previews the same two-entry archive with
// dog.pac holding kSnack. The row states how the snack relates to what stands at its destination,
// which run wrote that, and the same two answers for the copy in the store.
TEST(ArchivePreviewTest, EffectsAgainstRealFoldersAndARealHistory) {
    struct Case {
        const char* what;
        std::function<void(JournalScratch&)> setUp;
        bool copySnacks;
        Change target;
        // Either kNoRun or kSetupRun; it is compared only after expectedRun has translated it.
        qint64 targetWriter;
        std::optional<Change> copy; // none: no copy
        qint64 copyWriter = kNoRun;
    };
    // Relative to scratch.root() and not to the PostPet folder, hence the leading slash and the
    // PostPet part; it is both where a setUp puts a file and where the preview must point.
    const QString snackFile = "/PostPet/おやつ/dog.pac";
    // Makes a setUp that lets a real run extract dog.pac with the given bytes, so both the file
    // and its record in the journal exist. The bytes are captured by value because the returned
    // function outlives the reference parameter.
    const auto runOf = [](const QByteArray& bytes) {
        return [bytes](JournalScratch& s) { s.run({{"earlier.zip", {{"dog.pac", bytes}}}}); };
    };
    // Rows that stop after targetWriter leave copy empty, which fits copySnacks being false. The
    // change and the writer are separate answers: a file with other bytes gives Replaces whether a
    // run or the user wrote it, and only the writer differs.
    const Case table[] = {
        {"nothing there, not even the kind folder", [](JournalScratch&) {}, false, Change::New, kNoRun},
        {"nothing there, the kind folder empty", [](JournalScratch& s) { QDir(s.postPet()).mkdir("おやつ"); },
         false, Change::New, kNoRun},
        {"the same bytes, written by a run", runOf(kSnack), false, Change::Same, kSetupRun},
        {"other bytes, written by a run", runOf(kOtherSnack), false, Change::Replaces, kSetupRun},
        {"the user's own file",
         [&](JournalScratch& s) {
             // The kind folder is made by hand because no run has made it here. The journal stays
             // empty, so the file has no writer to name.
             QDir(s.postPet()).mkdir("おやつ");
             test::writeBytes(s.root() + snackFile, kOtherSnack);
         },
         false, Change::Replaces, kNoRun},
        {"a run's file the user changed since",
         [&](JournalScratch& s) {
             // The run records dog.pac with kSnack, then the next line overwrites it with other
             // bytes of the same length. The path is still in the journal, but the content is no
             // longer what the run wrote, so no writer may be named.
             s.run({{"earlier.zip", {{"dog.pac", kSnack}}}});
             test::writeBytes(s.root() + snackFile, kOtherSnack);
         },
         false, Change::Replaces, kNoRun},
        {"copy on, the store empty", [](JournalScratch&) {}, true, Change::New, kNoRun, Change::New},
        {"copy on, a run copied other bytes", runOf(kOtherSnack), true, Change::Replaces, kSetupRun,
         Change::Replaces, kSetupRun},
        {"copy on, the same bytes in the store only",
         [](JournalScratch& s) { test::writeBytes(s.store() + "/dog.pac", kSnack); }, true, Change::New,
         kNoRun, Change::Same},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        // A new scratch for each row, so files and runs of one row cannot change the answers of
        // the next.
        JournalScratch scratch;
        c.setUp(scratch);
        // Asks for one run at most, taken before the preview. An empty result means that the setUp
        // made no run, and the number then becomes kNoRun.
        const std::vector<JournalRun> runs = scratch.journal().runs(0, 1);
        const qint64 setupRun = runs.empty() ? kNoRun : runs.front().number;
        // Turns the table's marker into a real number: -1 becomes setupRun, while 0 passes through
        // unchanged.
        const auto expectedRun = [&](qint64 writer) { return writer == kSetupRun ? setupRun : writer; };

        const ArchivePreview preview =
            previewOf(scratch, "new.zip", {{"dog.pac", kSnack}, {"readme.txt", "hello"}}, c.copySnacks);
        // Fatal on purpose: the lines below index the entries and read their targets, which has no
        // meaning for an archive that was not accepted.
        ASSERT_EQ(preview.verdict, ArchivePreview::Verdict::Accepted) << preview.reason.toStdString();
        ASSERT_EQ(preview.entries.size(), 2u);
        const PreviewEntry& snack = preview.entries[0];
        EXPECT_EQ(snack.kind, PluginKind::Snack);
        EXPECT_EQ(snack.size, kSnack.size());
        EXPECT_TRUE(snack.modified.isValid());
        ASSERT_TRUE(snack.target);
        EXPECT_EQ(snack.target->destination, scratch.root() + snackFile);
        EXPECT_EQ(snack.target->change, c.target);
        // A missing writer is read as 0, so one comparison covers both a wrong run and a run named
        // where there should be none.
        EXPECT_EQ(snack.target->writer ? snack.target->writer->run : kNoRun, expectedRun(c.targetWriter));
        // Presence is compared before content. With the copy switched off both sides are empty,
        // and the block below, which dereferences storeCopy, is skipped.
        ASSERT_EQ(snack.storeCopy.has_value(), c.copy.has_value());
        if (c.copy) {
            EXPECT_EQ(snack.storeCopy->destination, scratch.store() + "/dog.pac");
            EXPECT_EQ(snack.storeCopy->change, *c.copy);
            EXPECT_EQ(snack.storeCopy->writer ? snack.storeCopy->writer->run : kNoRun,
                      expectedRun(c.copyWriter));
        }
        // readme.txt is the counterpart of the snack: it is listed as an entry but gets no kind,
        // and without a kind there is no folder to write to and so no target.
        EXPECT_FALSE(preview.entries[1].kind);
        EXPECT_FALSE(preview.entries[1].target);
        // Looking writes nothing where the user keeps files.
        EXPECT_EQ(scratch.journal().runCount(), qint64(runs.size()));
    }
}

// The third run writes the same bytes as the first, so the content found on disk fits both
// records. The answer has to be the third run and third.zip, not the earliest run with matching
// bytes.
TEST(ArchivePreviewTest, WriterNamesTheNewestRunAndItsArchive) {
    JournalScratch scratch;
    scratch.run({{"first.zip", {{"dog.pac", kSnack}}}});
    scratch.run({{"second.zip", {{"dog.pac", kOtherSnack}}}});
    scratch.run({{"third.zip", {{"dog.pac", kSnack}}}});
    const ArchivePreview preview = previewOf(scratch, "new.zip", {{"dog.pac", kSnack}}, false);
    // at() throws when the list is empty, which fails the test, where the plain index used
    // afterwards would read past the end.
    ASSERT_TRUE(preview.entries.at(0).target);
    const std::optional<JournalWriter> writer = preview.entries[0].target->writer;
    ASSERT_TRUE(writer);
    EXPECT_EQ(writer->run, scratch.journal().runs(0, 1).front().number);
    EXPECT_EQ(writer->archive, scratch.downloads() + "/third.zip");
    EXPECT_TRUE(writer->when.isValid());
}

// Separates the ways a preview can end without being accepted: Refused, with the text the run
// would show as its reason, and Unreadable, for a path that gives no file to read.
TEST(ArchivePreviewTest, RefusesWhatTheRunRefusesAndSaysWhy) {
    JournalScratch scratch;
    const auto library = ArchiverLibrary::load();
    const QString damaged = scratch.downloads() + "/damaged.zip";
    // Starts with the four bytes that open a zip's local file header, but nothing after them has
    // the structure of an archive, so a look at the start of the file alone would be misled.
    test::writeBytes(damaged, "PK\3\4 this is no archive");
    const QString good = scratch.downloads() + "/good.zip";
    test::writeZip(good, {{"dog.pac", kSnack}});
    const PreviewFolders folders{scratch.postPet(), scratch.store(), false};

    // A refusal carries two texts, the fixed reason and a detail that must not be empty, and it
    // lists no entries.
    const ArchivePreview refused = readArchivePreview(damaged, folders, library.get());
    EXPECT_EQ(refused.verdict, ArchivePreview::Verdict::Refused);
    EXPECT_EQ(refused.reason, "サポートしないファイルです");
    EXPECT_FALSE(refused.detail.isEmpty());
    EXPECT_TRUE(refused.entries.empty());

    EXPECT_EQ(readArchivePreview(scratch.downloads() + "/gone.zip", folders, library.get()).verdict,
              ArchivePreview::Verdict::Unreadable);
    // A folder exists and can be opened as a path, yet it must end like the missing file above and
    // not as a refused archive.
    EXPECT_EQ(readArchivePreview(scratch.downloads(), folders, library.get()).verdict,
              ArchivePreview::Verdict::Unreadable);

    // A null library is a permitted argument. The archive is sound, so the refusal has to name the
    // library and not the file.
    const ArchivePreview noLibrary = readArchivePreview(good, folders, nullptr);
    EXPECT_EQ(noLibrary.verdict, ArchivePreview::Verdict::Refused);
    EXPECT_EQ(noLibrary.reason, "UNZIP32.DLLがロードできません");

    // The entries are still shown; the run would not start.
    const ArchivePreview noPostPet =
        readArchivePreview(good, {scratch.root() + "/nowhere", scratch.store(), false}, library.get());
    EXPECT_EQ(noPostPet.verdict, ArchivePreview::Verdict::Refused);
    EXPECT_EQ(noPostPet.reason, "ＰｏｓｔＰｅｔフォルダが見つかりません");
    ASSERT_EQ(noPostPet.entries.size(), 1u);
    // Copied out because noPostPet is const while previewEffects changes the entry it is given.
    PreviewEntry entry = noPostPet.entries[0];
    PreviewPass pass({}, false, {});
    // The folders passed here do exist, unlike those the preview was read with. An entry from a
    // refused preview must still come back without a target.
    previewEffects(noPostPet, entry, folders, *library, pass);
    EXPECT_FALSE(entry.target);
}

// A file of the entry's size is compared by CRC-32 first: only when that
// matches is the entry extracted, and then its bytes decide ("plumless" and
// "buckeroo" share a CRC-32).
TEST(ArchivePreviewTest, SameSizeFilesAreComparedByCrcBeforeTheirBytes) {
    // All three standing files are eight bytes long, like the entry "plumless", so size settles
    // nothing. "plumlesz" has another CRC-32 and is Replaces without extraction; "buckeroo" passes
    // the CRC-32 check and is found to differ only by its bytes.
    const struct Case {
        const char* standing;
        Change change;
        bool extracted;
    } table[] = {
        {"plumless", Change::Same, true},
        {"plumlesz", Change::Replaces, false},
        {"buckeroo", Change::Replaces, true},
    };
    for (const Case& c : table) {
        JournalScratch scratch;
        QDir(scratch.postPet()).mkdir("おやつ");
        QFile standing(scratch.postPet() + "/おやつ/dog.pac");
        // The count of 8 confirms that the standing file has exactly the entry's size; with
        // another size the CRC-32 step would not be what the row tests.
        ASSERT_TRUE(standing.open(QIODevice::WriteOnly) && standing.write(c.standing) == 8);
        // QFile buffers its writes, so the file has to be closed before the preview reads it
        // through another handle.
        standing.close();
        const QString archive = scratch.downloads() + "/new.zip";
        test::writeZip(archive, {{"dog.pac", "plumless"}});
        const PreviewFolders folders{scratch.postPet(), scratch.store(), false};
        const auto library = ArchiverLibrary::load();
        ArchivePreview preview = readArchivePreview(archive, folders, library.get());
        ASSERT_EQ(preview.entries.size(), 1u);
        PreviewPass pass(scratch.root() + "/cache", false, {});
        PreviewEntry& entry = preview.entries[0];
        previewEffects(preview, entry, folders, *library, pass);
        ASSERT_TRUE(entry.target) << c.standing;
        EXPECT_EQ(entry.target->change, c.change) << c.standing;
        // The scratch folder is made for the first entry extracted.
        const QStringList made = QDir(scratch.root() + "/cache").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // The cache folder is not created by this test. Where nothing was extracted it may be
        // missing altogether, and entryList then returns an empty list, which counts as 0.
        EXPECT_EQ(made.size(), c.extracted ? 1 : 0) << c.standing;
    }
}

// Two independent failures in one archive: the first entry is damaged, and the store folder does
// not exist. The first may spoil only its own entry, and the second only the copy, not the
// extraction.
TEST(ArchivePreviewTest, DamagedEntryAndMissingStoreAreProblemsOfTheirEntry) {
    JournalScratch scratch;
    const QString archive = scratch.downloads() + "/crc.zip";
    // The false stores bad.pac without compression, so that its text PAYLOAD- stands in the file
    // as it is and the patch below can find it.
    test::writeZip(
        archive, {{"bad.pac", QByteArray("PAYLOAD-") + QByteArray(3000, 'p'), false}, {"good.pac", kSnack}});
    // The replacement has the same length, so all offsets in the zip stay right and the listing
    // still works; only the data no longer matches its recorded CRC-32.
    test::patchFile(archive, "PAYLOAD-", "PAYLOAD+");
    const PreviewFolders folders{scratch.postPet(), scratch.root() + "/no-store", true};
    const auto library = ArchiverLibrary::load();
    ArchivePreview preview = readArchivePreview(archive, folders, library.get());
    ASSERT_EQ(preview.entries.size(), 2u);
    PreviewPass pass({}, false, {});
    for (PreviewEntry& entry : preview.entries)
        previewEffects(preview, entry, folders, *library, pass);
    EXPECT_EQ(preview.entries[0].problem, "データが壊れています");
    EXPECT_FALSE(preview.entries[0].target);
    // The missing store goes into copyProblem, not problem, so the good entry keeps its target and
    // loses only its storeCopy.
    EXPECT_TRUE(preview.entries[1].problem.isEmpty());
    EXPECT_TRUE(preview.entries[1].target);
    EXPECT_EQ(preview.entries[1].copyProblem, "おやつの複製に失敗しました");
    EXPECT_FALSE(preview.entries[1].storeCopy);
}

// The run over one archive, every question answered with cancel: the boxes
// it showed.
QStringList boxesOfRun(const QString& archive, const QString& postPet) {
    class Skip : public KindQuestion {
    public:
        // 2 is the answer for cancel. The kind is left as it came, since nothing is extracted that
        // would need one.
        int ask(const QString&, const QString&, PluginKind, PluginKind&) override { return 2; }
    };
    // Errors and notices go into one list in the order shown, so a caller can search all the texts
    // of the run at once.
    class Record : public RunUi {
    public:
        void showError(const QString& text) override { boxes.append(text); }
        void showInfo(const QString& text) override { boxes.append(text); }
        std::unique_ptr<KindQuestion> createQuestion() override { return std::make_unique<Skip>(); }
        QStringList boxes;
    };
    RunInputs inputs;
    inputs.postPetFolder = postPet;
    Record ui;
    runExtractionOfFiles({archive}, inputs, ui, [] { return ArchiverLibrary::load(); });
    return ui.boxes;
}

// The table holds no expected verdicts: the run itself is the yardstick. Each archive is previewed
// and then run with all questions cancelled, and the two must agree on whether it is accepted.
TEST(ArchivePreviewTest, AcceptsExactlyWhatTheRunAccepts) {
    JournalScratch scratch;
    const QString folder = scratch.downloads();
    const auto zip = [&](const char* name, const std::vector<FixtureEntry>& entries) {
        test::writeZip(folder + "/" + name, entries);
        return folder + "/" + name;
    };
    const auto bytes = [&](const char* name, const QByteArray& data) {
        test::writeBytes(folder + "/" + name, data);
        return folder + "/" + name;
    };
    // cat.pac and dog.pac are equally long, so the patch below moves no offset and the two names
    // are the only disagreement in the archive.
    const QString disagreeing = zip("disagreeing.zip", {{"dog.pac", kSnack, false}});
    // The local header names another file than the central directory.
    test::patchFile(disagreeing, "dog.pac", "cat.pac");
    // The last path is never written, so a missing file is compared as well. Its preview is not
    // Accepted, and the run must then show the same refusal as for junk.
    const QString archives[] = {
        zip("good.zip", {{"dog.pac", kSnack}, {"readme.txt", "hello"}}),
        bytes("empty.zip", test::emptyZip()),
        bytes("junk.zip", "PK\3\4 no archive"),
        bytes("nothing.zip", ""),
        disagreeing,
        folder + "/missing.zip",
    };
    const auto library = ArchiverLibrary::load();
    for (const QString& archive : archives) {
        SCOPED_TRACE(archive.toStdString());
        const ArchivePreview preview =
            readArchivePreview(archive, {scratch.postPet(), {}, false}, library.get());
        // Looks for the one refusal text anywhere in the joined boxes, because a box may go on
        // with the archive's name after it. Boxes with other texts do not count as a refusal.
        const bool runRefused =
            boxesOfRun(archive, scratch.postPet()).join('\n').contains("サポートしないファイルです");
        EXPECT_EQ(preview.verdict == ArchivePreview::Verdict::Accepted, !runRefused);
        if (preview.verdict == ArchivePreview::Verdict::Refused) {
            EXPECT_FALSE(preview.detail.isEmpty());
        }
    }
}

// What stands where the run would write decides whether it writes: the
// preview must say what the run then does, with a history and without one.
TEST(ArchivePreviewTest, SaysWhatTheRunDoesWhateverStandsInTheWay) {
    struct Shape {
        const char* what;
        std::function<void(JournalScratch&)> setUp;
    };
    // Makes the parent folder first, as a link cannot be created in a folder that does not exist.
    // A failed ASSERT leaves only this lambda, not the test that called it.
    const auto link = [](const QString& target, const QString& at) {
        QDir().mkpath(QFileInfo(at).path());
        ASSERT_TRUE(QFile::link(target, at));
    };
    const Shape shapes[] = {
        {"nothing in the way", [](JournalScratch&) {}},
        {"a folder where the snack goes",
         [](JournalScratch& s) { QDir().mkpath(s.postPet() + "/おやつ/dog.pac/inside"); }},
        {"a link to the same bytes where the snack goes",
         [&](JournalScratch& s) {
             // Read through the link, the content equals the entry's. The run must nevertheless
             // leave a plain file in place of the link, which holdsSnack checks.
             test::writeBytes(s.root() + "/elsewhere.pac", kSnack);
             link(s.root() + "/elsewhere.pac", s.postPet() + "/おやつ/dog.pac");
         }},
        {"a dangling link where the snack goes",
         [&](JournalScratch& s) { link(s.root() + "/gone.pac", s.postPet() + "/おやつ/dog.pac"); }},
        {"a plain file named as the kind folder",
         [](JournalScratch& s) { test::writeBytes(s.postPet() + "/おやつ", "not a folder"); }},
        {"a folder where the copy goes", [](JournalScratch& s) { QDir().mkpath(s.store() + "/dog.pac"); }},
        {"a dangling link where the copy goes",
         [&](JournalScratch& s) { link(s.root() + "/gone.pac", s.store() + "/dog.pac"); }},
        {"a link to the same bytes where the copy goes",
         [&](JournalScratch& s) {
             test::writeBytes(s.root() + "/elsewhere.pac", kSnack);
             link(s.root() + "/elsewhere.pac", s.store() + "/dog.pac");
         }},
    };
    // Each shape is tried twice because the journal takes part in both the preview and the run;
    // what stands in the way must lead to matching answers in either mode.
    for (const bool withHistory : {true, false}) {
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(std::string(shape.what) +
                         (withHistory ? ", with a history" : ", without a history"));
            JournalScratch scratch;
            shape.setUp(scratch);
            // A null journal stands for a run without history and is handed to the preview and to
            // the run alike.
            Journal* journal = withHistory ? &scratch.journal() : nullptr;
            const QString archive = scratch.downloads() + "/new.zip";
            test::writeZip(archive, {{"dog.pac", kSnack}});
            const PreviewFolders folders{scratch.postPet(), scratch.store(), true};
            const auto library = ArchiverLibrary::load();
            ArchivePreview preview = readArchivePreview(archive, folders, library.get());
            ASSERT_EQ(preview.entries.size(), 1u);
            PreviewEntry& entry = preview.entries[0];
            PreviewPass pass(scratch.root() + "/cache", journal != nullptr, writersFor(journal, folders));
            // Has to come before the run, which changes the very files the preview describes.
            previewEffects(preview, entry, folders, *library, pass);

            test::RecordingRunUi ui;
            ui.replaceAnswer = true;
            // These inputs repeat what PreviewFolders says: same PostPet folder, same store,
            // copying on, same journal. If one of them differed, the preview and the run would be
            // answering different questions.
            RunInputs inputs;
            inputs.postPetFolder = scratch.postPet();
            inputs.storeFolder = scratch.store();
            inputs.copySnacks = true;
            inputs.journal = journal;
            runExtractionOfFiles({archive}, inputs, ui, [] { return ArchiverLibrary::load(); });
            // Written there by the run: a plain file, no longer a link.
            const auto holdsSnack = [](const QString& path) {
                // isFile follows a link to its target, so a link to the right bytes would pass
                // without the separate isSymLink test.
                const QFileInfo file(path);
                return file.isFile() && !file.isSymLink() && test::readBytes(path) == kSnack;
            };
            // Compares only the start of each box, since a box may carry further lines after the
            // text the preview gives.
            const auto shown = [&](const QString& text) {
                return std::any_of(ui.boxes.begin(), ui.boxes.end(),
                                   [&](const QString& box) { return box.startsWith(text); });
            };

            // From here the preview is held to the run. No problem means a target, a success box
            // and the snack's bytes at the destination; a problem means no target and a box that
            // starts with that same text.
            if (entry.problem.isEmpty()) {
                ASSERT_TRUE(entry.target);
                EXPECT_TRUE(shown("解凍しました")) << ui.boxes.join(" | ").toStdString();
                EXPECT_TRUE(holdsSnack(entry.target->destination));
            } else {
                EXPECT_FALSE(entry.target);
                EXPECT_TRUE(shown(entry.problem))
                    << entry.problem.toStdString() << " / " << ui.boxes.join(" | ").toStdString();
                EXPECT_FALSE(shown("解凍しました"));
                // An entry that was not extracted has nothing to copy, so the copy's fields are
                // not looked at.
                continue;
            }
            // The copy is judged apart from the extraction: a copyProblem must match a box of the
            // run, although the snack itself was extracted and announced.
            if (entry.copyProblem.isEmpty()) {
                ASSERT_TRUE(entry.storeCopy);
                EXPECT_TRUE(holdsSnack(entry.storeCopy->destination));
            } else {
                EXPECT_FALSE(entry.storeCopy);
                EXPECT_TRUE(shown(entry.copyProblem))
                    << entry.copyProblem.toStdString() << " / " << ui.boxes.join(" | ").toStdString();
            }
        }
    }
}

} // namespace
} // namespace ostrilo
