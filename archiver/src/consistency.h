#pragma once

#include "archive_bytes.h"
#include "central_directory.h"

namespace unzip32 {

// What libzip does not check when it opens an archive without its own
// consistency check (which refuses data descriptors): that each local header
// is where its central record says and agrees with it on name and method,
// that no entry's data overlaps another's, runs into the central directory
// or past the file's end, and that no size is one the data cannot hold.
bool directoryIsConsistent(ArchiveBytes& bytes, const CentralDirectory& directory);

} // namespace unzip32
