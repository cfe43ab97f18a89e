// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/file_copy.h"
#include "base/file_descriptor.h"
#include "base/file_placement.h"
#include "history/file_state.h"
#include "history/journal_contract.h"
#include "history/journal_impl.h"

#include <QSet>
#include <algorithm>
#include <cerrno>
#include <csignal>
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

bool isDigits(const QByteArray& text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The archiver writes an entry to ".unzip32-PID-N.tmp" beside it and renames
// it into place.
bool isArchiverPartial(const QByteArray& name, const QByteArray& pid) {
    const QByteArray prefix = ".unzip32-" + pid + '-';
    if (!name.startsWith(prefix) || !name.endsWith(".tmp"))
        return false;
    return isDigits(name.mid(prefix.size(), name.size() - prefix.size() - 4));
}

// The earlier release's: the archiver's of a process that is gone, and an
// undo's, made by mkstemp(3) as ".ostrilo-undo-XXXXXX".
bool isEarlierReleasePartial(const QByteArray& name) {
    static const QByteArray undo = ".ostrilo-undo-";
    if (name.startsWith(undo) && name.size() == undo.size() + 6)
        return std::all_of(name.begin() + undo.size(), name.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        });
    static const QByteArray archiver = ".unzip32-";
    if (!name.startsWith(archiver) || !name.endsWith(".tmp"))
        return false;
    const QByteArray middle = name.mid(archiver.size(), name.size() - archiver.size() - 4);
    const qsizetype dash = middle.indexOf('-');
    return dash > 0 && isDigits(middle.first(dash)) && isDigits(middle.mid(dash + 1)) &&
           !processLives(middle.first(dash).toLongLong());
}

// Removes the file unless it is no plain file or its maker still holds it.
void removeUnheldPartial(const QByteArray& path) {
    const FileDescriptor fd(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (fd.get() >= 0 && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
        ::unlink(path.constData());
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
    for (const QByteArray& name : names)
        removeUnheldPartial(folder + '/' + name);
}

} // namespace

bool processLives(qint64 pid) {
    if (pid <= 0 || pid == ::getpid())
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

void Journal::Impl::settle(const WriteRecord& record) {
    const FileState now = fileStateAt(record.destination);
    if (record.state == WriteState::Undoing) {
        SqliteTransaction transaction(*db);
        if (now.is(record.beforeDigest())) {
            db->prepare(journalSql("UPDATE writes SET state = $undone WHERE id = ?"))
                .bind(1, record.id)
                .run();
            db->prepare("UPDATE writes SET deferred_to = NULL WHERE deferred_to = ?")
                .bind(1, record.id)
                .run();
        } else {
            db->prepare(journalSql("UPDATE writes SET state = $done WHERE id = ?")).bind(1, record.id).run();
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
            // A run whose only write this was goes with it, in one step, so
            // that no kill and no other copy's settling leaves a run that
            // wrote nothing.
            SqliteTransaction transaction(*db);
            db->prepare("DELETE FROM writes WHERE id = ?").bind(1, record.id).run();
            db->prepare(
                  "DELETE FROM runs WHERE number = ? AND NOT EXISTS (SELECT 1 FROM writes WHERE run = ?)")
                .bind(1, record.run)
                .bind(2, record.run)
                .run();
            transaction.commit();
        }
        removePartialsOf(record);
        releaseUnneeded(record.beforeDigest());
        return;
    }
    SqliteTransaction transaction(*db);
    db->prepare(journalSql("UPDATE writes SET after = ?, state = $done WHERE id = ?"))
        .bindText(1, now.digestOrAbsent())
        .bind(2, record.id)
        .run();
    transaction.commit();
    removePartialsOf(record);
}

bool Journal::Impl::settleAbandoned(const QByteArray& destination) {
    std::vector<qint64> ids;
    bool othersLive = false;
    SqliteStatement query = db->prepare(journalSql("SELECT id, writer_pid FROM writes WHERE destination = ? "
                                                   "AND state IN ($pending, $undoing) ORDER BY id"));
    query.bind(1, destination);
    while (query.step()) {
        if (heldWrites.count(query.integer(0)))
            continue;
        if (processLives(query.integer(1)))
            othersLive = true;
        else
            ids.push_back(query.integer(0));
    }
    query.reset();
    for (const qint64 id : ids)
        if (const std::optional<WriteRecord> found = record(id))
            settle(*found);
    return !othersLive;
}

void Journal::Impl::settleEarlierRelease() {
    for (const QString& digest : kept.digests(false))
        kept.makeOwn(digest);
    QSet<QByteArray> folders;
    SqliteStatement query = db->prepare("SELECT DISTINCT destination FROM writes");
    while (query.step())
        folders.insert(folderOfPath(query.bytes(0)));
    for (const QByteArray& folder : folders) {
        QList<QByteArray> names;
        if (DIR* dir = ::opendir(folder.constData())) {
            while (const dirent* entry = ::readdir(dir))
                if (isEarlierReleasePartial(entry->d_name))
                    names.append(entry->d_name);
            ::closedir(dir);
        }
        for (const QByteArray& name : names)
            removeUnheldPartial(folder + '/' + name);
    }
}

void Journal::Impl::dropEmptyRuns() {
    db->execute("DELETE FROM runs WHERE NOT EXISTS (SELECT 1 FROM writes WHERE run = runs.number)");
}

void Journal::Impl::reconcile(bool alone, bool sweepKept) {
    std::vector<QByteArray> unsettled;
    SqliteStatement query = db->prepare(journalSql("SELECT destination FROM writes WHERE state IN ($pending, "
                                                   "$undoing) GROUP BY destination ORDER BY min(id)"));
    while (query.step())
        unsettled.push_back(query.bytes(0));
    query.reset();
    if (!unsettled.empty() || (alone && sweepKept))
        ensureWhole();
    // A record whose destination nobody holds was left by a writer or an
    // undo that is gone.
    for (const QByteArray& destination : unsettled) {
        const QByteArray key = destinationKey(destination);
        if (!locks.tryLock(key))
            continue;
        settleAbandoned(destination);
        locks.unlock(key);
    }
    // Settling takes a run that wrote nothing with its write; a run left
    // without writes by an earlier version is dropped while alone, when no
    // other copy's forget may be between its records and its run.
    if (alone) {
        SqliteStatement empty = db->prepare(
            "SELECT 1 FROM runs WHERE NOT EXISTS (SELECT 1 FROM writes WHERE run = runs.number) LIMIT 1");
        const bool found = empty.step();
        empty.reset();
        if (found) {
            ensureWhole();
            SqliteTransaction transaction(*db);
            dropEmptyRuns();
            transaction.commit();
        }
    }
    if (!alone || !sweepKept)
        return;
    // Kept bytes no record names: a keep whose record was never committed,
    // or a release cut short.
    QSet<QString> wanted;
    SqliteStatement needs = db->prepare(
        journalSql("SELECT DISTINCT before FROM writes WHERE state != $undone AND before IS NOT NULL"));
    while (needs.step())
        wanted.insert(needs.text(0).value_or(QString()));
    for (const QString& digest : kept.digests(true))
        if (!wanted.contains(digest))
            kept.remove(digest);
}

bool Journal::Impl::needed(const QString& digest) const {
    SqliteStatement query =
        db->prepare(journalSql("SELECT 1 FROM writes WHERE before = ? AND state != $undone LIMIT 1"));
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
