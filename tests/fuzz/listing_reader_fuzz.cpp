// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Any bytes at all must cut into two lists of equal length.
#include "extraction/listing_reader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto entries = ostrilo::ReadListing({reinterpret_cast<const char*>(data), size});
    if (entries.names.size() != entries.sizes.size())
        std::abort();
    return 0;
}
