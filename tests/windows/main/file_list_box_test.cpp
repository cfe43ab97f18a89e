#include "base/name_text.h"
#include "support/box_recorder.h"
#include "windows/main/file_list_box.h"

#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace ostrilo {
namespace {

void touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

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
    QStringList selected() const {
        QStringList names;
        for (int row = 0; row < box.items().size(); ++row)
            if (box.isItemSelected(row))
                names.append(box.items()[row]);
        return names;
    }
    void select(const QStringList& names) {
        for (const QString& name : names)
            box.setItemSelected(static_cast<int>(box.items().indexOf(name)), true);
    }
    // Waits, driving the event loop, until the list shows `names`.
    bool shows(const QStringList& names) {
        return QTest::qWaitFor([&] { return box.items() == names; }, 5000);
    }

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
        names.append(QStringLiteral("f%1.zip").arg(i, 3, 10, QLatin1Char('0')));
        touch(file(names.last()));
    }
    EXPECT_TRUE(shows(names));
    // The file last clicked lies below what is shown.
    box.setCurrentIndex(box.model()->index(static_cast<int>(names.indexOf("f150.zip")), 0));
    box.verticalScrollBar()->setValue(120);

    QFile::remove(file("a.zip"));
    touch(file("e.zip"));
    names.removeFirst();
    names.insert(3, "e.zip");
    EXPECT_TRUE(shows(names));
    EXPECT_EQ(box.verticalScrollBar()->value(), 120);
    EXPECT_EQ(selected(), QStringList{"f150.zip"});
}

TEST_F(FileListBoxTest, ASelectedNameInCodePage932StaysSelected) {
    // Shown decoded, kept by its bytes.
    const QString name = textFromBytes("\x82\xA0.zip");
    const int fd = ::creat(bytesFromText(file(name)).constData(), 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.items().contains(name); }, 5000));
    select({name});
    touch(file("e.zip"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.items().contains("e.zip"); }, 5000));
    EXPECT_EQ(selected(), QStringList{name});
}

TEST_F(FileListBoxTest, TheWatchMovesWithTheList) {
    QTemporaryDir other;
    touch(other.path() + "/x.zip");
    box.pointAt(other.path());
    touch(other.path() + "/y.zip");
    EXPECT_TRUE(shows({"x.zip", "y.zip"}));

    box.pointAt(folder.path());
    EXPECT_EQ(box.items(), QStringList({"a.zip", "b.zip", "c.zip", "d.zip"}));
    touch(file("e.zip"));
    EXPECT_TRUE(shows({"a.zip", "b.zip", "c.zip", "d.zip", "e.zip"}));
}

TEST_F(FileListBoxTest, AVanishedFolderLeavesTheListAsItWas) {
    select({"c.zip"});
    QSignalSpy refreshed(&box, &FileListBox::refreshed);
    ASSERT_TRUE(folder.remove());
    EXPECT_TRUE(refreshed.wait(5000));
    EXPECT_EQ(box.items(), QStringList({"a.zip", "b.zip", "c.zip", "d.zip"}));
    EXPECT_EQ(selected(), QStringList{"c.zip"});
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

} // namespace
} // namespace ostrilo
