// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/installed/file_digests.h"

#include "base/name_text.h"
#include "history/file_state.h"

#include <QElapsedTimer>
#include <QThread>
#include <utility>
#include <vector>

namespace ostrilo {
namespace {

// A batch is told after this long at most, so the first states show soon.
constexpr int kBatchMilliseconds = 50;

BytesNow bytesAt(const QString& path) {
    const FileState state = fileStateAt(bytesFromText(path));
    BytesNow now;
    switch (state.kind) {
    case FileState::Kind::Absent:
        now.kind = BytesNow::Kind::Absent;
        break;
    case FileState::Kind::File:
        now.kind = BytesNow::Kind::File;
        now.digest = state.digest;
        break;
    case FileState::Kind::Other:
        now.kind = BytesNow::Kind::Unreadable;
        break;
    }
    return now;
}

} // namespace

std::optional<QString> BytesNow::digestOrAbsent() const {
    if (kind == Kind::File)
        return digest;
    return std::nullopt;
}

FileDigests::FileDigests(QObject* parent) : QObject(parent) {}

FileDigests::~FileDigests() {
    stop();
}

void FileDigests::stop() {
    if (stopFlag_)
        stopFlag_->store(true);
    if (thread_) {
        // A file is read in pieces and the flag looked at between files:
        // the wait is for one file at most.
        thread_->wait();
        delete thread_;
        thread_ = nullptr;
    }
}

void FileDigests::read(const QStringList& paths) {
    stop();
    known_.clear();
    pending_ = paths.size();
    auto stopFlag = std::make_shared<std::atomic<bool>>(false);
    stopFlag_ = stopFlag;
    // This object outlives the thread (stop() waits for it), and a call
    // queued to it goes with it.
    FileDigests* self = this;
    thread_ = QThread::create([paths, stopFlag, self] {
        std::vector<std::pair<QString, BytesNow>> batch;
        QElapsedTimer sinceTold;
        sinceTold.start();
        const auto tell = [&] {
            if (batch.empty())
                return;
            // Told on the owner's thread, unless it stopped this read since.
            QMetaObject::invokeMethod(
                self,
                [self, stopFlag, batch = std::exchange(batch, {})] {
                    if (stopFlag->load())
                        return;
                    for (const auto& [path, now] : batch)
                        self->known_.insert(path, now);
                    self->pending_ -= qsizetype(batch.size());
                    emit self->batchRead();
                },
                Qt::QueuedConnection);
            sinceTold.restart();
        };
        for (const QString& path : paths) {
            if (stopFlag->load())
                return;
            batch.emplace_back(path, bytesAt(path));
            if (sinceTold.elapsed() >= kBatchMilliseconds)
                tell();
        }
        tell();
    });
    thread_->start();
}

BytesNow FileDigests::at(const QString& path) const {
    return known_.value(path);
}

} // namespace ostrilo
