// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "archiver/zip_fixtures.h"
#include "base/file_descriptor.h"
#include "base/name_text.h"
#include "settings/settings_key.h"
#include "settings/settings_writer.h"
#include "support/box_recorder.h"
#include "support/modal.h"
#include "support/scoped_settings.h"
#include "support/write_limits.h"
#include "windows/face/face_dialog.h"
#include "windows/main/file_list_box.h"
#include "windows/main/main_form.h"
#include "windows/picker/pp_set_form.h"
#include "windows/start/startup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace ostrilo {
namespace {

// Starts the main window on settings and list files written beforehand, works its fields, buttons
// and dialogs, and checks what is shown, what is stored and which boxes come up. store() must run
// before start() for the window to read its entries; startsAWindow() goes through runMainWindow
// instead, for starts that may fail. pickNext() has to come before the click that opens the
// picker, since that click returns only once the modal dialog is closed. The later tests make the
// disk fail, by size limits, permissions, a lock or a FIFO, and check that the old files survive.
class MainFormSettingsTest : public testing::Test {
protected:
    // With no usable download folder the file list stays in the current folder, which several
    // tests compare with root.path().
    void SetUp() override { QDir::setCurrent(root.path()); }
    void TearDown() override {
        // Tests that only call startsAWindow() never fill `form`.
        if (form)
            form->close();
    }
    // Replaces the whole file, so entries from an earlier call are gone. The folder is made first
    // because it need not exist yet.
    void store(const QByteArray& ini) {
        QDir().mkpath(settings.folder());
        test::writeBytes(settings.file(), "[General]\n" + ini);
    }
    QString folder(const QString& name) {
        QDir(root.path()).mkpath(name);
        return root.path() + "/" + name;
    }
    // The new window is built before the one already in `form` is destroyed, so a test that starts
    // twice closes the first window beforehand.
    void start() {
        form = std::make_unique<TMainForm>();
        form->show();
    }
    // Starts the program as main does, and reports whether a window came up.
    bool startsAWindow() {
        bool shown = false;
        runMainWindow([&shown] {
            auto window = std::make_unique<TMainForm>();
            // Runs on the first turn of the event loop and closes the window so that runMainWindow
            // can return. If making the window fails, the timer is never set and `shown` stays
            // false. The raw pointer is needed because the unique_ptr is moved out to the caller,
            // and the window as context cancels the call if it is destroyed earlier.
            QTimer::singleShot(0, window.get(), [w = window.get(), &shown] {
                shown = w->isVisible();
                w->close();
            });
            return window;
        });
        return shown;
    }
    // Reads what is stored rather than what the window holds. The two can differ: while the file
    // is locked, this still gives "/old" for DLPATH although the field shows the new path.
    QString value(const char* name) { return SettingsKey().read(name); }
    // A failed write names the value and the file.
    QString writeFailure(const QString& name) const {
        return QStringLiteral("'%1' の設定に失敗しました（%2）.").arg(name, settings.file());
    }
    // Answers the next folder picker by walking to `target` and pressing OK.
    void pickNext(const QString& target) {
        // The answer runs after this method has returned, so `target` is captured by copy. A
        // failed ASSERT in it leaves the lambda only, not the test.
        test::whenModalShown([target](QWidget* modal) {
            auto* picker = qobject_cast<TPPSetForm*>(modal);
            ASSERT_NE(picker, nullptr);
            picker->moveTo(target);
            picker->OKBtn->click();
        });
    }

