// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace ostrilo::test {

// A parameterised case's name from its row's `what`: letters and digits kept,
// every other run of characters one underscore. Stable from build to build
// and readable in the test list, where the row's bytes would be neither.
template <class Row> std::string nameFromWhat(const testing::TestParamInfo<Row>& info) {
    std::string name;
    for (const char* c = info.param.what; *c; ++c) {
        const bool keep = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
        if (keep)
            name += *c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name.empty() ? std::to_string(info.index) : name;
}

// The row as the test list prints it after the name: its `what`.
template <class Row> void printWhat(const Row& row, std::ostream* os) {
    *os << row.what;
}

} // namespace ostrilo::test
