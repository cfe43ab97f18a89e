// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace unzip32 {

bool isValidUtf8(std::string_view text);

// Code page 932 to UTF-8; a byte sequence it cannot decode becomes "_".
std::string decodeCp932(std::string_view raw);

// The name an entry is listed and matched under: UTF-8 (taken as it is when
// the archive says so or it already is, decoded from code page 932
// otherwise), with spaces, control characters and double quotes written as
// "_".
std::string listedName(std::string_view raw, bool markedUtf8);

// The listed names of one archive's entries, in order, made distinct, and
// so are the file names they are written under (fileNameOf): the first
// entry of a name or file name keeps it, and each later one is told apart
// by "~2", "~3", ... before its extension, skipping any name or file name
// another entry has ("x/s.pac" and "y/s.pac" list as "x/s.pac" and
// "y/s~2.pac"). This is the one rule that names what extraction writes.
std::vector<std::string> distinctNames(std::vector<std::string> names);

// The file name extraction writes: the listed name less a drive prefix and
// everything up to its last "/" or "\". Empty when nothing safe is left.
std::string_view fileNameOf(std::string_view listed);

} // namespace unzip32
