// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "archiver/zip_fixtures.h"
#include "base/exception.h"
#include "extraction/archiver_library.h"
#include "extraction/extraction_run.h"
#include "history/journal.h"
#include "support/odd_names.h"

#include <QDir>
#include <gtest/gtest.h>

namespace ostrilo::test {

// An archive for one run: its name in the downloads folder and its entries.
struct RunArchive {
    QString name;
    std::vector<FixtureEntry> entries;
};

// A PostPet folder, a store folder and a downloads folder of their own, and
// a real journal beside them that real extraction runs are recorded in.
class JournalScratch {
public:
    JournalScratch() {
        for (const char* folder : {"downloads", "PostPet", "store"})
            QDir(root_.path()).mkdir(QLatin1String(folder));
        QString why;
        journal_ = Journal::open(journalFolder(), why);
        EXPECT_NE(journal_, nullptr) << why.toStdString();
    }

    Journal& journal() { return *journal_; }
    QString root() const { return root_.path(); }
    QString journalFolder() const { return root_.path() + "/journal"; }
    QString downloads() const { return root_.path() + "/downloads"; }
    QString postPet() const { return root_.path() + "/PostPet"; }
    QString store() const { return root_.path() + "/store"; }

    // One run over the archives, every entry extracted as guessed; a snack
    // is copied into the store folder too. Gives the boxes the run showed.
    QStringList run(const std::vector<RunArchive>& archives) {
        QStringList paths;
        for (const RunArchive& archive : archives) {
            paths.append(downloads() + "/" + archive.name);
            writeZip(paths.back(), archive.entries);
        }
        RunInputs inputs;
        inputs.postPetFolder = postPet();
        inputs.storeFolder = store();
        inputs.copySnacks = true;
        inputs.journal = journal_.get();
        AnswerAll ui;
        runExtractionOfFiles(paths, inputs, ui, [] { return ArchiverLibrary::load(); });
        return ui.boxes;
    }

private:
    class ConfirmAsGuessed : public KindQuestion {
    public:
        int ask(const QString&, const QString&, PluginKind guess, PluginKind& chosen) override {
            chosen = guess;
            return 1;
        }
    };
    class AnswerAll : public RunUi {
    public:
        void showError(const QString& text) override { boxes.append(text); }
        void showInfo(const QString& text) override { boxes.append(text); }
        std::unique_ptr<KindQuestion> createQuestion() override {
            return std::make_unique<ConfirmAsGuessed>();
        }
        QStringList boxes;
    };

    // Archives may carry names that are not UTF-8.
    ScratchDir root_;
    std::unique_ptr<Journal> journal_;
};

} // namespace ostrilo::test
