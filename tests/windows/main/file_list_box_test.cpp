// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/name_text.h"
#include "support/box_recorder.h"
#include "windows/main/file_list_box.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace ostrilo {
namespace {

// By the name's bytes, whether or not they are UTF-8.
void touch(const QString& path) {
    const int fd = ::creat(bytesFromText(path).constData(), 0644);
    // A failed assertion leaves only this function, so the calling test goes on and is reported as
    // failed.
    ASSERT_GE(fd, 0) << path.toStdString();
    ::close(fd);
}

// Shows a small list box over a temporary folder of four empty files. They exist before pointAt(),
// so the first listing has them without waiting; later changes reach the list through the event
// loop, which is why tests wait with shows().
class FileListBoxTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"a.zip", "b.zip", "c.zip", "d.zip"})
            touch(file(name));
        box.pointAt(folder.path());
        box.resize(217, 209);
        box.show();
    }
    void TearDown() override { box.close(); }

    QString file(const QString& name) const { return folder.path() + "/" + name; }
    // Names come in list order, not in the order they were selected, so expected lists must be
    // written that way.
    QStringList selected() const {
        QStringList names;
        for (int row = 0; row < box.items().size(); ++row)
            if (box.isItemSelected(row))
                names.append(box.items()[row]);
        return names;
    }
    // Adds to the selection rather than replacing it. The names must already be listed, as
    // indexOf() gives -1 for others.
    void select(const QStringList& names) {
        for (const QString& name : names)
            box.setItemSelected(static_cast<int>(box.items().indexOf(name)), true);
    }
    // Waits, driving the event loop, until the list shows `names`.
    bool shows(const QStringList& names) {
        // The order of the names counts as well; after 5 s without a match the result is false.
        return QTest::qWaitFor([&] { return box.items() == names; }, 5000);
    }

    // Declared before the box, so the box is destroyed first and the folder is still there while
    // it goes.
    QTemporaryDir folder;
    test::BoxRecorder boxes;
    FileListBox box;
};

