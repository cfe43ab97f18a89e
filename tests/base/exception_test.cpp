// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/exception.h"

#include <gtest/gtest.h>

namespace ostrilo {
namespace {

TEST(InOutErrorTest, MessagesFollowTheFailureTable) {
    // The first seven codes have a text of their own; 21 has none and falls back to the general
    // form with the number in brackets.
    const std::pair<int, QString> table[] = {
        {2, QStringLiteral("ﾌｧｲﾙが見つかりません")},
        {3, QStringLiteral("不正なﾌｧｲﾙ名です")},
        {4, QStringLiteral("ｵｰﾌﾟﾝしたﾌｧｲﾙが多すぎます")},
        {5, QStringLiteral("ﾌｧｲﾙへのｱｸｾｽが拒否されました")},
        {100, QStringLiteral("ﾌｧｲﾙの末尾以降を読み込みました")},
        {101, QStringLiteral("ﾃﾞｨｽｸがいっぱいです")},
        {106, QStringLiteral("入力値が数値ではありません")},
        {21, QStringLiteral("I/O ｴﾗｰ (21)")},
    };
    for (const auto& [code, message] : table) {
        EXPECT_EQ(EInOutError(code).message(), message) << code;
        EXPECT_EQ(EInOutError(code).code(), code);
    }
}

// The last character is compared with the stop, 0x2E. A slash (0x2F) is just above and gets one; a
// hyphen (0x2D), a closing bracket (0x29), an exclamation mark (0x21) and a space (0x20) are below
// and do not. A text ending in a stop stays as it is, and an empty text has no last character to
// compare, so it stays empty.
TEST(FullStopTest, AppendedOnlyAfterCharactersAboveTheStop) {
    const std::pair<QString, QString> table[] = {
        {QStringLiteral("ﾌｧｲﾙが見つかりません"), QStringLiteral("ﾌｧｲﾙが見つかりません.")},
        {QStringLiteral("I/O ｴﾗｰ (21)"), QStringLiteral("I/O ｴﾗｰ (21)")},
        {QStringLiteral("done."), QStringLiteral("done.")},
        {QStringLiteral("''"), QStringLiteral("''")},
        {QStringLiteral("abc"), QStringLiteral("abc.")},
        {QStringLiteral("12"), QStringLiteral("12.")},
        {QStringLiteral("ｴﾗｰ"), QStringLiteral("ｴﾗｰ.")},
        {QStringLiteral("stop!"), QStringLiteral("stop!")},
        {QStringLiteral("a-"), QStringLiteral("a-")},
        {QStringLiteral("a "), QStringLiteral("a ")},
        {QStringLiteral("a/"), QStringLiteral("a/.")},
        {QString(), QString()},
    };
    for (const auto& [message, shown] : table)
        EXPECT_EQ(withFullStop(message), shown) << message.toStdString();
}

} // namespace
} // namespace ostrilo
