// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string_view>

namespace ostrilo {

// Text to a signed 32-bit integer: leading blanks, then a signed decimal
// number in range, or an unsigned hexadecimal one after "$", "x", "X", "0x"
// or "0X" taken as two's complement. Anything else raises EConvertError.
std::int32_t strToInt(std::string_view text);

// The value of one hexadecimal digit of either case, or -1.
int hexDigit(char c);

} // namespace ostrilo
