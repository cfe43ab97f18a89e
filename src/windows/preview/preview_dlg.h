// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extraction/archive_preview.h"
#include "extraction/extraction_run.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class QTableView;

namespace ostrilo {

class EntryContentsPane;
class PreviewEntriesModel;

// What an archive holds and what extracting it would do, before anything is
// extracted: whether the run would take it, each entry with the kind the run
// would guess and the effect on the folders, and the selected entry's text
// or picture. "解凍" ends the window with 1, for the caller to run the
// extraction; closing it gives 2.
class TPreviewDlg : public QDialog {
    Q_OBJECT
public:
    TPreviewDlg(const QString& archive, const PreviewFolders& folders, const Journal* journal,
                const ArchiverLoader& loadArchiver, QWidget* parent = nullptr);
    ~TPreviewDlg() override;

    QLabel* ArchiveName;
    QLabel* Verdict;
    QTableView* Entries;
    EntryContentsPane* Contents;
    QPushButton* ExtractButton;
    QPushButton* CloseButton;

    const PreviewEntriesModel& model() const { return *model_; }
    // True while effects are still being worked out.
    bool workingOut() const;

    void EntriesSelect();
    // The work on the effects stops before the window ends: a run started
    // after it must find the library free.
    void done(int result) override;

private:
    void buildControls();
    void fitColumns();
    QSize defaultSize() const;

    std::shared_ptr<ArchiverLibrary> library_;
    PreviewEntriesModel* model_;
    bool sizeKept_ = false;
    int columnsWidth_ = 0; // what the columns need together
};

} // namespace ostrilo