    // Declared before `form`, so that the settings, the folder and the box recorder outlive the
    // window that uses them.
    test::ScopedSettings settings;
    QTemporaryDir root;
    test::BoxRecorder boxes;
    std::unique_ptr<TMainForm> form;
};

TEST_F(MainFormSettingsTest, FirstStartCreatesTheKeyAndTheListPathOnly) {
    start();
    EXPECT_TRUE(form->PPFolder->currentText().isEmpty());
    EXPECT_TRUE(form->DLFolder->text().isEmpty());
    EXPECT_TRUE(form->StoreFolder->text().isEmpty());
    EXPECT_EQ(form->FileList->folder(), root.path());
    EXPECT_EQ(form->FolderListPath, settings.folder() + "/ostrilo.cfg");
    EXPECT_EQ(value("PPFLIST"), form->FolderListPath);
    // The keys must be absent altogether; one stored with an empty value would fail here as well.
    for (const char* name : {"PPPATH", "DLPATH", "SHPATH", "FONT"})
        EXPECT_FALSE(SettingsKey().exists(name)) << name;
    // Only the path of the list is stored at the first start; the file itself is not made until a
    // folder is added.
    EXPECT_FALSE(QFile::exists(form->FolderListPath));
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(MainFormSettingsTest, StoredFoldersComeBackWithoutRunningTheirHandlers) {
    const QString downloads = folder("downloads");
    test::writeBytes(downloads + "/a.zip", "");
    const QString list = root.path() + "/list.cfg";
    // The last line has no line end and still counts as an entry, which gives the two items
    // checked below.
    test::writeBytes(list, "/pp/one\n/pp/two");
    store("PPPATH=/not/in/the/list\nDLPATH=" + downloads.toUtf8() +
          "\nSHPATH=/vanished/store\nPPFLIST=" + list.toUtf8() + "\n");
    start();
    EXPECT_EQ(form->PPFolder->currentText(), "/not/in/the/list");
    // The stored path is shown as the field's text but does not join the two entries read from the
    // list file.
    EXPECT_EQ(form->PPFolder->count(), 2);
    EXPECT_EQ(form->PPFolder->itemText(1), "/pp/two");
    EXPECT_EQ(form->FileList->folder(), downloads);
    EXPECT_EQ(form->FileList->items(), QStringList{"a.zip"});
    // A store folder that has vanished is dropped from both the field and the settings, whereas a
    // missing download folder keeps its text and its entry.
    EXPECT_TRUE(form->StoreFolder->text().isEmpty());
    EXPECT_EQ(value("SHPATH"), QString());
    EXPECT_EQ(value("PPPATH"), "/not/in/the/list");
    EXPECT_EQ(form->FolderListPath, list);
}

TEST_F(MainFormSettingsTest, AMissingDownloadFolderLeavesTheListWhereItWas) {
    // PPFLIST is there but empty, which is not the same as absent: the path stays empty, while a
    // first start would fill in ostrilo.cfg.
    store("DLPATH=/no/such/folder\nPPFLIST=\n");
    start();
    EXPECT_EQ(form->DLFolder->text(), "/no/such/folder");
    EXPECT_EQ(form->FileList->folder(), root.path());
    EXPECT_EQ(value("DLPATH"), "/no/such/folder");
    EXPECT_TRUE(form->FolderListPath.isEmpty());
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(MainFormSettingsTest, BadSettingsEndTheStartWithTheirFailure) {
    // Each row is a settings file and the one box it may bring up. The second relies on Qt's INI
    // format, where an unquoted comma makes a list, so "a, b" is no longer a single string. The
    // last gives a folder where the list file should be.
    const struct {
        QByteArray ini;
        QString shown;
    } table[] = {
        {"DLPATH=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n", QStringLiteral("'DLPATH' のﾃﾞｰﾀ型が不正です.")},
        {"PPPATH=a, b\n", QStringLiteral("'PPPATH' のﾃﾞｰﾀ型が不正です.")},
        {"FONT=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n", QStringLiteral("'Font' のﾃﾞｰﾀ型が不正です.")},
        {"PPFLIST=" + root.path().toUtf8() + "\n", QStringLiteral("ﾌｧｲﾙ %1 は開けません.").arg(root.path())},
    };
    for (const auto& [ini, shown] : table) {
        store(ini);
        // The recorder keeps collecting across rows, so it is emptied for the exact comparison
        // below.
        boxes.boxes.clear();
        EXPECT_FALSE(startsAWindow()) << ini.toStdString();
        EXPECT_EQ(boxes.texts(), QStringList{shown});
    }
}

TEST_F(MainFormSettingsTest, FieldsWriteThroughOnEveryChange) {
    start();
    const QString downloads = folder("dl");
    // Grows the path by one character at a time, as typing does: for /tmp/r/dl that is "/", "/t",
    // "/tm" and so on. Every step is a change that writes, and the last one has to win.
    for (int length = 1; length <= downloads.size(); ++length)
        form->DLFolder->setText(downloads.left(length));
    EXPECT_EQ(value("DLPATH"), downloads);
    EXPECT_EQ(form->FileList->folder(), downloads);
    form->StoreFolder->setText("/store");
    EXPECT_EQ(value("SHPATH"), "/store");
    form->PPFolder->setEditText("/typed/postpet");
    EXPECT_EQ(value("PPPATH"), "/typed/postpet");
}

TEST_F(MainFormSettingsTest, RefusedWriteIsShownAndTheFieldKeepsItsText) {
    start();
    QFile::remove(settings.file());
    QDir(settings.folder()).removeRecursively();
    // A plain file in the folder's place makes the write fail whoever runs the test; taking away
    // permissions would not stop a privileged user.
    test::writeBytes(settings.folder(), "a file where the folder belongs");
    form->StoreFolder->setText("/store");
    EXPECT_EQ(boxes.texts(), QStringList{writeFailure("SHPATH")});
    EXPECT_EQ(form->StoreFolder->text(), "/store");
}

TEST_F(MainFormSettingsTest, NewPostPetFolderJoinsTheListFile) {
    test::writeBytes(root.path() + "/list.cfg", "/pp/one\r\n");
    store("PPFLIST=" + root.path().toUtf8() + "/list.cfg\n");
    start();
    const QString chosen = folder("PostPet");
    pickNext(chosen);
    form->PPFSet->click();
    EXPECT_EQ(form->PPFolder->currentText(), chosen);
    // The old line is kept as it was, and the new one is added behind it in UTF-8 with a CRLF of
    // its own.
    EXPECT_EQ(test::readBytes(root.path() + "/list.cfg"), "/pp/one\r\n" + chosen.toUtf8() + "\r\n");
    EXPECT_EQ(value("PPPATH"), chosen);

    // The same folder again adds nothing and leaves the file alone.
    test::writeBytes(root.path() + "/list.cfg", "marker\r\n");
    pickNext(chosen);
    form->PPFSet->click();
    EXPECT_EQ(form->PPFolder->count(), 2);
    EXPECT_EQ(test::readBytes(root.path() + "/list.cfg"), "marker\r\n");
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(MainFormSettingsTest, ANewFolderKeepsTheListFilesBytes) {
    const QString chosen = folder(QStringLiteral("表"));
    // This part is expected in the same bytes under both encodings of the table, which holds for a
    // temporary path in plain ASCII.
    const QByteArray added = QFile::encodeName(root.path()) + "/";
    // The list file before and after the same folder is added. 表 is E8 A1 A8 in UTF-8 and 95 5C in
    // Shift_JIS, and the old bytes decide which is written: the first row is valid UTF-8, the next
    // two are not. The last begins with a UTF-8 byte order mark, which settles it even though the
    // line ends in a broken sequence. The old bytes are kept in every row.
    const std::pair<QByteArray, QByteArray> table[] = {
        {"/home/\xC3\xBC\r\n", "/home/\xC3\xBC\r\n" + added + "\xE8\xA1\xA8\r\n"},
        {"a\xA0\r\n\xFD\r\n\x81\r\n", "a\xA0\r\n\xFD\r\n\x81\r\n" + added + "\x95\x5C\r\n"},
        {"\xED\x40\r\n\x87\x90\r\n", "\xED\x40\r\n\x87\x90\r\n" + added + "\x95\x5C\r\n"},
        {"\xEF\xBB\xBF/a\xE3\x81\r\n", "\xEF\xBB\xBF/a\xE3\x81\r\n" + added + "\xE8\xA1\xA8\r\n"},
    };
    for (const auto& [before, after] : table) {
        const QString list = root.path() + "/list.cfg";
        test::writeBytes(list, before);
        store("PPFLIST=" + list.toUtf8() + "\n");
        start();
        pickNext(chosen);
        form->PPFSet->click();
        EXPECT_EQ(test::readBytes(list), after) << before.toHex().toStdString();
        form->close();
    }
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(MainFormSettingsTest, ListFileThatCannotBeCreatedKeepsTheEntryForThisRun) {
    store("PPFLIST=" + root.path().toUtf8() + "/missing/list.cfg\n");
    start();
    const QString chosen = folder("PostPet");
    // A text of its own, so that the last check can tell a field left alone from one that was
    // emptied or given the new folder.
    form->PPFolder->setEditText("/before");
    pickNext(chosen);
    form->PPFSet->click();
    // The single box comes from adding the folder; a list file missing at the start is passed over
    // in silence.
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("ﾌｧｲﾙ %1/missing/list.cfg を作成できません.").arg(root.path())});
    EXPECT_EQ(form->PPFolder->count(), 1);
    EXPECT_EQ(form->PPFolder->itemText(0), chosen);
    EXPECT_EQ(form->PPFolder->currentText(), "/before");
}

TEST_F(MainFormSettingsTest, BrowseButtonsSetTheirFields) {
    start();
    const QString chosen = folder("picked");
    pickNext(chosen);
    form->DLFSet->click();
    EXPECT_EQ(form->DLFolder->text(), chosen);
    EXPECT_EQ(value("DLPATH"), chosen);
    pickNext(chosen);
    form->SFSet->click();
    EXPECT_EQ(form->StoreFolder->text(), chosen);

    test::whenModalShown([](QWidget* modal) { qobject_cast<TPPSetForm*>(modal)->CancelBtn->click(); });
    // Differs from the folder picked before, so a cancelled picker that still set the field would
    // be noticed.
    form->StoreFolder->setText("/kept");
    form->SFSet->click();
    EXPECT_EQ(form->StoreFolder->text(), "/kept");
}

TEST_F(MainFormSettingsTest, ChosenFaceIsStoredAppliedAndRemembered) {
    // The key is in lower case here and the face is applied all the same, so its name is matched
    // without regard to case.
    store("font=IPAGothic\n");
    start();
    EXPECT_EQ(form->DLFolder->font().families().value(0), "IPAGothic");
    // The stored face goes to the fields but not to this button, which keeps its own.
    EXPECT_EQ(form->Extract->font().families().value(0), QStringLiteral("ＭＳ Ｐゴシック"));

    QString offered;
    test::whenModalShown([&offered](QWidget* modal) {
        auto* dialog = qobject_cast<FaceDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        offered = dialog->face();
        // An invented entry at the top of the list, so the test does not depend on the fonts
        // installed.
        dialog->faces()->insertItem(0, "Chosen Face");
        dialog->faces()->setCurrentRow(0);
        dialog->accept();
    });
    form->FontSetClick();
    EXPECT_NE(offered, "IPAGothic") << "the dialog must not start from the stored face";
    EXPECT_EQ(value("FONT"), "Chosen Face");
    for (QWidget* control : {static_cast<QWidget*>(form->DLFolder), static_cast<QWidget*>(form->FileList),
                             static_cast<QWidget*>(form->PPFolder), static_cast<QWidget*>(form->StoreFolder),
                             static_cast<QWidget*>(form->CopyFlag)})
        EXPECT_EQ(control->font().families().value(0), "Chosen Face") << control->objectName().toStdString();

    // The second time the dialog starts from the face chosen before, and rejecting it must leave
    // the stored one alone.
    test::whenModalShown([&offered](QWidget* modal) {
        offered = qobject_cast<FaceDialog*>(modal)->face();
        qobject_cast<QDialog*>(modal)->reject();
    });
    form->FontSetClick();
    EXPECT_EQ(offered, "Chosen Face");
    EXPECT_EQ(value("FONT"), "Chosen Face");
}

TEST_F(MainFormSettingsTest, AStoredPathOfAFileIsShownLikeAMissingFolder) {
    const QString file = root.path() + "/a file";
    test::writeBytes(file, "");
    store("DLPATH=" + file.toUtf8() + "\nPPFLIST=\n");
    // The start as main does it must bring up neither a failure nor a box; the window made after
    // it is there to look at the fields.
    EXPECT_TRUE(startsAWindow());
    EXPECT_TRUE(boxes.boxes.isEmpty());
    start();
    EXPECT_EQ(form->DLFolder->text(), file);
    EXPECT_EQ(form->FileList->folder(), root.path());
    EXPECT_EQ(value("DLPATH"), file);
}

TEST_F(MainFormSettingsTest, AListPathThatIsNoRegularFileEndsTheStartAtOnce) {
    const QString fifo = root.path() + "/fifo.cfg";
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Opening a FIFO for reading normally waits for a writer, so the start has to turn it down
    // without getting stuck. /dev/null would open and read as empty, yet is refused in the same
    // way.
    for (const QString& path : {fifo, QStringLiteral("/dev/null")}) {
        store("PPFLIST=" + path.toUtf8() + "\n");
        boxes.boxes.clear();
        EXPECT_FALSE(startsAWindow());
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("ﾌｧｲﾙ %1 は開けません.").arg(path)});
    }
}

TEST_F(MainFormSettingsTest, AMarkedSettingsFileWithAStrayLineStillStarts) {
    QDir().mkpath(settings.folder());
    const QString list = root.path() + "/list.cfg";
    test::writeBytes(list, "/pp/one\r\n");
    // The file begins with a byte order mark and has a line without "=", and neither may keep the
    // entries after them from being read.
    test::writeBytes(settings.file(),
                     "\xEF\xBB\xBF[General]\nnot a setting\nPPPATH=/pp/one\nPPFLIST=" + list.toUtf8() + "\n");
    start();
    EXPECT_TRUE(boxes.boxes.isEmpty());
    EXPECT_EQ(form->PPFolder->currentText(), "/pp/one");
    EXPECT_EQ(form->PPFolder->count(), 1);
    // A change rewrites its own entry only.
    form->StoreFolder->setText("/store");
    const QByteArray after = test::readBytes(settings.file());
    EXPECT_TRUE(after.startsWith("\xEF\xBB\xBF[General]\nnot a setting\n")) << after.toStdString();
    EXPECT_EQ(value("SHPATH"), "/store");
}

TEST_F(MainFormSettingsTest, PathsThatAreNotUtf8SurviveTheNextStart) {
    // Bytes that are not valid UTF-8 have to come through the conversion to text and back
    // unchanged, or the path would name another file.
    const QString list = textFromBytes(QFile::encodeName(root.path()) + "/\x95\x5C\x80.cfg");
    SettingsKey().write("PPFLIST", list);
    SettingsKey().write("PPPATH", textFromBytes("/pp/\xE9"));
    start();
    EXPECT_EQ(form->FolderListPath, list);
    EXPECT_EQ(bytesFromText(form->PPFolder->currentText()), "/pp/\xE9");
    form->StoreFolder->setText(textFromBytes("/store/\x82\xA0"));
    // The bytes stand in the file as they are, neither escaped nor converted.
    EXPECT_TRUE(test::readBytes(settings.file()).contains("SHPATH=/store/\x82\xA0\n"));
    form->close();
    // The window has rewritten the settings file by now, so this start shows that the entries it
    // did not touch kept their bytes too.
    start();
    EXPECT_EQ(bytesFromText(form->PPFolder->currentText()), "/pp/\xE9");
    EXPECT_EQ(form->FolderListPath, list);
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

// A full disk: the write fails at some point of the new file, whatever its
// size against the write buffers, and the old file stays as it was.
class FullDiskTest : public MainFormSettingsTest, public testing::WithParamInterface<int> {
protected:
    // Leaves only `name` in the folder, with exactly `before` in it.
    void expectUntouched(const QString& folder, const QString& name, const QByteArray& before) {
        EXPECT_EQ(test::readBytes(folder + "/" + name), before);
        // Hidden and system entries are listed as well, so a temporary file left behind by the
        // failed write is found under a dot name too.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{name});
    }
};

TEST_P(FullDiskTest, AddingAFolderKeepsTheListFile) {
    const QString listFolder = folder("lists");
    const QString list = listFolder + "/ostrilo.cfg";
    QByteArray before;
    // Adds whole lines until the size is reached, so the file may end up a little larger: for 100
    // a single line of 4 + 100 + 1 + 2 = 107 bytes is enough.
    for (int i = 0; before.size() < GetParam(); ++i)
        before += "/pp/" + QByteArray(100, 'x') + QByteArray::number(i) + "\r\n";
    test::writeBytes(list, before);
    store("PPFLIST=" + list.toUtf8() + "\n");
    start();
    const QString chosen = folder("PostPet");
    pickNext(chosen);
    {
        // The old content would just fit, so the write fails on the line being added. The block
        // ends the limit before the checks.
        const test::FileSizeLimit limit(before.size());
        form->PPFSet->click();
    }
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("ｽﾄﾘｰﾑへの書き込みｴﾗｰ.")});
    expectUntouched(listFolder, "ostrilo.cfg", before);
    // The new folder stays in the window's list although the file could not take it.
    EXPECT_EQ(form->PPFolder->itemText(form->PPFolder->count() - 1), chosen);
}

