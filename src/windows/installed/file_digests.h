// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <optional>

class QThread;

namespace ostrilo {

// What the bytes at a path are now, as far as it is known.
struct BytesNow {
    enum class Kind { Unknown, Absent, File, Unreadable };
    Kind kind = Kind::Unknown;
    QString digest; // for File

    // The digest, or nothing for no file; asked only once known and readable.
    std::optional<QString> digestOrAbsent() const;
};

// Reads the digests of files on a thread of its own, so the window that
// shows them stays quick: each finished batch is told on the owner's thread.
// A new read, or the end of this object, stops the one under way; its
// results are never told.
class FileDigests : public QObject {
    Q_OBJECT
public:
    explicit FileDigests(QObject* parent = nullptr);
    ~FileDigests() override;

    // Forgets what was read and reads these paths, in this order.
    void read(const QStringList& paths);
    BytesNow at(const QString& path) const;
    bool done() const { return pending_ == 0; }

signals:
    void batchRead();

private:
    void stop();

    QHash<QString, BytesNow> known_;
    std::shared_ptr<std::atomic<bool>> stopFlag_;
    QThread* thread_ = nullptr;
    qsizetype pending_ = 0;
};

} // namespace ostrilo
