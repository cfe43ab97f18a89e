// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/number.h"

#include "base/exception.h"

#include <QCoreApplication>
#include <QString>
#include <optional>

namespace ostrilo {
namespace {

// Turns text into a signed 32-bit number, choosing the base by prefix. strToInt calls parse, which
// drops leading spaces and hands the rest to parseHex or parseDecimal; an empty result from either
// comes back up and is thrown as EConvertError. Both gather digits in 64 bits and check the range
// after each one, so the running value cannot overflow however long the text is.
std::optional<std::int32_t> parseHex(std::string_view digits) {
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        const int d = hexDigit(c);
        if (d < 0)
            return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(d);
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    // The bit pattern is kept: "FFFFFFFF" gives -1 and "80000000" gives -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::optional<std::int32_t> parseDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    // The negative side reaches one further: "-2147483648" passes, while "2147483648" is refused
    // at its last digit.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::optional<std::int32_t> parse(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    if (text.starts_with("0x") || text.starts_with("0X"))
        return parseHex(text.substr(2));
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X'))
        return parseHex(text.substr(1));
    // A sign rules out hexadecimal: "-$10" lands here and fails at the "$".
    return parseDecimal(text);
}

} // namespace

std::int32_t strToInt(std::string_view text) {
    if (const auto value = parse(text))
        return *value;
    throw EConvertError(QCoreApplication::translate("Failures", "'%1' は数値ではありません")
                            .arg(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))));
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace ostrilo
