// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/exception.h"
#include "base/name_text.h"
#include "history/journal.h"
#include "history/journal_impl.h"

namespace ostrilo {

std::optional<JournalWriter> Journal::writerOf(const QString& destination, const QString& digest) const {
    try {
        // A record whose bytes were since replaced by someone else names the
        // file no longer: only the digest of what stands there now counts.
        SqliteStatement query =
            d_->db->prepare("SELECT writes.run, runs.started, writes.archive FROM writes JOIN runs ON "
                            "runs.number = writes.run "
                            "WHERE writes.destination = ? AND writes.state = ? AND writes.after = ? "
                            "ORDER BY writes.id DESC LIMIT 1");
        query.bind(1, bytesFromText(destination)).bind(2, qint64(WriteState::Done)).bindText(3, digest);
        if (!query.step())
            return std::nullopt;
        JournalWriter writer;
        writer.run = query.integer(0);
        writer.when = QDateTime::fromMSecsSinceEpoch(query.integer(1)).toLocalTime();
        writer.archive = textFromBytes(query.bytes(2));
        return writer;
    } catch (const SqliteFailure&) {
        throw Exception(journalFailureText());
    }
}

} // namespace ostrilo
