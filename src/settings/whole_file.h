#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace ostrilo {

// Reads a regular file whole. Nothing for anything else (a folder, a FIFO, a
// device), so a reader never waits on a pipe, and nothing when the file
// cannot be read to its end. The path is file-system bytes.
std::optional<QByteArray> readRegularFile(QByteArrayView path);

enum class FileReplaceResult { Replaced, CannotCreate, WriteFailed };

// Puts `bytes` in place of the file's contents, or leaves the old file byte
// for byte. The new text is written beside the file, flushed and synced, and
// renamed over it only then; a link is followed to the file it names. Where
// the folder takes no new file but the file itself is writable, the file is
// rewritten in place: its room is reserved first, so a full disk fails before
// anything is overwritten, and a failed write puts the old bytes back.
FileReplaceResult replaceFileContents(QByteArrayView path, QByteArrayView bytes);

} // namespace ostrilo
