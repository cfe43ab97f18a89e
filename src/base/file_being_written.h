// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <sys/stat.h>

namespace ostrilo {

// Whether a descriptor open for writing on the file exists anywhere, in any
// process of any user. The kernel grants a read lease only while none does,
// so the answer is had by asking for one on `fd` (a descriptor opened for
// reading only) and giving it back at once: nothing waits, and no writer is
// held up. A lease is granted only to the file's owner (or a process allowed
// to take leases) on a file system that keeps them; elsewhere the answer is
// Unknown.
enum class OpenForWriting { Yes, No, Unknown };
OpenForWriting openForWriting(int fd);

// The rule for "still being written": another descriptor holds the file open
// for writing. Where that cannot be asked, its size or modification time
// moved since `before` (a look through fstat): a writer that pauses for
// longer than the time between two looks is then missed until it writes
// again.
bool stillBeingWritten(int fd, const struct stat& before);

} // namespace ostrilo
