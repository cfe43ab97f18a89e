// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "settings/wine_prefixes.h"

#include <QObject>
#include <QThread>
#include <atomic>
#include <chrono>
#include <memory>

namespace ostrilo {

// A PostPet folder found inside a Wine prefix.
struct FoundPostPet {
    WinePrefix prefix;
    // The folder, with its links resolved.
    QString folder;
    // The same folder as PostPet itself sees it ("C:\…"); empty when no
    // drive of the prefix leads to it.
    QString windowsFolder;
};

struct PostPetSearchLimits {
    // How deep below drive_c a PostPet folder may lie: C:\A\B\C\PostPet is
    // four. Installers put it one to four deep.
    int depth = 6;
    // The whole search stops after this long, with what it found so far.
    std::chrono::milliseconds budget{4000};
};

struct PostPetSearchResult {
    QList<WinePrefix> prefixes;
    QList<FoundPostPet> found;
    // False when the time ran out or the search was stopped first.
    bool complete = true;
};

// True for a folder name that PostPet gives one of its kind folders
// (おやつ, プラグインフォルダ, エキストラゲスト), in UTF-8 or in the codesets
// Wine writes names in under a Japanese locale (EUC-JP, Shift_JIS).
bool isKindFolderName(QByteArrayView name);

// Searches the drive_c of each prefix for folders that hold at least one
// kind folder, breadth first. A link is followed only when it leads to a
// folder inside the same drive_c (a prefix's links lead to the user's home,
// and its z: to the root), no folder is read twice (so no link loops),
// folders that cannot be read are passed over, and a found PostPet folder is
// not searched further. `stop` ends it early from another thread.
PostPetSearchResult searchForPostPet(const QList<WinePrefix>& prefixes, const PostPetSearchLimits& limits,
                                     const std::atomic<bool>* stop = nullptr);

// The found folder as a list shows it: "Bottles · PostPet2001 — C:\PostPet",
// the Linux path where no drive leads to it. Names shown as displayText
// shows them.
QString foundFolderLabel(const FoundPostPet& found);

// The whole search, prefixes and all, on a thread of its own: the window's
// thread never waits for the disk. `finished` comes on the thread that made
// the object. Destroying it stops a running search and waits for its end,
// which the search reaches between two folders.
class PostPetSearch : public QObject {
    Q_OBJECT
public:
    explicit PostPetSearch(QObject* parent = nullptr);
    ~PostPetSearch() override;

    // Starts a search unless one is running; false when one was.
    bool start(const WinePlaces& places, const PostPetSearchLimits& limits = {});
    // True from the start until `finished` has been emitted.
    bool isRunning() const;
    const PostPetSearchResult& result() const { return result_; }

signals:
    void finished();

private:
    std::unique_ptr<QThread> thread_;
    std::atomic<bool> stop_{false};
    bool running_ = false;
    PostPetSearchResult result_;
};

} // namespace ostrilo
