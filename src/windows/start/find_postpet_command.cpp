// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/start/find_postpet_command.h"

#include "base/terminal_text.h"
#include "windows/start/terminal_output.h"

#include <QCoreApplication>

namespace ostrilo {

// Looks for PostPet folders in the Wine prefixes and prints them: printFoundPostPet runs the
// search, foundFoldersText builds the whole text, and it is written in one go before anything is
// said about the search.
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
    if (writeOutput(out, err, foundFoldersText(result.found)) != 0)
        return 1;
    // An unfinished search is only mentioned; the folders it did find are already printed and
    // still give 0.
    if (!result.complete)
        writeFailure(err, QCoreApplication::translate("FindPostPet",
                                                      "時間内に探し終えられなかったフォルダがあります"));
    return result.found.isEmpty() ? 1 : 0;
}

} // namespace ostrilo
