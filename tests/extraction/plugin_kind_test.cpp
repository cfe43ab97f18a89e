// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/exception.h"
#include "extraction/plugin_kind.h"

#include <gtest/gtest.h>

namespace ostrilo {
namespace {

TEST(GuessKindTest, ProposesByExtensionNameAndSize) {
    struct Case {
        std::string name;
        std::string size;
        // Empty means that no kind is proposed, which is a normal result and not an error.
        std::optional<PluginKind> kind;
    };
    const Case table[] = {
        {"a.pxr", "abc", PluginKind::Guest},
        {"TZLdog.pac", "abc", PluginKind::Treasure},
        {"tzldog.pac", "abc", PluginKind::Treasure},
        {"Tzl.pac", "", PluginKind::Treasure},
        {"tzlset/dog.pac", "5", PluginKind::Treasure},
        {"data/tzldog.pac", "20000", PluginKind::Room},
        {"data/tzldog.pac", "5", PluginKind::Snack},
        {"dog.pac", "10000", PluginKind::Room},
        {"dog.pac", "9999", PluginKind::Snack},
        {"dog.pac", "0", PluginKind::Snack},
        {"dog.pac", "-5", PluginKind::Snack},
        {"dog.pac", "$2710", PluginKind::Room},
        {".pac", "1", PluginKind::Snack},
        {"C:dog.pac", "1", PluginKind::Snack},
        {"dir.pac\\dog.pxr", "1", PluginKind::Guest},
        {"DOG.PAC", "abc", std::nullopt},
        {"dog.Pac", "abc", std::nullopt},
        {"dog.pac.bak", "abc", std::nullopt},
        {"dog.lzh", "abc", std::nullopt},
        {"", "abc", std::nullopt},
        {"dog", "abc", std::nullopt},
        {"x.pac/..", "abc", std::nullopt},
        {"x.pac/dog", "abc", std::nullopt},
        {"表.pac", "1", PluginKind::Snack},
    };
    for (const Case& c : table) {
        const auto guess = GuessKind(c.name, c.size);
        // A mismatch here ends the test, so the dereference of c.kind below is reached only when
        // both sides hold a value.
        ASSERT_EQ(guess.has_value(), c.kind.has_value()) << c.name;
        if (guess) {
            EXPECT_EQ(guess->kind, *c.kind) << c.name;
        }
    }
}

TEST(GuessKindTest, QuestionLinesNameTheEntryAndTheGuess) {
    const std::pair<std::string, std::string> table[] = {
        {"a.pxr", "\"エキストラゲスト\"と思われます"},
        {"tzl.pac", "\"宝物\"と思われます"},
        {"big.pac", "\"部屋\"と思われます"},
        {"sub/small.pac", "\"おやつ\"と思われます"},
    };
    // Paired with the table by index. Only the third entry depends on reaching 10000; the fourth
    // stays below it and becomes a snack.
    const char* sizes[] = {"1", "1", "10000", "1"};
    for (std::size_t i = 0; i < std::size(table); ++i) {
        const auto guess = GuessKind(table[i].first, sizes[i]);
        ASSERT_TRUE(guess);
        // The first line quotes the entry with its folder, as "sub/small.pac" shows, although the
        // extension is judged on the last component.
        EXPECT_EQ(guess->line1, "対象：" + table[i].first + "は");
        EXPECT_EQ(guess->line2, table[i].second);
    }
}

TEST(GuessKindTest, SizeThatIsNoNumberFailsWithItsText) {
    for (const std::string size : {"abc", ""}) {
        try {
            // The name has to end in .pac and lack the tzl prefix, or the size would never be
            // converted and nothing would be thrown.
            GuessKind("dog.pac", size);
            ADD_FAILURE() << "no failure for '" << size << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("'%1' は数値ではありません").arg(QString::fromStdString(size)));
        }
    }
}

TEST(GuessKindTest, Cp932SecondByteOfTheBackslashIsNoSeparator) {
    // ソ is 0x83 0x5C: in code page 932 its second byte is the backslash.
    const std::string so = "\x83\x5c";
    // The real backslash after "dir" separates, while the one inside the two-byte character does
    // not.
    EXPECT_EQ(lastPathComponent("dir\\" + so + ".pac", NameEncoding::Cp932), so + ".pac");
    EXPECT_EQ(lastPathComponent(so + "x.pac", NameEncoding::Cp932), so + "x.pac");
    // The same bytes read as UTF-8 are cut at 0x5C, so the result depends on the encoding passed
    // in.
    EXPECT_EQ(lastPathComponent(so + "x.pac", NameEncoding::Utf8), "x.pac");
    const auto guess = GuessKind("tzl" + so + ".pac", "abc", NameEncoding::Cp932);
    ASSERT_TRUE(guess);
    EXPECT_EQ(guess->kind, PluginKind::Treasure);
    // In UTF-8 the backslash byte never stands inside a character.
    EXPECT_EQ(lastPathComponent("sub/ソ表.pac"), "ソ表.pac");
    // Both slash styles separate, and the last one of either sort decides.
    EXPECT_EQ(lastPathComponent("a\\b/c.pac"), "c.pac");
}

// Two kinds map to one folder, so a kind cannot be recovered from its folder name.
TEST(KindFoldersTest, RoomsAndTreasuresShareTheirFolder) {
    EXPECT_EQ(kindFolder(PluginKind::Snack), "おやつ");
    EXPECT_EQ(kindFolder(PluginKind::Room), "プラグインフォルダ");
    EXPECT_EQ(kindFolder(PluginKind::Treasure), "プラグインフォルダ");
    EXPECT_EQ(kindFolder(PluginKind::Guest), "エキストラゲスト");
}

} // namespace
} // namespace ostrilo
