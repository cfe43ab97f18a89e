// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/exception.h"
#include "base/name_text.h"
#include "history/journal.h"
#include "history/journal_impl.h"
#include "history/run_kinds.h"

namespace ostrilo {
namespace {

// Lists the finished writes that have not been undone, for the whole journal or for one
// destination, each joined with the start time and kind of its run. Both public listings share one
// query builder and differ only in the filter and the order. A SqliteFailure leaves the public
// methods as an Exception carrying the journal's failure text.
std::vector<LiveWrite> readLiveWrites(const SqliteDatabase& db,
                                      const std::optional<QByteArray>& destination) {
    QByteArray sql = "SELECT writes.id, writes.run, writes.archive, writes.entry, writes.kind_folder, "
                     "writes.destination, writes.store_copy, writes.before, writes.after, runs.started, ";
    // Naming run_kinds in a database without that table would fail in prepare(), so a constant 0
    // takes its place. It is the number coalesce gives a run with no kind recorded, and column 10
    // exists either way.
    sql +=
        hasRunKinds(db) ? "coalesce((SELECT kind FROM run_kinds WHERE run_kinds.run = writes.run), 0)" : "0";
    // State 1 is WriteState::Done, so pending, undoing and undone writes stay out.
    sql += " FROM writes JOIN runs ON runs.number = writes.run WHERE writes.state = 1";
    // In the full list the writes of one file stand together, lowest id first.
    sql += destination ? " AND writes.destination = ? ORDER BY writes.id"
                       : " ORDER BY writes.destination, writes.id";
    SqliteStatement query = db.prepare(sql.constData());
    if (destination)
        query.bind(1, *destination);
    std::vector<LiveWrite> result;
    while (query.step()) {
        LiveWrite write;
        write.id = query.integer(0);
        write.run = query.integer(1);
        write.archive = textFromBytes(query.bytes(2));
        write.entry = textFromBytes(query.bytes(3));
        write.kindFolder = textFromBytes(query.bytes(4));
        write.destination = textFromBytes(query.bytes(5));
        write.storeCopy = query.integer(6) != 0;
        write.before = query.text(7);
        write.after = query.text(8);
        // The start is stored as milliseconds since the epoch and becomes local time only here.
        write.when = QDateTime::fromMSecsSinceEpoch(query.integer(9)).toLocalTime();
        write.runKind = runKindFromNumber(query.integer(10));
        result.push_back(std::move(write));
    }
    return result;
}

} // namespace

std::vector<LiveWrite> Journal::liveWrites() const {
    try {
        return readLiveWrites(*d_->db, std::nullopt);
    } catch (const SqliteFailure&) {
        throw Exception(journalFailureText());
    }
}

std::vector<LiveWrite> Journal::liveWritesAt(const QString& destination) const {
    try {
        // Destinations are stored as bytes, so the text is turned back into bytes before it is
        // compared.
        return readLiveWrites(*d_->db, bytesFromText(destination));
    } catch (const SqliteFailure&) {
        throw Exception(journalFailureText());
    }
}

RunKind Journal::runKind(qint64 runNumber) const {
    try {
        return runKindOf(*d_->db, runNumber);
    } catch (const SqliteFailure&) {
        throw Exception(journalFailureText());
    }
}

} // namespace ostrilo
