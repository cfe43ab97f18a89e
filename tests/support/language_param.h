// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "windows/start/program_language.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace ostrilo {

inline std::string languageName(ProgramLanguage language) {
    return language == ProgramLanguage::English ? "English" : "Japanese";
}

// The test list prints the language, not the enum's bytes.
inline void PrintTo(ProgramLanguage language, std::ostream* os) {
    *os << languageName(language);
}

namespace test {

// A case run in each language is named for it.
inline std::string nameOfLanguage(const testing::TestParamInfo<ProgramLanguage>& info) {
    return languageName(info.param);
}

} // namespace test
} // namespace ostrilo
