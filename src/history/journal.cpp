// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "history/journal.h"

#include "base/exception.h"
#include "base/file_copy.h"
#include "base/file_placement.h"
#include "base/name_text.h"
#include "base/paths.h"
#include "history/file_state.h"
#include "history/journal_impl.h"

#include <QCoreApplication>
#include <QDir>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrilo {
namespace {

// The layout this program writes; a journal of a higher number comes from a
// newer Ostrilo and is left alone.
constexpr qint64 kSchemaVersion = 2;

// Times are milliseconds since the epoch, UTC; paths and archive names are
// file-system bytes; digests are lower-case hex, NULL for "no file".
const char* const kSchema = R"(
CREATE TABLE runs(
    number INTEGER PRIMARY KEY AUTOINCREMENT,
    started INTEGER NOT NULL);
CREATE TABLE writes(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    run INTEGER NOT NULL REFERENCES runs(number),
    archive BLOB NOT NULL,
    entry BLOB NOT NULL,
    kind_folder BLOB NOT NULL,
    destination BLOB NOT NULL,
    store_copy INTEGER NOT NULL,
    replaced INTEGER NOT NULL,
    before TEXT,
    after TEXT,
    state INTEGER NOT NULL);
CREATE INDEX writes_of_run ON writes(run, id);
CREATE INDEX writes_at_destination ON writes(destination, id);
CREATE INDEX writes_before ON writes(before);
CREATE INDEX writes_pending ON writes(id) WHERE state = 0;
PRAGMA user_version = 1;
)";

// The second version keeps the replaced file's mode and owner, which undone
// write a deferred undo rides on, the writer's process for its partial files,
// and an undo under way as a state of its own.
const char* const kSchemaTwo = R"(
ALTER TABLE writes ADD COLUMN before_mode INTEGER;
ALTER TABLE writes ADD COLUMN before_owner INTEGER;
ALTER TABLE writes ADD COLUMN before_group INTEGER;
ALTER TABLE writes ADD COLUMN deferred_to INTEGER;
ALTER TABLE writes ADD COLUMN writer_pid INTEGER NOT NULL DEFAULT 0;
CREATE INDEX writes_unsettled ON writes(id) WHERE state IN (0, 3);
CREATE INDEX writes_deferred ON writes(deferred_to) WHERE deferred_to IS NOT NULL;
PRAGMA user_version = 2;
)";

enum class Opening { Ready, Damaged, Newer, NotWritable };

// The lock file's one byte: whether the last session closed the journal.
constexpr char kOpen = 'o';
constexpr char kClosed = 'c';

char readMark(int fd) {
    char mark = 0;
    return ::pread(fd, &mark, 1, 0) == 1 ? mark : 0;
}

void writeMark(int fd, char mark) {
    ::pwrite(fd, &mark, 1, 0);
}

bool isDamage(const SqliteFailure& failure) {
    return failure.primaryCode() == SQLITE_NOTADB || failure.primaryCode() == SQLITE_CORRUPT;
}

