// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "extraction/archiver_commands.h"

#include "base/name_text.h"

namespace ostrilo {

bool fitsInCommand(const QString& text) {
    for (const QChar c : text)
        if (c == QLatin1Char('"') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

QByteArray quoted(const QString& path) {
    return '"' + bytesFromText(path) + '"';
}

QByteArray listCommand(const QString& archive) {
    return "-l " + quoted(archive);
}

QByteArray nameCommand(const QString& archive, const std::string& entry) {
    return "-n " + quoted(archive) + " " + QByteArray::fromStdString(entry);
}

QByteArray extractCommand(const QString& archive, const QString& folder, const std::string& entry) {
    return "-x -j " + quoted(archive) + " " + quoted(folder + QLatin1Char('/')) + " " +
           QByteArray::fromStdString(entry);
}

QByteArray writtenFileName(const QByteArray& output) {
    if (!output.endsWith('\n'))
        return {};
    const QByteArray name = output.chopped(1);
    if (name.isEmpty() || name == "." || name == ".." || name.contains('/') || name.contains('\n'))
        return {};
    return name;
}

} // namespace ostrilo
