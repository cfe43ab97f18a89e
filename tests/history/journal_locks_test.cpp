// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "archiver/zip_fixtures.h"
#include "history/journal_locks.h"
#include "support/odd_names.h"

#include <QDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

using namespace std::chrono_literals;

// Two copies' locks on one folder: each its own open files, as two
// processes have.
class JournalLocksTest : public testing::Test {
protected:
    QByteArray folder() const { return QFile::encodeName(scratch.path() + "/locks"); }
    test::ScratchDir scratch;
    JournalLocks one{folder()};
    JournalLocks two{folder()};
};

// The SHA-256 of these two keys begin with the same five bytes: a lock per
// 40-bit hash of the key gave both one lock, so one held the other.
TEST_F(JournalLocksTest, KeysWhoseHashesBeginAlikeDoNotShareALock) {
    const QByteArray first = "file:/pp/825209.pac";
    const QByteArray second = "file:/pp/2832562.pac";
    ASSERT_TRUE(one.lock(first));
    EXPECT_TRUE(two.tryLock(second));
    EXPECT_FALSE(two.tryLock(first));
    one.unlock(first);
    EXPECT_TRUE(two.tryLock(first));
    two.unlock(first);
    two.unlock(second);
    EXPECT_TRUE(QDir(QFile::decodeName(folder())).isEmpty()) << "free keys leave no lock files";
}

// A holder may take its key again (a write's destination by its own undo);
// the key is free only once each taking is given back.
TEST_F(JournalLocksTest, AKeyTakenTwiceByItsHolderIsFreeWhenGivenBackTwice) {
    const QByteArray key = "file:/pp/a.pac";
    ASSERT_TRUE(one.lock(key));
    ASSERT_TRUE(one.lock(key));
    one.unlock(key);
    EXPECT_FALSE(two.tryLock(key));
    one.unlock(key);
    EXPECT_TRUE(two.tryLock(key));
}

// A wait for a held key says once that it waits, naming the file, and ends
// at its limit with nothing held.
TEST_F(JournalLocksTest, AWaitForAHeldKeySaysSoOnceAndEndsAtItsLimit) {
    const QByteArray key = "file:/pp/a.pac";
    ASSERT_TRUE(one.lock(key));
    QList<QByteArray> said;
    two.setWait({200ms, 20ms, {}, [&](const QByteArray& file) { said.append(file); }});
    EXPECT_FALSE(two.lock(key));
    EXPECT_EQ(errno, EWOULDBLOCK);
    EXPECT_EQ(said, QList<QByteArray>{"/pp/a.pac"});
    const LockHold hold(two, key);
    EXPECT_FALSE(hold.held());
    EXPECT_TRUE(hold.busy());
}

} // namespace
} // namespace ostrilo
