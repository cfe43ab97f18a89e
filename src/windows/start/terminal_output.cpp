// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/start/terminal_output.h"

#include "base/terminal_text.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>

namespace ostrilo {

// Sends text to C streams as UTF-8 and turns a failed write into an error number, a message and an
// exit status. writeOutput relies on writeText, and on a nonzero result calls writeFailure, which
// writes through writeText again but drops its result.
int writeText(std::FILE* file, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // Cleared so that an earlier call's leftover is not reported; a failure that sets no number
    // becomes EIO, never 0.
    errno = 0;
    const bool written =
        std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), file) == std::size_t(bytes.size());
    // A small text may sit in the buffer until here, so a full disk can show only now.
    const bool flushed = std::fflush(file) == 0;
    if (written && flushed && !std::ferror(file))
        return 0;
    return errno ? errno : EIO;
}

void writeFailure(std::FILE* err, const QString& message) {
    const qsizetype lineEnd = message.indexOf(QLatin1Char('\n'));
    // "Failed\nname" becomes "Failed: " and the name as terminalText gives it; the first line is
    // passed on unchanged.
    const QString line = lineEnd < 0 ? message
                                     : message.left(lineEnd) + QStringLiteral(": ") +
                                           terminalText(QStringView(message).mid(lineEnd + 1));
    writeText(err, QStringLiteral("ostrilo: ") + line + QLatin1Char('\n'));
}

int writeOutput(std::FILE* out, std::FILE* err, const QString& text) {
    if (const int error = writeText(out, text)) {
        writeFailure(err, QCoreApplication::translate("History", "出力を書き込めません (%1)")
                              .arg(QString::fromLocal8Bit(std::strerror(error))));
        return 1;
    }
    return 0;
}

} // namespace ostrilo
