// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/start/installed_commands.h"

#include "base/exception.h"
#include "base/name_text.h"
#include "base/terminal_text.h"
#include "history/file_state.h"
#include "history/journal.h"
#include "windows/history/history_texts.h"
#include "windows/installed/installed_texts.h"
#include "windows/start/journal_answer.h"
#include "windows/start/settings_folders.h"
#include "windows/start/terminal_output.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTextStream>

namespace ostrilo {
namespace {

// Answers the terminal's requests to list the files in the PostPet folders and to remove some of
// them. printInstalled and printRemoval open the journal, take the folders from the settings and
// let writeInstalled or writeRemoval write into strings, which go to the terminal once the work is
// done. Both match the files on disk with the journal's live writes, so each file comes with the
// chain of writes known for it.
const QString kGap = QStringLiteral("  ");

// Without readable settings no folder is known: the user must mend the
// settings, not look for a PostPet folder.
InstalledFolders installedFolders() {
    QString whyUnreadable;
    const PreviewFolders folders = foldersFromSettings(whyUnreadable);
    // Thrown before either command has listed or removed a file.
    if (!whyUnreadable.isEmpty())
        throw Exception(whyUnreadable);
    return {folders.postPetFolder, folders.storeFolder};
}

// Where a file that is listed nowhere would be: in one of the folders, or
// not a file of them at all.
bool inListedFolder(const InstalledFolders& folders, const QString& path) {
    // Expects a cleaned path, since folders are compared as text. Only the direct parent counts,
    // so a file in a subfolder of a listed folder is not in it.
    const QString folder = QFileInfo(path).path();
    if (!folders.storeFolder.isEmpty() && QDir::cleanPath(folders.storeFolder) == folder)
        return true;
    // With no PostPet folder set, the joined path would be "/" and the kind's name, a folder at
    // the root, so the loop must not compare it.
    for (const QString& kind : kindFolderNames())
        if (!folders.postPetFolder.isEmpty() && QDir::cleanPath(folders.postPetFolder + '/' + kind) == folder)
            return true;
    return false;
}

} // namespace

void writeInstalled(const std::vector<InstalledFile>& files, QTextStream& out) {
    for (const InstalledFile& file : files) {
        out << installedKindText(file.kind) << kGap << installedFolderText(file, terminalText) << kGap
            << terminalText(file.name) << kGap;
        // The state is judged by the content on disk now, so the digest is taken afresh for each
        // line. What cannot be read as a file gets "-" for its run.
        const FileState now = fileStateAt(bytesFromText(file.path));
        if (now.kind != FileState::Kind::File) {
            out << unreadableText() << kGap << '-';
        } else {
            const FileOrigin origin = originOf(file.chain, now.digest);
            out << originWord(origin.state) << kGap;
            if (origin.writer)
                out << origin.writer->run;
            else
                out << '-';
        }
        // Not every line has this column, so it comes last and leaves the positions of the others
        // unchanged.
        if (file.notInSnacks)
            out << kGap << notInSnacksText();
        out << '\n';
    }
}

// Sorts the given files into gone, foreign and removable, then hands the removable ones to the
// journal in one call. A foreign name makes the result false but does not stop the others.
bool writeRemoval(Journal& journal, const InstalledFolders& folders, const QStringList& files, bool anyway,
                  QTextStream& out, QTextStream& err) {
    // Holds pointers into `listed`, which must stay unchanged while they are used.
    QHash<QString, const InstalledFile*> byPath;
    const std::vector<InstalledFile> listed = listInstalledFiles(folders, journal.liveWrites());
    for (const InstalledFile& file : listed)
        byPath.insert(QDir::cleanPath(file.path), &file);
    bool allWent = true;
    std::vector<RemovalRequest> requests;
    for (const QString& given : files) {
        const QString path = QDir::cleanPath(given);
        const InstalledFile* file = byPath.value(path);
        if (!file) {
            // A file no longer listed counts as gone and leaves allWent alone, so asking twice for
            // the same removal is no failure.
            if (inListedFolder(folders, path)) {
                RemovalStep gone;
                gone.outcome = RemovalStep::Outcome::Gone;
                out << terminalText(given) << ": " << removalOutcomeText(gone) << '\n';
                continue;
            }
            err << "ostrilo: " << terminalText(given) << ": "
                << QCoreApplication::translate("Installed", "PostPet のフォルダのファイルではありません")
                << '\n';
            allWent = false;
            continue;
        }
        RemovalRequest request;
        // The journal knows the file by the path its run wrote.
        request.destination = file->chain.empty() ? file->path : file->chain.back().destination;
        request.kindFolder = file->storeCopy ? QString() : file->folder;
        // The digest ties the consent to the content there now, not just to the path. It stays
        // unset when no file can be read.
        if (anyway) {
            const FileState now = fileStateAt(bytesFromText(request.destination));
            if (now.kind == FileState::Kind::File)
                request.agreedDigest = now.digest;
        }
        requests.push_back(request);
    }
    // With only gone files this gives true without calling the journal; a foreign name has already
    // made it false.
    if (requests.empty())
        return allWent;
    const RemovalResult result = journal.remove(requests);
    for (const RemovalStep& step : result.steps) {
        const bool went = step.outcome == RemovalStep::Outcome::Removed ||
                          step.outcome == RemovalStep::Outcome::EarlierBack ||
                          step.outcome == RemovalStep::Outcome::Gone;
        if (went)
            out << terminalText(step.destination) << ": " << removalOutcomeText(step) << '\n';
        else
            err << "ostrilo: " << terminalText(step.destination) << ": " << removalOutcomeText(step) << '\n';
        allWent = allWent && went;
    }
    // Run numbers are above zero, so 0 stands for no run and gets no summary.
    if (result.run != 0)
        out << removalSummaryText(result) << '\n';
    return allWent;
}

int printInstalled(std::FILE* out, std::FILE* err) {
    return answer(err, [&] {
        std::vector<LiveWrite> writes;
        // Without a journal the files are still listed, with no writes to match. One that exists
        // but does not open ends the command with 1.
        if (journalExists()) {
            const std::unique_ptr<Journal> journal = openJournal(err);
            if (!journal)
                return 1;
            writes = journal->liveWrites();
        }
        QString text;
        QTextStream stream(&text);
        writeInstalled(listInstalledFiles(installedFolders(), writes), stream);
        stream.flush();
        return writeOutput(out, err, text);
    });
}

int printRemoval(const QStringList& files, bool anyway, std::FILE* out, std::FILE* err) {
    return answer(err, [&] {
        // Unlike the listing, a removal cannot go on without a journal, because the journal
        // carries it out.
        const std::unique_ptr<Journal> journal = openJournal(err);
        if (!journal)
            return 1;
        QString text;
        QString failures;
        QTextStream stream(&text);
        QTextStream failureStream(&failures);
        const bool allWent = writeRemoval(*journal, installedFolders(), files, anyway, stream, failureStream);
        stream.flush();
        failureStream.flush();
        // The removal is already made by now, so a failed write changes the exit status to 1 but
        // takes nothing back.
        const int written = writeOutput(out, err, text);
        writeText(err, failures);
        return allWent && written == 0 ? 0 : 1;
    });
}

} // namespace ostrilo
