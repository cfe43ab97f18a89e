// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/file_descriptor.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace ostrilo {

// Tells when names come into or leave one folder: added, removed, renamed.
// It watches the folder by its bytes, so a name that is not UTF-8 is watched
// like any other. A folder that is removed or moved away, itself or with a
// folder above it, is waited for at its path: when a folder is there again
// it is watched, and its coming and going are told as changes too. Where the
// system gives no notifications (none left, or a file system without them)
// nothing is told.
class FolderWatch : public QObject {
    Q_OBJECT
public:
    explicit FolderWatch(QObject* parent = nullptr);
    ~FolderWatch() override;

    // Watches this folder, an absolute path, instead of the one before.
    void watch(const QString& folder);

signals:
    void changed();

private:
    // A folder on the way to the watched one, and the name in it that leads on.
    struct Step {
        int watch;
        QByteArray next;
    };

    void arm();
    void disarm();
    void readEvents();

    FileDescriptor events_;
    QSocketNotifier* notifier_ = nullptr;
    QByteArray folder_;
    int folderWatch_ = -1;
    QList<Step> steps_;
};

} // namespace ostrilo
