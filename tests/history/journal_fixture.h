// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "archiver/zip_fixtures.h"
#include "base/name_text.h"
#include "history/journal.h"
#include "support/odd_names.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace ostrilo::test {

// What a file holds, or nothing for no file at all.
using Contents = std::optional<QByteArray>;

inline Contents contentsOf(const QString& path) {
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return readBytes(path);
}

// Writes as the archiver library does: a new file beside the target,
// renamed over it.
inline void writeReplacing(const QString& path, const QByteArray& bytes) {
    writeBytes(path + ".new", bytes);
    ASSERT_EQ(std::rename(bytesFromText(path + ".new").constData(), bytesFromText(path).constData()), 0);
}

inline void setContents(const QString& path, const Contents& contents) {
    if (contents)
        writeReplacing(path, *contents);
    else
        QFile::remove(path);
}

inline ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::stat(bytesFromText(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// A journal in a scratch folder, with a folder to write files into.
class JournalFixture : public testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(folder());
        reopen();
    }

    void reopen() {
        journal.reset();
        QString why;
        journal = Journal::open(journalFolder(), why);
        ASSERT_NE(journal, nullptr) << why.toStdString();
    }

    QString journalFolder() const { return root.path() + "/journal"; }
    QString folder() const { return root.path() + "/pp"; }
    QString file(const char* name = "dog.pac") const { return folder() + "/" + name; }
    QStringList keptFiles() const {
        return QDir(journalFolder() + "/kept").entryList(QDir::Files | QDir::Hidden);
    }

    // One run that writes each file as the extraction does; its number.
    qint64 install(const std::vector<std::pair<QString, QByteArray>>& writes) {
        qint64 run = 0;
        for (const auto& [path, bytes] : writes) {
            const qint64 write = journal->beginWrite(run, {"/dl/a.zip", "dog.pac", "おやつ", path, false});
            writeReplacing(path, bytes);
            journal->finishWrite(write);
        }
        return run;
    }

    std::vector<UndoStep::Outcome> undo(qint64 run) {
        std::vector<UndoStep::Outcome> outcomes;
        for (const UndoStep& step : journal->undo(run).steps)
            outcomes.push_back(step.outcome);
        return outcomes;
    }

    ScratchDir root;
    std::unique_ptr<Journal> journal;
};

} // namespace ostrilo::test
