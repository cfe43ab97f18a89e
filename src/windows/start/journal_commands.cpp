// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/start/journal_commands.h"

#include "base/exception.h"
#include "base/name_text.h"
#include "history/journal.h"
#include "windows/history/history_texts.h"

#include <QCoreApplication>
#include <QTextStream>

namespace ostrilo {
namespace {

constexpr qint64 kRunsAtOnce = 500;

// Writes what `write` puts into its stream, then flushes the stream.
template <typename Write> void writeTo(std::FILE* file, Write write) {
    QString text;
    QTextStream stream(&text);
    write(stream);
    stream.flush();
    std::fputs(text.toUtf8().constData(), file);
    std::fflush(file);
}

void writeFailure(std::FILE* err, const QString& message) {
    writeTo(err, [&](QTextStream& out) { out << "ostrilo: " << message << '\n'; });
}

// The journal of the user's data folder, or null after saying why not.
std::unique_ptr<Journal> openJournal(std::FILE* err) {
    QString why;
    std::unique_ptr<Journal> journal = Journal::open(Journal::defaultFolder(), why);
    if (!journal)
        writeFailure(err, historyUnavailableText() +
                              (why.isEmpty() ? QString() : QStringLiteral(" (") + why + QLatin1Char(')')));
    return journal;
}

// Runs one journal command; a failure it raises is written out and gives 1.
template <typename Command> int answer(std::FILE* err, Command command) {
    try {
        return command();
    } catch (const Exception& failure) {
        writeFailure(err, failure.message());
    } catch (const std::exception& failure) {
        writeFailure(err, QString::fromLocal8Bit(failure.what()));
    }
    return 1;
}

void appendUndone(QTextStream& out, bool undone) {
    if (undone)
        out << "  " << undoneText(true);
}

} // namespace

void writeHistory(const Journal& journal, QTextStream& out) {
    for (qint64 offset = 0;; offset += kRunsAtOnce) {
        const std::vector<JournalRun> runs = journal.runs(offset, kRunsAtOnce);
        for (const JournalRun& run : runs) {
            out << run.number << "  " << runTimeText(run.when) << "  " << runArchivesText(run);
            appendUndone(out, run.undone);
            out << '\n';
            for (const JournalFile& file : journal.files(run.number)) {
                out << "    " << fileFolderText(file) << '/' << fileNameText(file) << "  "
                    << fileStateText(file);
                appendUndone(out, file.undone);
                out << '\n';
            }
        }
        if (qint64(runs.size()) < kRunsAtOnce)
            return;
    }
}

bool writeUndo(Journal& journal, qint64 runNumber, QTextStream& out) {
    const UndoResult result = journal.undo(runNumber);
    for (const UndoStep& step : result.steps)
        out << displayText(step.destination) << ": " << undoOutcomeText(step) << '\n';
    out << undoSummaryText(result) << '\n';
    return result.complete();
}

int printHistory(std::FILE* out, std::FILE* err) {
    return answer(err, [&] {
        const std::unique_ptr<Journal> journal = openJournal(err);
        if (!journal)
            return 1;
        writeTo(out, [&](QTextStream& stream) { writeHistory(*journal, stream); });
        return 0;
    });
}

int printUndo(qint64 runNumber, std::FILE* out, std::FILE* err) {
    return answer(err, [&] {
        const std::unique_ptr<Journal> journal = openJournal(err);
        if (!journal)
            return 1;
        // A run is recorded with its first file: one without files is none.
        if (journal->files(runNumber).empty()) {
            writeFailure(
                err, QCoreApplication::translate("History", "履歴に %1 番の解凍はありません").arg(runNumber));
            return 1;
        }
        bool complete = false;
        writeTo(out, [&](QTextStream& stream) { complete = writeUndo(*journal, runNumber, stream); });
        return complete ? 0 : 1;
    });
}

} // namespace ostrilo