bool makeFolders(const QByteArray& path) {
    for (qsizetype slash = path.indexOf('/', 1);; slash = path.indexOf('/', slash + 1)) {
        const QByteArray partial = slash < 0 ? path : path.first(slash);
        if (::mkdir(partial.constData(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash < 0)
            break;
    }
    return true;
}

bool writableFolder(const QByteArray& path) {
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           ::access(path.constData(), W_OK | X_OK) == 0;
}

qint64 singleNumber(const SqliteDatabase& db, const char* sql) {
    SqliteStatement query = db.prepare(sql);
    query.step();
    return query.integer(0);
}

// Sets the journal up in a file that is new or ours; raises SqliteFailure.
Opening prepare(SqliteDatabase& db) {
    if (db.readOnly())
        return Opening::NotWritable;
    const qint64 found = singleNumber(db, "PRAGMA user_version");
    if (found > kSchemaVersion)
        return Opening::Newer;
    if (found == 0) {
        // Only a database without tables takes this; it lets a forget give
        // the room of its rows back.
        db.execute("PRAGMA auto_vacuum = INCREMENTAL");
        SqliteTransaction transaction(db);
        // A database of something else is no journal to write into.
        if (singleNumber(db, "SELECT count(*) FROM sqlite_master") != 0)
            return Opening::Damaged;
        db.execute(kSchema);
        transaction.commit();
    }
    if (found < 2) {
        SqliteTransaction transaction(db);
        // Another copy may have brought it up to date meanwhile.
        if (singleNumber(db, "PRAGMA user_version") < 2)
            db.execute(kSchemaTwo);
        transaction.commit();
    }
    {
        SqliteStatement mode = db.prepare("PRAGMA journal_mode = WAL");
        if (!mode.step() || mode.text(0).value_or(QString()) != QLatin1String("wal"))
            return Opening::NotWritable;
    }
    db.execute("PRAGMA synchronous = FULL");
    // A journal of this version lacking its tables is damaged.
    db.prepare("SELECT number, started FROM runs LIMIT 0").run();
    db.prepare("SELECT id, run, archive, entry, kind_folder, destination, store_copy, replaced, before, "
               "after, state, before_mode, before_owner, before_group, deferred_to, writer_pid FROM writes "
               "LIMIT 0")
        .run();
    // A damaged page inside an otherwise readable file shows here rather
    // than at some later step.
    {
        SqliteStatement check = db.prepare("PRAGMA quick_check");
        if (!check.step() || check.text(0).value_or(QString()) != QLatin1String("ok"))
            return Opening::Damaged;
    }
    return Opening::Ready;
}

// The damaged journal and its kept files go aside under one suffix, for
// whoever wants to look at them: nothing is deleted.
// Gives the path the journal went to, or nothing when it could not be moved.
std::optional<QByteArray> moveAside(const QByteArray& folder) {
    const QByteArray suffix =
        ".damaged-" +
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")).toLatin1();
    for (const char* name : {"journal.sqlite-wal", "journal.sqlite-shm", "journal.sqlite", "kept"}) {
        const QByteArray from = folder + '/' + name;
        if (::rename(from.constData(), (from + suffix).constData()) != 0 && errno != ENOENT)
            return std::nullopt;
    }
    if (!makeFolders(folder + "/kept") || syncFolder(folder) != 0)
        return std::nullopt;
    return folder + "/journal.sqlite" + suffix;
}

qint64 sizeOnDisk(const QByteArray& path) {
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : 0;
}

} // namespace

void Journal::Impl::markOpenOnDisk() {
    if (markedOpen)
        return;
    writeMark(lock->get(), kOpen);
    markedOpen = ::fdatasync(lock->get()) == 0;
}

QString journalFailureText() {
    return QCoreApplication::translate("Journal", "履歴を読み書きできません");
}

QString fileErrorText(int error) {
    switch (error) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return inOutErrorMessage(101);
    case EROFS:
        return inOutErrorMessage(5);
    case EBADMSG:
        return QCoreApplication::translate("Journal", "保存しておいたファイルが壊れています");
    default:
        return inOutErrorMessage(inOutCodeForErrno(error));
    }
}

bool UndoResult::complete() const {
    for (const UndoStep& step : steps)
        if (step.outcome == UndoStep::Outcome::LeftChanged || step.outcome == UndoStep::Outcome::Failed)
            return false;
    return true;
}

Journal::Journal(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}

Journal::~Journal() {
    // The last to close marks the journal closed, so that the next opening
    // need not look through the kept files.
    if (d_->lock && ::flock(d_->lock->get(), LOCK_EX | LOCK_NB) == 0)
        writeMark(d_->lock->get(), kClosed);
}

QString Journal::defaultFolder() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // The base directory specification ignores a relative path.
    if (base.isEmpty() || !base.startsWith(QLatin1Char('/')))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/Halgarth/Ostrilo");
}

namespace {

// A journal that cannot be written is still read, for the history to list.
std::unique_ptr<Journal::Impl> openReadOnly(const QByteArray& base) {
    const QByteArray databasePath = base + "/journal.sqlite";
    if (::access(databasePath.constData(), R_OK) != 0)
        return nullptr;
    for (const auto access : {SqliteDatabase::Access::ReadOnly, SqliteDatabase::Access::Unchanging}) {
        try {
            auto db = std::make_unique<SqliteDatabase>(databasePath, access);
            if (singleNumber(*db, "PRAGMA user_version") != kSchemaVersion)
                continue;
            db->prepare("SELECT deferred_to FROM writes LIMIT 0").run();
            auto impl = std::make_unique<Journal::Impl>(base, std::move(db), -1);
            impl->readOnly = true;
            return impl;
        } catch (const SqliteFailure&) {
        }
    }
    return nullptr;
}

} // namespace

