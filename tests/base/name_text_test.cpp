// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/name_text.h"
#include "support/param_names.h"

#include <gtest/gtest.h>

namespace ostrilo {
namespace {

QString carriedBytes(std::initializer_list<unsigned char> bytes) {
    QString text;
    for (const unsigned char byte : bytes)
        text += QChar(char16_t(0xDC00 + byte));
    return text;
}

struct NameCase {
    const char* what;
    QByteArray bytes;
    QString text;  // the program's text for those bytes
    QString shown; // what the user reads
};

void PrintTo(const NameCase& c, std::ostream* os) {
    test::printWhat(c, os);
}

class NameBytesTest : public testing::TestWithParam<NameCase> {};

TEST_P(NameBytesTest, BytesSurviveTheTripThroughText) {
    const NameCase& c = GetParam();
    EXPECT_EQ(textFromBytes(c.bytes), c.text);
    EXPECT_EQ(bytesFromText(c.text), c.bytes);
    EXPECT_EQ(displayText(c.text), c.shown);
    // Carried bytes are exactly what plain UTF-8 would not give back.
    EXPECT_EQ(carriesRawBytes(c.text), c.text.toUtf8() != c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NameBytesTest,
    testing::Values(
        NameCase{"utf8", "/dl/日本語.zip", QStringLiteral("/dl/日本語.zip"),
                 QStringLiteral("/dl/日本語.zip")},
        NameCase{"cp932_a", "/dl/\x82\xA0.zip", "/dl/" + carriedBytes({0x82, 0xA0}) + ".zip",
                 QStringLiteral("/dl/あ.zip")},
        // The second byte of 表 is a backslash: one name, not a folder part.
        NameCase{"cp932_hyo", "\x95\x5C.zip", carriedBytes({0x95}) + "\\.zip", QStringLiteral("表.zip")},
        NameCase{"latin1_e", "caf\xE9.zip", "caf" + carriedBytes({0xE9}) + ".zip",
                 QStringLiteral("caf\uFFFD.zip")},
        NameCase{"lone_80", "\x80", carriedBytes({0x80}), QStringLiteral("\uFFFD")},
        // Each folder part is read on its own: a UTF-8 folder above a CP932 name.
        NameCase{"mixed_parts", "/ダウンロード/\x82\xA0/x",
                 "/ダウンロード/" + carriedBytes({0x82, 0xA0}) + "/x", QStringLiteral("/ダウンロード/あ/x")},
        // Encoded surrogates, overlong forms and cut sequences are not UTF-8;
        // shown as code page 932 wherever those bytes happen to decode.
        NameCase{"encoded_surrogate", "\xED\xB2\x80", carriedBytes({0xED, 0xB2, 0x80}),
                 QStringLiteral("\uFFFD\uFFFD\uFFFD")},
        NameCase{"overlong_slash", "\xC0\xAF", carriedBytes({0xC0, 0xAF}), QStringLiteral("ﾀｯ")},
        NameCase{"cut_sequence", "a\xE3\x81", "a" + carriedBytes({0xE3, 0x81}), QStringLiteral("a\u7E3A")},
        // A byte-order mark is three bytes of the name, wherever it stands.
        NameCase{"mark_first", "\xEF\xBB\xBF.zip", QStringLiteral("\uFEFF.zip"),
                 QStringLiteral("\uFEFF.zip")},
        NameCase{"mark_after_a_byte", "\xFF\xEF\xBB\xBF", carriedBytes({0xFF}) + QStringLiteral("\uFEFF"),
                 QStringLiteral("\uFFFD\uFEFF")},
        NameCase{"four_bytes", "\xF0\x9F\x90\xB1", QStringLiteral("🐱"), QStringLiteral("🐱")},
        // Past U+FFFF the second UTF-16 unit of U+xxx80..U+xxxFF lies in the
        // carried range; in a pair it is no byte.
        NameCase{"emoji_1F47F", "\xF0\x9F\x91\xBF", QStringLiteral("\U0001F47F"),
                 QStringLiteral("\U0001F47F")},
        NameCase{"emoji_1F480", "\xF0\x9F\x92\x80", QStringLiteral("\U0001F480"),
                 QStringLiteral("\U0001F480")},
        NameCase{"emoji_1F4FF", "\xF0\x9F\x93\xBF", QStringLiteral("\U0001F4FF"),
                 QStringLiteral("\U0001F4FF")},
        NameCase{"emoji_1F500", "\xF0\x9F\x94\x80", QStringLiteral("\U0001F500"),
                 QStringLiteral("\U0001F500")},
        NameCase{"kanji_20080", "/dl/\xF0\xA0\x82\x80.zip", QStringLiteral("/dl/\U00020080.zip"),
                 QStringLiteral("/dl/\U00020080.zip")},
        NameCase{"kanji_200FF", "\xF0\xA0\x83\xBF", QStringLiteral("\U000200FF"),
                 QStringLiteral("\U000200FF")},
        // A carried byte on either side of such a pair is still a byte.
        NameCase{"emoji_between_bytes", "\xFF\xF0\x9F\x92\x80\xFF",
                 carriedBytes({0xFF}) + QStringLiteral("\U0001F480") + carriedBytes({0xFF}),
                 QStringLiteral("\uFFFD\U0001F480\uFFFD")}),
    test::nameFromWhat<NameCase>);

struct Cp932Case {
    const char* what;
    QByteArray bytes;
    QString text;
};

void PrintTo(const Cp932Case& c, std::ostream* os) {
    test::printWhat(c, os);
}

class Cp932TextTest : public testing::TestWithParam<Cp932Case> {};

TEST_P(Cp932TextTest, UndecodableBytesAreCarried) {
    const Cp932Case& c = GetParam();
    EXPECT_EQ(textFromCp932(c.bytes), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, Cp932TextTest,
    testing::Values(Cp932Case{"plain", "C:\\PostPet\\\x83\x7C\x83\x58\x83\x67",
                              QStringLiteral("C:\\PostPet\\ポスト")},
                    Cp932Case{"wave_dash", "\x81\x60", QStringLiteral("～")},
                    Cp932Case{"halfwidth", "\xBB\xB2\xC4", QStringLiteral("ｻｲﾄ")},
                    Cp932Case{"a0", "a\xA0z", "a" + carriedBytes({0xA0}) + "z"},
                    Cp932Case{"fd", "\xFD", carriedBytes({0xFD})},
                    Cp932Case{"lone_lead_at_end", "x\x81", "x" + carriedBytes({0x81})},
                    Cp932Case{"lead_before_cr", "\x81\r", carriedBytes({0x81}) + "\r"},
                    // An unassigned pair: the lead is carried, the second byte read afresh.
                    Cp932Case{"unassigned_pair", "\x85\x40", carriedBytes({0x85}) + "@"},
                    Cp932Case{"nec_duplicate", "\xED\x40", QStringLiteral("纊")},
                    Cp932Case{"nec_row13", "\x87\x90", QStringLiteral("≒")}),
    test::nameFromWhat<Cp932Case>);

TEST(Cp932FromTextTest, EncodesWhatTheCodePageHolds) {
    EXPECT_EQ(cp932FromText(QStringLiteral("ポスト\\ｻｲﾄ")),
              QByteArray("\x83\x7C\x83\x58\x83\x67\\\xBB\xB2\xC4"));
    EXPECT_EQ(cp932FromText(QStringLiteral("café")), std::nullopt);
    // A carried byte written raw could pair with its neighbour and read back
    // as another character, so it has no code page 932 form.
    EXPECT_EQ(cp932FromText(carriedBytes({0x82, 0xA0})), std::nullopt);
}

} // namespace
} // namespace ostrilo