TEST_P(FullDiskTest, AFieldChangeKeepsTheSettingsFile) {
    // PAD brings the file to the wanted size. The empty PPFLIST keeps the start from storing a
    // default list path.
    store("DLPATH=/old\nPAD=" + QByteArray(GetParam(), 'x') + "\nPPFLIST=\n");
    start();
    const QByteArray before = test::readBytes(settings.file());
    {
        const test::FileSizeLimit limit(before.size());
        form->StoreFolder->setText("/a store folder that makes the file longer");
    }
    EXPECT_EQ(boxes.texts(), QStringList{writeFailure("SHPATH")});
    expectUntouched(settings.folder(), "Vennick.ini", before);
}

// Sizes of 100, 16384 and 1048576 bytes, so that the limit is met at different points of the
// write. They also name the cases, as in "Bytes16384".
INSTANTIATE_TEST_SUITE_P(AroundTheBuffers, FullDiskTest, testing::Values(100, 16 * 1024, 1024 * 1024),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Bytes" + std::to_string(info.param);
                         });

// A settings folder that takes no new file, its files still writable: the
// files are written in place, and a failure there still keeps them whole.
TEST_F(MainFormSettingsTest, AReadOnlySettingsFolderIsWrittenInPlace) {
    const QString list = settings.folder() + "/ostrilo.cfg";
    store("DLPATH=/old\nPPFLIST=" + list.toUtf8() + "\n");
    test::writeBytes(list, "/pp/one\r\n");
    start();
    const QString chosen = folder("PostPet");
    // Others get the access the tests need as well as the owner, so the folders above can be
    // passed through whichever of them the code below runs as.
    for (const QString& path : {root.path(), QFileInfo(settings.folder()).path()})
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadOther | QFile::ExeOther);
    for (const QString& file : {settings.file(), list})
        QFile::setPermissions(file,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther);
    QFile::setPermissions(settings.folder(),
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    // Files cannot be removed from a folder without write permission, so it is given back when the
    // test ends, also after a failed ASSERT and before the fixture clears up.
    const auto writable = qScopeGuard([&] {
        QFile::setPermissions(settings.folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    {
        const test::PermissionsApply asAUser;
        form->StoreFolder->setText("/store");
        pickNext(chosen);
        form->PPFSet->click();
    }
    EXPECT_TRUE(boxes.boxes.isEmpty());
    EXPECT_EQ(value("SHPATH"), "/store");
    EXPECT_EQ(test::readBytes(list), "/pp/one\r\n" + chosen.toUtf8() + "\r\n");

    const QByteArray settingsBefore = test::readBytes(settings.file());
    const QByteArray listBefore = test::readBytes(list);
    const QString another = folder("Another");
    {
        const test::PermissionsApply asAUser;
        // One limit for both writes: the list file is exactly this long and cannot take another
        // line, and the settings file is refused its longer entry too. Written in place, both must
        // still end up with their old bytes.
        const test::FileSizeLimit limit(listBefore.size());
        form->StoreFolder->setText("/a store folder that makes the file longer");
        pickNext(another);
        form->PPFSet->click();
    }
    EXPECT_EQ(boxes.texts(), QStringList({writeFailure("SHPATH"), QStringLiteral("ｽﾄﾘｰﾑへの書き込みｴﾗｰ.")}));
    EXPECT_EQ(test::readBytes(settings.file()), settingsBefore);
    EXPECT_EQ(test::readBytes(list), listBefore);
    // Sorted without regard to case, as otherwise the capital V would put Vennick.ini first. No
    // further file may be left behind.
    EXPECT_EQ(QDir(settings.folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase),
              QStringList({"ostrilo.cfg", "Vennick.ini"}));
}

// Another program holding a lock on the settings file for as long as it
// likes: the start goes on, the window says so once however much is typed,
// and the text typed last is written once the file is free.
TEST_F(MainFormSettingsTest, AnotherProgramsLockNeitherStopsTheStartNorHoldsUpTheWindow) {
    store("DLPATH=/old\nFONT=IPAGothic\n");
    auto other = std::make_unique<FileDescriptor>(
        ::open(QFile::encodeName(settings.file()).constData(), O_RDONLY | O_CLOEXEC));
    // A flock lock belongs to the open file, not to the process, so a descriptor opened separately
    // here holds off the window just as another program would.
    ASSERT_EQ(::flock(other->get(), LOCK_EX), 0);
    EXPECT_TRUE(startsAWindow());
    // The first start may have reported the lock already; the count below is for the second window
    // alone.
    boxes.boxes.clear();

    start();
    const QString downloads = folder("downloads");
    for (int length = 1; length <= downloads.size(); ++length)
        form->DLFolder->setText(downloads.left(length));
    QCoreApplication::processEvents();
    // Besides the boxes of the partial paths the list is pointed at.
    EXPECT_EQ(boxes.texts().filter(settings.file()).size(), 1);
    EXPECT_EQ(form->FileList->folder(), downloads);
    // Reading goes on in spite of the lock, and the typed path is still waiting to be written.
    EXPECT_EQ(value("DLPATH"), "/old");

    // Closes the descriptor, and the lock goes with it.
    other.reset();
    auto* writer = form->findChild<SettingsWriter*>();
    ASSERT_NE(writer, nullptr);
    // Called directly, so the test does not depend on when the writer would try again by itself.
    writer->retry();
    EXPECT_FALSE(writer->waiting());
    EXPECT_EQ(value("DLPATH"), downloads);
    // No list path was stored at first, so the start had one to write as well; it waited along
    // with the typed text and is not lost.
    EXPECT_FALSE(value("PPFLIST").isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.texts().filter(settings.file()).size(), 1);
}

// A settings file that is there but cannot be read ends the start with the
// read of the first value, and nothing is written; a FIFO holds nothing up.
TEST_F(MainFormSettingsTest, ASettingsFileThatCannotBeReadEndsTheStartWithTheRead) {
    // Lets others pass through the parent folder, so that the settings file is reached and it is
    // the read itself that fails.
    QFile::setPermissions(QFileInfo(settings.folder()).path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther);
    store("PPPATH=/pp\n");
    QFile::setPermissions(settings.file(), {});
    // First a regular file nobody has permission to read, then a FIFO that may be opened but is no
    // regular file. Both must end in the same box.
    for (const bool asFifo : {false, true}) {
        if (asFifo) {
            QFile::remove(settings.file());
            ASSERT_EQ(mkfifo(QFile::encodeName(settings.file()).constData(), 0666), 0);
        }
        boxes.boxes.clear();
        {
            const test::PermissionsApply asAUser;
            EXPECT_FALSE(startsAWindow());
        }
        // The box names Font although only PPPATH was stored, because the face is the first value
        // the start reads.
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("'Font' の取得に失敗しました.")}) << asFifo;
        EXPECT_EQ(QDir(settings.folder())
                      .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                  QStringList{"Vennick.ini"});
    }
    // The second round left a FIFO here, and a failed start must not have put a fresh settings
    // file in its place.
    EXPECT_FALSE(QFileInfo(settings.file()).isFile());
}

} // namespace
} // namespace ostrilo