std::unique_ptr<Journal> Journal::open(const QString& folder, QString& whyUnavailable) {
    whyUnavailable.clear();
    const QString notWritable = QCoreApplication::translate("Journal", "履歴のフォルダに書き込めません") +
                                QLatin1Char('\n') + displayText(folder);
    const QByteArray base = bytesFromText(folder);
    const auto readOnly = [&]() -> std::unique_ptr<Journal> {
        whyUnavailable = notWritable;
        std::unique_ptr<Impl> impl = openReadOnly(base);
        return impl ? std::unique_ptr<Journal>(new Journal(std::move(impl))) : nullptr;
    };
    if (!makeFolders(base) || !makeFolders(base + "/kept") || !writableFolder(base) ||
        !writableFolder(base + "/kept"))
        return readOnly();
    auto lock = std::make_unique<FileDescriptor>(
        ::open((base + "/journal.lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    auto locksFile = std::make_unique<FileDescriptor>(
        ::open((base + "/writes.lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (lock->get() < 0 || locksFile->get() < 0)
        return readOnly();
    // Alone, this process may look for kept bytes no record names and move a
    // damaged journal aside: no other is using them.
    const bool alone = ::flock(lock->get(), LOCK_EX | LOCK_NB) == 0;
    if (!alone)
        ::flock(lock->get(), LOCK_SH);
    const QByteArray databasePath = base + "/journal.sqlite";
    QByteArray movedAside;
    for (int attempt = 0;; ++attempt) {
        Opening opening = Opening::Damaged;
        std::unique_ptr<SqliteDatabase> db;
        try {
            db = std::make_unique<SqliteDatabase>(databasePath);
            opening = prepare(*db);
            if (opening == Opening::Ready) {
                auto impl = std::make_unique<Impl>(base, std::move(db), locksFile->get());
                // Only a session that ended without closing its journal can
                // have left kept bytes behind.
                impl->reconcile(alone, readMark(lock->get()) != kClosed);
                if (alone) {
                    writeMark(lock->get(), kOpen);
                    ::flock(lock->get(), LOCK_SH);
                }
                impl->lock = std::move(lock);
                impl->locksFile = std::move(locksFile);
                auto journal = std::unique_ptr<Journal>(new Journal(std::move(impl)));
                journal->movedAside_ = textFromBytes(movedAside);
                return journal;
            }
        } catch (const SqliteFailure& failure) {
            opening = isDamage(failure) ? Opening::Damaged : Opening::NotWritable;
        }
        switch (opening) {
        case Opening::Newer:
            whyUnavailable =
                QCoreApplication::translate("Journal", "履歴は新しい版のOstriloで作られたため使えません");
            return nullptr;
        case Opening::NotWritable:
            db.reset();
            return readOnly();
        case Opening::Damaged:
        case Opening::Ready:
            break;
        }
        db.reset();
        std::optional<QByteArray> aside;
        if (attempt == 0 && alone)
            aside = moveAside(base);
        if (!aside) {
            whyUnavailable = QCoreApplication::translate("Journal", "履歴が壊れていて使えません");
            return nullptr;
        }
        movedAside = *aside;
    }
}

bool Journal::writable() const {
    return !d_->readOnly;
}

QString Journal::movedAside() const {
    return movedAside_;
}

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

std::vector<JournalRun> Journal::runs(qint64 offset, qint64 limit) const {
    std::vector<JournalRun> result;
    try {
        SqliteStatement query =
            d_->db->prepare("SELECT number, started, (SELECT count(*) FROM writes WHERE run = number), "
                            "(SELECT count(*) FROM writes WHERE run = number AND state != 2) "
                            "FROM runs ORDER BY number DESC LIMIT ? OFFSET ?");
        query.bind(1, limit).bind(2, offset);
        SqliteStatement names =
            d_->db->prepare("SELECT archive FROM writes WHERE run = ? GROUP BY archive ORDER BY min(id)");
        while (query.step()) {
            JournalRun run;
            run.number = query.integer(0);
            run.when = QDateTime::fromMSecsSinceEpoch(query.integer(1)).toLocalTime();
            run.fileCount = int(query.integer(2));
            run.undone = run.fileCount > 0 && query.integer(3) == 0;
            names.reset();
            names.bind(1, run.number);
            while (names.step())
                run.archives.append(textFromBytes(names.bytes(0)));
            result.push_back(std::move(run));
        }
    } catch (const SqliteFailure&) {
        throw Exception(journalFailureText());
    }
    return result;
}

qint64 Journal::runCount() const {
    try {
        SqliteStatement query = d_->db->prepare("SELECT count(*) FROM runs");
        query.step();
        return query.integer(0);
    } catch (const SqliteFailure&) {
        throw Exception(journalFailureText());
    }
}

std::vector<JournalFile> Journal::files(qint64 runNumber) const {
    std::vector<JournalFile> result;
    try {
        SqliteStatement query = d_->db->prepare(
            "SELECT archive, entry, kind_folder, destination, replaced, store_copy, state FROM writes "
            "WHERE run = ? ORDER BY id");
        query.bind(1, runNumber);
        while (query.step()) {
            JournalFile file;
            file.archive = textFromBytes(query.bytes(0));
            file.entry = textFromBytes(query.bytes(1));
            file.kindFolder = textFromBytes(query.bytes(2));
            file.destination = textFromBytes(query.bytes(3));
            file.replaced = query.integer(4) != 0;
            file.storeCopy = query.integer(5) != 0;
            file.undone = query.integer(6) == int(WriteState::Undone);
            result.push_back(std::move(file));
        }
    } catch (const SqliteFailure&) {
        throw Exception(journalFailureText());
    }
    return result;
}

qint64 Journal::spaceUsed() const {
    qint64 total = d_->kept.bytesOnDisk();
    for (const char* suffix : {"", "-wal", "-shm"})
        total += sizeOnDisk(d_->databasePath + suffix);
    return total;
}

} // namespace ostrilo
