// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "archiver/zip_fixtures.h"
#include "base/paths.h"
#include "extraction/archiver_library.h"
#include "history/journal.h"
#include "support/box_recorder.h"
#include "support/modal.h"
#include "support/odd_names.h"
#include "support/scoped_settings.h"
#include "windows/confirm/ext_query_dlg.h"
#include "windows/main/dropped_paths.h"
#include "windows/main/file_list_box.h"
#include "windows/main/main_form.h"
#include "windows/start/command_line.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace ostrilo {
namespace {

using test::FixtureEntry;

// The tests compare whole box texts against these strings, so a change of one character in the
// program's wording shows up here.
const QString kExtracted = QStringLiteral("解凍しました");
const QString kUnsupported = QStringLiteral("サポートしないファイルです");
const QString kUnusable = QStringLiteral("使用できない文字を含むファイル名です");
const QString kSnacks = QStringLiteral("おやつ");
const QString kPlugins = QStringLiteral("プラグインフォルダ");
// In a box this text is followed by a line end and the archive's name, which the tests append
// themselves.
const QString kChanged = QStringLiteral("確認した後に書庫が変更されたため解凍しませんでした");

// How the test answers one showing of the confirmation dialog.
struct Reply {
    // Extract comes first and is the default, so an empty pair of braces in a list of replies
    // means one question accepted as it was offered.
    enum How { Extract, Cancel, CloseBox };
    How how = Extract;
    // Counts the radio items from 0: in the tests below 0 is the snack, 1 the room and 3 the extra
    // guest. -1 keeps the kind the dialog suggests.
    int changeTo = -1; // the radio item to click first, if any
    // Done while the question stands open, before it is answered.
    std::function<void()> meanwhile = {};
};

// Drives a real main form over a scratch folder. A test writes archives, shows and selects them in
// the list, then calls run with one reply for each question it expects. The questions land in
// asked, the message boxes in boxes, and the files can be read from the PostPet and store folders.
class ExtractionRunTest : public testing::Test {
protected:
    // Makes the three folders before the form exists, then points the form at PostPet and the
    // store. The download folder is left to showDownloads, so that a test can write its archives
    // first.
    void SetUp() override {
        for (const char* folder : {"downloads", "PostPet", "store"})
            QDir(root.path()).mkdir(folder);
        QDir::setCurrent(root.path());
        form = std::make_unique<TMainForm>();
        form->show();
        form->PPFolder->setEditText(postPet());
        form->StoreFolder->setText(store());
    }
    void TearDown() override {
        form->close();
        for (const char* name : {"STANDIN_BUSY", "STANDIN_LISTING", "STANDIN_EXTRACT_RESULT", "STANDIN_LOG",
                                 "STANDIN_CHANGE_ON_EXTRACT"})
            qunsetenv(name);
    }

    QString downloads() const { return root.path() + "/downloads"; }
    QString postPet() const { return root.path() + "/PostPet"; }
    QString store() const { return root.path() + "/store"; }

    void archive(const QString& name, const std::vector<FixtureEntry>& entries) {
        test::writeZip(downloads() + "/" + name, entries);
    }
    // Makes the list show the downloads folder. Tests call it after writing their files, because
    // select finds only names the list already holds.
    void showDownloads() { form->DLFolder->setText(downloads()); }
    // Adds to the selection and does not replace it, so a test that selects again calls
    // clearSelection first. A name that is not listed ends this function only; the test goes on
    // with the failure noted.
    void select(const QStringList& names) {
        const QStringList items = form->FileList->items();
        for (const QString& name : names) {
            ASSERT_TRUE(items.contains(name)) << name.toStdString();
            form->FileList->setItemSelected(static_cast<int>(items.indexOf(name)), true);
        }
    }
    void useStandIn(const char* library = "libstandin_unzip32.so") {
        const QString path = QCoreApplication::applicationDirPath() + "/standins/" + library;
        form->loadArchiver = [path] { return ArchiverLibrary::load({path}); };
        // The stand-in names no written file, which a run keeping a history
        // asks for: these runs keep none, so each call is the run's own.
        form->useJournal(nullptr);
        // A stand-in writes no files, so there would be no snack to copy.
        form->CopyFlag->setChecked(false);
        qputenv("STANDIN_LOG", QFile::encodeName(root.path() + "/calls.log"));
    }
    // One selected, empty "a.zip" that the stand-in lists as `listing` and
    // whose extractions give `extractResult`.
    void standInArchive(const QByteArray& listing, const QByteArray& extractResult) {
        useStandIn();
        // In these listings the first two and last two lines are not entries; the tests write them
        // as h and f. Each line between them is a name and a size.
        qputenv("STANDIN_LISTING", listing);
        qputenv("STANDIN_EXTRACT_RESULT", extractResult);
        test::writeBytes(downloads() + "/a.zip", "");
        showDownloads();
        select({"a.zip"});
    }
    QStringList standInCalls() const {
        return QString::fromUtf8(test::readBytes(root.path() + "/calls.log")).split('\n', Qt::SkipEmptyParts);
    }

