// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/boxed_optional.h"

#include <gtest/gtest.h>
#include <string>

namespace ostrilo {
namespace {

// A copy is a value of its own, as a std::optional's is: the preview's
// entries are copied to the thread that works them out and back.
TEST(BoxedOptionalTest, CopiesAreValuesOfTheirOwn) {
    BoxedOptional<std::string> original(std::optional<std::string>("dog"));
    BoxedOptional<std::string> copy = original;
    copy->append(".pac");
    EXPECT_EQ(*original, "dog");
    EXPECT_EQ(*copy, "dog.pac");

    copy = std::nullopt;
    EXPECT_FALSE(copy);
    EXPECT_TRUE(original.has_value());
    copy = original;
    original = std::optional<std::string>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(*copy, "dog");
    EXPECT_FALSE(original);

    BoxedOptional<std::string> moved = std::move(copy);
    EXPECT_EQ(*moved, "dog");
}

} // namespace
} // namespace ostrilo
