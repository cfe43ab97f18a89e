// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "history/journal.h"

#include "base/exception.h"
#include "base/file_placement.h"
#include "base/name_text.h"
#include "base/paths.h"
#include "history/file_state.h"
#include "history/journal_impl.h"

#include <QCoreApplication>
#include <QDir>
#include <QSet>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrilo {
namespace {

// The layout this program writes; a journal of a higher number comes from a
// newer Ostrilo and is left alone.
constexpr qint64 kSchemaVersion = 1;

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

// How prepare() leaves the journal. In open(), Newer and NotWritable end the attempt at once with
// a message, while Damaged may be answered by moving the files aside and trying once more.
enum class Opening { Ready, Damaged, Newer, NotWritable };

// The lock file's one byte: whether the last session closed the journal.
constexpr char kOpen = 'o';
constexpr char kClosed = 'c';

// Gives 0 when there is no byte to read, as in a lock file just created, or when the read fails.
// Since 0 is not kClosed, open() then has the kept files looked through as it does after a session
// cut short.
char readMark(int fd) {
    char mark = 0;
    return ::pread(fd, &mark, 1, 0) == 1 ? mark : 0;
}

void writeMark(int fd, char mark) {
    ::pwrite(fd, &mark, 1, 0);
}

// Everything else SQLite raises, such as a busy database or a failing disk, is not damage: open()
// must not move a sound journal aside for it, so it counts as NotWritable there.
bool isDamage(const SqliteFailure& failure) {
    return failure.primaryCode() == SQLITE_NOTADB || failure.primaryCode() == SQLITE_CORRUPT;
}

// Makes each folder from the top down: for "/a/b" the first slash looked for is at 2, giving "/a",
// and the next search finds none, giving the whole path. The search starts at 1 so that the root
// is not tried. EEXIST also comes back for a plain file of that name, so success does not prove
// that a folder stands there; writableFolder() checks that.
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

// Both permissions are needed: writing and searching the folder together allow files to be
// created, renamed and deleted in it.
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
    // SQLite gives 0 for a database that never had the number set, so 0 means a new file or one
    // that belongs to something else; the count of tables below tells these two apart.
    const qint64 found = singleNumber(db, "PRAGMA user_version");
    if (found > kSchemaVersion)
        return Opening::Newer;
    if (found == 0) {
        // Only a database without tables takes this; it lets a forget give
        // the room of its rows back.
        db.execute("PRAGMA auto_vacuum = INCREMENTAL");
        // The tables and the version number are committed together. A stop before the commit
        // leaves version 0 and no tables, which the next opening sets up afresh.
        SqliteTransaction transaction(db);
        // A database of something else is no journal to write into.
        if (singleNumber(db, "SELECT count(*) FROM sqlite_master") != 0)
            return Opening::Damaged;
        db.execute(kSchema);
        transaction.commit();
    }
    {
        SqliteStatement mode = db.prepare("PRAGMA journal_mode = WAL");
        if (!mode.step() || mode.text(0).value_or(QString()) != QLatin1String("wal"))
            return Opening::NotWritable;
    }
    // In WAL mode this syncs the log at each commit, so a record is on disk before the file change
    // that relies on it. SQLite does not store the setting in the database, so it is made at every
    // opening.
    db.execute("PRAGMA synchronous = FULL");
    // A journal of this version lacking its tables is damaged.
    db.prepare("SELECT number, started FROM runs LIMIT 0").run();
    db.prepare("SELECT id, run, archive, entry, kind_folder, destination, store_copy, replaced, before, "
               "after, state FROM writes LIMIT 0")
        .run();
    return Opening::Ready;
}

// The damaged journal and its kept files go aside under one suffix, for
// whoever wants to look at them: nothing is deleted.
bool moveAside(const QByteArray& folder) {
    const QByteArray suffix =
        ".damaged-" + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss")).toLatin1();
    // The log files go before the database: a stop in between must not leave an old log beside a
    // new database of the same name. A name that is missing is passed over, as the log files often
    // are.
    for (const char* name : {"journal.sqlite-wal", "journal.sqlite-shm", "journal.sqlite", "kept"}) {
        const QByteArray from = folder + '/' + name;
        if (::rename(from.constData(), (from + suffix).constData()) != 0 && errno != ENOENT)
            return false;
    }
    // The new journal needs an empty folder for its kept files, and the sync puts the renames on
    // disk before anything new is built on them.
    return makeFolders(folder + "/kept") && syncFolder(folder) == 0;
}

