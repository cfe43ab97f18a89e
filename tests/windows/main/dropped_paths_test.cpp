// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/name_text.h"
#include "support/qt_printers.h"
#include "windows/main/dropped_paths.h"

#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

// Hands droppedFiles() one address at a time and checks which become paths: file addresses with no
// host or with localhost do, while another host or another scheme yields an empty list.
TEST(DroppedPathsTest, OnlyAddressesOnThisMachineAreFiles) {
    struct Case {
        const char* url;
        QByteArray path; // empty: refused
    };
    const Case table[] = {
        {"file:///tmp/a.zip", "/tmp/a.zip"},
        {"file://localhost/tmp/a.zip", "/tmp/a.zip"},
        {"file:///tmp/%E3%81%82%20b.zip", "/tmp/\xE3\x81\x82 b.zip"},
        // A code page 932 name keeps its bytes.
        {"file:///tmp/%82%A0.zip", "/tmp/\x82\xA0.zip"},
        {"file://otherhost/tmp/a.zip", ""},
        {"https://example.org/a.zip", ""},
    };
    for (const Case& c : table) {
        QMimeData mime;
        mime.setUrls({QUrl(QString::fromLatin1(c.url))});
        const QStringList files = droppedFiles(&mime);
        if (c.path.isEmpty()) {
            EXPECT_TRUE(files.isEmpty()) << c.url;
        } else {
            ASSERT_EQ(files.size(), 1) << c.url;
            // Compared as bytes, since %82%A0 is not valid UTF-8: the text handed back must still
            // turn into exactly 82 A0.
            EXPECT_EQ(bytesFromText(files.front()), c.path) << c.url;
        }
    }
}

} // namespace
} // namespace ostrilo
