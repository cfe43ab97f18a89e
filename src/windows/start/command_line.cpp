// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/start/command_line.h"

#include "base/name_text.h"
#include "windows/widgets/program_version.h"

#include <QCoreApplication>
#include <QDir>

namespace ostrilo {
namespace {

using Request = CommandLine::Request;

// A run number as --history prints it: decimal digits, above zero.
qint64 runNumber(const QByteArray& text) {
    // Eighteen digits stay below 10^18, which fits a qint64, so the conversion cannot overflow.
    // Zero means "no run number", so the caller refuses "0" just as it refuses "abc".
    if (text.isEmpty() || text.size() > 18)
        return 0;
    // toLongLong would accept a sign, so "+3" and "-3" have to be turned away here.
    for (const char c : text)
        if (c < '0' || c > '9')
            return 0;
    return text.toLongLong();
}

// Starts from a fresh CommandLine, so archives, commands and faults read before --help or
// --version are dropped.
CommandLine answered(Request request) {
    CommandLine line;
    line.request = request;
    line.windowless = true;
    return line;
}

// Also starts fresh, so a refusal carries no archives or run number along. `windowless` is passed
// in because an unknown option alone does not make the call one for the terminal.
CommandLine refused(const QString& why, bool windowless) {
    CommandLine line;
    line.request = Request::Refuse;
    line.refusal = why;
    line.windowless = windowless;
    return line;
}

} // namespace

// The loop sorts the arguments and only remembers the first fault; the checks after it decide.
// Refusing inside the loop would keep a later --help from winning, as it does in "--bogus --help".
CommandLine readCommandLine(const QByteArrayList& arguments, const QString& startFolder) {
    CommandLine line;
    QString firstRefusal;
    // The journal commands, as given: each may appear once and alone.
    QStringList journalCommands;
    bool optionsEnded = false;
    // The arguments that are no options, as given.
    QByteArrayList given;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QByteArray& argument = arguments[i];
        // A lone "-" and everything after "--" count as names, so "-- -old.zip" gives an archive
        // called "-old.zip".
        if (!optionsEnded && argument.startsWith('-') && argument.size() > 1) {
            if (argument == "--") {
                optionsEnded = true;
            } else if (argument == "--help" || argument == "-h") {
                return answered(Request::ShowHelp);
            } else if (argument == "--version") {
                return answered(Request::ShowVersion);
            } else if (argument == "--history") {
                // Each command overwrites line.request, so the last one would silently win. The
                // names gathered here let the check after the loop refuse "--history --installed",
                // or one command given twice.
                journalCommands.append(QStringLiteral("--history"));
                line.request = Request::ShowHistory;
            } else if (argument == "--find-postpet") {
                journalCommands.append(QStringLiteral("--find-postpet"));
                line.request = Request::FindPostPet;
            } else if (argument == "--preview") {
                journalCommands.append(QStringLiteral("--preview"));
                line.request = Request::Preview;
            } else if (argument == "--installed" || argument == "--remove") {
                journalCommands.append(textFromBytes(argument));
                line.request = argument == "--installed" ? Request::ShowInstalled : Request::Remove;
            } else if (argument == "--force") {
                // Only noted here, because --force may stand before --remove; whether the two
                // belong together is checked at the end.
                line.removeAnyway = true;
            } else if (argument == "--undo" || argument.startsWith("--undo=")) {
                // "--undo N" or "--undo=N".
                QByteArray number = argument.mid(argument.indexOf('=') + 1);
                // "--undo=5" has its number from the line above. For plain "--undo" the number is
                // the next argument, and ++i keeps the loop from reading it again as an archive.
                // When nothing follows, the number is empty and becomes 0.
                if (argument == "--undo")
                    number = i + 1 < arguments.size() ? arguments[++i] : QByteArray();
                // Noted whether or not the number is good, so the refusal of "--undo abc" is still
                // marked windowless.
                journalCommands.append(QStringLiteral("--undo"));
                line.request = Request::Undo;
                line.undoRun = runNumber(number);
                if (line.undoRun == 0 && firstRefusal.isEmpty())
                    firstRefusal = QCoreApplication::translate(
                        "CommandLine", "--undo には --history が表示する回の番号を付けてください");
            } else if (firstRefusal.isEmpty()) {
                firstRefusal = QCoreApplication::translate("CommandLine", "不明なオプションです: %1")
                                   .arg(textFromBytes(argument));
            }
            continue;
        }
        // From "/home/u", "a.zip" becomes "/home/u/a.zip", while an absolute path stays as it is.
        // `given` keeps the raw words at the same positions, since an entry name must not be
        // turned into a path.
        line.archives.append(QDir(startFolder).absoluteFilePath(textFromBytes(argument)));
        given.append(argument);
    }
    const bool windowless = !journalCommands.isEmpty();
    // A faulty option is told before any clash between commands.
    if (!firstRefusal.isEmpty())
        return refused(firstRefusal, windowless);
    if (journalCommands.size() > 1)
        return refused(QCoreApplication::translate("CommandLine", "%1 は一緒に使えません")
                           .arg(journalCommands.join(QCoreApplication::translate("CommandLine", " と "))),
                       true);
    // At most one command is left from here on, so line.request is that command, or OpenWindow
    // when none was given.
    if (line.request == Request::Preview) {
        if (given.isEmpty() || given.size() > 2)
            return refused(QCoreApplication::translate(
                               "CommandLine", "--preview にはアーカイブ1つと、多くて1つの項目名を指定します"),
                           true);
        // `archives` and `given` grow together, so the check above guarantees that there is a
        // first element.
        line.previewArchive = line.archives.front();
        // An entry is named as the listing names it, not as a path.
        if (given.size() == 2)
            line.previewEntry = textFromBytes(given[1]);
        // `archives` holds only what the window is to extract, so a name used by --preview or
        // --remove must not stay in it.
        line.archives.clear();
    } else if (line.request == Request::Remove) {
        if (given.isEmpty())
            return refused(
                QCoreApplication::translate("CommandLine", "--remove には削除するファイルを指定します"),
                true);
        line.removeFiles = line.archives;
        line.archives.clear();
    } else if (windowless && !line.archives.isEmpty()) {
        // The commands that reach this take no names: in "--undo 3 4" the 4 was read as an archive
        // and is refused here.
        return refused(QCoreApplication::translate("CommandLine", "%1 にはアーカイブを指定できません")
                           .arg(journalCommands.front()),
                       true);
    }
    // Also catches "--force a.zip", where no command was given; the refusal is marked windowless
    // all the same.
    if (line.removeAnyway && line.request != Request::Remove)
        return refused(QCoreApplication::translate("CommandLine", "--force は --remove と一緒に使います"),
                       true);
    // False when no command was given, with or without archives.
    line.windowless = windowless;
    return line;
}

