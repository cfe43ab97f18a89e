// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/exception.h"
#include "history/journal_removal.h"
#include "history/journal_writers.h"
#include "history/live_write.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ostrilo {

// One file a run wrote: into a kind folder of the PostPet folder, or a snack
// copied into the store folder.
struct JournalFile {
    QString archive;     // the archive's path, as name_text keeps it
    QString entry;       // the entry's listed name
    QString kindFolder;  // the kind folder's name; empty for a snack copy
    QString destination; // the written file's full path, as name_text keeps it
    bool replaced = false;
    // The write left no file where one stood: a removal's, when no earlier
    // file came back in its place.
    bool removed = false;
    bool storeCopy = false;
    bool undone = false;
};

// One run, as the history lists it.
struct JournalRun {
    qint64 number = 0; // grows with time
    QDateTime when;    // local time
    QStringList archives;
    int fileCount = 0;
    bool undone = false; // every file of the run has been taken back
    RunKind kind = RunKind::Install;
};

// What an undo did with each file of the run.
struct UndoStep {
    enum class Outcome {
        Restored,     // the bytes that stood before the run are back
        Removed,      // the run created the file; it is gone again
        KeptByLater,  // a later run replaced it since; that run now undoes to what stood before this one
        LeftChanged,  // changed since by something else: left alone, can be undone later
        Failed,       // could not be done now (reason); nothing lost, can be run again
        AlreadyUndone // an earlier undo took it back
    };
    QString destination;
    Outcome outcome = Outcome::Failed;
    QString reason; // why, for Failed
};

// One file a run is about to write, as the extraction run hands it over.
struct PlannedWrite {
    QString archive;
    QString entry;
    QString kindFolder; // empty for a snack copy
    QString destination;
    bool storeCopy = false;
};

// How long a step waits for a file another copy of the program is writing,
// undoing or forgetting, and what it says meanwhile: `waiting` is called
// once, after `sayAfter`, with the file's path as file-system bytes. A wait
// never goes past `limit`, nor past `until` when that is set (a command's
// waits, all together); the step then gives up with nothing changed and
// busyText() as its reason.
struct JournalWait {
    std::chrono::milliseconds limit{110000};
    std::chrono::milliseconds sayAfter{2000};
    std::chrono::steady_clock::time_point until{};
    std::function<void(const QByteArray& file)> waiting;
};

// Why a step gave up: another copy of the program held the file too long.
QString busyText();

// What beginWrite throws when it gave up so (its message is busyText()):
// the file is another copy's for now, and nothing about it went wrong.
class JournalBusy : public Exception {
public:
    JournalBusy() : Exception(busyText()) {}
};

struct UndoResult {
    std::vector<UndoStep> steps;
    // True when every file of the run is taken back (or was already).
    bool complete() const;
};

// The record of every run: what each run wrote and what stood there before,
// with the replaced bytes kept, so that any run can be taken back. An
// embedded SQLite database and a folder of kept files named by their digest.
// Failures are raised as Exception with a message for the user. One thread
// at a time uses a Journal (its statements are kept between calls); another
// thread opens a Journal of its own.
class Journal {
public:
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // $XDG_DATA_HOME/Halgarth/Ostrilo (~/.local/share/Halgarth/Ostrilo).
    static QString defaultFolder();

    // Opens the journal in `folder`, creating it when missing, and settles
    // what a run or an undo cut short left, from the files on disk. A damaged
    // journal is moved aside with its kept files and a new one started
    // (movedAside() says where it went). Null when the journal cannot be used
    // (from a newer version; damaged while another copy has it open), with the
    // reason in `whyUnavailable`. One that cannot be written, or one of the
    // earlier release's layout while another copy (perhaps of that release)
    // has it open, is opened for reading only, with the reason in
    // `whyUnavailable` and writable() false. The check of every page is made
    // here after a session that did not close the journal, else before the
    // first change.
    static std::unique_ptr<Journal> open(const QString& folder, QString& whyUnavailable);

    bool writable() const;
    // Where this opening moved a damaged journal; empty when it did not.
    QString movedAside() const;

    // Runs, newest first, `limit` of them from the `offset`-th.
    std::vector<JournalRun> runs(qint64 offset, qint64 limit) const;
    qint64 runCount() const;
    // The files of one run, in the order they were written.
    std::vector<JournalFile> files(qint64 runNumber) const;
    // Who wrote the files in these folders (and their subfolders), by every
    // finished write that left a file there.
    JournalWriters writersIn(const QStringList& folders) const;

    // Takes one run back; may be run again after a partial failure. Raises
    // Exception when the run is no longer in the journal (forgotten meanwhile,
    // perhaps by another copy of the program).
    UndoResult undo(qint64 runNumber);

    // Forgets runs, giving how many were forgotten: what is forgotten can no
    // longer be undone on its own. A forgotten file's change joins the
    // earlier live run that wrote the same file, so that undoing every live
    // run still ends with what stood before the first of them; an undo that
    // was waiting on the forgotten run goes on waiting on the next run of
    // that file, or, with none, or when something else changed the file
    // before that run, its run is reopened (runsReopened()). Kept
    // bytes no record needs any more are deleted.
    qint64 forgetRun(qint64 runNumber);
    qint64 forgetBefore(const QDateTime& when);
    // The runs the last forget reopened: their undo was waiting on a run
    // that is now forgotten, and must be done again.
    std::vector<qint64> runsReopened() const;

    // How long the steps that follow wait for another copy; the window asks
    // for a short wait, so that it never stops answering.
    void setWait(JournalWait wait);

    // The journal's contract (journal_contract.h) checked against the
    // database, the kept files and the locks: each broken promise, said;
    // empty when all hold. For the tests, and for a look at a user's journal.
    QStringList checkJournal() const;

    // Bytes the database and the kept files take on disk.
    qint64 spaceUsed() const;

    // Recording, as the extraction run does it around each file it writes;
    // each step is one transaction, so a run cut short at any point leaves a
    // journal the next open() reconciles with the files on disk.
    //
    // Keeps whatever stands at the destination and records the write as
    // pending. `run` is 0 until the run has recorded a file: its record is
    // made with its first file and `run` set to its number. Raises Exception
    // when the old bytes cannot be kept; the write must not happen then.
    qint64 beginWrite(qint64& run, const PlannedWrite& write);
    // The write happened: what now stands at the destination is recorded.
    void finishWrite(qint64 write);
    // The write failed: the record goes, with kept bytes no other record
    // needs, unless the destination did change after all; then it is kept
    // as done.
    void abandonWrite(qint64 write);

    // What is installed, and its removal (journal_live_writes.cpp,
    // journal_removal.cpp). A removal and a put-back are runs like any
    // other: each file's change is a write, undone by undo().
    //
    // Every write of a live run not taken back, by destination, oldest first.
    std::vector<LiveWrite> liveWrites() const;
    std::vector<LiveWrite> liveWritesAt(const QString& destination) const;
    RunKind runKind(qint64 runNumber) const;
    // Removes files, each judged by judgeRemoval() on the file as it is
    // while its destination is held, so no run or undo comes between. A
    // file's bytes are kept before it goes; a failure leaves it in place or
    // kept and recorded, and the step says which.
    RemovalResult remove(const std::vector<RemovalRequest>& requests);
    // Copies snacks from the store folder into `snackFolder` where no file
    // of their name stands.
    PutBackResult putBack(const QStringList& storeCopies, const QString& snackFolder);

    // The journal's insides, shared by its own source files only.
    struct Impl;

private:
    explicit Journal(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d_;
    QString movedAside_;
    std::vector<qint64> reopened_;
};

} // namespace ostrilo
