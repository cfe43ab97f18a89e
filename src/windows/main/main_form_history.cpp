// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The main window's journal and its history command.
#include "base/exception.h"
#include "history/journal.h"
#include "windows/boxes/event_guard.h"
#include "windows/boxes/message_boxes.h"
#include "windows/history/history_dlg.h"
#include "windows/history/history_texts.h"
#include "windows/main/main_form.h"

#include <QTimer>

namespace ostrilo {
namespace {

QString unavailableText(const QString& why) {
    return why.isEmpty() ? historyUnavailableText() : historyUnavailableText() + QLatin1Char('\n') + why;
}

} // namespace

void TMainForm::openJournal() {
    QString why;
    // The history is kept beside the runs: whatever becomes of it, the
    // window opens and the runs go on.
    try {
        journal_ = Journal::open(Journal::defaultFolder(), why);
    } catch (const Exception& failure) {
        why = failure.message();
    } catch (const std::exception& failure) {
        why = QString::fromLocal8Bit(failure.what());
    } catch (...) {
        why.clear();
    }
    if (journal_)
        return;
    journalUnavailable_ = unavailableText(why);
    // Said over the shown window, not before it.
    QTimer::singleShot(0, this, guarded([this] { ShowError(journalUnavailable_); }));
}

void TMainForm::useJournal(std::unique_ptr<Journal> journal) {
    journal_ = std::move(journal);
}

void TMainForm::ShowHistoryClick() {
    if (!journal_) {
        ShowError(journalUnavailable_);
        return;
    }
    THistoryDlg history(*journal_, this);
    history.exec();
}

} // namespace ostrilo
