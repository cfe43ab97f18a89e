// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/name_text.h"
#include "base/terminal_text.h"

#include <gtest/gtest.h>

namespace ostrilo {
namespace {

struct Case {
    const char* name; // file-system bytes
    const char* shown;
};

const Case kCases[] = {
    {"おやつ.bmp", "おやつ.bmp"},
    {"a b.txt", "a b.txt"},
    {"two\nlines", "two\\nlines"},
    {"cr\rtab\t", "cr\\rtab\\t"},
    {"\x1b[31mred", "\\x1b[31mred"},
    {"del\x7f", "del\\x7f"},
    {"csi\xc2\x9b"
     "2J",
     "csi\\x9b2J"},                                         // U+009B, the one-byte CSI
    {"evil\xe2\x80\xaetxt.exe", "evil\\u202etxt.exe"},      // right-to-left override
    {"iso\xe2\x81\xa6x\xe2\x81\xa9", "iso\\u2066x\\u2069"}, // isolates
    {"ls\xe2\x80\xa8ps\xe2\x80\xa9", "ls\\u2028ps\\u2029"}, // line and paragraph separators
    {"back\\slash", "back\\\\slash"},                       // the escape mark itself stays unambiguous
    {"\xf0\x9f\x90\xbe paw", "\xf0\x9f\x90\xbe paw"},       // past U+FFFF, untouched
};

TEST(TerminalTextTest, EscapesWhatCouldSteerATerminalAndNothingElse) {
    for (const Case& c : kCases) {
        const QString shown = terminalText(textFromBytes(QByteArray(c.name)));
        EXPECT_EQ(shown, QString::fromUtf8(c.shown)) << c.name;
        EXPECT_FALSE(shown.contains(QLatin1Char('\n'))) << c.name;
    }
}

TEST(TerminalTextTest, ACarriedByteIsShownAsTheEyeSeesItOnOneLine) {
    // 0x82 0xA0 is あ in code page 932; a lone 0x0A byte beside it is still a line break.
    const QString shown = terminalText(textFromBytes(QByteArray("\x82\xa0\n")));
    EXPECT_EQ(shown, displayText(textFromBytes(QByteArray("\x82\xa0"))) + QStringLiteral("\\n"));
}

} // namespace
} // namespace ostrilo
