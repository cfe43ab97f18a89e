// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/installed/installed_texts.h"

#include "windows/history/history_texts.h"
#include "windows/preview/preview_texts.h"

#include <QCoreApplication>

namespace ostrilo {
namespace {

// Empty parts are skipped, so a trailing slash does not give an empty name.
QString lastComponent(const QString& path) {
    return path.section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
}

// "12 番の解凍", "13 番の削除", "14 番のおやつ戻し".
QString runText(const LiveWrite& write) {
    // Install leaves the switch for the last return, so the function ends with a text on each
    // path.
    switch (write.runKind) {
    case RunKind::Removal:
        return QCoreApplication::translate("Installed", "%1 番の削除").arg(write.run);
    case RunKind::PutBack:
        return QCoreApplication::translate("Installed", "%1 番のおやつ戻し").arg(write.run);
    case RunKind::Install:
        break;
    }
    return QCoreApplication::translate("Installed", "%1 番の解凍").arg(write.run);
}

} // namespace

QString installedKindText(const std::optional<PluginKind>& kind) {
    return kind ? kindText(*kind) : QStringLiteral("-");
}

// The path is cut before the name rule is applied, so the rule sees only what is displayed: a
// store copy in "/x/store" gives "store", while other files pass their folder unchanged.
QString installedFolderText(const InstalledFile& file, InstalledNameRule shown) {
    return shown(file.storeCopy ? lastComponent(file.folder) : file.folder);
}

// The writer is tested first because both later texts read it. Any state other than Changed gets
// the full text with run, time and archive.
QString originText(const FileOrigin& origin, InstalledNameRule shown) {
    if (!origin.writer)
        return QCoreApplication::translate("Installed", "Ostrilo が書いたものではありません");
    if (origin.state == FileOrigin::State::Changed)
        return QCoreApplication::translate("Installed", "%1の後で変更されています")
            .arg(runText(*origin.writer));
    // The three values go in with a single arg() call, so a "%1" inside an archive's name is kept
    // as text and not taken for a placeholder.
    return QCoreApplication::translate("Installed", "%1 (%2、%3)")
        .arg(runText(*origin.writer), runTimeText(origin.writer->when),
             shown(lastComponent(origin.writer->archive)));
}

// replacedRun is read only for RunFile. When nothing was replaced the text is empty, which a
// caller can test to leave the line out.
QString replacedText(const FileOrigin& origin) {
    switch (origin.replaced) {
    case FileOrigin::Replaced::RunFile:
        return QCoreApplication::translate("Installed", "%1 番の解凍のファイルを置き換えました")
            .arg(origin.replacedRun);
    case FileOrigin::Replaced::ForeignFile:
        return QCoreApplication::translate("Installed",
                                           "Ostrilo が書いたものではないファイルを置き換えました");
    case FileOrigin::Replaced::Nothing:
        break;
    }
    return {};
}

QString originWord(FileOrigin::State state) {
    switch (state) {
    case FileOrigin::State::Written:
        return QCoreApplication::translate("Installed", "導入時のまま");
    case FileOrigin::State::Changed:
        return QCoreApplication::translate("Installed", "変更あり");
    case FileOrigin::State::Foreign:
        break;
    }
    return QCoreApplication::translate("Installed", "Ostrilo以外");
}

// byRun is read only for Replaced and Removed, the two states that another run brought about.
QString fateText(const WriteFate& fate) {
    switch (fate.state) {
    case WriteFate::State::Installed:
        return QCoreApplication::translate("Installed", "導入時のまま");
    case WriteFate::State::Changed:
        return QCoreApplication::translate("Installed", "変更されています");
    case WriteFate::State::Replaced:
        return QCoreApplication::translate("Installed", "%1 番の解凍が置き換えました").arg(fate.byRun);
    case WriteFate::State::Removed:
        return QCoreApplication::translate("Installed", "%1 番の削除で削除しました").arg(fate.byRun);
    case WriteFate::State::Gone:
        break;
    }
    return QCoreApplication::translate("Installed", "ありません");
}

QString notInSnacksText() {
    return QCoreApplication::translate("Installed", "おやつにありません");
}

QString checkingText() {
    return QCoreApplication::translate("Installed", "確認中…");
}

QString unreadableText() {
    return QCoreApplication::translate("Installed", "読めません");
}

QString removalOutcomeText(const RemovalStep& step) {
    switch (step.outcome) {
    case RemovalStep::Outcome::Removed:
        return QCoreApplication::translate("Installed", "削除しました");
    case RemovalStep::Outcome::EarlierBack:
        return QCoreApplication::translate("Installed", "削除して、前にあったファイルを戻しました");
    case RemovalStep::Outcome::NeedsAgreement:
        // With a writer run, the file was changed after that run; without one, no run is known to
        // have written it. The optional must be tested before it is read, here and for
        // OtherRunsFile.
        return step.writerRun
                   ? QCoreApplication::translate("Installed",
                                                 "%1 番の解凍の後で変更されているため、削除しませんでした")
                         .arg(*step.writerRun)
                   : QCoreApplication::translate("Installed",
                                                 "Ostrilo が書いたものではないため、削除しませんでした");
    case RemovalStep::Outcome::Gone:
        return QCoreApplication::translate("Installed", "もうありません");
    case RemovalStep::Outcome::OtherRunsFile:
        return step.writerRun
                   ? QCoreApplication::translate("Installed",
                                                 "%1 番の解凍のファイルになっているため、そのままにしました")
                         .arg(*step.writerRun)
                   : QCoreApplication::translate(
                         "Installed", "このアーカイブのファイルではなくなっているため、そのままにしました");
    case RemovalStep::Outcome::Failed:
        break;
    }
    // Failed ends here. leftInPlace decides whether the file is said to be untouched or to be
    // saved in the history, from where it can be restored. The reason is filled in after the
    // choice, so both texts must keep their %1.
    return (step.leftInPlace
                ? QCoreApplication::translate("Installed",
                                              "削除できませんでした。ファイルはそのままです (%1)")
                : QCoreApplication::translate(
                      "Installed",
                      "途中で失敗しました。ファイルは履歴に保存して記録してあり、元に戻せます (%1)"))
        .arg(step.reason);
}

// Run 0 stands for a removal that recorded nothing, so there is nothing to undo. Otherwise one
// arg() fills both places marked %1: run 13 is named as the removal and again in "--undo 13".
QString removalSummaryText(const RemovalResult& result) {
    if (result.run == 0)
        return QCoreApplication::translate("Installed", "何も削除しませんでした");
    return QCoreApplication::translate(
               "Installed",
               "%1 番の削除として履歴に記録しました。--undo %1 または履歴のウィンドウで元に戻せます")
        .arg(result.run);
}

// Looks only at whether there is a writer, not at the state, so it is meant for files already
// found to need agreement: an unchanged file of a run would be described as changed too.
QString agreementReasonText(const FileOrigin& origin) {
    if (origin.writer)
        return QCoreApplication::translate("Installed", "%1 番の解凍の後で変更されています")
            .arg(origin.writer->run);
    return QCoreApplication::translate("Installed", "Ostrilo が書いたものではありません");
}

// Only a failure carries a reason into the text; a taken name is explained by its own sentence.
QString putBackOutcomeText(const PutBackStep& step) {
    switch (step.outcome) {
    case PutBackStep::Outcome::PutBack:
        return QCoreApplication::translate("Installed", "おやつに戻しました");
    case PutBackStep::Outcome::NameTaken:
        return QCoreApplication::translate("Installed",
                                           "おやつに同じ名前のファイルがあるため、そのままにしました");
    case PutBackStep::Outcome::Failed:
        break;
    }
    return QCoreApplication::translate("Installed", "戻せませんでした (%1)").arg(step.reason);
}

} // namespace ostrilo
