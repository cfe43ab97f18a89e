// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace ostrilo {

// The run that wrote a file, as the preview names it.
struct JournalWriter {
    qint64 run = 0;
    QDateTime when;  // local time
    QString archive; // the archive's path, as name_text keeps it
};

// Who wrote the files in some folders, as the journal had it at one moment:
// the preview names the writers of thousands of files, and asking the
// journal once for each cost more than the rest of its work. Plain data, so
// a thread with no journal of its own may ask it.
class JournalWriters {
public:
    // Finished writes, each given after every newer write of its file.
    void add(const QString& destination, const QString& digest, const JournalWriter& writer);

    // Whether some finished write left a file at `destination`. Where none
    // did, no run wrote what stands there, whatever its bytes.
    bool anyAt(const QString& destination) const;
    // The newest run whose finished write left exactly these bytes (SHA-256,
    // lower-case hex) at `destination`; none when no run did, so the file
    // there came from someone else.
    std::optional<JournalWriter> writerOf(const QString& destination, const QString& digest) const;

private:
    struct Left {
        QString digest;
        JournalWriter writer;
    };
    QHash<QString, std::vector<Left>> byDestination_; // newest first
};

} // namespace ostrilo