// Counts the room allocated, not the length: st_blocks is in units of 512 bytes whatever the file
// system's block size, so a file of one byte that occupies 8 blocks counts as 4096. A missing file
// counts as 0.
qint64 sizeOnDisk(const QByteArray& path) {
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : 0;
}

} // namespace

// The flag is set only once the mark has been synced, so after a failed sync the next call tries
// again. It needs `lock`, which open() hands over after reconcile() has run.
void Journal::Impl::markOpenOnDisk() {
    if (markedOpen)
        return;
    writeMark(lock->get(), kOpen);
    markedOpen = ::fdatasync(lock->get()) == 0;
}

QString journalFailureText() {
    return QCoreApplication::translate("Journal", "履歴を読み書きできません");
}

// Several errno values share one message: a full disk, a file too large and a used-up quota all
// read as lack of room. EBADMSG stands for kept bytes that are damaged, and gets a text of its
// own.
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

// KeptByLater counts as taken back, because the later run now holds what stood before this one. A
// result without steps is complete.
bool UndoResult::complete() const {
    for (const UndoStep& step : steps)
        if (step.outcome == UndoStep::Outcome::LeftChanged || step.outcome == UndoStep::Outcome::Failed)
            return false;
    return true;
}

Journal::Journal(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}

// The session holds the lock shared, and turning that into an exclusive lock succeeds only when no
// other session holds it. If one does, the mark stays as it is and is left to that session.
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

