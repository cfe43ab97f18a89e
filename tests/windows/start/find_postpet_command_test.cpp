// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/wine_homes.h"
#include "windows/start/find_postpet_command.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

// What the command prints on its two streams, and its status.
struct Printed {
    int status;
    QByteArray out;
    QByteArray err;
};

QByteArray contents(std::FILE* file) {
    std::rewind(file);
    QByteArray bytes;
    char buffer[4096];
    while (const size_t got = std::fread(buffer, 1, sizeof buffer, file))
        bytes.append(buffer, qsizetype(got));
    std::fclose(file);
    return bytes;
}

Printed printFor(const WinePlaces& places) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = printFoundPostPet(places, out, err);
    return {status, contents(out), contents(err)};
}

TEST(FindPostPetCommandTest, OneTabSeparatedLinePerFolderAndTheStatusSaysWhetherAny) {
    test::WineHome home;
    EXPECT_EQ(printFor(home.places()).status, 1) << "nothing found";
    EXPECT_EQ(printFor(home.places()).out, "");

    const QString bottle = home.makePrefix(home.path(".local/share/bottles/bottles/Post\tPet"));
    const QString folder = resolvedPath(home.makePostPet(bottle, "Program Files/ポスト\nペット"));
    const Printed printed = printFor(home.places());
    EXPECT_EQ(printed.status, 0);
    EXPECT_EQ(printed.err, "");
    // A tab or a line break in a name is escaped, as --history escapes it,
    // and so is the Windows path's backslash: one field, one line each.
    QString escapedFolder = folder;
    escapedFolder.replace("\n", "\\n");
    escapedFolder.replace("\t", "\\t");
    EXPECT_EQ(QString::fromUtf8(printed.out),
              "Bottles\tPost\\tPet\t" + escapedFolder + "\tC:\\\\Program Files\\\\ポスト\\nペット\n");
}

TEST(FindPostPetCommandTest, AnOutputThatCannotBeWrittenIsSaid) {
    test::WineHome home;
    home.makePostPet(home.makePrefix(home.path(".wine")), "PostPet");
    std::FILE* full = std::fopen("/dev/full", "w");
    if (!full)
        GTEST_SKIP() << "no /dev/full";
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(printFoundPostPet(home.places(), full, err), 1);
    std::fclose(full);
    EXPECT_TRUE(contents(err).startsWith("ostrilo: "));
}

} // namespace
} // namespace ostrilo
