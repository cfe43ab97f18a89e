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
    qint64 run = 0;
    try {
        SqliteTransaction transaction(*d_->db);
        run = startRunOfKind(*d_->db, RunKind::Removal);
        transaction.commit();
    } catch (const SqliteFailure&) {
        throw Exception(journalFailureText());
    }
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
            const qint64 write = beginWrite(run, removalWrite(request, first.verdict));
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
    try {
        dropRunIfEmpty(*d_->db, run);
        result.run = runKindOf(*d_->db, run) == RunKind::Removal ? run : 0;
    } catch (const SqliteFailure&) {
        result.run = run;
    }
    return result;
}

PutBackResult Journal::putBack(const QStringList& storeCopies, const QString& snackFolder) {
    if (d_->readOnly)
        throw Exception(journalFailureText());
    PutBackResult result;
    qint64 run = 0;
    try {
        SqliteTransaction transaction(*d_->db);
        run = startRunOfKind(*d_->db, RunKind::PutBack);
        transaction.commit();
    } catch (const SqliteFailure&) {
        throw Exception(journalFailureText());
    }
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
                beginWrite(run, {copy, name, nameInFolder(snackFolder), destination, false});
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
    try {
        dropRunIfEmpty(*d_->db, run);
        result.run = runKindOf(*d_->db, run) == RunKind::PutBack ? run : 0;
    } catch (const SqliteFailure&) {
        result.run = run;
    }
    return result;
}

} // namespace ostrilo
