// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dos_time.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace unzip32 {
namespace {

// Checks that the direct reading of DOS date and time words gives the same calendar fields as the
// way through a time_t and localtime_r. Two helpers pack the words, and the test runs one table of
// ordinary and out-of-range values in two zones without summer time. The process's TZ is changed
// for this and put back at the end.
std::uint16_t dosDate(int year, int month, int day) {
    return std::uint16_t(((year - 1980) << 9) | (month << 5) | day);
}

// Seconds are stored halved, so 8:30:12 packs as 16384 + 960 + 6 = 17350. Nothing is
// range-checked, which lets the table build hour 24 and minute 60, as both still fit their bits.
std::uint16_t dosTime(int hour, int minute, int second) {
    return std::uint16_t((hour << 11) | (minute << 5) | (second / 2));
}

// The listing reads a real date and time straight from the fields and asks
// mktime only for the rest: in a zone without summer time both ways must
// give the same fields, the odd ones carried over as libzip carries them.
TEST(DosTimeTest, TheFieldsAsTheyStandAgreeWithMktime) {
    const struct {
        const char* what;
        std::uint16_t time, date;
    } table[] = {
        {"an ordinary time", dosTime(8, 30, 12), dosDate(2026, 12, 17)},
        {"the first DOS day", dosTime(0, 0, 0), dosDate(1980, 1, 1)},
        {"the last minute of a year", dosTime(23, 59, 58), dosDate(2025, 12, 31)},
        {"the 29th of February of a leap year", dosTime(12, 0, 0), dosDate(2024, 2, 29)},
        {"the 29th of February of another year", dosTime(12, 0, 0), dosDate(2023, 2, 29)},
        {"the 29th of February of 2100", dosTime(12, 0, 0), dosDate(2100, 2, 29)},
        {"the 31st of April", dosTime(12, 0, 0), dosDate(2026, 4, 31)},
        {"day 0", dosTime(12, 0, 0), dosDate(2026, 5, 0)},
        {"month 0", dosTime(12, 0, 0), dosDate(2026, 0, 10)},
        {"month 13", dosTime(12, 0, 0), dosDate(2026, 13, 10)},
        {"hour 24", dosTime(24, 10, 0), dosDate(2026, 3, 31)},
        {"minute 60", dosTime(23, 60, 0), dosDate(2026, 12, 31)},
        {"second 62", std::uint16_t(dosTime(23, 59, 0) | 31), dosDate(2026, 12, 31)},
    };
    const char* const previous = std::getenv("TZ");
    // The text is copied because setenv may overwrite or free what getenv's pointer refers to;
    // afterwards the pointer serves just to tell whether TZ was set.
    const std::string kept = previous ? previous : "";
    for (const char* zone : {"UTC0", "JST-9"}) {
        ::setenv("TZ", zone, 1);
        ::tzset();
        for (const auto& c : table) {
            const std::time_t time = dosTimeAsTime(c.time, c.date);
            std::tm expected{};
            ::localtime_r(&time, &expected);
            const std::tm got = dosTimeAsLocalFields(c.time, c.date);
            EXPECT_EQ(got.tm_year, expected.tm_year) << c.what << " in " << zone;
            EXPECT_EQ(got.tm_mon, expected.tm_mon) << c.what << " in " << zone;
            EXPECT_EQ(got.tm_mday, expected.tm_mday) << c.what << " in " << zone;
            EXPECT_EQ(got.tm_hour, expected.tm_hour) << c.what << " in " << zone;
            EXPECT_EQ(got.tm_min, expected.tm_min) << c.what << " in " << zone;
        }
    }
    // An unset TZ means the system's zone and an empty one does not, so the two are restored
    // differently.
    if (previous)
        ::setenv("TZ", kept.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

} // namespace
} // namespace unzip32
