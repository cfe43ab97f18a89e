// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// One real extraction run, recorded in the journal of the user's data folder,
// for the tests that run "ostrilo --history" and "ostrilo --undo N" as a user
// would: record_run POSTPET STORE ARCHIVE... extracts every entry as guessed
// and copies snacks into STORE.
#include "base/exception.h"
#include "base/name_text.h"
#include "extraction/archiver_library.h"
#include "extraction/extraction_run.h"
#include "history/journal.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

using namespace ostrilo;

class ConfirmAsGuessed : public KindQuestion {
public:
    int ask(const QString&, const QString&, PluginKind guess, PluginKind& chosen) override {
        chosen = guess;
        return 1;
    }
};

class PrintBoxes : public RunUi {
public:
    void showError(const QString& text) override {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        failed = true;
    }
    void showInfo(const QString&) override {}
    std::unique_ptr<KindQuestion> createQuestion() override { return std::make_unique<ConfirmAsGuessed>(); }
    bool failed = false;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: record_run POSTPET STORE ARCHIVE...\n");
        return 2;
    }
    QString why;
    const std::unique_ptr<Journal> journal = Journal::open(Journal::defaultFolder(), why);
    if (!journal) {
        std::fprintf(stderr, "no journal: %s\n", why.toUtf8().constData());
        return 1;
    }
    RunInputs inputs;
    inputs.postPetFolder = textFromBytes(argv[1]);
    inputs.storeFolder = textFromBytes(argv[2]);
    inputs.copySnacks = true;
    inputs.journal = journal.get();
    QStringList archives;
    for (int i = 3; i < argc; ++i)
        archives.append(textFromBytes(argv[i]));
    PrintBoxes ui;
    try {
        runExtractionOfFiles(archives, inputs, ui, [] { return ArchiverLibrary::load(); });
    } catch (const Exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    return ui.failed ? 1 : 0;
}
