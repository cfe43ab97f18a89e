// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/start/preview_commands.h"

#include "base/exception.h"
#include "base/terminal_text.h"
#include "extraction/archive_preview.h"
#include "extraction/archive_preview_scratch.h"
#include "extraction/archiver_library.h"
#include "extraction/extracted_entry.h"
#include "extraction/preview_effects.h"
#include "extraction/run_texts.h"
#include "extraction/text_encoding.h"
#include "history/journal.h"
#include "windows/preview/preview_texts.h"
#include "windows/start/settings_folders.h"

#include <QCoreApplication>

namespace ostrilo {
namespace {

// Shows on the terminal what extracting an archive would do, or the text of one entry. Both
// commands first remove stale preview folders, then load the archiver library and read the archive
// with the folders of the settings. The listing runs previewAllEffects over the entries and joins
// the results into columns; the single entry is found by name, read up to a limit, and decoded by
// its detected encoding. Names of entries pass through terminalText and their contents through
// printable before they are written to the output.
const QString kNone = QStringLiteral("-");
const QString kGap = QStringLiteral("  ");

// Writes UTF-8 whatever the locale. The flush keeps listing and failure in the order written when
// both streams go to the same terminal.
void write(std::FILE* file, const QString& text) {
    std::fputs(text.toUtf8().constData(), file);
    std::fflush(file);
}

void writeFailure(std::FILE* err, const QString& archive, const QString& message) {
    write(err, QStringLiteral("ostrilo: ") + terminalText(archive) + QStringLiteral(": ") + message +
                   QLatin1Char('\n'));
}

// The refusal the terminal reports: with settings that cannot be read, no
// PostPet folder is known, and the settings are what the user must mend.
QString refusalText(const ArchivePreview& preview, const QString& settingsProblem) {
    if (!settingsProblem.isEmpty() && preview.reason == QString(kNoPostPetFolder))
        return settingsProblem;
    return verdictText(preview);
}

// With a writer from run 7, the change is followed by two spaces and 7; without a writer the
// number is left out.
QString writeColumns(const WriteEffect& effect) {
    QString text = changeText(effect.change);
    if (effect.writer)
        text += kGap + QString::number(effect.writer->run);
    return text;
}

// An entry with no target gives "-" and then its problem, if it has one. Otherwise the columns of
// the target come first, followed by those of the store copy or, when there is no copy, by what
// hindered it.
QString effectColumns(const PreviewEntry& entry) {
    if (!entry.target)
        return kNone + (entry.problem.isEmpty() ? QString() : kGap + entry.problem);
    QString text = writeColumns(*entry.target);
    if (entry.storeCopy)
        text += kGap + QCoreApplication::translate("ArchivePreview", "複製") + kGap +
                writeColumns(*entry.storeCopy);
    else if (!entry.copyProblem.isEmpty())
        text += kGap + entry.copyProblem;
    return text;
}

// The entry a name given on the command line means: its listed name, or
// the name as --preview printed it, escapes and all.
const PreviewEntry* entryNamed(const ArchivePreview& preview, const QString& given) {
    // All listed names are tried before any printed form, so an exact name wins even over an
    // earlier entry whose escaped form looks the same. Of equal names the first is taken. The
    // pointer leads into the preview's own entries and is good only as long as they are.
    for (const PreviewEntry& entry : preview.entries)
        if (QString::fromStdString(entry.name) == given)
            return &entry;
    for (const PreviewEntry& entry : preview.entries)
        if (terminalText(QString::fromStdString(entry.name)) == given)
            return &entry;
    return nullptr;
}

// Lines of a text for a terminal: controls other than tab and line end
// could move the cursor or start an escape sequence.
QString printable(QString text) {
    // Each control becomes one U+FFFD, so the escape U+001B and the C1 control U+009B both lose
    // their effect but still show where they stood.
    for (QChar& c : text)
        if ((c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n')) || c.unicode() == 0x7F ||
            (c.unicode() >= 0x80 && c.unicode() < 0xA0))
            c = QChar::ReplacementCharacter;
    // A last line without a line end gets one, so that the shell's prompt starts on a new line; an
    // empty text stays empty.
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    return text;
}

} // namespace

int printPreview(const QString& archive, std::FILE* out, std::FILE* err) {
    removeStalePreviewFolders(previewCacheFolder());
    QString settingsProblem;
    const PreviewFolders folders = foldersFromSettings(settingsProblem);
    const std::unique_ptr<ArchiverLibrary> library = ArchiverLibrary::load();
    ArchivePreview preview = readArchivePreview(archive, folders, library.get());
    // An unreadable archive gives its detail and no listing. A refused one goes on, and its
    // entries are printed before the reason.
    if (preview.verdict == ArchivePreview::Verdict::Unreadable) {
        writeFailure(err, archive, preview.detail);
        return 1;
    }
    QString why;
    const std::unique_ptr<Journal> journal = Journal::open(Journal::defaultFolder(), why);
    // The preview goes on without a journal: the pass is then told that it is not writable, and
    // writersFor gets a null pointer.
    PreviewPass pass(previewCacheFolder(), journal && journal->writable(),
                     writersFor(journal.get(), folders));
    // Without the library this step is skipped, and the entries are printed as readArchivePreview
    // left them.
    if (library)
        previewAllEffects(preview, preview.entries, folders, *library, pass, nullptr, [](std::size_t) {});
    QString text;
    for (const PreviewEntry& entry : preview.entries) {
        // Name, kind and folder come first on each line, with "-" for an entry of no kind, so
        // these columns keep their order and the effect starts in the fourth.
        text += terminalText(QString::fromStdString(entry.name)) + kGap;
        text += (entry.kind ? kindText(*entry.kind) : kNone) + kGap;
        text += (entry.kind ? kindFolderText(*entry.kind) : kNone) + kGap;
        text += effectColumns(entry) + QLatin1Char('\n');
    }
    write(out, text);
    if (preview.verdict == ArchivePreview::Verdict::Refused) {
        writeFailure(err, archive, refusalText(preview, settingsProblem));
        return 1;
    }
    return 0;
}

int printPreviewEntry(const QString& archive, const QString& entryName, std::FILE* out, std::FILE* err) {
    removeStalePreviewFolders(previewCacheFolder());
    const std::unique_ptr<ArchiverLibrary> library = ArchiverLibrary::load();
    QString settingsProblem;
    const ArchivePreview preview =
        readArchivePreview(archive, foldersFromSettings(settingsProblem), library.get());
    // A refusal matters here only when nothing was listed: an entry of a refused archive can still
    // be shown.
    if (preview.entries.empty() && preview.verdict != ArchivePreview::Verdict::Accepted) {
        writeFailure(err, archive, refusalText(preview, settingsProblem));
        return 1;
    }
    const PreviewEntry* entry = entryNamed(preview, entryName);
    if (!entry) {
        writeFailure(err, entryName,
                     QCoreApplication::translate("ArchivePreview", "書庫にこの名前の項目はありません"));
        return 1;
    }
    // An entry whose size is not known is passed as -1, and kTextLimit is given in either case.
    const EntryBytes read =
        readEntryBytes(*library, archive, entry->name, entry->size.value_or(-1), kTextLimit);
    if (read.outcome != EntryBytes::Outcome::Read) {
        writeFailure(err, entryName, read.problem);
        return 1;
    }
    // An empty encoding means that none was detected, so decoding is not tried; this and a failed
    // decoding end in the same message.
    const QByteArray encoding = detectEncoding(read.bytes);
    const std::optional<QString> text = encoding.isEmpty() ? std::nullopt : decodeText(read.bytes, encoding);
    if (!text) {
        writeFailure(err, entryName, QCoreApplication::translate("ArchivePreview", "テキストではありません"));
        return 1;
    }
    write(out, printable(*text));
    return 0;
}

} // namespace ostrilo
