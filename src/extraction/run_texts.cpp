// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "extraction/run_texts.h"

#include <QCoreApplication>

namespace ostrilo {

// Keeps the Japanese source texts of a run's results and looks up a translation each time one is
// converted to a QString. Since a constant holds only a pointer to its literal, setting it up at
// program start needs neither the application object nor a loaded translator. Where no translation
// is found, the Japanese source itself is returned.
RunText::operator QString() const {
    return QCoreApplication::translate("ExtractionRun", source);
}

// QT_TRANSLATE_NOOP only marks the literal for lupdate; its context must match the one the
// conversion passes to translate(), or the lookup misses.
const RunText kCannotLoad{QT_TRANSLATE_NOOP("ExtractionRun", "UNZIP32.DLLがロードできません")};
const RunText kBusy{QT_TRANSLATE_NOOP("ExtractionRun", "UNZIP32.DLLが使用中です")};
const RunText kUnsupported{QT_TRANSLATE_NOOP("ExtractionRun", "サポートしないファイルです")};
const RunText kExtracted{QT_TRANSLATE_NOOP("ExtractionRun", "解凍しました")};
const RunText kExtractFailed{QT_TRANSLATE_NOOP("ExtractionRun", "解凍に失敗しました")};
const RunText kCopyFailed{QT_TRANSLATE_NOOP("ExtractionRun", "おやつの複製に失敗しました")};
const RunText kUnusableName{QT_TRANSLATE_NOOP("ExtractionRun", "使用できない文字を含むファイル名です")};
const RunText kCannotRead{QT_TRANSLATE_NOOP("ExtractionRun", "読み込めないファイルです")};
const RunText kStillBeingWritten{QT_TRANSLATE_NOOP("ExtractionRun", "まだ書き込み中のファイルです")};
const RunText kArchiveChanged{
    QT_TRANSLATE_NOOP("ExtractionRun", "確認した後に書庫が変更されたため解凍しませんでした")};
const RunText kArchiveChangedWhileExtracting{QT_TRANSLATE_NOOP(
    "ExtractionRun", "解凍している間に書庫が変更されました。書いたファイルを確かめてください")};
const RunText kNoPostPetFolder{QT_TRANSLATE_NOOP("ExtractionRun", "ＰｏｓｔＰｅｔフォルダが見つかりません")};

// Each text stays a literal inside its own translate() call, because lupdate cannot collect one
// passed through a variable.
QString keepFailedReason(bool storeCopy, bool replacing) {
    if (replacing)
        return storeCopy ? QCoreApplication::translate("ExtractionRun",
                                                       "元のファイルを残せないため複製しませんでした")
                         : QCoreApplication::translate("ExtractionRun",
                                                       "元のファイルを残せないため解凍しませんでした");
    return storeCopy
               ? QCoreApplication::translate("ExtractionRun", "履歴に記録できないため複製しませんでした")
               : QCoreApplication::translate("ExtractionRun", "履歴に記録できないため解凍しませんでした");
}

} // namespace ostrilo
