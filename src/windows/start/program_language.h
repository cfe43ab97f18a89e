// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

class QObject;

namespace ostrilo {

// The program's own texts are written in Japanese; English comes from the
// translation embedded in the program.
enum class ProgramLanguage { Japanese, English };

// Japanese when the first of the user's interface languages is Japanese, or
// when none is chosen (the C or POSIX locale); English for any other.
ProgramLanguage languageFor(const QStringList& uiLanguages);

// The language of the user's session, from the system locale.
ProgramLanguage sessionLanguage();

// Installs the translations that `language` needs: ours for English, Qt's
// own for Japanese, so that Qt's texts (a field's menu, standard buttons)
// speak the same language as ours. They live as children of `owner` and
// leave the application with it. False when one of them could not be read.
bool installLanguage(ProgramLanguage language, QObject* owner);

// Chooses the session's language once, at start, for the whole run.
void settleProgramLanguage();

// A text of the program in the session's language, for the few words said
// before the application object exists or while Qt is still making it.
QString sessionText(const char* context, const char* source);

} // namespace ostrilo
