// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The main window's journal and its history command.
#include "base/exception.h"
#include "base/name_text.h"
#include "history/journal.h"
#include "windows/boxes/event_guard.h"
#include "windows/boxes/message_boxes.h"
#include "windows/history/history_dlg.h"
#include "windows/history/history_texts.h"
#include "windows/main/main_form.h"
#include "windows/main/main_form_installed.h"

#include <QCoreApplication>
#include <QTimer>
#include <utility>

namespace ostrilo {
namespace {

constexpr std::chrono::milliseconds kWindowWait{250};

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
    // The window never stops answering for another copy of the program:
    // a file another copy holds longer is reported, and can be done again.
    if (journal_)
        journal_->setWait({kWindowWait, kWindowWait, {}, {}});
    if (journal_ && journal_->writable()) {
        if (!journal_->movedAside().isEmpty())
            journalNotice_ =
                QCoreApplication::translate(
                    "History",
                    "履歴が壊れていたため、新しい履歴を始めました。壊れた履歴は次の場所に移してあります。") +
                QLatin1Char('\n') + displayText(journal_->movedAside());
    } else {
        journalUnavailable_ = unavailableText(why);
        journalNotice_ = journalUnavailable_;
    }
    // Said over the shown window, not before it. A run started at once from
    // the command line is queued behind this window's start and says it
    // first, before its first question: so this waits one turn more, lest
    // the run start from inside this box's own loop and ask over it.
    if (!journalNotice_.isEmpty())
        QTimer::singleShot(0, this, guarded([this] {
                               QTimer::singleShot(0, this, guarded([this] { sayJournalNotice(); }));
                           }));
}

void TMainForm::sayJournalNotice() {
    if (journalNotice_.isEmpty())
        return;
    const QString notice = std::exchange(journalNotice_, QString());
    if (journal_ && journal_->writable())
        ShowInfo(notice);
    else
        ShowError(notice);
}

Journal* TMainForm::runJournal() const {
    return journal_ && journal_->writable() ? journal_.get() : nullptr;
}

void TMainForm::useJournal(std::unique_ptr<Journal> journal) {
    journal_ = std::move(journal);
}

void TMainForm::ShowHistoryClick() {
    sayJournalNotice();
    if (!journal_) {
        ShowError(journalUnavailable_);
        return;
    }
    THistoryDlg history(*journal_, this);
    connect(&history, &THistoryDlg::installedAsked, this,
            guarded([this, &history] { showInstalled(*this, &history); }));
    history.exec();
}

} // namespace ostrilo
