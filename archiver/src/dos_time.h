// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <ctime>

namespace unzip32 {

// An entry's time from its MS-DOS fields, which hold local wall-clock time,
// as libzip reads them: by mktime, which carries fields out of range (a 30th
// of February, a 25th hour) into the next day or month.
std::time_t dosTimeAsTime(std::uint16_t dosTime, std::uint16_t dosDate);

// The same as local date and time fields (year from 1900, month from 0):
// the fields as they stand when they make a real date and time, which is
// nearly always, else dosTimeAsTime() read back by localtime. A listing of
// many thousand entries spent more on mktime and localtime than on the rest.
std::tm dosTimeAsLocalFields(std::uint16_t dosTime, std::uint16_t dosDate);

} // namespace unzip32
