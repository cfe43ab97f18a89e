// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "extraction/extraction_run.h"

#include "base/exception.h"
#include "base/file_copy.h"
#include "base/name_text.h"
#include "base/paths.h"
#include "extraction/archiver_commands.h"
#include "extraction/archiver_library.h"
#include "extraction/checked_archive.h"
#include "extraction/listing_reader.h"
#include "extraction/run_texts.h"
#include "history/journal.h"

#include <QCoreApplication>

namespace ostrilo {
namespace {

// A file that stood there could not be kept, or the history could not
// record a new one: the box says which, and where.
QString keepFailedText(bool storeCopy, bool replacing, const QString& destination) {
    return keepFailedReason(storeCopy, replacing) + QLatin1Char('\n') + displayText(destination);
}

// The name part of a path given from outside, for the user to tell which of
// the files was refused.
QString givenName(const QString& path) {
    const QString name = path.section(QLatin1Char('/'), -1);
    return displayText(name.isEmpty() ? path : name);
}

class Run {
public:
    Run(const RunInputs& inputs, RunUi& ui, const ArchiverLibrary& library, bool archivesGivenByPath)
        : in_(inputs), ui_(ui), library_(library), givenByPath_(archivesGivenByPath) {}

    void handleArchives(const QStringList& archives) {
        for (const QString& archive : archives) {
            if (!fitsInCommand(in_.postPetFolder)) {
                ui_.showError(kUnusableName);
                return;
            }
            // Held open from here to its last extraction: the library reads
            // the file that was checked, whatever happens at its path. A path
            // given from outside the list may be gone or be a folder; the
            // library is not asked about either.
            const CheckedArchive checked(archive);
            if (checked.opening() == CheckedArchive::Opening::Unreadable) {
                ui_.showError(kCannotRead + QLatin1Char('\n') + givenName(archive));
                return;
            }
            const QByteArray checkPath = quoted(checked.libraryPath());
            if (checked.opening() == CheckedArchive::Opening::Opened && checkPath.isEmpty()) {
                ui_.showError(kUnusableName);
                return;
            }
            if (checked.opening() != CheckedArchive::Opening::Opened || !library_.checkArchive(checkPath)) {
                if (checked.stillBeingWritten()) {
                    ui_.showError(kStillBeingWritten + QLatin1Char('\n') + givenName(archive));
                    ui_.stillBeingWritten(archive);
                    return;
                }
                // A file given from outside is named: it may be any of many.
                ui_.showError(givenByPath_ ? kUnsupported + QLatin1Char('\n') + givenName(archive)
                                           : kUnsupported);
                return;
            }
            handleEntries(checked, archive);
        }
    }

private:
    KindQuestion& question() {
        if (!question_)
            question_ = ui_.createQuestion();
        return *question_;
    }

    void handleEntries(const CheckedArchive& checked, const QString& archive) {
        QByteArray listing;
        library_.unZipWhole(listCommand(checked.libraryPath()), listing);
        const ListingEntries entries = ReadListing(std::string_view(listing.constData(), listing.size()));
        for (std::size_t i = 0; i < entries.names.size(); ++i) {
            const std::optional<KindGuess> guess = GuessKind(entries.names[i], entries.sizes[i]);
            if (!guess)
                continue;
            const QString name =
                QString::fromUtf8(entries.names[i].data(), qsizetype(entries.names[i].size()));
            if (!fitsInCommand(name)) {
                ui_.showError(kUnusableName);
                continue;
            }
            PluginKind chosen = guess->kind;
            if (question().ask(QString::fromStdString(guess->line1), QString::fromStdString(guess->line2),
                               guess->kind, chosen) == 1)
                extract({checked, archive}, std::string(entries.names[i]), chosen);
        }
    }

    // The archive as the user named it, for the boxes and the history, and
    // as the library reads it.
    struct Source {
        const CheckedArchive& checked;
        const QString& archive;
        QString library() const { return checked.libraryPath(); }
    };

    // A failed extraction of an archive that changed meanwhile says so.
    QString failureText(const Source& source) const {
        return source.checked.unchanged() ? QString(kExtractFailed)
                                          : kArchiveChanged + QLatin1Char('\n') + givenName(source.archive);
    }

    void extract(const Source& source, const std::string& name, PluginKind kind) {
        // The question may have stood open for long.
        if (!source.checked.unchanged()) {
            ui_.showError(kArchiveChanged + QLatin1Char('\n') + givenName(source.archive));
            return;
        }
        const QString folderName = QString::fromUtf8(kindFolder(kind).data(), kindFolder(kind).size());
        const QString destination = joinPath(in_.postPetFolder, folderName);
        const QByteArray command = extractCommand(source.library(), destination, name);
        QByteArray output;
        if (in_.journal) {
            if (!extractRecorded(source, name, folderName, destination, command, output))
                return;
        } else if (!mayReplaceWithoutHistory(source.library(), name, destination)) {
            return;
        } else if (library_.unZip(command, output) != 0) {
            ui_.showError(failureText(source));
            return;
        }
        // Changed between the look above and the library's own: what was
        // written may be the new file's. It stands recorded, to be undone.
        if (!source.checked.unchanged()) {
            ui_.showError(kArchiveChangedWhileExtracting + QLatin1Char('\n') + givenName(source.archive));
            return;
        }
        if (kind == PluginKind::Snack && in_.copySnacks)
            copySnack(source.archive, name, writtenFileName(output));
        ui_.showInfo(kExtracted);
    }

