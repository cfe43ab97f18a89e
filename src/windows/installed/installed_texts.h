// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/name_text.h"
#include "extraction/installed_listing.h"
#include "history/journal.h"
#include "history/provenance.h"

#include <QString>

namespace ostrilo {

// How the installed window and the terminal word where files came from and
// what a removal did, so that both say the same thing. Names are shown by
// the rule the caller gives, as in the history's texts.
using InstalledNameRule = QString (*)(QStringView name);

// "おやつ", "部屋", "宝物", "ゲスト", or "-" for a file no run would install.
QString installedKindText(const std::optional<PluginKind>& kind);
// The kind folder's name, or the store folder's own name for a snack copy.
QString installedFolderText(const InstalledFile& file, InstalledNameRule shown = displayText);
// "12 番の解凍 (2026/12/16 07:30:05、dog.zip)", "12 番の解凍の後で変更されています",
// "Ostrilo が書いたものではありません".
QString originText(const FileOrigin& origin, InstalledNameRule shown = displayText);
// "12 番の解凍のファイルを置き換えました", "Ostrilo が書いたものではないファイルを
// 置き換えました", or empty.
QString replacedText(const FileOrigin& origin);
// The state in a word, for the terminal's column: "導入時のまま", "変更あり", "Ostrilo 以外".
QString originWord(FileOrigin::State state);
// "導入時のまま", "変更されています", "12 番の解凍が置き換えました", "12 番の削除で
// 削除しました", "ありません".
QString fateText(const WriteFate& fate);
// "おやつにありません": a store copy that can be put back.
QString notInSnacksText();
// "確認中…": the file's bytes are still being read.
QString checkingText();
// "読めません": the file's bytes could not be read.
QString unreadableText();

// What a removal did with one file, with the reason where it was left.
QString removalOutcomeText(const RemovalStep& step);
// The summary of a removal: the run it was recorded as, and how to undo it.
QString removalSummaryText(const RemovalResult& result);
// Why a file is removed only when the user agrees: changed since its run,
// or not Ostrilo's.
QString agreementReasonText(const FileOrigin& origin);
QString putBackOutcomeText(const PutBackStep& step);

} // namespace ostrilo
