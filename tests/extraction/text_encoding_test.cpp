// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "extraction/text_encoding.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

// A readme as plug-in authors wrote them: Japanese with some ASCII.
const QString kReadme = QStringLiteral("おやつプラグイン「ねこまんま」の説明書です。\n"
                                       "ポストペットのおやつフォルダに入れてください。\n"
                                       "作者：山田花子　配布は自由です。\n");

QByteArray encoded(const char* encoding, const QString& text) {
    QStringEncoder encoder(encoding);
    EXPECT_TRUE(encoder.isValid()) << encoding;
    return encoder.encode(text);
}

TEST(TextEncodingTest, DetectsAndDecodesEachEncoding) {
    struct Case {
        const char* what;
        QByteArray bytes;
        QByteArray detected; // empty: no text
        QString text;
    };
    const QString mixedEnds = QStringLiteral("一行目\r\n二行目\r三行目\n四行目");
    const Case table[] = {
        {"UTF-8", kReadme.toUtf8(), "UTF-8", kReadme},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + kReadme.toUtf8(), "UTF-8", kReadme},
        {"Shift_JIS", encoded("Shift_JIS", kReadme), "Shift_JIS", kReadme},
        // Characters only code page 932 has: a circled digit, a tilde that
        // Windows maps to the fullwidth one.
        {"code page 932", encoded("CP932", kReadme + QStringLiteral("①～")), "Shift_JIS",
         kReadme + QStringLiteral("①～")},
        {"EUC-JP", encoded("EUC-JP", kReadme), "EUC-JP", kReadme},
        {"ISO-2022-JP", encoded("ISO-2022-JP", kReadme), "ISO-2022-JP", kReadme},
        {"UTF-16LE with its mark", "\xFF\xFE" + encoded("UTF-16LE", kReadme), "UTF-16LE", kReadme},
        {"UTF-16BE with its mark", "\xFE\xFF" + encoded("UTF-16BE", kReadme), "UTF-16BE", kReadme},
        {"mixed line ends", encoded("Shift_JIS", mixedEnds), "Shift_JIS",
         QStringLiteral("一行目\n二行目\n三行目\n四行目")},
        {"plain ASCII", "readme\r\n", "UTF-8", "readme\n"},
        // Too short for uchardet to place: taken as the plug-ins' own.
        {"one Shift_JIS character", encoded("Shift_JIS", QStringLiteral("猫")), "Shift_JIS",
         QStringLiteral("猫")},
        {"an old editor's end-of-file mark", "end\r\n\x1A", "UTF-8", "end\n\x1A"},
        {"a bitmap", QByteArray("BM\x36\x00\x00\x00\x00\x00", 8) + QByteArray(64, '\xFF'), {}, {}},
        {"UTF-16 without its mark", encoded("UTF-16LE", kReadme), {}, {}},
        {"control bytes", "text\x01\x02more", {}, {}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        const QByteArray encoding = detectEncoding(c.bytes);
        EXPECT_EQ(encoding, c.detected);
        if (!c.detected.isEmpty()) {
            EXPECT_EQ(decodeText(c.bytes, encoding), c.text);
        }
    }
}

TEST(TextEncodingTest, EveryOfferedEncodingDecodesAndAWrongChoiceStillShowsSomething) {
    const QByteArray shiftJis = encoded("Shift_JIS", kReadme);
    for (const QByteArray& encoding : offeredEncodings()) {
        SCOPED_TRACE(encoding.toStdString());
        const std::optional<QString> text = decodeText(shiftJis, encoding);
        ASSERT_TRUE(text);
        EXPECT_FALSE(text->isEmpty());
    }
    EXPECT_FALSE(decodeText(shiftJis, "no-such-encoding"));
}

} // namespace
} // namespace ostrilo
