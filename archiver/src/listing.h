#pragma once

#include "open_archive.h"

#include <string>
#include <vector>

namespace unzip32 {

// The listing text of the library's contract.
std::string formatListing(const std::vector<ListedEntry>& entries);

} // namespace unzip32
