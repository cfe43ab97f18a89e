// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/start/journal_answer.h"

#include "windows/history/history_texts.h"

#include <QFileInfo>

namespace ostrilo {

// Looks for and opens journal.sqlite for the terminal commands. Both functions ask the journal for
// its default folder, so the test and the opening concern the same place.
bool journalExists() {
    return QFileInfo::exists(Journal::defaultFolder() + QStringLiteral("/journal.sqlite"));
}

std::unique_ptr<Journal> openJournal(std::FILE* err) {
    QString why;
    std::unique_ptr<Journal> journal = Journal::open(Journal::defaultFolder(), why);
    // The reason is put in brackets only when there is one.
    if (!journal)
        writeFailure(err, historyUnavailableText() +
                              (why.isEmpty() ? QString() : QStringLiteral(" (") + why + QLatin1Char(')')));
    return journal;
}

} // namespace ostrilo
