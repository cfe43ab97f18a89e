// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/name_text.h"
#include "extraction/archiver_commands.h"

#include <gtest/gtest.h>

namespace ostrilo {
namespace {

// A command says exactly the texts it was given, or nothing at all: the
// language has no escape, so a text it cannot hold is refused, never bent.
TEST(ArchiverCommandsTest, CommandsSayTheirTextsExactlyOrNothing) {
    const QString archive = QStringLiteral("/dl/表 a.zip");
    const QString folder = QStringLiteral("/pp/おやつ");
    struct Case {
        const char* what;
        QByteArray command;
        QByteArray expected;
    };
    const Case table[] = {
        {"list", listCommand(archive), "-l \"" + bytesFromText(archive) + "\""},
        {"name", nameCommand(archive, "dog.pac"), "-n \"" + bytesFromText(archive) + "\" dog.pac"},
        {"extract", extractCommand(archive, folder, "sub/dog.pac"),
         "-x -j \"" + bytesFromText(archive) + "\" \"" + bytesFromText(folder) + "/\" sub/dog.pac"},
        {"entry with a quote", extractCommand(archive, folder, "x\"_\"y.pac"), {}},
        {"entry with a space", nameCommand(archive, "my dog.pac"), {}},
        {"entry with a line end", nameCommand(archive, "dog\n.pac"), {}},
        {"empty entry", extractCommand(archive, folder, ""), {}},
        {"archive with a quote", listCommand(QStringLiteral("/dl/b\"c.zip")), {}},
        {"folder with a quote", extractCommand(archive, QStringLiteral("/pp/\"x\""), "dog.pac"), {}},
        {"archive with a tab", nameCommand(QStringLiteral("/dl/a\tb.zip"), "dog.pac"), {}},
    };
    for (const Case& c : table)
        EXPECT_EQ(c.command, c.expected) << c.what;
}

} // namespace
} // namespace ostrilo
