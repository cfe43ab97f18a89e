// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "archiver/zip_fixtures.h"
#include "base/exception.h"
#include "base/paths.h"
#include "settings/settings_key.h"
#include "support/box_recorder.h"
#include "support/kind_questions.h"
#include "support/scoped_settings.h"
#include "windows/main/file_list_box.h"
#include "windows/main/main_form.h"
#include "windows/start/command_line.h"
#include "windows/start/startup.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

TEST(StartupTest, FailureWhileCreatingTheWindowShowsOneBoxAndNoWindow) {
    test::BoxRecorder boxes;
    // The return type is spelled out because a body that only throws would deduce void, which does
    // not convert to the pointer the factory must return.
    const int status = runMainWindow([]() -> std::unique_ptr<QWidget> {
        throw ERegistryException(QStringLiteral("'DLPATH' のﾃﾞｰﾀ型が不正です"));
    });
    EXPECT_EQ(status, 0);
    // An assertion rather than an expectation, since the lines below index the first box.
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Ostrilo"));
    EXPECT_EQ(boxes.boxes[0].icon, BoxIcon::Critical);
    // The box shows the exception's message with a full stop added: the thrown text has none.
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("'DLPATH' のﾃﾞｰﾀ型が不正です."));
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->isVisible());
}

TEST(StartupTest, ClosingTheWindowEndsTheLoopWithStatusZero) {
    test::BoxRecorder boxes;
    bool wasShown = false;
    const int status = runMainWindow([&wasShown] {
        auto window = std::make_unique<QWidget>();
        // A zero timer fires only once the event loop runs, so it sees the window after it was
        // shown. The lambda takes the raw pointer because ownership leaves with the return below.
        QTimer::singleShot(0, window.get(), [w = window.get(), &wasShown] {
            wasShown = w->isVisible();
            w->close();
        });
        return window;
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(wasShown);
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST(StartupTest, ArchivesNamedOnTheCommandLineAreExtractedInOneRunOnceTheWindowIsUp) {
    test::ScopedSettings settings;
    test::BoxRecorder boxes;
    QTemporaryDir root;
    for (const char* folder : {"downloads", "PostPet", "store", "one", "two"})
        ASSERT_TRUE(QDir(root.path()).mkdir(folder));
    test::writeZip(root.path() + "/downloads/listed.zip", {{"bird.pac", "bird"}});
    test::writeZip(root.path() + "/one/a.zip", {{"dog.pac", "dog"}});
    test::writeZip(root.path() + "/two/b.zip", {{"cat.pac", "cat"}});
    {
        SettingsKey key;
        key.write("PPPATH", root.path() + "/PostPet");
        key.write("DLPATH", root.path() + "/downloads");
        key.write("SHPATH", root.path() + "/store");
        key.write("PPFLIST", root.path() + "/ostrilo.cfg");
    }
    // Read after the key's scope has ended, and compared at the end to show that the run leaves
    // the settings file as it was.
    const QByteArray storedSettings = test::readBytes(settings.file());

    // Started in folder "one": the window moves the current directory to the
    // download folder before the run begins.
    QDir::setCurrent(root.path() + "/one");
    // The three arguments cover a relative name, to be found in folder "one", an absolute path,
    // and a file that does not exist.
    const CommandLine line = readCommandLine({"a.zip", QFile::encodeName(root.path() + "/two/b.zip"),
                                              QFile::encodeName(root.path() + "/missing.zip")},
                                             currentFolder());

    QStringList asked;
    test::confirmQuestions(2, &asked);
    TMainForm* form = nullptr;
    QString shownFolder;
    QStringList shownFiles;
    // The box for missing.zip comes last, so it marks the end of the run; the two before it return
    // early. The form's contents are copied here because the form may be gone once runMainWindow
    // returns. Closing is queued so that it happens after this callback, and nothing else in the
    // test ends the loop.
    boxes.onBox = [&](const BoxRequest& box) {
        if (!box.text.startsWith(QStringLiteral("サポートしないファイルです")))
            return;
        shownFolder = form->DLFolder->text();
        shownFiles = form->FileList->items();
        QTimer::singleShot(0, form, &QWidget::close);
    };
    const int status = runMainWindow([&] {
        std::unique_ptr<QWidget> window = openMainForm(line.archives);
        // Must be set before the first box that reads it, which holds as the archives are
        // extracted only once the window is up.
        form = qobject_cast<TMainForm*>(window.get());
        return window;
    });

    EXPECT_EQ(status, 0);
    // One question for each extracted pet file, in command-line order: dog from a.zip, then cat
    // from b.zip.
    EXPECT_EQ(asked, QStringList({QStringLiteral("対象：dog.pacは"), QStringLiteral("対象：cat.pacは")}));
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("解凍しました"), QStringLiteral("解凍しました"),
                                          QStringLiteral("サポートしないファイルです\nmissing.zip")}));
    EXPECT_EQ(test::filesBelow(root.path() + "/PostPet"),
              QStringList({QStringLiteral("おやつ/cat.pac"), QStringLiteral("おやつ/dog.pac")}));
    // No bird.pac here or above: listed.zip lies in the download folder and is listed, but was not
    // named on the command line, so it stays packed.
    EXPECT_EQ(test::filesBelow(root.path() + "/store"), QStringList({"cat.pac", "dog.pac"}));
    EXPECT_EQ(shownFolder, root.path() + "/downloads");
    EXPECT_EQ(shownFiles, QStringList{"listed.zip"});
    EXPECT_EQ(test::readBytes(settings.file()), storedSettings);
}

} // namespace
} // namespace ostrilo
