// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dos_time.h"

namespace unzip32 {
namespace {

// Splits the packed MS-DOS words into plain numbers, then hands them on as a tm or, through
// mktime, as a time_t.
struct DosFields {
    int year, month, day, hour, minute, second;
};

// Seconds are kept halved, so they come out even and can reach 62; date 0x5A21 gives 2025-01-01.
DosFields fieldsOf(std::uint16_t dosTime, std::uint16_t dosDate) {
    return {((dosDate >> 9) & 127) + 1980, (dosDate >> 5) & 15, dosDate & 31,
            (dosTime >> 11) & 31,          (dosTime >> 5) & 63, (dosTime << 1) & 62};
}

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month test must come first, since it guards the index into kDays.
bool isRealTime(const DosFields& f) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return f.month >= 1 && f.month <= 12 && f.day >= 1 &&
           f.day <= kDays[f.month - 1] + (f.month == 2 && isLeapYear(f.year) ? 1 : 0) && f.hour <= 23 &&
           f.minute <= 59 && f.second <= 59;
}

std::tm tmOf(const DosFields& f) {
    std::tm fields{};
    fields.tm_year = f.year - 1900;
    fields.tm_mon = f.month - 1;
    fields.tm_mday = f.day;
    fields.tm_hour = f.hour;
    fields.tm_min = f.minute;
    fields.tm_sec = f.second;
    return fields;
}

} // namespace

std::time_t dosTimeAsTime(std::uint16_t dosTime, std::uint16_t dosDate) {
    std::tm fields = tmOf(fieldsOf(dosTime, dosDate));
    // Negative makes mktime work out itself whether summer time applies.
    fields.tm_isdst = -1;
    return std::mktime(&fields);
}

std::tm dosTimeAsLocalFields(std::uint16_t dosTime, std::uint16_t dosDate) {
    const DosFields f = fieldsOf(dosTime, dosDate);
    // On this path weekday, day of year and tm_isdst stay zero.
    if (isRealTime(f))
        return tmOf(f);
    // Month 0, day 0 of 1980 becomes 30 November 1979.
    const std::time_t time = dosTimeAsTime(dosTime, dosDate);
    std::tm local{};
    ::localtime_r(&time, &local);
    return local;
}

} // namespace unzip32