    // Presses Extract with the replies queued; records what each showing asked.
    void run(std::vector<Reply> replies) {
        // The order matters: the first answerer has to be waiting before the click, since click
        // returns only when the run is over and each question blocks inside it.
        queue = std::move(replies);
        answerNext();
        form->Extract->click();
        // Replies left over mean that fewer questions came than the test expected, which the box
        // texts alone might not reveal.
        EXPECT_TRUE(queue.empty()) << queue.size() << " questions were never asked";
        if (!queue.empty())
            QCoreApplication::processEvents(); // let the pending answerer run out
    }
    // Handles one question and sets up the next. With the queue empty it arms nothing, which ends
    // the chain.
    void answerNext() {
        if (queue.empty())
            return;
        test::whenModalShown([this](QWidget* modal) {
            auto* dlg = qobject_cast<TExtQueryDlg*>(modal);
            ASSERT_NE(dlg, nullptr);
            // The text of both lines is kept before anything is clicked, so asked holds the kind
            // the dialog suggested and not the one the reply changes it to.
            asked.append(dlg->Line1->text() + " " + dlg->Line2->text());
            // Copied, because the next line erases the element from the queue.
            const Reply reply = queue.front();
            queue.erase(queue.begin());
            if (reply.changeTo >= 0)
                QTest::mouseClick(dlg->item(reply.changeTo), Qt::LeftButton);
            // Runs with the dialog still open, which places a change to the archive between the
            // check and the extraction.
            if (reply.meanwhile)
                reply.meanwhile();
            // Has to come before the dialog is closed: closing it lets the run go on to its next
            // question within the same click, and the next answerer must be waiting by then.
            answerNext();
            if (reply.how == Reply::Extract)
                dlg->Extract->click();
            else if (reply.how == Reply::Cancel)
                dlg->Cancel->click();
            else
                dlg->close();
        });
    }

