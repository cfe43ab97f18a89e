// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "extraction/listing_reader.h"

#include <gtest/gtest.h>

namespace ostrilo {
namespace {

using Words = std::vector<std::string>;

// Copies each view into an owned string so that a column can be compared with a Words value. The
// text behind the views must still be alive when this runs.
Words copied(const std::vector<std::string_view>& views) {
    return Words(views.begin(), views.end());
}

// The names and sizes run in parallel, one item per entry line, with an empty string where the
// line lacks that word. The text is a std::string because one row carries bytes after a NUL.
struct Case {
    const char* what;
    std::string text;
    Words names;
    Words sizes;
};

// Two lines are dropped at each end, so four lines give no entry and five give one. A blank line
// between them still counts as an entry.
TEST(ReadListingTest, CutsLinesAndWordsAsTheReaderShould) {
    const std::string head = "h1\nh2\n";
    const std::string foot = "f1\nf2\n";
    // The NUL row passes its length, 13, because the literal would otherwise stop at its first
    // byte. Were the tail read, "junk 9" and "more" would be dropped as the last two lines, and f1
    // and f2 would become entries.
    const Case table[] = {
        {"empty", "", {}, {}},
        {"four lines", "a 1\nb 2\nc 3\nd 4\n", {}, {}},
        {"five lines", "h1\nh2\ndog.pac 12 x\nf1\nf2", {"dog.pac"}, {"12"}},
        {"final line end changes nothing", "h1\nh2\ndog.pac 12\nf1\nf2\n", {"dog.pac"}, {"12"}},
        {"CR LF", "h1\r\nh2\r\ndog.pac 12\r\nf1\r\nf2\r\n", {"dog.pac"}, {"12"}},
        {"lone CR", "h1\rh2\rdog.pac 12\rf1\rf2\r", {"dog.pac"}, {"12"}},
        {"LF CR is two ends", "h1\nh2\n\rdog.pac 12\nf1\nf2\n", {"", "dog.pac"}, {"", "12"}},
        {"leading and repeated spaces", head + "   dog.pac     12   2024\n" + foot, {"dog.pac"}, {"12"}},
        {"space inside a name", head + "my dog.pac 12\n" + foot, {"my"}, {"dog.pac"}},
        {"tab is a word character", head + "dog.pac\t12\n" + foot, {"dog.pac\t12"}, {""}},
        {"one word", head + "dog.pac\n" + foot, {"dog.pac"}, {""}},
        {"spaces only", head + "    \n" + foot, {""}, {""}},
        {"empty line among entries", head + "a 1\n\nb 2\n" + foot, {"a", "", "b"}, {"1", "", "2"}},
        {"NUL ends the text", head + "a 1\n" + foot + std::string("\0junk 9\nmore\n", 13), {"a"}, {"1"}},
        {"cp932 bytes stay whole", head + "\x95\x5c.pac 5\n" + foot, {"\x95\x5c.pac"}, {"5"}},
        {"long line is read whole",
         head + std::string(300, 'n') + ".pac 7\n" + foot,
         {std::string(300, 'n') + ".pac"},
         {"7"}},
    };
    for (const Case& c : table) {
        const ListingEntries entries = ReadListing(c.text);
        EXPECT_EQ(copied(entries.names), c.names) << c.what;
        EXPECT_EQ(copied(entries.sizes), c.sizes) << c.what;
    }
}

TEST(ReadListingTest, KeepsTheTimeAndTheCrcThatFollowTheSize) {
    const ListingEntries entries = ReadListing("h1\nh2\ndog.pac 12 2026-12-17 08:30 3610a686\nbird.pxr 3\n"
                                               "cat.pac 4  2026-01-02\nf1\nf2\n");
    // Columns go by word position, and a missing word leaves an empty string, so index 1 stays
    // with bird.pxr throughout. The double space before the last date adds no empty column.
    EXPECT_EQ(copied(entries.dates), Words({"2026-12-17", "", "2026-01-02"}));
    EXPECT_EQ(copied(entries.times), Words({"08:30", "", ""}));
    EXPECT_EQ(copied(entries.crcs), Words({"3610a686", "", ""}));
}

} // namespace
} // namespace ostrilo