TEST_F(FileListBoxTest, FollowsTheFolderAndKeepsTheSelectionOfFilesStillThere) {
    select({"b.zip", "d.zip"});
    struct Step {
        const char* what;
        std::function<void()> change;
        QStringList items;
        QStringList selected;
    };
    // Each step starts from the list the one before it left. The first moves b.zip and d.zip from
    // rows 1 and 3 to rows 2 and 4, so a selection kept by row number would fail. A renamed file
    // counts as a new one: E.zip does not inherit the selection of d.zip, and it sorts after c.zip
    // because case is ignored.
    const Step steps[] = {
        {"added before the selection",
         [this] {
             touch(file("0.zip"));
             touch(file(".partial")); // hidden, and folders are never listed
             QDir(folder.path()).mkdir("sub");
         },
         {"0.zip", "a.zip", "b.zip", "c.zip", "d.zip"},
         {"b.zip", "d.zip"}},
        {"removed",
         [this] { QFile::remove(file("a.zip")); },
         {"0.zip", "b.zip", "c.zip", "d.zip"},
         {"b.zip", "d.zip"}},
        {"selected file renamed",
         [this] { QFile::rename(file("d.zip"), file("E.zip")); },
         {"0.zip", "b.zip", "c.zip", "E.zip"},
         {"b.zip"}},
        {"renamed to the front",
         [this] { QFile::rename(file("c.zip"), file("-c.zip")); },
         {"-c.zip", "0.zip", "b.zip", "E.zip"},
         {"b.zip"}},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_TRUE(shows(step.items)) << step.what;
        EXPECT_EQ(selected(), step.selected) << step.what;
    }
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(FileListBoxTest, KeepsTheScrollPosition) {
    QStringList names{"a.zip", "b.zip", "c.zip", "d.zip"};
    for (int i = 0; i < 200; ++i) {
        // Padded to three digits, f000 to f199, so that the order by name is also the order of
        // creation.
        names.append(QStringLiteral("f%1.zip").arg(i, 3, 10, QLatin1Char('0')));
        touch(file(names.last()));
    }
    EXPECT_TRUE(shows(names));
    // The file last clicked lies below what is shown.
    box.setCurrentIndex(box.model()->index(static_cast<int>(names.indexOf("f150.zip")), 0));
    // Set after the current index, because making a row current scrolls it into view and would
    // overwrite this position.
    box.verticalScrollBar()->setValue(120);

    QFile::remove(file("a.zip"));
    touch(file("e.zip"));
    names.removeFirst();
    // The two changes cancel out: a.zip leaves row 0 and e.zip arrives at row 3, so f000.zip is
    // still row 4 and the same scroll value shows the same files.
    names.insert(3, "e.zip");
    EXPECT_TRUE(shows(names));
    EXPECT_EQ(box.verticalScrollBar()->value(), 120);
    EXPECT_EQ(selected(), QStringList{"f150.zip"});
}

// Where each row in view stands, by its file's name.
QMap<QString, int> rowsInView(const FileListBox& box) {
    QMap<QString, int> rows;
    // Starts at the row under the top left corner, whose top may be negative when it is partly
    // scrolled out. An empty list gives row -1 there and the loop never runs.
    for (int row = box.indexAt(QPoint(0, 0)).row(); row >= 0 && row < box.items().size(); ++row) {
        const int top = box.visualRect(box.model()->index(row, 0)).top();
        if (top >= box.viewport()->height())
            break;
        rows.insert(box.items()[row], top);
    }
    return rows;
}

// Adds 200 files to the four of the base fixture, far more than fit the box, so that it can
// scroll. SetUp() waits for all 204, otherwise late arrivals would mix with the changes a test
// makes.
class FileListBoxScrolledTest : public FileListBoxTest {
protected:
    void SetUp() override {
        FileListBoxTest::SetUp();
        for (int i = 0; i < 200; ++i)
            touch(file(QStringLiteral("f%1.zip").arg(i, 3, 10, QLatin1Char('0'))));
        ASSERT_TRUE(holds(204));
    }
    bool holds(int count) {
        return QTest::qWaitFor([&] { return box.items().size() == count; }, 5000);
    }
};

TEST_F(FileListBoxScrolledTest, TheRowsInViewStayWhereTheyAre) {
    box.verticalScrollBar()->setValue(120);
    const struct {
        const char* what;
        std::function<void()> change;
        int count;
    } steps[] = {
        {"a file arrives above them", [this] { touch(file("0.zip")); }, 205},
        {"files above them leave",
         [this] {
             QFile::remove(file("a.zip"));
             QFile::remove(file("b.zip"));
         },
         203},
        {"a file arrives below them", [this] { touch(file("zz.zip")); }, 204},
        {"the top one leaves", [this] { QFile::remove(file(rowsInView(box).firstKey())); }, 203},
    };
    for (const auto& [what, change, count] : steps) {
        // Measured anew for each step, since the previous one may have changed which rows are in
        // view.
        const QMap<QString, int> before = rowsInView(box);
        change();
        ASSERT_TRUE(holds(count)) << what;
        const QMap<QString, int> after = rowsInView(box);
        // Files that the step removed are skipped. One that is still listed but has left the view
        // reads as -1 instead of its old position.
        for (auto row = before.begin(); row != before.end(); ++row)
            if (box.items().contains(row.key())) {
                EXPECT_EQ(after.value(row.key(), -1), row.value()) << what << ": " << row.key().toStdString();
            }
    }
}

// Nothing lies above the rows in view: the list stays at its top.
TEST_F(FileListBoxScrolledTest, AtTheTopAFileThatComesFirstIsSeen) {
    // The scroll bar has not been touched, so the new first file must push the others down rather
    // than end up hidden above them.
    touch(file("0.zip"));
    ASSERT_TRUE(holds(205));
    EXPECT_EQ(box.indexAt(QPoint(0, 0)).row(), 0);
}

TEST_F(FileListBoxTest, ASelectedNameInCodePage932StaysSelected) {
    // Shown decoded, kept by its bytes.
    const QString name = textFromBytes("\x82\xA0.zip");
    const int fd = ::creat(bytesFromText(file(name)).constData(), 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.items().contains(name); }, 5000));
    select({name});
    // Another arrival makes the list refresh, which is the moment the selection could be lost.
    touch(file("e.zip"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.items().contains("e.zip"); }, 5000));
    EXPECT_EQ(selected(), QStringList{name});
}

TEST_F(FileListBoxTest, TheWatchMovesWithTheList) {
    QTemporaryDir other;
    touch(other.path() + "/x.zip");
    box.pointAt(other.path());
    // Created after the move, so it can only appear through a watch on the new folder.
    touch(other.path() + "/y.zip");
    EXPECT_TRUE(shows({"x.zip", "y.zip"}));

    box.pointAt(folder.path());
    // Checked without waiting: pointAt() fills the list before it returns.
    EXPECT_EQ(box.items(), QStringList({"a.zip", "b.zip", "c.zip", "d.zip"}));
    touch(file("e.zip"));
    EXPECT_TRUE(shows({"a.zip", "b.zip", "c.zip", "d.zip", "e.zip"}));
}

