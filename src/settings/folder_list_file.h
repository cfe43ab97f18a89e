#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

namespace ostrilo {

// The PostPet folder list file: one folder a line. Read: lines end at CR LF,
// a lone CR or a lone LF (LF CR is two ends), the last needs none, a NUL
// ends the text, empty lines are kept and nothing is trimmed. Text is code
// page 932, or UTF-8 behind a byte-order mark.
QStringList decodeFolderList(QByteArrayView bytes);

// Every entry followed by CR LF, in code page 932; in UTF-8 behind a
// byte-order mark when an entry holds a character code page 932 lacks.
QByteArray encodeFolderList(const QStringList& folders);

// Raises EFOpenError when the file cannot be read.
QStringList loadFolderListFile(const QString& path);

// Writes beside the file and puts the result in place only when every byte
// is written, so a failure keeps the old file whole. Raises EFCreateError or
// EWriteError.
void saveFolderListFile(const QString& path, const QStringList& folders);

} // namespace ostrilo
