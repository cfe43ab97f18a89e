// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/folder_list_file.h"

#include "base/exception.h"
#include "base/name_text.h"
#include "settings/whole_file.h"

#include <QCoreApplication>
#include <algorithm>

namespace ostrilo {
namespace {

// Turns the bytes of a folder list into entries and back, and loads and saves them as a file.
// Decoding settles one encoding for the whole text and keeps the raw bytes of each line beside its
// decoded folder. Encoding reuses those bytes for old entries, then decodes its own result and
// compares the folders, so a list that would read back differently is never passed on to be
// written. Saving returns a list decoded from the bytes just written, in which entries added since
// loading have raw bytes too.
const QByteArray kUtf8Mark("\xEF\xBB\xBF");
const QByteArray kLineEnd("\r\n");

// The views point into `bytes`, which must outlive them. A closing line end adds no empty entry:
// "a\r\n" gives one line, "a\r\n\r\n" gives two, the second empty.
QList<QByteArrayView> splitLines(QByteArrayView bytes) {
    QList<QByteArrayView> lines;
    qsizetype i = 0;
    while (i < bytes.size() && bytes[i] != '\0') {
        const qsizetype start = i;
        while (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n' && bytes[i] != '\0')
            ++i;
        lines.append(bytes.sliced(start, i - start));
        // Testing CR before LF takes CR LF as one end, while "a\n\rb" gives "a", "" and "b".
        if (i < bytes.size() && bytes[i] == '\r')
            ++i;
        if (i < bytes.size() && bytes[i] == '\n')
            ++i;
    }
    return lines;
}

bool isPlainAscii(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

FolderList FolderList::decode(QByteArrayView bytes) {
    FolderList list;
    if (bytes.startsWith(kUtf8Mark)) {
        list.encoding_ = Encoding::Utf8WithMark;
        bytes = bytes.sliced(kUtf8Mark.size());
    } else {
        // Only the text before a NUL is judged, since splitLines stops there too.
        const qsizetype nul = bytes.indexOf('\0');
        const QByteArrayView text = nul < 0 ? bytes : bytes.first(nul);
        // One invalid sequence anywhere puts every line in code page 932. Plain ASCII stays there
        // as well, which decides how entries appended later are encoded.
        if (!isPlainAscii(text) && !carriesRawBytes(textFromBytes(text)))
            list.encoding_ = Encoding::Utf8;
    }
    for (const QByteArrayView line : splitLines(bytes)) {
        list.lines_.append(line.toByteArray());
        list.folders_.append(list.encoding_ == Encoding::CodePage932 ? textFromCp932(line)
                                                                     : textFromBytes(line));
    }
    return list;
}

std::optional<QByteArray> FolderList::encode() const {
    // A list that would read back otherwise (a new entry that turns a plain
    // ASCII file into valid UTF-8, raw bytes in a UTF-8 file without a mark)
    // goes the second way; one that cannot be written at all, not at all.
    const auto readsBack = [this](const QByteArray& bytes) { return decode(bytes).folders_ == folders_; };

    QByteArray same = encoding_ == Encoding::Utf8WithMark ? kUtf8Mark : QByteArray();
    bool sameWorks = true;
    for (qsizetype i = 0; i < folders_.size() && sameWorks; ++i) {
        // append() adds to folders_ alone, so with two lines read and three folders, entries 0 and
        // 1 are copied and entry 2 is encoded.
        if (i < lines_.size()) {
            same += lines_[i];
        } else if (encoding_ != Encoding::CodePage932) {
            same += bytesFromText(folders_[i]);
        } else if (const std::optional<QByteArray> cp932 = cp932FromText(folders_[i])) {
            same += *cp932;
        } else {
            sameWorks = false;
        }
        same += kLineEnd;
    }
    if (sameWorks && readsBack(same))
        return same;

    // Old entries are encoded afresh here too, because the mark makes every line read as UTF-8.
    QByteArray utf8 = kUtf8Mark;
    for (const QString& folder : folders_)
        utf8 += bytesFromText(folder) + kLineEnd;
    if (readsBack(utf8))
        return utf8;
    return std::nullopt;
}

FolderList loadFolderListFile(const QString& path) {
    const std::optional<QByteArray> bytes = readRegularFile(bytesFromText(path));
    if (!bytes)
        throw EFOpenError(QCoreApplication::translate("Failures", "ﾌｧｲﾙ %1 は開けません").arg(path));
    return FolderList::decode(*bytes);
}

FolderList saveFolderListFile(const QString& path, const FolderList& list) {
    // Encoding comes before the file is touched, so a list that cannot be written leaves it alone.
    const std::optional<QByteArray> bytes = list.encode();
    if (!bytes)
        throw EWriteError(QCoreApplication::translate("Failures", "ｽﾄﾘｰﾑへの書き込みｴﾗｰ"));
    switch (const FileReplaceResult result = replaceFileContents(bytesFromText(path), *bytes)) {
    case FileReplaceResult::Replaced:
        return FolderList::decode(*bytes);
    case FileReplaceResult::CannotCreate:
        throw EFCreateError(QCoreApplication::translate("Failures", "ﾌｧｲﾙ %1 を作成できません").arg(path));
    case FileReplaceResult::Busy:
    case FileReplaceResult::NoSafeWriteInPlace:
        throw EWriteError(replaceFailureReason(result, bytesFromText(path)));
    case FileReplaceResult::WriteFailed:
        break;
    }
    throw EWriteError(QCoreApplication::translate("Failures", "ｽﾄﾘｰﾑへの書き込みｴﾗｰ"));
}

} // namespace ostrilo