TEST_F(FileListBoxTest, AVanishedFolderLeavesTheListAsItWas) {
    select({"c.zip"});
    // The list is meant to stay the same, so its contents give nothing to wait for; the signal
    // tells that the loss was noticed. The spy is set up before the removal so as not to miss it.
    QSignalSpy refreshed(&box, &FileListBox::refreshed);
    ASSERT_TRUE(folder.remove());
    EXPECT_TRUE(refreshed.wait(5000));
    EXPECT_EQ(box.items(), QStringList({"a.zip", "b.zip", "c.zip", "d.zip"}));
    EXPECT_EQ(selected(), QStringList{"c.zip"});
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

namespace fs = std::filesystem;

fs::path onDisk(const QByteArray& path) {
    return fs::path(path.toStdString());
}

// The list follows its folder by the folder's bytes, and once more after the
// folder was gone and came back, the selection kept.
TEST(FileListBoxWatchTest, FollowsItsFolderWhateverItsNameAndAfterItCameBack) {
    // Split in two because a hex escape takes every hex digit that follows: in one literal the d
    // would be read as part of \xA0.
    const QByteArray odd = "\x82\xA0"
                           "dl",
                     plain = "dl";
    const struct {
        const char* what;
        QByteArray name;
        // Left empty where the folder never goes away; the loop then skips both steps.
        std::function<void(const fs::path&)> go, comeBack;
    } table[] = {
        {"a name in code page 932", odd, {}, {}},
        {"removed and made again", plain, [](const fs::path& f) { fs::remove_all(f); },
         [](const fs::path& f) { fs::create_directory(f), touch(textFromBytes((f / "b.zip").native())); }},
        {"removed with the folder above it", odd, [](const fs::path& f) { fs::remove_all(f.parent_path()); },
         [](const fs::path& f) { fs::create_directories(f), touch(textFromBytes((f / "b.zip").native())); }},
        {"moved away and back", plain, [](const fs::path& f) { fs::rename(f, f.string() + ".old"); },
         [](const fs::path& f) { fs::rename(f.string() + ".old", f); }},
    };
    for (const auto& [what, name, go, comeBack] : table) {
        QTemporaryDir base;
        // The extra level lets a case remove the folder above the watched one while the temporary
        // folder itself stays.
        const QByteArray folder = bytesFromText(base.path()) + "/outer/" + name;
        fs::create_directories(onDisk(folder));
        touch(textFromBytes(folder + "/b.zip"));
        FileListBox box;
        box.pointAt(textFromBytes(folder));
        box.show();
        box.setItemSelected(0, true);
        if (go) {
            QSignalSpy refreshed(&box, &FileListBox::refreshed);
            go(onDisk(folder));
            // The box must notice that the folder is gone before it comes back, or the two changes
            // could pass as one and the return would go untested.
            ASSERT_TRUE(refreshed.wait(5000)) << what;
            comeBack(onDisk(folder));
        }
        // Made after the return, so its appearance shows that the folder is being watched again.
        touch(textFromBytes(folder + "/x.zip"));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return box.items() == QStringList({"b.zip", "x.zip"});
            },
            5000))
            << what;
        // b.zip sorts before x.zip and so is still row 0.
        EXPECT_TRUE(box.isItemSelected(0)) << what;
        EXPECT_EQ(box.selectedCount(), 1) << what;
        // QTemporaryDir cannot name what is not UTF-8.
        fs::remove_all(onDisk(folder).parent_path());
    }
}

// A file still being written is shown as such for as long as it is: the
// mark ends when its writer lets go, when it goes, or when the list moves
// on; a path outside the folder marks nothing.
TEST_F(FileListBoxTest, FilesStillBeingWrittenAreShownAsSuchUntilTheyAreDone) {
    // Reads the text on display, mark included, while items() keeps the bare names, which is why
    // the row can be looked up by name.
    const auto shown = [this](const QString& name) {
        return box.model()->index(static_cast<int>(box.items().indexOf(name)), 0).data().toString();
    };
    const int aWriter = ::open(QFile::encodeName(file("a.zip")), O_WRONLY | O_CLOEXEC);
    const int bWriter = ::open(QFile::encodeName(file("b.zip")), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(aWriter, 0);
    ASSERT_GE(bWriter, 0);
    QTemporaryDir elsewhere;
    touch(elsewhere.path() + "/c.zip");
    box.showWhenWritten(file("a.zip"));
    box.showWhenWritten(file("b.zip"));
    // Has the same name as a file in the list but lies in another folder, so matching by name
    // alone would wrongly mark c.zip.
    box.showWhenWritten(elsewhere.path() + "/c.zip");
    EXPECT_EQ(shown("a.zip"), QStringLiteral("a.zip（書き込み中）"));
    EXPECT_EQ(shown("b.zip"), QStringLiteral("b.zip（書き込み中）"));
    EXPECT_EQ(shown("c.zip"), "c.zip");

    ::close(aWriter);
    QFile::remove(file("b.zip")); // still open for writing, but gone
    box.lookAtFilesBeingWritten();
    EXPECT_EQ(box.items(), QStringList({"a.zip", "c.zip", "d.zip"}));
    EXPECT_EQ(shown("a.zip"), "a.zip");

    const int dWriter = ::open(QFile::encodeName(file("d.zip")), O_WRONLY | O_CLOEXEC);
    box.showWhenWritten(file("d.zip"));
    EXPECT_EQ(shown("d.zip"), QStringLiteral("d.zip（書き込み中）"));
    // The writer still holds d.zip open here, so it is the move to another folder and back that
    // ends the mark.
    box.pointAt(elsewhere.path());
    box.pointAt(folder.path());
    EXPECT_EQ(shown("d.zip"), "d.zip");
    ::close(dWriter);
    ::close(bWriter);
}

} // namespace
} // namespace ostrilo