QString versionText() {
    return QStringLiteral("Ostrilo ") + kProgramVersion;
}

// The options are written out by hand, so a new branch in readCommandLine needs its lines here
// too. The whole text is one translation key: any change to it, even in the spacing, parts it from
// an existing translation.
QString usageText() {
    return QCoreApplication::translate(
        "CommandLine", "使い方: ostrilo [アーカイブ...]\n"
                       "        ostrilo --history | --undo N\n"
                       "        ostrilo --preview アーカイブ [項目]\n"
                       "        ostrilo --installed | --remove [--force] ファイル...\n"
                       "        ostrilo --find-postpet\n"
                       "        ostrilo --version | --help\n"
                       "\n"
                       "Ostriloのウィンドウを開きます。ここに書いたアーカイブは、ウィンドウが開くと\n"
                       "一覧で選んだときと同じように、1回の解凍で検査し、一覧にし、解凍します。\n"
                       "解凍はどれも履歴に残り、書き込んだものを元に戻せます。\n"
                       "\n"
                       "  --history  履歴を新しい回から表示して終了します: 回の番号、日時と\n"
                       "             アーカイブ、続いて書き込んだファイルを1行ずつ\n"
                       "  --undo N   回 N を元に戻します: 置き換えたファイルは元の内容に戻し、\n"
                       "             作ったファイルは削除します。その回のファイルがすべて\n"
                       "             戻ったときだけ 0 で終了します\n"
                       "  --preview アーカイブ\n"
                       "             アーカイブの項目を1行ずつ表示します: 名前、種別とフォルダ\n"
                       "             (プラグインでなければ -)、解凍したときの結果 (新規、同一、\n"
                       "             置換) と、そのファイルを書いた回。アーカイブを受け付ける\n"
                       "             ときだけ 0 で終了します\n"
                       "  --preview アーカイブ 項目\n"
                       "             アーカイブのそのテキスト項目を UTF-8 にして表示します\n"
                       "  --installed\n"
                       "             PostPet のフォルダのファイルを1行ずつ表示します: 種別、\n"
                       "             フォルダ、名前、状態 (導入時のまま、変更あり、Ostrilo以外)\n"
                       "             と、そのファイルを書いた回の番号\n"
                       "  --remove ファイル...\n"
                       "             ファイルを削除します。解凍したときのままのファイルは、\n"
                       "             その解凍が置き換えたファイルに戻します。削除は履歴に\n"
                       "             1回として残り、--undo で元に戻せます。すべて削除したときだけ\n"
                       "             0 で終了します\n"
                       "  --force    --remove で、解凍の後で変更されたファイルや Ostrilo が\n"
                       "             書いたのではないファイルも削除します\n"
                       "  --find-postpet\n"
                       "             Wine の中の PostPet フォルダを1行ずつ表示します: ツール、\n"
                       "             プレフィックス、Linux のパス、Windows のパス (タブ区切り)。\n"
                       "             見つかったときだけ 0 で終了します\n"
                       "  --version  版を表示して終了します\n"
                       "  --help     この使い方を表示して終了します\n");
}

} // namespace ostrilo
