// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "archiver/zip_fixtures.h"
#include "base/exception.h"
#include "extraction/archiver_library.h"
#include "history/journal.h"
#include "support/language_param.h"
#include "support/modal.h"
#include "support/preview_rows.h"
#include "support/scoped_settings.h"
#include "windows/about/about_box.h"
#include "windows/boxes/message_boxes.h"
#include "windows/confirm/ext_query_dlg.h"
#include "windows/face/face_dialog.h"
#include "windows/history/history_dlg.h"
#include "windows/installed/installed_dlg.h"
#include "windows/main/main_form.h"
#include "windows/picker/pp_set_form.h"
#include "windows/preview/preview_dlg.h"
#include "windows/start/program_language.h"
#include "windows/widgets/reader_roles.h"

#include <QAccessible>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ostrilo {

namespace {

// Roles that only hold or frame other objects; a screen reader does not
// stop on them.
bool isStructure(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Client:
    case QAccessible::Pane:
    case QAccessible::Border:
    // A group is told by the buttons in it, and by its caption if it has one.
    case QAccessible::Grouping:
    case QAccessible::Separator:
    case QAccessible::Whitespace:
        return true;
    // A role not listed above counts as one a reader stops on, so an unfamiliar kind of object is
    // reported as unnamed instead of being passed over.
    default:
        return false;
    }
}

// Each arg() fills the lowest marker still left, so the name goes to %3 at the end of the text and
// the role to %4, in hexadecimal. A nameless push button whose object is called ok reads:
// QPushButton ok, role 0x2b: "". Accessible items with no QObject behind them, such as table
// cells, give a null object and are shown as (item).
QString describe(QAccessibleInterface* node) {
    const QObject* object = node->object();
    return QStringLiteral("%1 %2, role 0x%4: \"%3\"")
        .arg(object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("(item)"))
        .arg(object ? object->objectName() : QString())
        .arg(node->text(QAccessible::Name))
        .arg(node->role(), 0, 16);
}

// Every visible object under `node` that a screen reader would stop on and
// that has no name to read.
void collectUnnamed(QAccessibleInterface* node, const QString& path, QStringList& unnamed) {
    // An invisible object ends its whole branch, so nothing inside a hidden panel is reported.
    if (!node || !node->isValid() || node->state().invisible)
        return;
    // The path grows by one description a level, so a reported line leads from the window down to
    // the unnamed object.
    const QString here = path + QStringLiteral(" / ") + describe(node);
    // The field typed into inside a combo box is told by the box around it:
    // a name of its own would be read twice.
    const bool insideComboBox = node->parent() && node->parent()->role() == QAccessible::ComboBox;
    // A name of spaces alone counts as no name. A node excused here still has its children walked
    // below, since a group may be nameless while the buttons in it may not.
    if (!isStructure(node->role()) && !insideComboBox && node->text(QAccessible::Name).trimmed().isEmpty())
        unnamed.append(here);
    for (int i = 0; i < node->childCount(); ++i)
        collectUnnamed(node->child(i), here, unnamed);
}

QStringList unnamedIn(QWidget* window) {
    QStringList unnamed;
    collectUnnamed(QAccessible::queryAccessibleInterface(window), {}, unnamed);
    return unnamed;
}

// The fixture for every window test here. The body runs once for each language, because a name
// present in one translation can be empty in the other.
class AccessibleNamesTest : public testing::TestWithParam<ProgramLanguage> {
protected:
    void SetUp() override {
        installReaderInterfaces();
        // A fatal failure in SetUp makes gtest skip the test body, so no window is judged in the
        // wrong language.
        ASSERT_TRUE(installLanguage(GetParam(), &language_));
    }

    // Shows the window as the user sees it, walks it and closes it.
    void expectAllNamed(QWidget* window) {
        // The window has to be on screen before the walk: collectUnnamed passes over invisible
        // objects, so an unshown window would pass with nothing looked at. Comparing with an empty
        // list makes a failure print the path of each unnamed object. The same window may be given
        // again, as the preview and installed tests do after changing what it shows.
        window->show();
        EXPECT_EQ(unnamedIn(window), QStringList()) << window->objectName().toStdString();
        window->close();
    }

private:
    // A member and not a local of SetUp, so that it stays alive through the test body; gtest makes
    // a new fixture, and with it a new object, for each test and language.
    QObject language_;
};

