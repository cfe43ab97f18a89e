// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "open_archive.h"

#include <string>
#include <vector>

namespace unzip32 {

// The listing text of the library's contract.
std::string formatListing(const std::vector<ListedEntry>& entries);

} // namespace unzip32
