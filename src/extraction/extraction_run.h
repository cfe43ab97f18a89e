// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extraction/plugin_kind.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace ostrilo {

class ArchiverLibrary;
class Journal;

// The confirmation dialog as the run sees it: one instance per run.
class KindQuestion {
public:
    virtual ~KindQuestion() = default;
    // Asks about one entry with the guess checked. Gives 1 to extract, with
    // `chosen` set to the kind the user confirmed, or anything else to skip.
    virtual int ask(const QString& line1, const QString& line2, PluginKind guess, PluginKind& chosen) = 0;
};

// Everything the run needs from the windows and boxes.
class RunUi {
public:
    virtual ~RunUi() = default;
    virtual void showError(const QString& text) = 0;
    virtual void showInfo(const QString& text) = 0;
    virtual std::unique_ptr<KindQuestion> createQuestion() = 0;
    // Asked before a file is replaced while the history cannot keep its old
    // bytes: true to replace it all the same. A caller that keeps no history
    // on purpose has nothing to ask.
    virtual bool replaceWithoutHistory(const QString& /*destination*/) { return true; }
    // Told of an archive refused while another program still writes it (a
    // download under way), so that the list can show it again once whole.
    virtual void stillBeingWritten(const QString& /*archive*/) {}
};

// What the run reads from the main window.
struct RunInputs {
    QStringList selectedArchives; // in list order
    QString downloadFolder;       // the download folder field's text
    QString listedFolder;         // the folder the file list shows
    QString postPetFolder;
    QString storeFolder;
    bool copySnacks = false;
    // Where every file the run writes is recorded, its old bytes kept; none
    // when the journal cannot be used, and the run goes on without it,
    // asking before it replaces a file.
    Journal* journal = nullptr;
};

using ArchiverLoader = std::function<std::unique_ptr<ArchiverLibrary>()>;

// One extraction run over the selected archives: check, list, guess, ask,
// extract, copy snacks, report. A size word that is no number ends the run
// with EConvertError; everything the run holds is released on every way out.
void runExtraction(const RunInputs& inputs, RunUi& ui, const ArchiverLoader& loadArchiver);

// The same run over archives named by their paths, wherever they are, in the
// order given (archives from the command line or dropped on the window). The
// selection and the folders it comes from are not read; a path that is no
// file is refused as an archive the library does not accept.
//
// Both hold each archive open from its check to its last extraction and
// extract only what was checked: an entry of an archive changed in place
// since is refused (see checked_archive.h). An archive the check refuses is
// told apart as a file the user may not read, a file still being written,
// or one the library does not take.
void runExtractionOfFiles(const QStringList& archivePaths, const RunInputs& inputs, RunUi& ui,
                          const ArchiverLoader& loadArchiver);

} // namespace ostrilo