    // Members are destroyed from the last to the first, so the form goes before the box recorder,
    // the scratch folder and the settings declared above it.
    test::ScopedSettings settings;
    test::ScratchDir root;
    test::BoxRecorder boxes;
    std::unique_ptr<TMainForm> form;
    std::vector<Reply> queue;
    QStringList asked;
};

// A refused archive ends the run. a.zip is extracted, b.zip gives the error box, and c.zip is
// never asked about although it is sound, so one reply is enough.
TEST_F(ExtractionRunTest, ThreeArchivesWithTheSecondRefused) {
    archive("a.zip", {{"dog.pac", "dog"}});
    test::writeBytes(downloads() + "/b.zip", "no zip at all");
    archive("c.zip", {{"cat.pac", "cat"}});
    showDownloads();
    select({"a.zip", "b.zip", "c.zip"});
    run({{}});
    EXPECT_EQ(asked, QStringList{QStringLiteral("対象：dog.pacは \"おやつ\"と思われます")});
    EXPECT_EQ(boxes.texts(), QStringList({kExtracted, kUnsupported}));
    EXPECT_EQ(test::filesBelow(postPet()), QStringList{kSnacks + "/dog.pac"});
    EXPECT_EQ(boxes.boxes[1].caption, QStringLiteral("エラー"));
}

// The border lies at 10000 bytes: 9999 is suggested as a snack and 10000 as a room. The text file
// raises no question, which leaves two replies for three entries, and only the snack gets a copy
// in the store.
TEST_F(ExtractionRunTest, SizeDecidesBetweenSnackAndRoomAndSnacksAreCopied) {
    archive("a.zip", {{"small.pac", QByteArray(9999, 's')},
                      {"big.pac", QByteArray(10000, 'b')},
                      {"readme.txt", "not a plug-in"}});
    showDownloads();
    select({"a.zip"});
    run({{}, {}});
    EXPECT_EQ(asked, QStringList({QStringLiteral("対象：small.pacは \"おやつ\"と思われます"),
                                  QStringLiteral("対象：big.pacは \"部屋\"と思われます")}));
    EXPECT_EQ(boxes.texts(), QStringList({kExtracted, kExtracted}));
    EXPECT_EQ(test::filesBelow(postPet()), QStringList({kSnacks + "/small.pac", kPlugins + "/big.pac"}));
    EXPECT_EQ(test::filesBelow(store()), QStringList{"small.pac"});
}

// The kind chosen in the dialog, not the one suggested, decides both the folder and whether the
// store gets a copy. A cancelled or closed dialog writes nothing and shows no box.
TEST_F(ExtractionRunTest, ChangedKindDecidesFolderAndCopy) {
    struct Case {
        const char* what;
        // Holds the entry's content; its length picks the suggestion. 20000 bytes are suggested as
        // a room, the four bytes of "tiny" as a snack.
        QByteArray size;
        Reply reply;
        bool copyFlag;
        QStringList inPostPet;
        QStringList inStore;
    };
    const Case table[] = {
        {"room made a snack",
         QByteArray(20000, 'r'),
         {Reply::Extract, 0},
         true,
         {kSnacks + "/x.pac"},
         {"x.pac"}},
        {"snack made a room", "tiny", {Reply::Extract, 1}, true, {kPlugins + "/x.pac"}, {}},
        {"snack made a guest",
         "tiny",
         {Reply::Extract, 3},
         true,
         {QStringLiteral("エキストラゲスト/x.pac")},
         {}},
        {"copy flag off", "tiny", {}, false, {kSnacks + "/x.pac"}, {}},
        {"cancelled", "tiny", {Reply::Cancel}, true, {}, {}},
        {"close box", "tiny", {Reply::CloseBox}, true, {}, {}},
    };
    // x.zip has to exist when the list is filled; its content is replaced for each row below while
    // its name stays listed.
    archive("x.zip", {{"x.pac", "placeholder"}});
    showDownloads();
    for (const Case& c : table) {
        archive("x.zip", {{"x.pac", c.size}});
        // removeRecursively deletes the folder itself too, so it is made again; without it the run
        // would refuse to start.
        QDir(postPet()).removeRecursively();
        QDir().mkpath(postPet());
        QDir(store()).removeRecursively();
        QDir().mkpath(store());
        boxes.boxes.clear();
        form->CopyFlag->setChecked(c.copyFlag);
        // The row before left x.zip selected. Clearing first puts each row in the same state.
        form->FileList->clearSelection();
        select({"x.zip"});
        run({c.reply});
        EXPECT_EQ(test::filesBelow(postPet()), c.inPostPet) << c.what;
        EXPECT_EQ(test::filesBelow(store()), c.inStore) << c.what;
        // Nothing in PostPet means the question was cancelled or closed, and then no box may
        // appear, not even an error.
        EXPECT_EQ(boxes.texts(), c.inPostPet.isEmpty() ? QStringList() : QStringList{kExtracted}) << c.what;
    }
}

// An entry sub/dog.pac is copied as dog.pac directly into the store, without a folder sub. An
// older file of that name is replaced without a question or a box.
TEST_F(ExtractionRunTest, CopyReplacesTheStoredFileAndTakesTheLastNameComponent) {
    archive("a.zip", {{"sub/dog.pac", "new dog"}});
    test::writeBytes(store() + "/dog.pac", "old dog");
    showDownloads();
    select({"a.zip"});
    run({{}});
    EXPECT_EQ(test::readBytes(store() + "/dog.pac"), "new dog");
    EXPECT_EQ(test::filesBelow(store()), QStringList{"dog.pac"});
    EXPECT_EQ(boxes.texts(), QStringList{kExtracted});
}

// The name on disk can differ from the entry's name, and the copy must follow the disk.
// "C:dog.pac" is written as dog.pac, losing its drive prefix, while "1:dog.pac" keeps its name
// because a digit is no drive letter.
TEST_F(ExtractionRunTest, SnackCopyTakesTheFileTheExtractionWrote) {
    struct Case {
        QByteArray entry;
        bool rawName; // stored as code page 932, without the UTF-8 flag
        // The file name expected both in the snack folder and in the store.
        QString written;
    };
    const Case table[] = {
        {"1:dog.pac", false, "1:dog.pac"},
        {"C:dog.pac", false, "dog.pac"},
        {"c:\\x\\dog.pac", false, "dog.pac"},
        {"sub/cat.pac", false, "cat.pac"},
        {"a\\b.pac", false, "b.pac"},
        {"..\\x.pac", false, "x.pac"},
        // 表 is 0x95 0x5C in code page 932: its second byte is the backslash.
        {QByteArray("\x95\x5c.pac", 6), true, QStringLiteral("表.pac")},
    };
    form->CopyFlag->setChecked(true);
    archive("a.zip", {{"placeholder.pac", "x"}});
    showDownloads();
    for (const Case& c : table) {
        QDir(postPet()).removeRecursively();
        // The snack folder is made in advance because stale files are put into it before the run.
        QDir().mkpath(postPet() + "/" + kSnacks);
        QDir(store()).removeRecursively();
        QDir().mkpath(store());
        // Stale snacks under every other name the entry could suggest.
        for (const QString& stale :
             {QStringLiteral("dog.pac"), QStringLiteral("1:dog.pac"), QStringLiteral("x.pac")})
            if (stale != c.written)
                test::writeBytes(postPet() + "/" + kSnacks + "/" + stale, "stale");
        // The content repeats the entry's name, so the comparison below shows whether the copy
        // came from this entry or from one of the stale files.
        archive("a.zip", {{c.entry, "snack of " + c.entry, true, std::nullopt, c.rawName}});
        boxes.boxes.clear();
        form->FileList->clearSelection();
        select({"a.zip"});
        run({{}});
        EXPECT_EQ(boxes.texts(), QStringList{kExtracted}) << c.entry.toStdString();
        // Exactly one file may be in the store: a second would mean that a stale snack was copied
        // along with the right one.
        EXPECT_EQ(test::filesBelow(store()), QStringList{c.written}) << c.entry.toStdString();
        EXPECT_EQ(test::readBytes(store() + "/" + c.written), "snack of " + c.entry) << c.entry.toStdString();
    }
}

// The copy is reported first and the extraction announced after it, as the snack did reach its
// folder. A missing store stays missing; the run does not create it.
TEST_F(ExtractionRunTest, FailedCopyIsReportedAndTheExtractionStillAnnounced) {
    archive("a.zip", {{"dog.pac", "dog"}});
    form->StoreFolder->setText(root.path() + "/no-such-store");
    showDownloads();
    select({"a.zip"});
    run({{}});
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("おやつの複製に失敗しました"), kExtracted}));
    EXPECT_FALSE(QFile::exists(root.path() + "/no-such-store"));
}

