// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/start/program_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ostrilo {

ProgramLanguage languageFor(const QStringList& uiLanguages) {
    // Qt reads the C and POSIX locales, and any name it cannot place, as
    // the "C" language: no language chosen.
    const QLocale::Language first =
        uiLanguages.isEmpty() ? QLocale::C : QLocale(uiLanguages.front()).language();
    return first == QLocale::Japanese || first == QLocale::C ? ProgramLanguage::Japanese
                                                             : ProgramLanguage::English;
}

ProgramLanguage sessionLanguage() {
    return languageFor(QLocale::system().uiLanguages());
}

QString sessionText(const char* context, const char* source) {
    QTranslator translator;
    if (sessionLanguage() == ProgramLanguage::English &&
        translator.load(QStringLiteral(":/translations/ostrilo_en.qm"))) {
        const QString text = translator.translate(context, source);
        if (!text.isEmpty())
            return text;
    }
    return QString::fromUtf8(source);
}

bool installLanguage(ProgramLanguage language, QObject* owner) {
    auto* translator = new QTranslator(owner);
    const bool loaded = language == ProgramLanguage::English
                            ? translator->load(QStringLiteral(":/translations/ostrilo_en.qm"))
                            : translator->load(QStringLiteral("qtbase_ja"),
                                               QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return loaded && QCoreApplication::installTranslator(translator);
}

void settleProgramLanguage() {
    // Without a translation the program still runs, in Japanese.
    installLanguage(sessionLanguage(), QCoreApplication::instance());
}

} // namespace ostrilo
