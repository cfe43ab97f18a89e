// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/preview/preview_texts.h"

#include "base/name_text.h"
#include "windows/history/history_texts.h"

#include <QCoreApplication>
#include <QLocale>

namespace ostrilo {
// Puts the values of a preview into words: an entry's kind and size, the change a write would
// make, who wrote the file now there, and the verdict on the archive. The functions keep no state
// and only read their arguments. Both switches let one value break out to the return after them,
// so a word is returned on every path.
QString kindText(PluginKind kind) {
    switch (kind) {
    case PluginKind::Snack:
        return QCoreApplication::translate("ArchivePreview", "おやつ");
    case PluginKind::Room:
        return QCoreApplication::translate("ArchivePreview", "部屋");
    case PluginKind::Treasure:
        return QCoreApplication::translate("ArchivePreview", "宝物");
    case PluginKind::Guest:
        break;
    }
    return QCoreApplication::translate("ArchivePreview", "ゲスト");
}

QString changeText(WriteEffect::Change change) {
    switch (change) {
    case WriteEffect::Change::New:
        return QCoreApplication::translate("ArchivePreview", "新規");
    case WriteEffect::Change::Same:
        return QCoreApplication::translate("ArchivePreview", "同一");
    case WriteEffect::Change::Replaces:
        break;
    }
    return QCoreApplication::translate("ArchivePreview", "置換");
}

QString writerText(const WriteEffect& effect) {
    if (effect.change == WriteEffect::Change::New)
        return {};
    if (!effect.writer)
        return QCoreApplication::translate("ArchivePreview", "Ostrilo が書いたものではありません");
    // Keeps what follows the last slash: "/home/u/dog.zip" gives "dog.zip", and a name without a
    // slash stays whole.
    const QString archive = effect.writer->archive.section(QLatin1Char('/'), -1);
    // The time and the name go in through one arg call, which fills both places in a single pass,
    // so a "%3" inside a text is not taken for a place to fill.
    return QCoreApplication::translate("ArchivePreview", "%1 番の解凍 %2 %3")
        .arg(effect.writer->run)
        .arg(runTimeText(effect.writer->when), displayText(archive));
}

QString verdictText(const ArchivePreview& preview) {
    if (preview.verdict == ArchivePreview::Verdict::Accepted)
        return QCoreApplication::translate("ArchivePreview", "解凍できます");
    return preview.detail.isEmpty()
               ? preview.reason
               : preview.reason + QCoreApplication::translate("ArchivePreview", "：") + preview.detail;
}

QString sizeText(const PreviewEntry& entry) {
    // Without a number, the entry's own word for its size is shown unchanged.
    if (!entry.size)
        return QString::fromStdString(entry.sizeWord);
    return QLocale().toString(*entry.size);
}

} // namespace ostrilo
