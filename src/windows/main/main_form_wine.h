// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "settings/postpet_search.h"

#include <QHash>
#include <QObject>

class QAction;

namespace ostrilo {

class TMainForm;

// The main window's side of PostPet under Wine: the PostPet folder's
// drop-down offers the folders found in Wine prefixes after the list file's
// entries (choosing one is choosing it with the browse button), the field's
// tooltip gives a folder inside a prefix in its Windows form, the command
// "Wine の中の PostPet フォルダを探す" (F5, and in the field's right-click
// menu) searches again, and the search at start offers what it found, once,
// when the field is empty.
class MainFormWine : public QObject {
    Q_OBJECT
public:
    MainFormWine(TMainForm& form, QAction* command);

    // Searches the prefixes of `places` in the background; when it ends the
    // drop-down shows what was found and, with `offerWhenEmpty`, a dialog
    // offers it while the field is still empty. After a search from the
    // menu the dialog offers what was found, or a box says nothing was.
    void search(const WinePlaces& places, bool fromMenu);
    bool isSearching() const { return search_.isRunning(); }
    const QList<FoundPostPet>& found() const { return search_.result().found; }

    // The folder in its Windows form when it lies in a prefix of the last
    // search, else empty.
    QString windowsFormOf(const QString& folder) const;

signals:
    // A search has ended and its folders are in the drop-down.
    void searched();

private:
    void takeResult();
    void showFoundItems();
    void offerFound();
    void useFolder(const QString& folder);
    void showWindowsForm();

    TMainForm& form_;
    QAction* command_;
    PostPetSearch search_;
    bool fromMenu_ = false;
    bool offeredAtStart_ = false;
    QHash<QString, QList<WineDrive>> drives_;
};

// Gives the main window its part of PostPet under Wine and starts the search
// of this process's home.
MainFormWine* addWineSearch(TMainForm& form);

} // namespace ostrilo
