// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/name_text.h"
#include "history/journal.h"

#include <QString>

namespace ostrilo {

// How the history window and the terminal commands word the journal's
// records, so that both say the same thing. Every name is for the eye only,
// shown by the rule the caller gives: as the window shows names, or as a
// terminal may print them.
using NameRule = QString (*)(QStringView name);

// "履歴が使用できません": the journal could not be opened.
QString historyUnavailableText();

// "2026/12/16 07:30:05"
QString runTimeText(const QDateTime& when);
// How a day is written, "yyyy/MM/dd", and a day so written: "2026/12/16".
QString dayFormat();
QString dayText(const QDate& day);
// The archives' own names, without their folders, after the run's kind
// when it is no install: "削除: dog.zip".
QString runArchivesText(const JournalRun& run, NameRule shown = displayText);
// "削除", "おやつを戻す": a run that is no install; empty for an install.
QString runKindText(RunKind kind);
// "元に戻し済み" for a run or file taken back, else empty.
QString undoneText(bool undone);

// The folder a file was written into: its kind folder, or for a snack copy
// the store folder's own name.
QString fileFolderText(const JournalFile& file, NameRule shown = displayText);
QString fileNameText(const JournalFile& file, NameRule shown = displayText);
// "新規" or "置換".
QString fileStateText(const JournalFile& file);

// "元に戻しました" and the like, with the reason of a failure.
QString undoOutcomeText(const UndoStep& step);
// The written file as an undo result names it: its folder's name and its own.
QString undoStepName(const UndoStep& step);

// True when every file of the run had been taken back before this undo:
// then the summary alone says all there is.
bool undoneBefore(const UndoResult& result);
// The first line of an undo's result: all taken back, taken back before,
// or not all.
QString undoSummaryText(qint64 runNumber, const UndoResult& result);

// "履歴に 12 番の解凍はありません": never recorded, or forgotten since.
QString missingRunText(qint64 runNumber);
// The history holds no run at all.
QString noRunsText();

// "履歴の使用量：1.2 MB"
QString spaceUsedText(qint64 bytes);

} // namespace ostrilo
