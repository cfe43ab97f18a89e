// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/file_placement.h"
#include "base/name_text.h"
#include "base/paths.h"
#include "history/journal.h"
#include "history/journal_impl.h"
#include "history/journal_schema.h"

#include <QCoreApplication>
#include <QDir>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrilo {
namespace {

// The lock file's one byte: whether the last session closed the journal.
constexpr char kOpen = 'o';
constexpr char kClosed = 'c';
constexpr char kDamaged = 'd';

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

} // namespace

void Journal::Impl::ensureWhole() {
    if (checkedWhole)
        return;
    if (!journalIsWhole(*db)) {
        if (lock)
            writeMark(lock->get(), kDamaged);
        throw SqliteFailure(SQLITE_CORRUPT, "a damaged page in the journal");
    }
    checkedWhole = true;
}

void Journal::Impl::markOpenOnDisk() {
    if (markedOpen)
        return;
    // Damage another copy found stays marked for the next opening.
    if (readMark(lock->get()) != kDamaged)
        writeMark(lock->get(), kOpen);
    markedOpen = ::fdatasync(lock->get()) == 0;
}

Journal::Journal(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}

Journal::~Journal() {
    // The last to close marks the journal closed, so that the next opening
    // need not look through the kept files. Another copy may have died while
    // this one had it open: the last to close looks for what it left first.
    if (!d_->lock || ::flock(d_->lock->get(), LOCK_EX | LOCK_NB) != 0)
        return;
    if (readMark(d_->lock->get()) == kDamaged)
        return;
    if (readMark(d_->lock->get()) != kClosed) {
        try {
            d_->heldWrites.clear();
            d_->reconcile(true, true);
        } catch (const SqliteFailure&) {
            return;
        }
    }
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
            // The earlier layout lists as well: the lookups read only what
            // it has too.
            const qint64 version = singleNumber(*db, "PRAGMA user_version");
            if (version < 1 || version > kJournalSchemaVersion)
                continue;
            db->prepare("SELECT number, started FROM runs LIMIT 0").run();
            db->prepare("SELECT run, archive, entry, kind_folder, destination, store_copy, replaced, after, "
                        "state FROM writes LIMIT 0")
                .run();
            auto impl = std::make_unique<Journal::Impl>(base, std::move(db));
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
    const auto readOnly = [&](const QString& why) -> std::unique_ptr<Journal> {
        whyUnavailable = why;
        std::unique_ptr<Impl> impl = openReadOnly(base);
        return impl ? std::unique_ptr<Journal>(new Journal(std::move(impl))) : nullptr;
    };
    if (!makeFolders(base) || !makeFolders(base + "/kept") || !writableFolder(base) ||
        !writableFolder(base + "/kept"))
        return readOnly(notWritable);
    auto lock = std::make_unique<FileDescriptor>(
        ::open((base + "/journal.lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (lock->get() < 0 || !makeFolders(base + "/locks") || !writableFolder(base + "/locks"))
        return readOnly(notWritable);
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
            qint64 upgradedFrom = 0;
            const char mark = readMark(lock->get());
            // Alone after a session that did not close it, the opening is
            // about to settle what it left: the pages are checked first.
            const bool checkNow = mark == kDamaged || (alone && mark != kClosed);
            opening = prepareJournalSchema(*db, alone, checkNow, upgradedFrom);
            if (opening == Opening::Ready) {
                auto impl = std::make_unique<Impl>(base, std::move(db));
                impl->checkedWhole = checkNow || upgradedFrom != 0;
                // Only a session that ended without closing its journal can
                // have left kept bytes behind.
                impl->reconcile(alone, mark != kClosed);
                if (upgradedFrom == 1)
                    impl->settleEarlierRelease();
                if (alone) {
                    writeMark(lock->get(), kOpen);
                    ::flock(lock->get(), LOCK_SH);
                }
                impl->lock = std::move(lock);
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
            return readOnly(notWritable);
        case Opening::OlderInUse:
            db.reset();
            return readOnly(QCoreApplication::translate(
                "Journal", "以前の版のOstriloが履歴を使っているため、履歴は読むだけにします"));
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

void Journal::setWait(JournalWait wait) {
    d_->locks.setWait(std::move(wait));
}

bool Journal::writable() const {
    return !d_->readOnly;
}

QString Journal::movedAside() const {
    return movedAside_;
}

} // namespace ostrilo
