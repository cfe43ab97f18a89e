// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace unzip32 {

// Words separated by spaces; a double quote opens or closes a quoted part
// and is not itself part of the word. A backslash is an ordinary character.
// Null when a quote is left open.
std::optional<std::vector<std::string>> splitCommand(std::string_view command);

} // namespace unzip32