// Order matters here: the folders, then the lock, then the database, so that the lock is held
// before the database is touched. A session that is alone keeps the exclusive lock through setup
// and reconciling and then shares it.
std::unique_ptr<Journal> Journal::open(const QString& folder, QString& whyUnavailable) {
    whyUnavailable.clear();
    const QString notWritable = QCoreApplication::translate("Journal", "履歴のフォルダに書き込めません") +
                                QLatin1Char('\n') + displayText(folder);
    const QByteArray base = bytesFromText(folder);
    if (!makeFolders(base) || !makeFolders(base + "/kept") || !writableFolder(base) ||
        !writableFolder(base + "/kept")) {
        whyUnavailable = notWritable;
        return nullptr;
    }
    auto lock = std::make_unique<FileDescriptor>(
        ::open((base + "/journal.lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (lock->get() < 0) {
        whyUnavailable = notWritable;
        return nullptr;
    }
    // Alone, this process may settle what a run cut short left pending: no
    // other is in the middle of a write.
    const bool alone = ::flock(lock->get(), LOCK_EX | LOCK_NB) == 0;
    // This waits while another session holds the lock exclusively, so a journal still being set up
    // or reconciled is not opened halfway.
    if (!alone)
        ::flock(lock->get(), LOCK_SH);
    const QByteArray databasePath = base + "/journal.sqlite";
    // Runs at most twice: a first attempt that finds damage moves the files aside, and the second
    // starts on an empty folder. Damage found again ends it.
    for (int attempt = 0;; ++attempt) {
        Opening opening = Opening::Damaged;
        std::unique_ptr<SqliteDatabase> db;
        try {
            db = std::make_unique<SqliteDatabase>(databasePath);
            opening = prepare(*db);
            if (opening == Opening::Ready) {
                auto impl = std::make_unique<Impl>(base, std::move(db));
                // A SqliteFailure raised while reconciling lands in the same catch as one from
                // prepare(), so damage first met there also leads to moving the journal aside.
                if (alone) {
                    // Only a session that ended without closing its journal
                    // can have left kept bytes behind.
                    impl->reconcile(readMark(lock->get()) != kClosed);
                    // Written after reconciling: if a sweep is cut short, the old mark still says
                    // the journal was not closed, and the next opening sweeps again.
                    writeMark(lock->get(), kOpen);
                    ::flock(lock->get(), LOCK_SH);
                }
                impl->lock = std::move(lock);
                return std::unique_ptr<Journal>(new Journal(std::move(impl)));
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
            whyUnavailable = notWritable;
            return nullptr;
        case Opening::Damaged:
        case Opening::Ready:
            break;
        }
        // The connection must be closed before its files are renamed. When others have the journal
        // open, their files are not moved from under them, and the journal is reported as unusable
        // instead.
        db.reset();
        if (attempt > 0 || !alone || !moveAside(base)) {
            whyUnavailable = QCoreApplication::translate("Journal", "履歴が壊れていて使えません");
            return nullptr;
        }
    }
}

// Run by a session that holds the lock alone. It first settles each pending write from the disk,
// then drops runs left without writes, and last, if asked, deletes kept bytes that no record
// needs.
void Journal::Impl::reconcile(bool sweepKept) {
    // The numbers are gathered first because settle() deletes and changes the very rows this query
    // walks over.
    std::vector<qint64> pending;
    SqliteStatement query = db->prepare("SELECT id FROM writes WHERE state = 0 ORDER BY id");
    while (query.step())
        pending.push_back(query.integer(0));
    for (const qint64 write : pending)
        settle(write);
    if (!pending.empty()) {
        SqliteTransaction transaction(*db);
        db->execute("DELETE FROM runs WHERE NOT EXISTS (SELECT 1 FROM writes WHERE run = runs.number)");
        transaction.commit();
    }
    if (!sweepKept)
        return;
    // Kept bytes no record names: a keep whose record was never committed,
    // or a release cut short.
    QSet<QString> wanted;
    // State 2 is an undone write, whose old bytes are already back in place, so it no longer holds
    // on to its kept copy. Pending and finished writes do.
    SqliteStatement needs =
        db->prepare("SELECT DISTINCT before FROM writes WHERE state != 2 AND before IS NOT NULL");
    while (needs.step())
        wanted.insert(needs.text(0).value_or(QString()));
    for (const QString& digest : kept.digests(true))
        if (!wanted.contains(digest))
            kept.remove(digest);
}

// Decides by what stands at the destination now. If it matches `before`, the write changed nothing
// and its record goes: with `before` NULL, that is when no file is there. Otherwise, say when a
// file now stands there, its digest becomes `after` and the write counts as finished. A write that
// is not pending is left alone.
void Journal::Impl::settle(qint64 write) {
    SqliteStatement query = db->prepare("SELECT destination, before FROM writes WHERE id = ? AND state = 0");
    query.bind(1, write);
    if (!query.step())
        return;
    const QByteArray destination = query.bytes(0);
    const std::optional<QString> before = query.text(1);
    const FileState now = fileStateAt(destination);
    if (now.is(before)) {
        {
            // The deletion is committed before the kept bytes are released. The other way round, a
            // stop in between would leave a record whose old bytes are gone.
            SqliteTransaction transaction(*db);
            db->prepare("DELETE FROM writes WHERE id = ?").bind(1, write).run();
            transaction.commit();
        }
        releaseUnneeded(before);
        return;
    }
    SqliteTransaction transaction(*db);
    db->prepare("UPDATE writes SET after = ?, state = 1 WHERE id = ?")
        .bindText(1, now.digestOrAbsent())
        .bind(2, write)
        .run();
    transaction.commit();
}

// Kept files are named by digest, so several writes may share one; a single write not undone is
// enough to hold it.
bool Journal::Impl::needed(const QString& digest) const {
    SqliteStatement query = db->prepare("SELECT 1 FROM writes WHERE before = ? AND state != 2 LIMIT 1");
    query.bindText(1, digest);
    return query.step();
}

void Journal::Impl::releaseUnneeded(const std::optional<QString>& digest) {
    if (digest && !needed(*digest))
        kept.remove(*digest);
}

std::vector<JournalRun> Journal::runs(qint64 offset, qint64 limit) const {
    std::vector<JournalRun> result;
    try {
        // The two counts are all writes of the run and those not undone; the run is undone when
        // the second is 0.
        SqliteStatement query =
            d_->db->prepare("SELECT number, started, (SELECT count(*) FROM writes WHERE run = number), "
                            "(SELECT count(*) FROM writes WHERE run = number AND state != 2) "
                            "FROM runs ORDER BY number DESC LIMIT ? OFFSET ?");
        query.bind(1, limit).bind(2, offset);
        // Grouping names each archive once, and the smallest id puts them in the order in which
        // the run first wrote from them. The statement is prepared once and reset for each run.
        SqliteStatement names =
            d_->db->prepare("SELECT archive FROM writes WHERE run = ? GROUP BY archive ORDER BY min(id)");
        while (query.step()) {
            JournalRun run;
            run.number = query.integer(0);
            run.when = QDateTime::fromMSecsSinceEpoch(query.integer(1)).toLocalTime();
            run.fileCount = int(query.integer(2));
            // Without the first condition a run with no writes would count as undone, since it has
            // none left to undo.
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

// A run number that is not in the journal gives an empty list, not an exception.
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

namespace {

// Forgets the finished records `where` picks (its one parameter bound to
// `value`), then their runs once empty, then the kept bytes no one needs.
void forget(Journal::Impl& d, const char* where, qint64 value) {
    // `where` is joined into the SQL text, so it must be a fixed condition from this source;
    // values go through the parameter. Records with state 0 are spared, as their write may still
    // be under way, and a run that has one stays too.
    try {
        // Gathered before the rows go, as afterwards nothing would tell which digests they named.
        QSet<QString> released;
        {
            SqliteTransaction transaction(*d.db);
            SqliteStatement kept = d.db->prepare(
                (QByteArray(
                     "SELECT DISTINCT before FROM writes WHERE state != 0 AND before IS NOT NULL AND ") +
                 where)
                    .constData());
            kept.bind(1, value);
            while (kept.step())
                released.insert(kept.text(0).value_or(QString()));
            d.db->prepare((QByteArray("DELETE FROM writes WHERE state != 0 AND ") + where).constData())
                .bind(1, value)
                .run();
            // Comes after the writes are deleted, both because a run counts as empty only then and
            // because forgetBefore() picks its writes by looking up their runs.
            d.db->execute("DELETE FROM runs WHERE NOT EXISTS (SELECT 1 FROM writes WHERE run = runs.number)");
            transaction.commit();
        }
        // After the commit each digest is checked again, since a record that stays may name the
        // same bytes.
        for (const QString& digest : released)
            d.releaseUnneeded(digest);
        // The room of the deleted rows goes back to the file system.
        d.db->prepare("PRAGMA incremental_vacuum").run();
        // The vacuum's changes go to the log first. This carries them into the database file and
        // cuts the log to zero length, so it has to come last.
        d.db->prepare("PRAGMA wal_checkpoint(TRUNCATE)").run();
    } catch (const SqliteFailure&) {
        throw Exception(journalFailureText());
    }
}

} // namespace

// The number is the difference of two counts, and another session may add runs in between: with 5
// runs, 1 forgotten and 2 added, it would be -1, which is given as 0.
qint64 Journal::forgetRun(qint64 runNumber) {
    const qint64 before = runCount();
    forget(*d_, "run = ?", runNumber);
    return std::max<qint64>(0, before - runCount());
}

// A run started at exactly `when` stays, to the millisecond.
qint64 Journal::forgetBefore(const QDateTime& when) {
    const qint64 before = runCount();
    forget(*d_, "run IN (SELECT number FROM runs WHERE started < ?)", when.toMSecsSinceEpoch());
    return std::max<qint64>(0, before - runCount());
}

// The log files may not exist at the moment and then add nothing.
qint64 Journal::spaceUsed() const {
    qint64 total = d_->kept.bytesOnDisk();
    for (const char* suffix : {"", "-wal", "-shm"})
        total += sizeOnDisk(d_->databasePath + suffix);
    return total;
}

} // namespace ostrilo
