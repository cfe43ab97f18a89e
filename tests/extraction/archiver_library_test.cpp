// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "archiver/zip_fixtures.h"
#include "extraction/archiver_library.h"
#include "unzip32.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

// Gives the path of a substitute library in the standins folder beside the test executable,
// independent of the current directory.
QString standIn(const char* name) {
    return QCoreApplication::applicationDirPath() + "/standins/" + name;
}

TEST(ArchiverLibraryTest, LoadsOurLibraryFromBesideTheExecutable) {
    const auto library = ArchiverLibrary::load();
    ASSERT_NE(library, nullptr);
    EXPECT_FALSE(library->isRunning());
    EXPECT_FALSE(library->checkArchive("\"/no/such.zip\""));
}

// A path that does not load is passed over and the next is tried; an empty list gives null.
TEST(ArchiverLibraryTest, TakesTheFirstCandidateThatLoads) {
    EXPECT_EQ(ArchiverLibrary::load({"/no/such/libunzip32.so"}), nullptr);
    EXPECT_EQ(ArchiverLibrary::load({}), nullptr);
    EXPECT_NE(ArchiverLibrary::load({"/no/such/libunzip32.so", standIn("libstandin_unzip32.so")}), nullptr);
}

// The first candidate exists but lacks an entry point. The search ends there with null and does
// not go on to the complete library after it.
TEST(ArchiverLibraryTest, LibraryLackingAnEntryPointCountsAsNotLoaded) {
    EXPECT_EQ(
        ArchiverLibrary::load({standIn("libstandin_lacking_unzip32.so"), standIn("libstandin_unzip32.so")}),
        nullptr);
}

TEST(ArchiverLibraryTest, LongListingIsReadWhole) {
    QTemporaryDir dir;
    std::vector<test::FixtureEntry> entries;
    for (int i = 0; i < 3000; ++i)
        entries.push_back({"entry-" + QByteArray::number(i) + ".pac", "x"});
    test::writeZip(dir.path() + "/many.zip", entries);
    const auto library = ArchiverLibrary::load();
    ASSERT_NE(library, nullptr);

    const QByteArray command = "-l \"" + QFile::encodeName(dir.path()) + "/many.zip\"";
    QByteArray output;
    // A single call reports that its buffer was too small and returns at most 4094 bytes;
    // unZipWhole runs the same command until the listing fits.
    EXPECT_EQ(library->unZip(command, output), UNZIP32_ERROR_OUTPUT_TOO_SMALL);
    EXPECT_LE(output.size(), 4094);
    EXPECT_EQ(library->unZipWhole(command, output), UNZIP32_OK);
    // 3000 lines for the entries and four lines around them. A lost tail would show in this count.
    EXPECT_EQ(output.count('\n'), 3004);
    EXPECT_TRUE(output.contains("\nentry-2999.pac 1 "));
}

// The buffer of a listing that does not fit is asked for again, larger: it
// stays under twice the listing, and so do the copies of all the tries.
TEST(ArchiverLibraryTest, OutputGrowsToUnderTwiceTheListing) {
    QTemporaryDir dir;
    const QString sizeLog = dir.path() + "/sizes.log";
    qputenv("STANDIN_SIZE_LOG", QFile::encodeName(sizeLog));
    const auto library = ArchiverLibrary::load({standIn("libstandin_unzip32.so")});
    ASSERT_NE(library, nullptr);
    for (const qsizetype length : {qsizetype{100}, qsizetype{4095}, qsizetype{100000}, qsizetype{3000001}}) {
        QByteArray listing;
        for (int line = 0; listing.size() < length; ++line)
            listing += "entry-" + QByteArray::number(line) + ".pac 1 2026-12-17 01:00\n";
        // Cuts the last line short so that the listing has exactly the wanted length.
        listing.truncate(length);
        qputenv("STANDIN_LISTING", listing);
        // Starts the log afresh, so the sizes summed below belong to this length alone.
        QFile::remove(sizeLog);
        QByteArray output;
        EXPECT_EQ(library->unZipWhole("-l \"a.zip\"", output), UNZIP32_OK) << length;
        EXPECT_EQ(output, listing) << length;
        qulonglong asked = 0, largest = 0;
        for (const QByteArray& size : test::readBytes(sizeLog).split('\n'))
            if (!size.isEmpty()) {
                asked += size.toULongLong();
                largest = std::max(largest, size.toULongLong());
            }
        // For 4095 bytes the largest buffer must stay under 8192 and the sum under 16384. For 100
        // bytes both bounds are the floor of 4096, which leaves room for the first buffer.
        EXPECT_LT(largest, std::max<qulonglong>(2 * length + 2, 4096)) << length;
        EXPECT_LT(asked, std::max<qulonglong>(4 * length + 4, 4096)) << length;
    }
    qunsetenv("STANDIN_LISTING");
    qunsetenv("STANDIN_SIZE_LOG");
}

} // namespace
} // namespace ostrilo
