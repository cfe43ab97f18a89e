// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <string>

namespace ostrilo {

// The command language has no escape: a double quote or a control character
// in a text would change what a command says.
bool fitsInCommand(const QString& text);

// The path in double quotes, as its file-system bytes; empty when the path
// cannot be said in a command (see fitsInCommand).
QByteArray quoted(const QString& path);

// Each command says exactly the texts it is given, or is empty when one of
// them cannot be said: the library answers an empty command as no command,
// so a text never reaches it as another. An entry name stands as one bare
// word, as the library lists it: one holding a space cannot be said either.
QByteArray listCommand(const QString& archive);
// Asks which file the extraction of `entry` would write, writing nothing.
QByteArray nameCommand(const QString& archive, const std::string& entry);
QByteArray extractCommand(const QString& archive, const QString& folder, const std::string& entry);

// The file name a successful extraction reports, one line: empty unless it
// is a plain name, so that no report leads a copy out of its folders.
QByteArray writtenFileName(const QByteArray& output);

} // namespace ostrilo
