// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "archive_bytes.h"
#include "central_directory.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace unzip32 {

// What libzip does not check when it opens an archive without its own
// consistency check (which refuses data descriptors): that each local header
// is where its central record says and agrees with it on name and method,
// that no entry's data overlaps another's, runs into the central directory
// or past the file's end, and that no size is one the data cannot hold.
// Gives where each entry's room ends (its record's index), null when the
// directory is not consistent.
std::optional<std::vector<std::uint64_t>> checkedRooms(ArchiveBytes& bytes,
                                                       const CentralDirectory& directory);

// The local header at the record's offset agrees with it, and its data ends
// by `roomEnd`.
bool localHeaderAgrees(ArchiveBytes& bytes, const CentralRecord& record, std::uint64_t roomEnd);

} // namespace unzip32
