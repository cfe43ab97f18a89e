// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace ostrilo {

// On Linux a file or folder name is bytes, and old Japanese downloads keep
// names in code page 932. Inside the program a name is a QString that keeps
// those bytes: valid UTF-8 reads as itself, and every byte that does not
// decode is carried as the lone surrogate U+DC80 + (byte - 0x80), which no
// decoded text can hold. Turning the text back gives the very same bytes, so a
// name read from the disk is always the name used to open it again.

// File-system bytes (UTF-8) as the program's text, without loss.
QString textFromBytes(QByteArrayView bytes);

// The bytes a text stands for on the file system, in the archiver's commands
// and in stored values: UTF-8, each carried byte given back as itself.
QByteArray bytesFromText(QStringView text);

// Code-page-932 bytes as text, each byte that does not decode carried as in
// textFromBytes. Several byte pairs decode to the same character (the NEC and
// IBM duplicates), so a caller that must give back the exact bytes keeps them.
QString textFromCp932(QByteArrayView bytes);

// The text in code page 932, or nothing when a character has no code there.
// A carried byte has none either: written raw it could pair with its
// neighbour and read back as another character.
std::optional<QByteArray> cp932FromText(QStringView text);

// True when the text carries bytes that are not UTF-8.
bool carriesRawBytes(QStringView text);

// A name or path as the user should read it: each '/'-separated part that is
// not UTF-8 is shown decoded from code page 932 where it decodes as a whole,
// otherwise with a visible mark for each byte that does not decode. Only for
// the eye: never turn the result back into a name.
QString displayText(QStringView text);

} // namespace ostrilo