// Runs the full path with names that need not be valid UTF-8. The odd bytes are in the archive's
// name and in the folder above downloads, PostPet and store, so one lossy conversion on the way
// would make a file unfindable.
TEST_F(ExtractionRunTest, NamesInAnyEncodingAreCheckedListedExtractedAndCopied) {
    for (const test::OddName& odd : test::oddNames()) {
        // Every folder the run touches lies below one named with the bytes.
        const QString base = joinPath(root.path(), textFromBytes(odd.bytes));
        const QString dl = base + "/dl", pp = base + "/pp", st = base + "/st";
        for (const QString& folder : {base, dl, pp, st})
            test::makeFolder(folder);
        // The suffix is joined to the bytes before conversion, so the whole file name is converted
        // at once.
        const QString archiveName = textFromBytes(odd.bytes + ".zip");
        test::writeZip(joinPath(dl, archiveName), {{"dog.pac", "dog"}});
        form->DLFolder->setText(dl);
        form->PPFolder->setEditText(pp);
        form->StoreFolder->setText(st);
        boxes.boxes.clear();
        select({archiveName});
        run({{}});
        EXPECT_EQ(boxes.texts(), QStringList{kExtracted}) << odd.what;
        EXPECT_EQ(test::filesBelow(pp), QStringList{kSnacks + "/dog.pac"}) << odd.what;
        EXPECT_EQ(test::readBytes(st + "/dog.pac"), "dog") << odd.what;
        EXPECT_EQ(test::filesBelow(st), QStringList{"dog.pac"}) << odd.what;
    }
}

// One entry in a hundred is a plug-in: numbers 99, 199 and so on up to 2999, which makes 30
// questions among 3000 entries.
TEST_F(ExtractionRunTest, LongArchiveHasEveryPluginAskedAbout) {
    std::vector<FixtureEntry> entries;
    for (int i = 0; i < 3000; ++i)
        entries.push_back(
            {QByteArray("entry-") + QByteArray::number(i) + (i % 100 == 99 ? ".pac" : ".txt"), "x"});
    archive("many.zip", entries);
    showDownloads();
    select({"many.zip"});
    run(std::vector<Reply>(30, Reply{Reply::Cancel}));
    ASSERT_EQ(asked.size(), 30);
    // The last question belongs to the last entry, so the listing was read to its end and not cut
    // at the size of a first buffer.
    EXPECT_TRUE(asked.last().contains("entry-2999.pac"));
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

// a.pac is extracted and announced, then "abc" as the size of b.pac ends the run with an error
// box. c.pac after it has a good size but is not asked about, so one reply suffices.
TEST_F(ExtractionRunTest, SizeThatIsNoNumberEndsTheRunAfterEarlierEntries) {
    standInArchive("h\nh\na.pac 5\nb.pac abc\nc.pac 5\nf\nf\n", "0");
    run({{}});
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(boxes.texts(), QStringList({kExtracted, QStringLiteral("'abc' は数値ではありません.")}));
    // This box carries the application's name as its caption, unlike the refusal box, whose
    // caption is エラー.
    EXPECT_EQ(boxes.boxes.last().caption, QStringLiteral("Ostrilo"));
    // The window goes on working after the failure.
    EXPECT_TRUE(form->isVisible());
}

// The size only decides between snack and room. A .pxr file and a name starting with TZL have
// their kind from the name alone, so "abc", which ends the run for other plug-ins, does no harm
// here.
TEST_F(ExtractionRunTest, GuestsAndTreasuresNeverHaveTheirSizeRead) {
    standInArchive("h\nh\na.pxr abc\nTZLcat.pac abc\nf\nf\n", "0");
    run({{}, {}});
    EXPECT_EQ(asked, QStringList({QStringLiteral("対象：a.pxrは \"エキストラゲスト\"と思われます"),
                                  QStringLiteral("対象：TZLcat.pacは \"宝物\"と思われます")}));
    EXPECT_EQ(boxes.texts(), QStringList({kExtracted, kExtracted}));
    // The archive is read through the descriptor the run holds open.
    QStringList calls = standInCalls().filter("unzip -x -j ");
    ASSERT_EQ(calls.size(), 2);
    // The descriptor's number changes from run to run, so this part is matched by pattern and
    // removed before the rest of the command is compared as fixed text.
    const QRegularExpression held(QStringLiteral("^unzip -x -j \"/proc/self/fd/\\d+\" "));
    EXPECT_EQ(calls[0].replace(held, ""), "\"" + postPet() + QStringLiteral("/エキストラゲスト/\" a.pxr"));
    EXPECT_EQ(calls[1].replace(held, ""), "\"" + postPet() + "/" + kPlugins + "/\" TZLcat.pac");
}

// A result other than 0 from the library gives the failure box. It does not end the run: the
// second entry is asked about too and fails in its own box.
TEST_F(ExtractionRunTest, FailedExtractionIsNeverReportedAsSuccess) {
    standInArchive("h\nh\na.pac 5\nb.pac 6\nf\nf\n", "1");
    run({{}, {}});
    EXPECT_EQ(boxes.texts(), QStringList(2, QStringLiteral("解凍に失敗しました")));
    EXPECT_TRUE(test::filesBelow(store()).isEmpty());
}

// All three cases stop before an archive is checked, so no question appears and no check call is
// logged, although a.zip is selected.
TEST_F(ExtractionRunTest, LibraryRefusalsEndTheRun) {
    struct Case {
        const char* what;
        const char* library;
        const char* busy;
        QString shown;
    };
    const Case table[] = {
        {"cannot load", "libmissing.so", "0", QStringLiteral("UNZIP32.DLLがロードできません")},
        {"lacks an entry point", "libstandin_lacking_unzip32.so", "0",
         QStringLiteral("UNZIP32.DLLがロードできません")},
        {"busy", "libstandin_unzip32.so", "1", QStringLiteral("UNZIP32.DLLが使用中です")},
    };
    test::writeBytes(downloads() + "/a.zip", "");
    showDownloads();
    select({"a.zip"});
    for (const Case& c : table) {
        // The log of the row before would otherwise be counted as calls of this one.
        QFile::remove(root.path() + "/calls.log");
        boxes.boxes.clear();
        useStandIn(c.library);
        qputenv("STANDIN_BUSY", c.busy);
        run({});
        EXPECT_EQ(boxes.texts(), QStringList{c.shown}) << c.what;
        EXPECT_TRUE(standInCalls().filter("check").isEmpty()) << c.what;
    }
}

// Without a selection the run still loads the library and asks it once whether it is running. No
// further call follows and no box is shown.
TEST_F(ExtractionRunTest, NothingSelectedStillAsksWhetherTheLibraryIsBusy) {
    useStandIn();
    test::writeBytes(downloads() + "/a.zip", "");
    showDownloads();
    run({});
    EXPECT_EQ(standInCalls(), QStringList{"running "});
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

// With nothing to handle, the library's two refusals are all a run can show.
TEST_F(ExtractionRunTest, NothingSelectedShowsNoMoreThanTheLibraryBoxes) {
    const struct {
        const char* library;
        const char* busy;
        QStringList shown;
    } table[] = {
        {"libmissing.so", "0", {QStringLiteral("UNZIP32.DLLがロードできません")}},
        {"libstandin_unzip32.so", "1", {QStringLiteral("UNZIP32.DLLが使用中です")}},
        {"libstandin_unzip32.so", "0", {}},
    };
    test::writeBytes(downloads() + "/a.zip", "");
    showDownloads();
    // Neither an empty nor a missing PostPet folder adds a box here: with no archive to handle,
    // the folder is not complained about.
    for (const QString& postPet : {QString(), root.path() + "/nowhere"}) {
        form->PPFolder->setEditText(postPet);
        for (const auto& [library, busy, shown] : table) {
            boxes.boxes.clear();
            useStandIn(library);
            qputenv("STANDIN_BUSY", busy);
            run({});
            EXPECT_EQ(boxes.texts(), shown)
                << library << " busy " << busy << " in '" << postPet.toStdString() << "'";
        }
    }
}

// With an archive to handle, a PostPet folder that is empty or missing stops the run before the
// library checks anything. A run from the list and a call of ExtractFiles must end in the same
// box.
TEST_F(ExtractionRunTest, NoExtractionWithoutAnExistingPostPetFolder) {
    useStandIn();
    test::writeBytes(downloads() + "/a.zip", "");
    showDownloads();
    select({"a.zip"});
    for (const QString& text : {QString(), root.path() + "/nowhere"}) {
        boxes.boxes.clear();
        form->PPFolder->setEditText(text);
        run({});
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("ＰｏｓｔＰｅｔフォルダが見つかりません")});
        // Archives given by path (the command line, a drop) meet the same check.
        boxes.boxes.clear();
        form->ExtractFiles({downloads() + "/a.zip"});
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("ＰｏｓｔＰｅｔフォルダが見つかりません")});
    }
    EXPECT_TRUE(standInCalls().filter("check").isEmpty());
}

