// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extraction/archiver_library.h"
#include "extraction/extraction_run.h"
#include "history/journal_fixture.h"

#include <QCoreApplication>

namespace ostrilo::test {

// The run's windows as a test sees them: every box kept, every question
// answered "extract" with the kind guessed, or with `chosen` when set.
class RecordingRunUi : public RunUi {
public:
    void showError(const QString& text) override { boxes.append(text); }
    void showInfo(const QString& text) override { boxes.append(text); }
    std::unique_ptr<KindQuestion> createQuestion() override {
        struct Confirm : KindQuestion {
            explicit Confirm(RecordingRunUi& ui) : ui(ui) {}
            int ask(const QString&, const QString&, PluginKind guess, PluginKind& chosen) override {
                chosen = ui.chosen.value_or(guess);
                return ui.extract ? 1 : 2;
            }
            RecordingRunUi& ui;
        };
        return std::make_unique<Confirm>(*this);
    }

    bool replaceWithoutHistory(const QString& destination) override {
        replaceQuestions.append(destination);
        return replaceAnswer;
    }

    QStringList boxes;
    std::optional<PluginKind> chosen;
    bool extract = true;
    QStringList replaceQuestions;
    bool replaceAnswer = false;
};

// Runs with the real archiver library over archives in a download folder,
// into a PostPet folder, recording into the journal.
class RunFixture : public JournalFixture {
protected:
    void SetUp() override {
        JournalFixture::SetUp();
        for (const char* sub : {"/dl", "/store"})
            QDir().mkpath(root.path() + sub);
        inputs.postPetFolder = folder();
        inputs.storeFolder = root.path() + "/store";
        inputs.journal = journal.get();
    }

    QString archive(const QString& name, const std::vector<FixtureEntry>& entries) const {
        const QString path = root.path() + "/dl/" + name;
        writeZip(path, entries);
        return path;
    }
    QString snack(const char* name = "dog.pac") const { return folder() + QStringLiteral("/おやつ/") + name; }
    QString stored(const char* name = "dog.pac") const { return inputs.storeFolder + "/" + name; }

    void run(const QStringList& archives, const ArchiverLoader& loader = realLibrary) {
        inputs.journal = withoutHistory ? nullptr : journal.get();
        runExtractionOfFiles(archives, inputs, ui, loader);
    }

    static std::unique_ptr<ArchiverLibrary> realLibrary() {
        return ArchiverLibrary::load(
            {QCoreApplication::applicationDirPath() + "/" + ArchiverLibrary::fileName()});
    }

    RunInputs inputs;
    RecordingRunUi ui;
    // As a window whose history cannot be used runs.
    bool withoutHistory = false;
};

} // namespace ostrilo::test
