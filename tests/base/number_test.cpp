// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/exception.h"
#include "base/number.h"

#include <gtest/gtest.h>
#include <optional>

namespace ostrilo {
namespace {

struct Case {
    const char* text;
    std::optional<std::int32_t> value; // nullopt: not a number
};

// Leading spaces are skipped, but a tab or a trailing space is refused. A sign goes with decimal
// digits only. Hexadecimal is read as 32 bits and reinterpreted as signed, so $FFFFFFFF is -1;
// leading zeros do not count, so $000000001 fits while $100000000 does not. Decimal stops at the
// signed limits: 2147483647 converts, 2147483648 is refused.
const Case kCases[] = {
    {"12", 12},
    {" 12", 12},
    {"   -5", -5},
    {"+7", 7},
    {"007", 7},
    {"$1F", 31},
    {"$1f", 31},
    {"0x10", 16},
    {"0X10", 16},
    {"x10", 16},
    {"X10", 16},
    {"$FFFFFFFF", -1},
    {"$80000000", INT32_MIN},
    {"$000000001", 1},
    {"2147483647", INT32_MAX},
    {"-2147483648", INT32_MIN},
    {"0", 0},
    {"-0", 0},
    {"12 ", std::nullopt},
    {"", std::nullopt},
    {" ", std::nullopt},
    {"-$5", std::nullopt},
    {"+$5", std::nullopt},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"$100000000", std::nullopt},
    {"$", std::nullopt},
    {"0x", std::nullopt},
    {"abc", std::nullopt},
    {"\t12", std::nullopt},
    {"1.5", std::nullopt},
    {"-", std::nullopt},
    {"99999999999999999999", std::nullopt},
    {"$1G", std::nullopt},
    {"1e3", std::nullopt},
};

TEST(StrToIntTest, ConvertsOrRefusesAsTheTableSays) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        if (c.value) {
            EXPECT_EQ(strToInt(c.text), *c.value);
        } else {
            try {
                strToInt(c.text);
                // Reached only when nothing was thrown. It records the failure without returning,
                // so the remaining rows still run.
                ADD_FAILURE() << "converted";
            } catch (const EConvertError& e) {
                // The message quotes the input untrimmed: a single space appears as ' '.
                EXPECT_EQ(e.message(),
                          QStringLiteral("'%1' は数値ではありません").arg(QString::fromUtf8(c.text)));
            }
        }
    }
}

} // namespace
} // namespace ostrilo
