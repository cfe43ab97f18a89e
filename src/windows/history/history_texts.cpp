// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/history/history_texts.h"

#include "base/name_text.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>

namespace ostrilo {
namespace {

// The last `parts` '/'-separated parts of a path.
QString lastParts(const QString& path, int parts) {
    // Each round moves `from` back to the slash before it, so "a/b/c.txt" with two parts goes 9,
    // 3, 1 and gives "b/c.txt". A path with too few slashes ends at -1 and comes back whole. The
    // test for `from > 0` keeps 0 - 1 from reaching lastIndexOf(), which takes -1 as the last
    // character and would start over from the end.
    qsizetype from = path.size();
    for (int i = 0; i < parts && from > 0; ++i)
        from = path.lastIndexOf(QLatin1Char('/'), from - 1);
    return path.mid(from + 1);
}

} // namespace

QString historyUnavailableText() {
    return QCoreApplication::translate("History", "履歴が使用できません");
}

QString runTimeText(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

QString dayFormat() {
    return QStringLiteral("yyyy/MM/dd");
}

QString dayText(const QDate& day) {
    return day.toString(dayFormat());
}

// The folders are cut off before `shown` runs, so the rule sees the bare name. Archives keep the
// run's order, and one listed twice is named twice.
QString runArchivesText(const JournalRun& run, NameRule shown) {
    QStringList names;
    for (const QString& archive : run.archives)
        names.append(shown(lastParts(archive, 1)));
    // A removal names the archives its files came from; it says it is one.
    const QString kind = runKindText(run.kind);
    return (kind.isEmpty() ? QString() : kind + QStringLiteral(": ")) + names.join(QStringLiteral(", "));
}

QString runKindText(RunKind kind) {
    switch (kind) {
    case RunKind::Removal:
        return QCoreApplication::translate("History", "削除");
    case RunKind::PutBack:
        return QCoreApplication::translate("History", "おやつを戻す");
    case RunKind::Install:
        break;
    }
    return {};
}

QString undoneText(bool undone) {
    return undone ? QCoreApplication::translate("History", "元に戻し済み") : QString();
}

QString fileFolderText(const JournalFile& file, NameRule shown) {
    if (!file.kindFolder.isEmpty())
        return shown(file.kindFolder);
    // For "/x/store/a.dat" the last two parts are "store/a.dat", and cutting at the slash leaves
    // "store". Without a slash left(-1) gives the whole string, so the file's own name stands in.
    const QString folder = lastParts(file.destination, 2);
    return shown(folder.left(folder.lastIndexOf(QLatin1Char('/'))));
}

QString fileNameText(const JournalFile& file, NameRule shown) {
    return shown(lastParts(file.destination, 1));
}

QString fileStateText(const JournalFile& file) {
    // `removed` is asked first, so it wins over `replaced`. The third argument gives translators
    // an entry apart from the same word in runKindText().
    if (file.removed)
        return QCoreApplication::translate("History", "削除", "what a removal did to a file");
    return file.replaced ? QCoreApplication::translate("History", "置換")
                         : QCoreApplication::translate("History", "新規");
}

QString undoOutcomeText(const UndoStep& step) {
    using Outcome = UndoStep::Outcome;
    switch (step.outcome) {
    case Outcome::Restored:
        return QCoreApplication::translate("History", "元に戻しました");
    case Outcome::Removed:
        return QCoreApplication::translate("History", "削除しました");
    case Outcome::KeptByLater:
        return QCoreApplication::translate("History", "後の解凍で置き換えられているため、そのままにしました");
    case Outcome::LeftChanged:
        return QCoreApplication::translate("History", "解凍の後で変更されているため、そのままにしました");
    case Outcome::AlreadyUndone:
        return QCoreApplication::translate("History", "既に元に戻してあります");
    case Outcome::Failed:
        break;
    }
    return QCoreApplication::translate("History", "元に戻せませんでした (%1)").arg(step.reason);
}

QString undoStepName(const UndoStep& step) {
    return displayText(lastParts(step.destination, 2));
}

bool undoneBefore(const UndoResult& result) {
    // all_of() is true for an empty range, so without the first test an undo with no steps would
    // count as taken back before.
    return !result.steps.empty() &&
           std::all_of(result.steps.begin(), result.steps.end(),
                       [](const UndoStep& step) { return step.outcome == UndoStep::Outcome::AlreadyUndone; });
}

QString undoSummaryText(qint64 runNumber, const UndoResult& result) {
    // Asked before complete(), so that an undo that found nothing left to do doesn't claim to have
    // just done it.
    if (undoneBefore(result))
        return QCoreApplication::translate("History", "%1 番の解凍は既に元に戻してあります").arg(runNumber);
    return result.complete() ? QCoreApplication::translate("History", "元に戻しました")
                             : QCoreApplication::translate("History", "元に戻せなかったファイルがあります");
}

QString missingRunText(qint64 runNumber) {
    return QCoreApplication::translate("History", "履歴に %1 番の解凍はありません").arg(runNumber);
}

QString noRunsText() {
    return QCoreApplication::translate("History", "履歴に解凍の記録はありません");
}

QString spaceUsedText(qint64 bytes) {
    // The C locale keeps the point as the decimal sign whatever the user's locale; the traditional
    // format counts by 1024 but writes KB and MB, so 1572864 gives "1.5 MB".
    return QCoreApplication::translate("History", "履歴の使用量：%1")
        .arg(QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat));
}

} // namespace ostrilo
