// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "archiver/zip_fixtures.h"
#include "extraction/archiver_library.h"
#include "unzip32.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

QString standIn(const char* name) {
    return QCoreApplication::applicationDirPath() + "/standins/" + name;
}

TEST(ArchiverLibraryTest, LoadsOurLibraryFromBesideTheExecutable) {
    const auto library = ArchiverLibrary::load();
    ASSERT_NE(library, nullptr);
    EXPECT_FALSE(library->isRunning());
    EXPECT_FALSE(library->checkArchive("\"/no/such.zip\""));
}

TEST(ArchiverLibraryTest, TakesTheFirstCandidateThatLoads) {
    EXPECT_EQ(ArchiverLibrary::load({"/no/such/libunzip32.so"}), nullptr);
    EXPECT_EQ(ArchiverLibrary::load({}), nullptr);
    EXPECT_NE(ArchiverLibrary::load({"/no/such/libunzip32.so", standIn("libstandin_unzip32.so")}), nullptr);
}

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
    EXPECT_EQ(library->unZip(command, output), UNZIP32_ERROR_OUTPUT_TOO_SMALL);
    EXPECT_LE(output.size(), 4094);
    EXPECT_EQ(library->unZipWhole(command, output), UNZIP32_OK);
    EXPECT_EQ(output.count('\n'), 3004);
    EXPECT_TRUE(output.contains("\nentry-2999.pac 1 "));
}

} // namespace
} // namespace ostrilo
