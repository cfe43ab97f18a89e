// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "history/journal_contract.h"
#include "history/journal_impl.h"

namespace ostrilo {

// Finds the next finished write of a file and lets it take over what stood before an earlier one.
// A caller looks at carries from nextWrite() before it calls handBeforeOn(). The earlier record
// itself is not changed here; that is left to the caller.
std::optional<Journal::Impl::NextWrite> Journal::Impl::nextWrite(const WriteRecord& record) const {
    SqliteStatement later = db->prepare(journalSql("SELECT id, before FROM writes WHERE destination = ? AND "
                                                   "id > ? AND state = $done ORDER BY id LIMIT 1"));
    later.bind(1, record.destination).bind(2, record.id);
    if (!later.step())
        return std::nullopt;
    NextWrite next;
    next.id = later.integer(0);
    next.before = later.text(1);
    // If the record left digest A and the next write found B, something else changed the file
    // between them, and carries is false.
    next.carries = next.before == record.after;
    return next;
}

void Journal::Impl::handBeforeOn(const WriteRecord& record, qint64 later) {
    SqliteStatement take = db->prepare(
        "UPDATE writes SET before = ?, before_mode = ?, before_owner = ?, before_group = ? WHERE id = ?");
    take.bindText(1, record.beforeDigest()).bind(5, later);
    // Left unbound, these are NULL in SQLite, which clears the later record's old values when no
    // file stood there.
    if (record.before)
        take.bind(2, qint64(record.before->mode))
            .bind(3, qint64(record.before->owner))
            .bind(4, qint64(record.before->group));
    take.run();
    // If 3 waited on 5 and 5 hands on to 8, 3 now waits on 8.
    db->prepare("UPDATE writes SET deferred_to = ? WHERE deferred_to = ?")
        .bind(1, later)
        .bind(2, record.id)
        .run();
}

} // namespace ostrilo
