// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/exception.h"
#include "base/file_copy.h"
#include "base/file_placement.h"
#include "base/name_text.h"
#include "base/paths.h"
#include "history/file_state.h"
#include "history/journal.h"
#include "history/journal_impl.h"
#include "history/provenance.h"
#include "history/run_kinds.h"

#include <QCoreApplication>
#include <cerrno>
#include <unistd.h>

namespace ostrilo {
namespace {

using Outcome = RemovalStep::Outcome;

RemovalStepWatch stepWatch = nullptr;

void reached(const char* step, const QString& partial = QString()) {
    if (stepWatch)
        stepWatch(step, partial);
}

QString nameInFolder(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// What stands at the destination, judged against the live writes there.
struct Judged {
    FileState now;
    RemovalVerdict verdict;
};

Judged judge(const Journal& journal, const RemovalRequest& request) {
    Judged judged;
    judged.now = fileStateAt(bytesFromText(request.destination));
    if (judged.now.kind != FileState::Kind::Other)
        judged.verdict = judgeRemoval(journal.liveWritesAt(request.destination), judged.now.digestOrAbsent(),
                                      request.ofWrite);
    return judged;
}

// The step for a file that is not removed; nothing for one that is.
std::optional<RemovalStep> refusal(const RemovalRequest& request, const Judged& judged) {
    RemovalStep step;
    step.destination = request.destination;
    if (judged.verdict.origin.writer)
        step.writerRun = judged.verdict.origin.writer->run;
    if (judged.now.kind == FileState::Kind::Other) {
        step.reason = judged.now.error
                          ? fileErrorText(judged.now.error)
                          : QCoreApplication::translate("Journal", "ファイルではないものがあります");
        return step;
    }
    switch (judged.verdict.kind) {
    case RemovalVerdict::Kind::Remove:
        return std::nullopt;
    case RemovalVerdict::Kind::Ask:
        if (request.agreedDigest && *request.agreedDigest == judged.now.digest)
            return std::nullopt;
        step.outcome = Outcome::NeedsAgreement;
        return step;
    case RemovalVerdict::Kind::Gone:
        step.outcome = Outcome::Gone;
        return step;
    case RemovalVerdict::Kind::NotThisWrites:
        step.outcome = Outcome::OtherRunsFile;
        return step;
    }
    return step;
}

// The record of a removal names the file as the write it takes back did.
PlannedWrite removalWrite(const RemovalRequest& request, const RemovalVerdict& verdict) {
    PlannedWrite write;
    write.destination = request.destination;
    write.kindFolder = request.kindFolder;
    write.storeCopy = request.kindFolder.isEmpty();
    if (verdict.origin.writer) {
        write.archive = verdict.origin.writer->archive;
        write.entry = verdict.origin.writer->entry;
    } else {
        write.entry = nameInFolder(request.destination);
    }
    return write;
}

// Unlinks the file, or puts the earlier file back over it from the bytes the
// journal keeps; 0 or the errno.
int change(const Journal::Impl& d, const RemovalVerdict& verdict, const QByteArray& destination,
           qint64 write) {
    if (!verdict.comesBack) {
        if (::unlink(destination.constData()) != 0 && errno != ENOENT)
            return errno;
        return syncFolder(folderOfPath(destination));
    }
    const std::optional<WriteRecord> credited = d.record(verdict.origin.writer->id);
    if (!credited || !credited->before || credited->before->digest != *verdict.comesBack)
        return EAGAIN;
    return d.kept.restore(*credited->before, destination, undoPartialName(write));
}

// The run a removal or a put-back records its writes in: made by its first
// write, as an install's is, and its kind recorded at once. A write that was
// abandoned may take the run away with it; the next one makes another.
class RunOfKind {
public:
    RunOfKind(SqliteDatabase& db, RunKind kind) : db_(db), kind_(kind) {}
    qint64 number = 0;

    // A write was begun in `number`.
    void made() {
        if (number == marked_)
            return;
        try {
            recordRunKind(db_, number, kind_);
            marked_ = number;
        } catch (const SqliteFailure&) {
            // Listed as an install; its writes undo the same.
        }
    }
    // The run, when it still holds a write; else 0.
    qint64 standing() const {
        try {
            return number != 0 && runExists(db_, number) ? number : 0;
        } catch (const SqliteFailure&) {
            return number;
        }
    }

private:
    SqliteDatabase& db_;
    RunKind kind_;
    qint64 marked_ = 0;
};

} // namespace

void watchRemovalSteps(RemovalStepWatch watch) {
    stepWatch = watch;
}

bool RemovalResult::complete() const {
    for (const RemovalStep& step : steps)
        if (step.outcome != Outcome::Removed && step.outcome != Outcome::EarlierBack &&
            step.outcome != Outcome::Gone)
            return false;
    return true;
}

RemovalResult Journal::remove(const std::vector<RemovalRequest>& requests) {
    if (d_->readOnly)
        throw Exception(journalFailureText());
    RemovalResult result;
    RunOfKind run(*d_->db, RunKind::Removal);
    for (const RemovalRequest& request : requests) {
        RemovalStep step;
        step.destination = request.destination;
        // Set once the file itself has changed: a failure after it leaves
        // the change recorded, or settled from the disk at the next opening.
        bool changed = false;
        try {
            // A first look spares keeping a file that stays anyway.
            const Judged first = judge(*this, request);
            if (const std::optional<RemovalStep> refused = refusal(request, first)) {
                result.steps.push_back(*refused);
                continue;
            }
            const qint64 write = beginWrite(run.number, removalWrite(request, first.verdict));
            run.made();
            // Held now: judged again on what stands there while nobody else
            // may change it.
            const Judged held = judge(*this, request);
            std::optional<RemovalStep> refused = refusal(request, held);
            if (!refused &&
                (held.now.digest != first.now.digest || held.verdict.comesBack != first.verdict.comesBack)) {
                refused = RemovalStep();
                refused->destination = request.destination;
                refused->reason = QCoreApplication::translate("Journal", "確かめている間に変わりました");
            }
            if (refused) {
                abandonWrite(write);
                result.steps.push_back(*refused);
                continue;
            }
            const QByteArray destination = bytesFromText(request.destination);
            reached("kept");
            reached("changing", held.verdict.comesBack
                                    ? textFromBytes(folderOfPath(destination) + '/' + undoPartialName(write))
                                    : QString());
            if (const int error = change(*d_, held.verdict, destination, write)) {
                abandonWrite(write);
                step.reason = fileErrorText(error);
                step.leftInPlace = fileStateAt(destination).is(held.now.digestOrAbsent());
                result.steps.push_back(step);
                continue;
            }
            changed = true;
            reached("changed");
            finishWrite(write);
            step.outcome = held.verdict.comesBack ? Outcome::EarlierBack : Outcome::Removed;
        } catch (const Exception& failure) {
            step.outcome = Outcome::Failed;
            step.reason = failure.message();
            step.leftInPlace = !changed;
        } catch (const SqliteFailure&) {
            step.outcome = Outcome::Failed;
            step.reason = journalFailureText();
            step.leftInPlace = !changed;
        }
        result.steps.push_back(step);
    }
    result.run = run.standing();
    return result;
}

PutBackResult Journal::putBack(const QStringList& storeCopies, const QString& snackFolder) {
    if (d_->readOnly)
        throw Exception(journalFailureText());
    PutBackResult result;
    RunOfKind run(*d_->db, RunKind::PutBack);
    for (const QString& copy : storeCopies) {
        PutBackStep step;
        step.storeCopy = copy;
        const QString name = nameInFolder(copy);
        const QString destination = joinPath(snackFolder, name);
        const auto taken = [&] {
            return fileStateAt(bytesFromText(destination)).kind != FileState::Kind::Absent;
        };
        try {
            if (taken()) {
                step.outcome = PutBackStep::Outcome::NameTaken;
                result.steps.push_back(step);
                continue;
            }
            const qint64 write =
                beginWrite(run.number, {copy, name, nameInFolder(snackFolder), destination, false});
            run.made();
            // Held now: a file that came meanwhile is not replaced.
            if (taken()) {
                abandonWrite(write);
                step.outcome = PutBackStep::Outcome::NameTaken;
            } else if (!copyFileReplacing(copy, destination)) {
                abandonWrite(write);
                step.reason = QCoreApplication::translate("Journal", "おやつの複製を戻せません");
            } else {
                finishWrite(write);
                step.outcome = PutBackStep::Outcome::PutBack;
            }
        } catch (const Exception& failure) {
            step.reason = failure.message();
        }
        result.steps.push_back(step);
    }
    result.run = run.standing();
    return result;
}

} // namespace ostrilo
