// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/file_copy.h"
#include "base/file_descriptor.h"
#include "base/file_placement.h"
#include "history/file_state.h"
#include "history/journal_impl.h"

#include <QSet>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrilo {

QByteArray undoPartialName(qint64 write) {
    return ".ostrilo-undo-" + QByteArray::number(write);
}

namespace {

// The archiver writes an entry to ".unzip32-PID-N.tmp" beside it and renames
// it into place.
bool isArchiverPartial(const QByteArray& name, const QByteArray& pid) {
    const QByteArray prefix = ".unzip32-" + pid + '-';
    if (!name.startsWith(prefix) || !name.endsWith(".tmp"))
        return false;
    const QByteArray counter = name.mid(prefix.size(), name.size() - prefix.size() - 4);
    return !counter.isEmpty() &&
           std::all_of(counter.begin(), counter.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The partial files a gone writer of this process left in the folder: the
// archiver's and the snack copy's, named with the writer's process, and an
// undo's, named with the record. A file still locked has a live maker.
void removePartialsOf(const WriteRecord& record) {
    const QByteArray folder = folderOfPath(record.destination);
    QList<QByteArray> names{undoPartialName(record.id)};
    if (record.writerPid > 0) {
        const QByteArray pid = QByteArray::number(record.writerPid);
        DIR* dir = ::opendir(folder.constData());
        if (dir) {
            while (const dirent* entry = ::readdir(dir)) {
                const QByteArray name(entry->d_name);
                if (isArchiverPartial(name, pid) || isCopyPartial(name, pid))
                    names.append(name);
            }
            ::closedir(dir);
        }
    }
    for (const QByteArray& name : names) {
        const QByteArray path = folder + '/' + name;
        const FileDescriptor fd(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st {};
        if (fd.get() >= 0 && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
    }
}

} // namespace

void Journal::Impl::settle(const WriteRecord& record) {
    const FileState now = fileStateAt(record.destination);
    if (record.state == WriteState::Undoing) {
        SqliteTransaction transaction(*db);
        if (now.is(record.beforeDigest())) {
            db->prepare("UPDATE writes SET state = 2 WHERE id = ?").bind(1, record.id).run();
            db->prepare("UPDATE writes SET deferred_to = NULL WHERE deferred_to = ?")
                .bind(1, record.id)
                .run();
        } else {
            db->prepare("UPDATE writes SET state = 1 WHERE id = ?").bind(1, record.id).run();
        }
        transaction.commit();
        removePartialsOf(record);
        if (now.is(record.beforeDigest()))
            releaseUnneeded(record.beforeDigest());
        return;
    }
    if (record.state != WriteState::Pending)
        return;
    if (now.is(record.beforeDigest())) {
        {
            SqliteTransaction transaction(*db);
            db->prepare("DELETE FROM writes WHERE id = ?").bind(1, record.id).run();
            transaction.commit();
        }
        removePartialsOf(record);
        releaseUnneeded(record.beforeDigest());
        return;
    }
    SqliteTransaction transaction(*db);
    db->prepare("UPDATE writes SET after = ?, state = 1 WHERE id = ?")
        .bindText(1, now.digestOrAbsent())
        .bind(2, record.id)
        .run();
    transaction.commit();
    removePartialsOf(record);
}

void Journal::Impl::settleAbandoned(const QByteArray& destination) {
    std::vector<qint64> ids;
    SqliteStatement query =
        db->prepare("SELECT id FROM writes WHERE destination = ? AND state IN (0, 3) ORDER BY id");
    query.bind(1, destination);
    while (query.step())
        if (!heldWrites.count(query.integer(0)))
            ids.push_back(query.integer(0));
    for (const qint64 id : ids)
        if (const std::optional<WriteRecord> found = record(id))
            settle(*found);
}

void Journal::Impl::dropEmptyRuns() {
    db->execute("DELETE FROM runs WHERE NOT EXISTS (SELECT 1 FROM writes WHERE run = runs.number)");
}

void Journal::Impl::reconcile(bool alone, bool sweepKept) {
    std::vector<std::pair<qint64, QByteArray>> unsettled;
    SqliteStatement query =
        db->prepare("SELECT id, destination FROM writes WHERE state IN (0, 3) ORDER BY id");
    while (query.step())
        unsettled.emplace_back(query.integer(0), query.bytes(1));
    // A record whose destination nobody holds was left by a writer or an
    // undo that is gone.
    for (const auto& [id, destination] : unsettled) {
        const QByteArray key = destinationKey(destination);
        if (!locks.tryLock(key))
            continue;
        if (const std::optional<WriteRecord> found = record(id))
            settle(*found);
        locks.unlock(key);
    }
    if (!unsettled.empty()) {
        SqliteTransaction transaction(*db);
        dropEmptyRuns();
        transaction.commit();
    }
    if (!alone || !sweepKept)
        return;
    // Kept bytes no record names: a keep whose record was never committed,
    // or a release cut short.
    QSet<QString> wanted;
    SqliteStatement needs =
        db->prepare("SELECT DISTINCT before FROM writes WHERE state != 2 AND before IS NOT NULL");
    while (needs.step())
        wanted.insert(needs.text(0).value_or(QString()));
    for (const QString& digest : kept.digests(true))
        if (!wanted.contains(digest))
            kept.remove(digest);
}

bool Journal::Impl::needed(const QString& digest) const {
    SqliteStatement query = db->prepare("SELECT 1 FROM writes WHERE before = ? AND state != 2 LIMIT 1");
    query.bindText(1, digest);
    return query.step();
}

void Journal::Impl::releaseUnneeded(const std::optional<QString>& digest) {
    if (!digest)
        return;
    // A keep of the same bytes elsewhere holds this key until its record
    // says it needs them.
    const LockHold hold(locks, keptKey(*digest));
    if (hold.held() && !needed(*digest))
        kept.remove(*digest);
}

} // namespace ostrilo