TEST_P(AccessibleNamesTest, MainWindowWithFilesListed) {
    // Declared first so that it is destroyed last, after the form and the folder.
    test::ScopedSettings settings;
    QTemporaryDir downloads;
    // Opening for writing is enough to create each file, empty; the temporary QFile closes it at
    // the end of the statement.
    for (const char* name : {"doggy-snacks.zip", "readme.txt"})
        QFile(downloads.path() + "/" + name).open(QIODevice::WriteOnly);
    TMainForm form;
    form.DLFolder->setText(downloads.path());
    form.StoreFolder->setText(downloads.path());
    expectAllNamed(&form);
}

TEST_P(AccessibleNamesTest, ConfirmationDialogAskingAboutAnEntry) {
    TExtQueryDlg dialog;
    dialog.Line1->setText(QStringLiteral("dog.pac"));
    dialog.Line2->setText(QStringLiteral("snack"));
    dialog.setItemIndex(0);
    expectAllNamed(&dialog);
}

TEST_P(AccessibleNamesTest, PickerAboutBoxAndFontDialog) {
    // The picker opens on the current folder, which an earlier test may
    // have removed.
    QTemporaryDir start;
    QDir::setCurrent(start.path());
    TPPSetForm picker;
    expectAllNamed(&picker);
    TAboutBox about;
    expectAllNamed(&about);
    FaceDialog font(QStringLiteral("IPAPGothic"));
    expectAllNamed(&font);
}

TEST_P(AccessibleNamesTest, HistoryWindow) {
    QTemporaryDir data;
    QString why;
    // A failed open gives null and puts the reason in `why`. The journal is declared after its
    // folder and before the window that refers to it, so destruction runs window, journal, folder.
    const std::unique_ptr<Journal> journal = Journal::open(data.path(), why);
    ASSERT_TRUE(journal) << why.toStdString();
    THistoryDlg history(*journal);
    expectAllNamed(&history);
}

TEST_P(AccessibleNamesTest, PreviewWindowShowingATextAndAPicture) {
    QTemporaryDir folder;
    const QString archive = folder.path() + "/a.zip";
    QImage image(8, 8, QImage::Format_RGB32);
    // A QImage made from a size alone has undefined pixels until it is filled.
    image.fill(Qt::blue);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    test::writeZip(archive, {{"dog.pac", "dog"}, {"readme.txt", "hello"}, {"dog.png", png.data()}});
    TPreviewDlg preview(archive, {folder.path(), {}, false}, nullptr, [] { return ArchiverLibrary::load(); });
    // Rows count from 0 in the order the entries were written: 1 is readme.txt, the text, and 2 is
    // dog.png, the picture.
    test::selectPreviewRow(preview, 1);
    expectAllNamed(&preview);
    test::selectPreviewRow(preview, 2);
    expectAllNamed(&preview);
}

TEST_P(AccessibleNamesTest, InstalledWindowInBothViews) {
    QTemporaryDir data;
    QDir(data.path()).mkpath(QStringLiteral("PostPet/おやつ"));
    test::writeBytes(data.path() + QStringLiteral("/PostPet/おやつ/dog.pac"), "dog");
    QString why;
    const std::unique_ptr<Journal> journal = Journal::open(data.path() + "/journal", why);
    ASSERT_TRUE(journal) << why.toStdString();
    TInstalledDlg installed({data.path() + "/PostPet", {}}, journal.get());
    expectAllNamed(&installed);
    // The walk sees only what is visible, so each view needs a walk of its own.
    installed.ByArchive->setChecked(true);
    expectAllNamed(&installed);
}

TEST_P(AccessibleNamesTest, ErrorInformationAndFailureBoxes) {
    for (const auto& open : std::initializer_list<std::function<void()>>{
             [] { ShowError(QStringLiteral("サポートしないファイルです")); },
             [] { ShowInfo(QStringLiteral("解凍しました")); },
             [] { ShowFailure(Exception(QStringLiteral("ﾌｧｲﾙが見つかりません"))); },
         }) {
        // Filled beforehand so that a box that never appears fails the test; only the callback can
        // empty the list.
        QStringList unnamed{QStringLiteral("the box was not walked")};
        // Set up before open(), which does not return until the box is closed; the callback runs
        // while it waits and has to close the box itself.
        test::whenModalShown([&unnamed](QWidget* box) {
            unnamed = unnamedIn(box);
            box->close();
        });
        open();
        EXPECT_EQ(unnamed, QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, AccessibleNamesTest,
                         testing::Values(ProgramLanguage::Japanese, ProgramLanguage::English),
                         test::nameOfLanguage);

} // namespace
} // namespace ostrilo
