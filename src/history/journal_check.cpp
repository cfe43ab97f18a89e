// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "history/file_state.h"
#include "history/journal.h"
#include "history/journal_contract.h"
#include "history/journal_impl.h"

#include <QSet>
#include <sys/stat.h>

namespace ostrilo {
namespace {

// Walks the whole journal and gathers a message for every broken rule it meets, rather than
// stopping at the first, so an empty list means that nothing was found. One pass over the write
// records tests run, state, kept bytes and holder, and on the way collects the deferrals and the
// digests still needed. The later passes rely on those two collections: deferrals are matched with
// their targets, and kept files are compared with the needed digests.
QString said(const char* promise, qint64 id) {
    return QStringLiteral("%1 (write %2)").arg(QLatin1String(promise)).arg(id);
}

} // namespace

// SqliteFailure is not caught here, so a database that cannot be read raises it to the caller
// instead of adding to the list.
QStringList Journal::checkJournal() const {
    QStringList broken;
    const Impl& d = *d_;
    // Another set of locks, so that a key this journal holds counts as held.
    const JournalLocks probe(d.folder + "/locks");
    QSet<QString> needed;
    SqliteStatement query = d.db->prepare(
        journalSql("SELECT writes.id, writes.destination, writes.before, writes.state, writes.deferred_to, "
                   "(SELECT count(*) FROM runs WHERE runs.number = writes.run) FROM writes ORDER BY id"));
    std::vector<std::pair<qint64, qint64>> deferrals;
    while (query.step()) {
        const qint64 id = query.integer(0);
        const QByteArray destination = query.bytes(1);
        const std::optional<QString> before = query.text(2);
        const auto state = WriteState(query.integer(3));
        if (query.integer(5) != 1)
            broken.append(said("a write without its run", id));
        if (state != WriteState::Pending && state != WriteState::Done && state != WriteState::Undone &&
            state != WriteState::Undoing)
            broken.append(said("a state of no name", id));
        // An undone record no longer needs its kept bytes, and one without a before had no file to
        // keep.
        if (state != WriteState::Undone && before) {
            needed.insert(*before);
            const FileState kept = fileStateAt(d.kept.pathOf(*before));
            if (kept.kind != FileState::Kind::File || kept.digest != *before)
                broken.append(said("kept bytes missing or changed", id));
            // A second hard link would let a change made through the other name alter the kept
            // bytes.
            struct stat st {};
            if (::stat(d.kept.pathOf(*before).constData(), &st) == 0 && st.st_nlink != 1)
                broken.append(said("kept bytes that share their file", id));
        }
        if ((state == WriteState::Pending || state == WriteState::Undoing) && !d.heldWrites.count(id)) {
            const QByteArray key = destinationKey(destination);
            if (probe.tryLock(key)) {
                // Given back at once, or the probe itself would keep writers of this file out.
                probe.unlock(key);
                broken.append(said("a write under way that nobody holds", id));
            }
        }
        if (query.text(4)) {
            if (state != WriteState::Undone)
                broken.append(said("a deferral of a write not undone", id));
            deferrals.emplace_back(id, query.integer(4));
        }
    }
    query.reset();
    for (const auto& [id, target] : deferrals) {
        // With write 7 deferred to 9, a row comes back only if 9 exists, is done and has the same
        // destination; a target of 7 or lower fails on the ids.
        SqliteStatement check = d.db->prepare(journalSql(
            "SELECT 1 FROM writes AS waiting JOIN writes AS later ON later.id = waiting.deferred_to "
            "WHERE waiting.id = ? AND later.destination = waiting.destination AND later.id > waiting.id "
            "AND later.state = $done"));
        check.bind(1, id);
        if (!check.step())
            broken.append(said("a deferral to no later finished write of the same file", id));
    }
    SqliteStatement empty =
        d.db->prepare("SELECT number FROM runs WHERE NOT EXISTS (SELECT 1 FROM writes WHERE run = number)");
    while (empty.step())
        broken.append(QStringLiteral("a run without writes (run %1)").arg(empty.integer(0)));
    empty.reset();
    // Several records may need the same digest, so this runs only after all of them have been
    // read.
    for (const QString& digest : d.kept.digests(false)) {
        if (needed.contains(digest))
            continue;
        const QByteArray key = keptKey(digest);
        // A keep under way holds its key until its record is made.
        if (probe.tryLock(key)) {
            probe.unlock(key);
            broken.append(QStringLiteral("kept bytes no record needs (%1)").arg(digest));
        }
    }
    return broken;
}

} // namespace ostrilo
