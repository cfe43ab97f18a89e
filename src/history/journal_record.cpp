// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "history/journal_impl.h"

#include <sys/stat.h>

namespace ostrilo {

// Turns one row of the writes table into a WriteRecord, by which the journal settles writes and
// puts earlier files back. An id without a row gives nothing. A NULL digest means no file is
// recorded from before the write, so the record then has no earlier file at all.
std::optional<QString> WriteRecord::beforeDigest() const {
    if (before)
        return before->digest;
    return std::nullopt;
}

std::optional<WriteRecord> Journal::Impl::record(qint64 id) const {
    SqliteStatement query = db->prepare(
        "SELECT id, run, destination, before, after, state, before_mode, before_owner, before_group, "
        "deferred_to, writer_pid FROM writes WHERE id = ?");
    query.bind(1, id);
    if (!query.step())
        return std::nullopt;
    WriteRecord record;
    record.id = query.integer(0);
    record.run = query.integer(1);
    record.destination = query.bytes(2);
    if (const std::optional<QString> digest = query.text(3)) {
        KeptFile keptFile;
        keptFile.digest = *digest;
        // A record of the first version knew no mode: the kept file's own is
        // the best there is.
        if (query.text(6)) {
            keptFile.mode = mode_t(query.integer(6));
            keptFile.owner = uid_t(query.integer(7));
            keptFile.group = gid_t(query.integer(8));
        } else {
            // The mask drops the file type and keeps the permission and special bits: 0100644
            // becomes 0644. Owner and group keep their initial values here, and so does the mode
            // when the kept file cannot be examined.
            struct stat st {};
            if (::stat(kept.pathOf(*digest).constData(), &st) == 0)
                keptFile.mode = st.st_mode & 07777;
        }
        record.before = keptFile;
    }
    record.after = query.text(4);
    record.state = WriteState(query.integer(5));
    if (query.text(9))
        record.deferredTo = query.integer(9);
    record.writerPid = query.integer(10);
    return record;
}

} // namespace ostrilo