// A double quote would end a quoted part of a command early. An entry name with one is skipped
// with a box and the run goes on, whereas a PostPet folder with one ends the run.
TEST_F(ExtractionRunTest, TextsThatWouldChangeACommandAreRefused) {
    useStandIn();
    qputenv("STANDIN_LISTING", "h\nh\nsay\"hi.pac 5\nok.pac 5\nf\nf\n");
    qputenv("STANDIN_EXTRACT_RESULT", "0");
    test::writeBytes(downloads() + "/a.zip", "");
    test::writeBytes(downloads() + "/b\"c.zip", "");
    showDownloads();

    select({"a.zip"});
    // One reply for two entries: the name with the quote is refused without a question, and ok.pac
    // is asked about and extracted.
    run({{}});
    EXPECT_EQ(boxes.texts(), QStringList({kUnusable, kExtracted}));
    EXPECT_EQ(asked.size(), 1);

    // An archive's own name never goes into a command: one holding a quote
    // is read like any other.
    boxes.boxes.clear();
    asked.clear();
    form->FileList->clearSelection();
    select({"b\"c.zip", "a.zip"});
    run({{Reply::Cancel}, {Reply::Cancel}});
    EXPECT_EQ(boxes.texts(), QStringList({kUnusable, kUnusable}));
    EXPECT_EQ(asked.size(), 2);
    EXPECT_TRUE(standInCalls().filter("b\"c").isEmpty());

    boxes.boxes.clear();
    QDir().mkpath(postPet() + "/\"quoted\"");
    form->PPFolder->setEditText(postPet() + "/\"quoted\"");
    // Two archives are still selected, yet the folder's refusal appears once and no question is
    // asked, so it comes before the archives are gone through.
    run({});
    EXPECT_EQ(boxes.texts(), QStringList{kUnusable});
}

// The unusable path comes first and a.zip after it. One box appears and nothing is checked, so the
// bad path ends the run before the second archive is reached.
TEST_F(ExtractionRunTest, GivenPathsThatAreNoReadableFileNeverReachTheLibrary) {
    useStandIn();
    test::writeBytes(downloads() + "/a.zip", "");
    for (const QString& path : {root.path() + "/nowhere.zip", downloads()}) {
        QFile::remove(root.path() + "/calls.log");
        boxes.boxes.clear();
        form->ExtractFiles({path, downloads() + "/a.zip"});
        EXPECT_EQ(boxes.texts().size(), 1) << path.toStdString();
        // Only the start is compared, as the name of the refused path follows on the next line.
        EXPECT_TRUE(boxes.texts().value(0).startsWith(kUnsupported + "\n")) << path.toStdString();
        EXPECT_TRUE(standInCalls().filter("check").isEmpty()) << path.toStdString();
    }
}

