// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/start/find_postpet_command.h"

#include "base/terminal_text.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>

namespace ostrilo {

QString foundFoldersText(const QList<FoundPostPet>& found) {
    QString text;
    for (const FoundPostPet& one : found)
        text += QStringList{terminalText(one.prefix.tool), terminalText(one.prefix.name),
                            terminalText(one.folder), terminalText(one.windowsFolder)}
                    .join(QLatin1Char('\t')) +
                QLatin1Char('\n');
    return text;
}

int printFoundPostPet(const WinePlaces& places, std::FILE* out, std::FILE* err) {
    const PostPetSearchResult result = searchForPostPet(findWinePrefixes(places), {});
    const QByteArray bytes = foundFoldersText(result.found).toUtf8();
    errno = 0;
    const bool written =
        std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), out) == std::size_t(bytes.size());
    if (std::fflush(out) != 0 || !written || std::ferror(out)) {
        const int error = errno ? errno : EIO;
        const QString message = QCoreApplication::translate("FindPostPet", "出力を書き込めません (%1)")
                                    .arg(QString::fromLocal8Bit(std::strerror(error)));
        std::fputs((QStringLiteral("ostrilo: ") + message + QLatin1Char('\n')).toUtf8().constData(), err);
        return 1;
    }
    if (!result.complete)
        std::fputs(
            (QStringLiteral("ostrilo: ") +
             QCoreApplication::translate("FindPostPet", "時間内に探し終えられなかったフォルダがあります") +
             QLatin1Char('\n'))
                .toUtf8()
                .constData(),
            err);
    return result.found.isEmpty() ? 1 : 0;
}

} // namespace ostrilo
