// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "extraction/archiver_commands.h"

#include "base/name_text.h"

namespace ostrilo {
namespace {

// Builds the commands handed to the archiver library and reads back the file name it reports. The
// text and byte overloads of fitsInCommand turn away what would break the quoting, quoted and
// entryWord apply them, and the command builders join the pieces. An empty QByteArray means
// refusal throughout, so one unusable path or entry name leaves the whole command empty.
bool fitsInCommand(QByteArrayView bytes) {
    for (const char c : bytes) {
        // Where char is signed, a byte such as 0x83 would otherwise be negative, count as below
        // 0x20 and be refused.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '"' || byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

QByteArray entryWord(const std::string& entry) {
    const QByteArray word = QByteArray::fromStdString(entry);
    if (word.isEmpty() || word.contains(' ') || !fitsInCommand(QByteArrayView(word)))
        return {};
    return word;
}

} // namespace

bool fitsInCommand(const QString& text) {
    for (const QChar c : text)
        if (c == QLatin1Char('"') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

QByteArray quoted(const QString& path) {
    // Checked as bytes too: they are what the library reads.
    const QByteArray bytes = bytesFromText(path);
    if (!fitsInCommand(path) || !fitsInCommand(QByteArrayView(bytes)))
        return {};
    return '"' + bytes + '"';
}

QByteArray listCommand(const QString& archive) {
    const QByteArray path = quoted(archive);
    return path.isEmpty() ? QByteArray() : "-l " + path;
}

QByteArray nameCommand(const QString& archive, const std::string& entry) {
    const QByteArray path = quoted(archive), word = entryWord(entry);
    return path.isEmpty() || word.isEmpty() ? QByteArray() : "-n " + path + " " + word;
}

QByteArray extractCommand(const QString& archive, const QString& folder, const std::string& entry) {
    // The slash goes in before quoting, so /tmp/p/entry stands as "/tmp/p/entry/" in the command.
    const QByteArray path = quoted(archive), destination = quoted(folder + QLatin1Char('/')),
                     word = entryWord(entry);
    if (path.isEmpty() || destination.isEmpty() || word.isEmpty())
        return {};
    return "-x -j " + path + " " + destination + " " + word;
}

QByteArray writtenFileName(const QByteArray& output) {
    if (!output.endsWith('\n'))
        return {};
    const QByteArray name = output.chopped(1);
    // Only the last newline was cut, so a report of two lines still holds one and gives an empty
    // name.
    if (name.isEmpty() || name == "." || name == ".." || name.contains('/') || name.contains('\n'))
        return {};
    return name;
}

} // namespace ostrilo
