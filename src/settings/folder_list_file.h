// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace ostrilo {

// The PostPet folder list file: one folder a line. Read: lines end at CR LF,
// a lone CR or a lone LF (LF CR is two ends), the last needs none, a NUL
// ends the text, empty lines are kept and nothing is trimmed. Each line is
// decoded on its own: UTF-8 behind a byte-order mark; UTF-8 when the text is
// valid UTF-8 and not plain ASCII; code page 932 otherwise. Bytes that do not
// decode are carried in the text, never replaced.
class FolderList {
public:
    static FolderList decode(QByteArrayView bytes);

    const QStringList& folders() const { return folders_; }
    void append(const QString& folder) { folders_.append(folder); }

    // The file's new bytes, every entry followed by CR LF: each entry read
    // from the file with exactly the bytes it had and each new one in the
    // file's encoding; when a new one cannot be written so, the whole list in
    // UTF-8 behind a mark. Nothing when neither reads back as the same
    // folders (a name holding a line end).
    std::optional<QByteArray> encode() const;

private:
    enum class Encoding { CodePage932, Utf8, Utf8WithMark };

    Encoding encoding_ = Encoding::CodePage932;
    QStringList folders_;
    // The bytes of the entries that came from the file, in file order.
    QList<QByteArray> lines_;
};

// Raises EFOpenError when the path names no regular file that can be read.
FolderList loadFolderListFile(const QString& path);

// Writes the list in place of the file, whole or not at all, and gives the
// list as now on disk. Raises EFCreateError or EWriteError, the old file
// then kept byte for byte.
FolderList saveFolderListFile(const QString& path, const FolderList& list);

} // namespace ostrilo