// Among archives dropped or given on the command line, the refused one is
// named, as the user reads its name; in the list's own run the box stays as
// it always was.
TEST_F(ExtractionRunTest, RefusedArchiveGivenByPathIsNamedInTheBox) {
    // The two bytes are the character 表 in code page 932 and are not valid UTF-8. The box must
    // show the readable character, not the raw bytes.
    const QString oddName = textFromBytes("\x95\x5C.zip");
    struct Case {
        const char* what;
        QString path;
        QString named;
    };
    const Case table[] = {
        {"missing", downloads() + "/gone.zip", "gone.zip"},
        {"a folder", downloads() + "/folder.zip", "folder.zip"},
        {"no archive", downloads() + "/text.zip", "text.zip"},
        {"a name in code page 932", downloads() + "/" + oddName, QStringLiteral("表.zip")},
    };
    QDir(downloads()).mkdir("folder.zip");
    test::writeBytes(downloads() + "/text.zip", "no zip at all");
    test::writeBytes(downloads() + "/" + oddName, "no zip either");
    archive("good.zip", {{"dog.pac", "dog"}});
    for (const Case& c : table) {
        boxes.boxes.clear();
        // good.zip follows the refused path in each row and must not be extracted; the empty
        // PostPet folder at the end of the test confirms that.
        form->ExtractFiles({c.path, downloads() + "/good.zip"});
        EXPECT_EQ(boxes.texts(), QStringList{kUnsupported + "\n" + c.named}) << c.what;
    }
    showDownloads();
    // The same file as in the table, now taken from the list: the box holds the refusal text
    // alone, without a name.
    select({"text.zip"});
    boxes.boxes.clear();
    run({});
    EXPECT_EQ(boxes.texts(), QStringList{kUnsupported});
    EXPECT_TRUE(test::filesBelow(postPet()).isEmpty());
}

// The text field names a folder that does not exist, so the list keeps its content. The run has to
// build its path from the list's folder; taken from the field, a.zip would not be found.
TEST_F(ExtractionRunTest, ArchivesComeFromTheFolderTheListShows) {
    archive("a.zip", {{"dog.pac", "dog"}});
    showDownloads();
    select({"a.zip"});
    form->DLFolder->setText(downloads() + "/typo"); // the list stays where it was
    boxes.boxes.clear();
    run({{}});
    EXPECT_EQ(boxes.texts(), QStringList{kExtracted});
    EXPECT_EQ(test::filesBelow(postPet()), QStringList{kSnacks + "/dog.pac"});
}

