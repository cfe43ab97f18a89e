// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/start/program_language.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

namespace ostrilo {
namespace {

TEST(ProgramLanguageTest, JapaneseForJapaneseFirstAndForNoLanguageEnglishOtherwise) {
    const struct {
        QStringList uiLanguages;
        ProgramLanguage expected;
    } cases[] = {
        {{"ja-JP", "ja-Jpan-JP", "ja"}, ProgramLanguage::Japanese},
        {{"ja"}, ProgramLanguage::Japanese},
        {{"ja-JP", "en-US"}, ProgramLanguage::Japanese},
        // The C and POSIX locales: no language chosen.
        {{"C"}, ProgramLanguage::Japanese},
        {{}, ProgramLanguage::Japanese},
        {{"en-US", "en-Latn-US", "en"}, ProgramLanguage::English},
        {{"de-DE"}, ProgramLanguage::English},
        {{"zh-Hans-CN"}, ProgramLanguage::English},
        // Only the first choice counts.
        {{"en-GB", "ja-JP"}, ProgramLanguage::English},
    };
    for (const auto& c : cases)
        EXPECT_EQ(languageFor(c.uiLanguages), c.expected) << c.uiLanguages.join(',').toStdString();
}

// The translations are embedded in the program and Qt's own are where
// Qt's library says; both load, and leave again with their owner.
TEST(ProgramLanguageTest, EachLanguageLoadsItsTranslationsUntilItsOwnerGoes) {
    const struct {
        ProgramLanguage language;
        const char* context;
        const char* source;
        QString shown;
    } cases[] = {
        {ProgramLanguage::English, "ostrilo::TMainForm", "解凍", QStringLiteral("Extract")},
        {ProgramLanguage::Japanese, "QLineEdit", "&Undo", QStringLiteral("元に戻す(&U)")},
    };
    for (const auto& c : cases) {
        auto owner = std::make_unique<QObject>();
        ASSERT_TRUE(installLanguage(c.language, owner.get()));
        EXPECT_EQ(QCoreApplication::translate(c.context, c.source), c.shown);
        owner.reset();
        EXPECT_EQ(QCoreApplication::translate(c.context, c.source), QString::fromUtf8(c.source));
    }
}

} // namespace
} // namespace ostrilo