    // The extraction with its journal record around it: the file about to be
    // written is named by the library's own rule, whatever stands there is
    // kept before the library replaces it, and what was written is recorded.
    bool extractRecorded(const Source& source, const std::string& name, const QString& folderName,
                         const QString& folder, const QByteArray& command, QByteArray& output) {
        QByteArray planned;
        const QByteArray fileName = library_.unZip(nameCommand(source.library(), name), planned) == 0
                                        ? writtenFileName(planned)
                                        : QByteArray();
        // The extraction would fail for the same reason.
        if (fileName.isEmpty()) {
            ui_.showError(failureText(source));
            return false;
        }
        const QString destination = joinPath(folder, textFromBytes(fileName));
        const std::optional<qint64> write =
            beginWrite({source.archive, QString::fromStdString(name), folderName, destination, false});
        if (!write)
            return false;
        if (library_.unZip(command, output) != 0) {
            settle(*write, false);
            ui_.showError(failureText(source));
            return false;
        }
        // A library that wrote another file than it named has the record
        // settled from the disk rather than trusted.
        settle(*write, writtenFileName(output) == fileName);
        return true;
    }

    std::optional<qint64> beginWrite(const PlannedWrite& planned) {
        try {
            return in_.journal->beginWrite(journalRun_, planned);
        } catch (const JournalBusy& busy) {
            ui_.showError(busy.message() + QLatin1Char('\n') + displayText(planned.destination));
            return std::nullopt;
        } catch (const Exception&) {
            ui_.showError(
                keepFailedText(planned.storeCopy, pathExists(planned.destination), planned.destination));
            return std::nullopt;
        }
    }

    // Without a history the old bytes of a file are gone once it is
    // replaced: the user decides first. The file's name is the library's own
    // rule; one it cannot name is left to the extraction's own failure.
    bool mayReplaceWithoutHistory(const QString& archive, const std::string& name, const QString& folder) {
        QByteArray planned;
        if (library_.unZip(nameCommand(archive, name), planned) != 0)
            return true;
        const QString destination = joinPath(folder, textFromBytes(writtenFileName(planned)));
        return !pathExists(destination) || ui_.replaceWithoutHistory(destination);
    }

    // A record left pending here is settled by the journal's next opening.
    void settle(qint64 write, bool written) {
        try {
            if (written)
                in_.journal->finishWrite(write);
            else
                in_.journal->abandonWrite(write);
        } catch (const Exception&) {
        }
    }

    // The copy takes the file the extraction wrote, by the name the library
    // reports for it: deriving it from the entry name by a rule of our own
    // once copied a stale file of another name.
    void copySnack(const QString& archive, const std::string& entry, const QByteArray& fileName) {
        const QString snackFolder = joinPath(in_.postPetFolder, QStringLiteral("おやつ"));
        if (fileName.isEmpty() || !isFolder(in_.storeFolder)) {
            ui_.showError(kCopyFailed);
            return;
        }
        const QString source = joinPath(snackFolder, textFromBytes(fileName));
        const QString target = joinPath(in_.storeFolder, textFromBytes(fileName));
        std::optional<qint64> write;
        if (in_.journal) {
            write = beginWrite({archive, QString::fromStdString(entry), QString(), target, true});
            if (!write)
                return;
        }
        const bool copied = copyFileReplacing(source, target);
        if (write)
            settle(*write, copied);
        if (!copied)
            ui_.showError(kCopyFailed);
    }

    const RunInputs& in_;
    RunUi& ui_;
    const ArchiverLibrary& library_;
    const bool givenByPath_;
    std::unique_ptr<KindQuestion> question_;
    qint64 journalRun_ = 0; // none until the run records its first file
};

void runOver(const QStringList& archivePaths, const RunInputs& inputs, RunUi& ui,
             const ArchiverLoader& loadArchiver, bool givenByPath) {
    const std::unique_ptr<ArchiverLibrary> library = loadArchiver();
    if (!library) {
        ui.showError(kCannotLoad);
        return;
    }
    if (library->isRunning()) {
        ui.showError(kBusy);
        return;
    }
    if (!archivePaths.isEmpty() && !isFolder(inputs.postPetFolder)) {
        ui.showError(kNoPostPetFolder);
        return;
    }
    Run(inputs, ui, *library, givenByPath).handleArchives(archivePaths);
}

} // namespace

void runExtraction(const RunInputs& inputs, RunUi& ui, const ArchiverLoader& loadArchiver) {
    // Archives are read from where the list shows them when the field no
    // longer names a folder.
    const QString folder = isFolder(inputs.downloadFolder) ? inputs.downloadFolder : inputs.listedFolder;
    QStringList archives;
    for (const QString& name : inputs.selectedArchives)
        archives.append(joinPath(folder, name));
    runOver(archives, inputs, ui, loadArchiver, false);
}

void runExtractionOfFiles(const QStringList& archivePaths, const RunInputs& inputs, RunUi& ui,
                          const ArchiverLoader& loadArchiver) {
    runOver(archivePaths, inputs, ui, loadArchiver, true);
}

} // namespace ostrilo
