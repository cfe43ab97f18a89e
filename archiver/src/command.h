// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace unzip32 {

// Words separated by spaces. A word either is enclosed in double quotes,
// which are not part of it and between which a space is an ordinary
// character, or holds no double quote at all. A backslash is an ordinary
// character. Null when a quote is left open or stands inside a word, so
// that no word is ever read as another text than the one its quotes enclose.
std::optional<std::vector<std::string>> splitCommand(std::string_view command);

} // namespace unzip32
