// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/settings_writer.h"

#include "base/exception.h"
#include "base/name_text.h"
#include "settings/settings_key.h"
#include "settings/whole_file.h"

#include <QCoreApplication>
#include <QStringList>
#include <utility>

namespace ostrilo {
namespace {

// Passes values on to the settings file and queues them while that file is locked. write() tries
// at once when nothing is queued; a Busy answer puts the value in waiting_, starts timer_ and
// emits heldUp(). Each timeout runs retry(), which works from the front of the queue until it is
// empty or meets the lock again, and giveUp() ends the wait when triesLeft_ runs out.
constexpr int kRetryMilliseconds = 1000;
// 600 tries at 1000 ms make the ten minutes; a direct call to retry() that leaves values queued
// uses one up too.
constexpr int kMostTries = 600;

} // namespace

SettingsWriter::SettingsWriter(QObject* parent) : QObject(parent) {
    timer_.setInterval(kRetryMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &SettingsWriter::retry);
}

// Stops at the first Busy, since the remaining values need the same lock and would each wait for
// it again. Failures are swallowed because nothing may be thrown out of a destructor.
SettingsWriter::~SettingsWriter() {
    for (const auto& [name, value] : std::as_const(waiting_)) {
        try {
            if (SettingsKey().writeUnlessBusy(name, value) == SettingsKey::WriteResult::Busy)
                break;
        } catch (const Exception&) {
        }
    }
}

void SettingsWriter::write(const QString& name, const QString& value) {
    if (waiting()) {
        // Nothing is written past the values already waiting, which would
        // then come after it.
        for (auto& entry : waiting_)
            if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
                entry.second = value;
                return;
            }
        waiting_.append({name, value});
        return;
    }
    // A failure other than the lock leaves here as an exception, so such a value is not queued.
    if (SettingsKey().writeUnlessBusy(name, value) == SettingsKey::WriteResult::Written)
        return;
    waiting_.append({name, value});
    triesLeft_ = kMostTries;
    timer_.start();
    emit heldUp(
        QCoreApplication::translate(
            "Failures",
            "設定ファイル %1 は他のプログラムが使用中です。空き次第、最後に入力された値を書き込みます")
            .arg(settingsFilePath()));
}

void SettingsWriter::retry() {
    if (!waiting())
        return;
    SettingsKey key;
    while (waiting()) {
        const auto [name, value] = waiting_.first();
        try {
            if (key.writeUnlessBusy(name, value) == SettingsKey::WriteResult::Busy)
                break;
            waiting_.removeFirst();
        } catch (const Exception& failure) {
            waiting_.removeFirst();
            emit failed(failure.message());
        }
    }
    if (!waiting())
        timer_.stop();
    else if (--triesLeft_ <= 0)
        giveUp();
}

void SettingsWriter::giveUp() {
    timer_.stop();
    QStringList messages;
    // The list is emptied before failed() is emitted, so a slot finds waiting() false and can
    // start a fresh wait.
    for (const auto& entry : std::exchange(waiting_, {}))
        messages.append(QCoreApplication::translate("Failures", "'%1' の設定に失敗しました（%2）")
                            .arg(entry.first, replaceFailureReason(FileReplaceResult::Busy,
                                                                   bytesFromText(settingsFilePath()))));
    emit failed(messages.join(QLatin1Char('\n')));
}

} // namespace ostrilo
