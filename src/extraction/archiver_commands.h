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

// The path in double quotes, as its file-system bytes.
QByteArray quoted(const QString& path);

QByteArray listCommand(const QString& archive);
// Asks which file the extraction of `entry` would write, writing nothing.
QByteArray nameCommand(const QString& archive, const std::string& entry);
QByteArray extractCommand(const QString& archive, const QString& folder, const std::string& entry);

// The file name a successful extraction reports, one line: empty unless it
// is a plain name, so that no report leads a copy out of its folders.
QByteArray writtenFileName(const QByteArray& output);

} // namespace ostrilo
