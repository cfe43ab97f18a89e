// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "history/journal.h"

#include <QString>

namespace ostrilo {

// How the history window and the terminal commands word the journal's
// records, so that both say the same thing. Every name is for the eye only.

// "履歴が使用できません": the journal could not be opened.
QString historyUnavailableText();

// "2026/12/16 07:30:05"
QString runTimeText(const QDateTime& when);
// The archives' own names, without their folders.
QString runArchivesText(const JournalRun& run);
// "元に戻し済み" for a run or file taken back, else empty.
QString undoneText(bool undone);

// The folder a file was written into: its kind folder, or for a snack copy
// the store folder's own name.
QString fileFolderText(const JournalFile& file);
QString fileNameText(const JournalFile& file);
// "新規" or "置換".
QString fileStateText(const JournalFile& file);

// "元に戻しました" and the like, with the reason of a failure.
QString undoOutcomeText(const UndoStep& step);
// The written file as an undo result names it: its folder's name and its own.
QString undoStepName(const UndoStep& step);

// The first line of an undo's result: all taken back, or not.
QString undoSummaryText(const UndoResult& result);

// "履歴の使用量：1.2 MB"
QString spaceUsedText(qint64 bytes);

} // namespace ostrilo
