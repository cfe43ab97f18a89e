// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/history/history_texts.h"

#include "base/name_text.h"

#include <QCoreApplication>
#include <QLocale>

namespace ostrilo {
namespace {

// The last `parts` '/'-separated parts of a path.
QString lastParts(const QString& path, int parts) {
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

QString runArchivesText(const JournalRun& run) {
    QStringList names;
    for (const QString& archive : run.archives)
        names.append(displayText(lastParts(archive, 1)));
    return names.join(QStringLiteral(", "));
}

QString undoneText(bool undone) {
    return undone ? QCoreApplication::translate("History", "元に戻し済み") : QString();
}

QString fileFolderText(const JournalFile& file) {
    if (!file.kindFolder.isEmpty())
        return displayText(file.kindFolder);
    const QString folder = lastParts(file.destination, 2);
    return displayText(folder.left(folder.lastIndexOf(QLatin1Char('/'))));
}

QString fileNameText(const JournalFile& file) {
    return displayText(lastParts(file.destination, 1));
}

QString fileStateText(const JournalFile& file) {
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

QString undoSummaryText(const UndoResult& result) {
    return result.complete() ? QCoreApplication::translate("History", "元に戻しました")
                             : QCoreApplication::translate("History", "元に戻せなかったファイルがあります");
}

QString spaceUsedText(qint64 bytes) {
    return QCoreApplication::translate("History", "履歴の使用量：%1")
        .arg(QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat));
}

} // namespace ostrilo