// Both archives are selected before the double click, yet only the one under the pointer is
// extracted.
TEST_F(ExtractionRunTest, DoubleClickExtractsOnlyTheClickedArchive) {
    archive("a.zip", {{"dog.pac", "dog"}});
    archive("b.zip", {{"cat.pac", "cat"}});
    showDownloads();
    select({"a.zip", "b.zip"});
    // The queue is armed by hand because the run is started by the mouse, not by the Extract
    // button that run() presses.
    queue = {{}};
    answerNext();
    // Row 1 is the second item, b.zip; the click goes to the middle of its rectangle.
    const QRect second = form->FileList->visualRect(form->FileList->model()->index(1, 0));
    QTest::mouseClick(form->FileList->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    QTest::mouseDClick(form->FileList->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    EXPECT_EQ(asked, QStringList{QStringLiteral("対象：cat.pacは \"おやつ\"と思われます")});
    EXPECT_EQ(test::filesBelow(postPet()), QStringList{kSnacks + "/cat.pac"});
}

// The command line and a drop hand the run paths of their own making; each
// name reaches the library with the bytes it has on the disk.
TEST_F(ExtractionRunTest, ArchivesNamedByPathInAnyEncodingAreExtracted) {
    for (const test::OddName& odd : test::oddNames()) {
        const QString folder = joinPath(root.path(), textFromBytes(odd.bytes));
        test::makeFolder(folder);
        // Put together as bytes, so that this value is exactly the path on disk against which both
        // routes are compared.
        const QByteArray archiveBytes = bytesFromText(folder) + "/" + odd.bytes + ".zip";
        test::writeZip(textFromBytes(archiveBytes), {{"dog.pac", "dog"}});
        QMimeData mime;
        // Percent-encoding each odd byte lets the URL carry names that are not valid UTF-8; the
        // slashes are exempt so that the path keeps its parts.
        mime.setUrls(
            {QUrl(QStringLiteral("file://") + QString::fromLatin1(archiveBytes.toPercentEncoding("/")))});
        // Both routes must arrive at the same path: the command line from a relative name and a
        // folder, the drop from a file URL.
        const std::pair<const char*, QStringList> routes[] = {
            {"command line", readCommandLine({odd.bytes + ".zip"}, folder).archives},
            {"drop", droppedFiles(&mime)},
        };
        for (const auto& [route, paths] : routes) {
            ASSERT_EQ(paths.size(), 1) << odd.what << ", " << route;
            EXPECT_EQ(bytesFromText(paths[0]), archiveBytes) << odd.what << ", " << route;
            // The first route has already extracted dog.pac, so the folders are emptied to make
            // the second route write it again.
            QDir(postPet()).removeRecursively();
            QDir(store()).removeRecursively();
            QDir(root.path()).mkdir("PostPet");
            QDir(root.path()).mkdir("store");
            boxes.boxes.clear();
            queue = {{}};
            answerNext();
            form->ExtractFiles(paths);
            EXPECT_TRUE(queue.empty()) << odd.what << ", " << route;
            if (!queue.empty())
                QCoreApplication::processEvents(); // let the pending answerer run out
            EXPECT_EQ(boxes.texts(), QStringList{kExtracted}) << odd.what << ", " << route;
            EXPECT_EQ(test::filesBelow(postPet()), QStringList{kSnacks + "/dog.pac"})
                << odd.what << ", " << route;
            EXPECT_EQ(test::readBytes(store() + "/dog.pac"), "dog") << odd.what << ", " << route;
        }
    }
}

// A.zip is checked and its question shows snack.pac; while it stands open
// A.zip becomes another archive. Only the checked bytes are ever written: a
// file renamed over A.zip is not read, and a file rewritten in place is
// refused.
TEST_F(ExtractionRunTest, OnlyTheArchiveThatWasCheckedIsExtracted) {
    // 8 and 99 characters make 107 bytes; the last row of the table uses the same 107 with another
    // letter, while replaced is 309 bytes long.
    const QByteArray checked = "CHECKED-" + QByteArray(99, 'c');
    const QByteArray replaced = "REPLACED-" + QByteArray(300, 'r');
    const QString a = downloads() + "/A.zip", b = root.path() + "/B.zip";
    // A rename gives the name A.zip to another file. The file the run holds open keeps its
    // content, so the checked bytes are extracted.
    const auto byRename = [&] { ASSERT_EQ(::rename(QFile::encodeName(b), QFile::encodeName(a)), 0); };
    // Writes into the same file the run holds open, so its descriptor sees the new bytes. The
    // checked ones are gone, which leaves refusal as the outcome.
    const auto inPlace = [&] { test::writeBytes(a, test::readBytes(b)); }; // cat B.zip > A.zip
    struct Case {
        const char* what;
        QByteArray replacement;
        std::function<void()> change;
        bool givenByPath;
        QStringList shown;
        QByteArray written; // empty: nothing
    };
    const Case table[] = {
        {"renamed over, from the list", replaced, byRename, false, {kExtracted}, checked},
        {"renamed over, given by path", replaced, byRename, true, {kExtracted}, checked},
        {"rewritten in place, from the list", replaced, inPlace, false, {kChanged + "\nA.zip"}, {}},
        {"rewritten in place, given by path", replaced, inPlace, true, {kChanged + "\nA.zip"}, {}},
        // The same size and entry time: only the content differs.
        {"same size in place", "CHECKED-" + QByteArray(99, 'x'), inPlace, false, {kChanged + "\nA.zip"}, {}},
    };
    // Only the PostPet folder is examined here, so no copy to the store is made that could add a
    // box.
    form->CopyFlag->setChecked(false);
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        QDir(postPet()).removeRecursively();
        QDir().mkpath(postPet());
        // Stored, so that the same size of data makes the same size of file.
        test::writeZip(a, {{"snack.pac", checked, false, std::nullopt, false, 1500000000}});
        // B.zip gets the same entry name and entry time as A.zip. In the last row its data has the
        // same length too, which makes both files equally large.
        test::writeZip(b, {{"snack.pac", c.replacement, false, std::nullopt, false, 1500000000}});
        boxes.boxes.clear();
        asked.clear();
        // The change is made while the question is open, and then the question is accepted with
        // the kind it suggests.
        queue = {{Reply::Extract, -1, c.change}};
        answerNext();
        if (c.givenByPath) {
            form->ExtractFiles({a});
        } else {
            showDownloads();
            // From the second list row on, the folder field already has this text, so the list is
            // told to read the folder again after A.zip was rewritten.
            form->FileList->refresh();
            form->FileList->clearSelection();
            select({"A.zip"});
            form->Extract->click();
        }
        EXPECT_TRUE(queue.empty());
        // The question must name snack.pac in each row: it was asked from the checked archive,
        // before the change.
        EXPECT_EQ(asked, QStringList{QStringLiteral("対象：snack.pacは \"おやつ\"と思われます")});
        EXPECT_EQ(boxes.texts(), c.shown);
        if (c.written.isEmpty())
            EXPECT_TRUE(test::filesBelow(postPet()).isEmpty());
        else
            EXPECT_EQ(test::readBytes(postPet() + "/" + kSnacks + "/snack.pac"), c.written);
    }
}

// Changed between the run's last look and the library's own: the file the
// library wrote may be the new archive's, and the run says so instead of
// announcing it.
TEST_F(ExtractionRunTest, ArchiveChangedDuringTheExtractionIsReported) {
    standInArchive("h\nh\na.pac 5\nb.pac 5\nf\nf\n", "0");
    qputenv("STANDIN_CHANGE_ON_EXTRACT", QFile::encodeName(downloads() + "/a.zip"));
    run({{}, {}});
    EXPECT_EQ(
        boxes.texts(),
        QStringList(
            {QStringLiteral("解凍している間に書庫が変更されました。書いたファイルを確かめてください\na.zip"),
             kChanged + "\na.zip"}));
    // Both questions are answered with Extract, yet the library extracts once: for b.pac the run
    // sees the changed archive beforehand and does not make the call.
    EXPECT_EQ(standInCalls().filter("-x ").size(), 1);
}

// x"_"y.pac once reached the library as x_y.pac, another entry: each name
// is extracted as itself, a quote written as a space is.
TEST_F(ExtractionRunTest, EntryNamesWithDoubleQuotesReachTheLibraryAsThemselves) {
    // Quotes and spaces each become one underscore: x"_"y.pac turns into x___y.pac and say
    // "hi".pac into say__hi_.pac. The three results stay distinct, so each entry's content can be
    // checked under its own name.
    archive("a.zip", {{"x\"_\"y.pac", "quoted"}, {"x_y.pac", "plain"}, {"say \"hi\".pac", "spoken"}});
    showDownloads();
    select({"a.zip"});
    run({{}, {}, {}});
    EXPECT_EQ(asked, QStringList({QStringLiteral("対象：x___y.pacは \"おやつ\"と思われます"),
                                  QStringLiteral("対象：x_y.pacは \"おやつ\"と思われます"),
                                  QStringLiteral("対象：say__hi_.pacは \"おやつ\"と思われます")}));
    EXPECT_EQ(boxes.texts(), QStringList(3, kExtracted));
    const QString snacks = postPet() + "/" + kSnacks + "/";
    EXPECT_EQ(test::readBytes(snacks + "x___y.pac"), "quoted");
    EXPECT_EQ(test::readBytes(snacks + "x_y.pac"), "plain");
    EXPECT_EQ(test::readBytes(snacks + "say__hi_.pac"), "spoken");
}

// A valid archive the user may not read, and a download still being
// written, each say what they are, not that the file is unsupported.
TEST_F(ExtractionRunTest, UnreadableAndUnfinishedArchivesSayWhatTheyAre) {
    archive("good.zip", {{"dog.pac", "dog"}});
    const QByteArray whole = test::readBytes(downloads() + "/good.zip");
    // The first half only. The second half is appended later through the open descriptor, which
    // together gives the bytes of good.zip again.
    test::writeBytes(downloads() + "/partial.zip", whole.left(whole.size() / 2));
    // The download's writer: a descriptor open for writing, as a browser's.
    const int writer =
        ::open(QFile::encodeName(downloads() + "/partial.zip"), O_WRONLY | O_APPEND | O_CLOEXEC);
    // Without this descriptor nothing would mark the file as still being written, and it would be
    // an ordinary damaged archive.
    ASSERT_GE(writer, 0);
    archive("locked.zip", {{"dog.pac", "dog"}});
    // Root can read a file whatever its permissions say, so the locked case cannot be produced for
    // that user and is skipped below.
    const bool mayReadAnything = ::geteuid() == 0;
    QFile::setPermissions(downloads() + "/locked.zip", QFileDevice::Permissions());
    showDownloads();

    struct Case {
        const char* archive;
        QString shown;
    };
    const Case table[] = {
        {"partial.zip", QStringLiteral("まだ書き込み中のファイルです\npartial.zip")},
        {"locked.zip", QStringLiteral("読み込めないファイルです\nlocked.zip")},
    };
    for (const Case& c : table) {
        if (mayReadAnything && QByteArray(c.archive) == "locked.zip")
            continue; // a file no permission keeps from root
        SCOPED_TRACE(c.archive);
        boxes.boxes.clear();
        form->FileList->clearSelection();
        select({c.archive});
        run({});
        EXPECT_EQ(boxes.texts(), QStringList{c.shown});
        boxes.boxes.clear();
        // The same file given by path must lead to the same box, so the name is shown on both
        // ways.
        form->ExtractFiles({downloads() + "/" + c.archive});
        EXPECT_EQ(boxes.texts(), QStringList{c.shown});
    }
    EXPECT_TRUE(test::filesBelow(postPet()).isEmpty());

    // The list says so until the download is whole, then lists it again.
    const int row = static_cast<int>(form->FileList->items().indexOf("partial.zip"));
    // Reads the text from the model anew at each call, while the row stays the one found at the
    // start.
    const auto shownAt = [&] { return form->FileList->model()->index(row, 0).data().toString(); };
    EXPECT_EQ(shownAt(), QStringLiteral("partial.zip（書き込み中）"));
    // The writer is still open at this point, so a second look must keep the mark on the name.
    form->FileList->lookAtFilesBeingWritten();
    EXPECT_EQ(shownAt(), QStringLiteral("partial.zip（書き込み中）"));
    // The number of bytes written is checked against the whole remainder; a short write would
    // leave an archive that is still incomplete.
    ASSERT_EQ(::write(writer, whole.constData() + whole.size() / 2, size_t(whole.size() - whole.size() / 2)),
              whole.size() - whole.size() / 2);
    ::close(writer);
    // The writer has been closed by now, so this look drops the mark and the plain name returns.
    form->FileList->lookAtFilesBeingWritten();
    EXPECT_EQ(shownAt(), "partial.zip");

    // Whole now, it is the archive it was meant to be.
    boxes.boxes.clear();
    form->FileList->clearSelection();
    select({"partial.zip"});
    // Selected and run like any archive from the list: the one question is accepted, and the
    // completed file is extracted.
    run({{}});
    EXPECT_EQ(boxes.texts(), QStringList{kExtracted});
    QFile::setPermissions(downloads() + "/locked.zip", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace
} // namespace ostrilo
