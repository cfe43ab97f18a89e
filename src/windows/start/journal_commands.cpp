// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/start/journal_commands.h"

#include "base/exception.h"
#include "base/name_text.h"
#include "base/terminal_text.h"
#include "history/journal.h"
#include "windows/history/history_texts.h"
#include "windows/history/recorded_run.h"
#include "windows/start/journal_answer.h"
#include "windows/start/terminal_output.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

namespace ostrilo {
namespace {

// Prints the recorded runs, or takes one back, for the terminal. Both commands run inside answer,
// which turns an exception into exit status 1, and look for a journal before opening one. writeTo
// gathers the text in memory, so nothing reaches the output until the whole listing or undo is
// done. The listing fetches its runs in pages of this size.
constexpr qint64 kRunsAtOnce = 500;

// Writes what `write` puts into its stream. 0, or 1 after saying on `err`
// that the output could not be written.
template <typename Write> int writeTo(std::FILE* out, std::FILE* err, Write write) {
    QString text;
    QTextStream stream(&text);
    write(stream);
    stream.flush();
    return writeOutput(out, err, text);
}

void appendUndone(QTextStream& out, bool undone) {
    if (undone)
        out << "  " << undoneText(true);
}

} // namespace

void writeHistory(const Journal& journal, QTextStream& out) {
    for (qint64 offset = 0;; offset += kRunsAtOnce) {
        const std::vector<JournalRun> runs = journal.runs(offset, kRunsAtOnce);
        if (offset == 0 && runs.empty())
            out << noRunsText() << '\n';
        for (const JournalRun& run : runs) {
            out << run.number << "  " << runTimeText(run.when) << "  " << runArchivesText(run, terminalText);
            appendUndone(out, run.undone);
            out << '\n';
            for (const JournalFile& file : journal.files(run.number)) {
                out << "    " << fileFolderText(file, terminalText) << '/' << fileNameText(file, terminalText)
                    << "  " << fileStateText(file);
                appendUndone(out, file.undone);
                out << '\n';
            }
        }
        // A page that is not full is the last. With 1200 runs the offsets 0, 500 and 1000 give
        // 500, 500 and 200. With exactly 500 a second, empty page ends the loop, and the test for
        // offset 0 keeps the line for no runs from following them.
        if (qint64(runs.size()) < kRunsAtOnce)
            return;
    }
}

bool writeUndo(Journal& journal, qint64 runNumber, QTextStream& out) {
    const UndoResult result = journal.undo(runNumber);
    if (!undoneBefore(result))
        for (const UndoStep& step : result.steps)
            out << terminalText(step.destination) << ": " << undoOutcomeText(step) << '\n';
    out << undoSummaryText(runNumber, result) << '\n';
    return result.complete();
}

int printHistory(std::FILE* out, std::FILE* err) {
    return answer(err, [&] {
        if (!journalExists())
            return writeTo(out, err, [](QTextStream& stream) { stream << noRunsText() << '\n'; });
        const std::unique_ptr<Journal> journal = openJournal(err);
        if (!journal)
            return 1;
        return writeTo(out, err, [&](QTextStream& stream) { writeHistory(*journal, stream); });
    });
}

int printUndo(qint64 runNumber, std::FILE* out, std::FILE* err, JournalWait wait) {
    return answer(err, [&] {
        if (!journalExists()) {
            writeFailure(err, missingRunText(runNumber));
            return 1;
        }
        const std::unique_ptr<Journal> journal = openJournal(err);
        if (!journal)
            return 1;
        // An unknown number ends here, before any undo is tried, with the same message as when
        // there is no journal.
        if (!isRecorded(*journal, runNumber)) {
            writeFailure(err, missingRunText(runNumber));
            return 1;
        }
        // This notice goes to err during the wait, while the lines for out stay in memory until
        // the undo ends.
        wait.waiting = [err](const QByteArray& file) {
            writeFailure(err, QCoreApplication::translate("History", "%1 (%2)。終わるまで待っています")
                                  .arg(busyText(), terminalText(textFromBytes(file))));
        };
        // Every file of the run together, not each, gets the limit.
        if (wait.until == std::chrono::steady_clock::time_point{})
            wait.until = std::chrono::steady_clock::now() + wait.limit;
        // A deadline the caller set is kept; only a time point at the epoch counts as unset. The
        // journal must have the wait before writeUndo starts the undo.
        journal->setWait(std::move(wait));
        bool complete = false;
        // writeTo returns only whether the output was written, so the result of the undo comes out
        // through the captured variable. The undo is already done when its text is written: a
        // failed write gives 1 though the files may all be taken back.
        const int written = writeTo(
            out, err, [&](QTextStream& stream) { complete = writeUndo(*journal, runNumber, stream); });
        return complete && written == 0 ? 0 : 1;
    });
}

} // namespace ostrilo
