// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "archiver/zip_fixtures.h"
#include "extraction/archive_preview.h"
#include "extraction/archiver_library.h"
#include "extraction/extracted_entry.h"
#include "support/odd_names.h"

#include <QDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

using Outcome = EntryBytes::Outcome;

QByteArray littleEndian(quint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint32>(value, bytes.data());
    return bytes;
}

TEST(ExtractedEntryTest, ReadsWithinTheLimitOnlyAndLeavesNothingInTheCache) {
    test::ScratchDir scratch;
    const QString archive = scratch.path() + "/a.zip";
    const QByteArray readme = "readme text\r\n";
    constexpr quint32 kBombSize = 40u << 20;
    test::writeZip(archive, {{"readme.txt", readme},
                             {"big.txt", QByteArray(int(kTextLimit) + 1, 'x')},
                             {"bomb.txt", QByteArray(int(kBombSize), '\0')}});
    // The bomb's headers claim a kilobyte for its 40 MB of zeros.
    test::patchFile(archive, littleEndian(kBombSize), littleEndian(1000));
    test::patchFile(archive, littleEndian(kBombSize), littleEndian(1000));

    const auto library = ArchiverLibrary::load();
    ASSERT_NE(library, nullptr);
    const ArchivePreview preview = readArchivePreview(archive, {scratch.path(), {}, false}, library.get());
    ASSERT_EQ(preview.entries.size(), 3u);
    EXPECT_EQ(preview.entries[2].size, 1000);

    struct Case {
        std::size_t entry;
        Outcome outcome;
        QByteArray bytes;
        QString problem;
    };
    const Case table[] = {
        {0, Outcome::Read, readme, {}},
        {1, Outcome::TooLarge, {}, "4 MB を超えるため表示しません"},
        // Stopped where its listed size ends, never written whole.
        {2, Outcome::Failed, {}, "データが壊れています"},
    };
    for (const Case& c : table) {
        const PreviewEntry& entry = preview.entries[c.entry];
        SCOPED_TRACE(entry.name);
        const EntryBytes read = readEntryBytes(*library, archive, entry.name, *entry.size, kTextLimit);
        EXPECT_EQ(read.outcome, c.outcome);
        EXPECT_EQ(read.bytes, c.bytes);
        EXPECT_EQ(read.problem, c.problem);
        EXPECT_EQ(
            QDir(previewCacheFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());
    }
}

// The preview reads by the names the listing gives: x"_"y.txt is listed as
// x___y.txt and read as itself, never as x_y.txt; a name with a quote, as a
// user may type it, is no listed name and reads nothing.
TEST(ExtractedEntryTest, EachNameReadsItsOwnEntry) {
    test::ScratchDir scratch;
    const QString archive = scratch.path() + "/a.zip";
    test::writeZip(archive, {{"x\"_\"y.txt", "quoted"}, {"x_y.txt", "plain"}, {"say \"hi\".txt", "spoken"}});
    const auto library = ArchiverLibrary::load();
    ASSERT_NE(library, nullptr);
    const ArchivePreview preview = readArchivePreview(archive, {scratch.path(), {}, false}, library.get());
    std::vector<std::string> names;
    for (const PreviewEntry& entry : preview.entries)
        names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{"x___y.txt", "x_y.txt", "say__hi_.txt"}));
    const std::pair<std::string, QByteArray> table[] = {
        {"x___y.txt", "quoted"}, {"x_y.txt", "plain"},   {"say__hi_.txt", "spoken"},
        {"x\"_\"y.txt", {}},     {"say \"hi\".txt", {}},
    };
    for (const auto& [name, bytes] : table) {
        const EntryBytes read = readEntryBytes(*library, archive, name, 6, kTextLimit);
        EXPECT_EQ(read.outcome, bytes.isEmpty() ? Outcome::Failed : Outcome::Read) << name;
        EXPECT_EQ(read.bytes, bytes) << name;
    }
}

} // namespace
} // namespace ostrilo
