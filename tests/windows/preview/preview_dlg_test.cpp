// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "archiver/zip_fixtures.h"
#include "extraction/archiver_library.h"
#include "support/box_recorder.h"
#include "support/kind_questions.h"
#include "support/modal.h"
#include "support/odd_names.h"
#include "support/param_names.h"
#include "support/preview_rows.h"
#include "support/scoped_settings.h"
#include "support/table_cells.h"
#include "windows/main/file_list_box.h"
#include "windows/main/main_form.h"
#include "windows/preview/entry_contents_pane.h"
#include "windows/preview/preview_dlg.h"
#include "windows/preview/preview_entries_model.h"
#include "windows/start/program_language.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <gtest/gtest.h>
#include <zlib.h>

namespace ostrilo {
namespace {

// Two lines, each ending in a newline, with every character a single UTF-16 unit. The caret test
// counts on this: the first line is 12 characters, so the second starts at 13, and the whole text
// is 30 long.
const QString kReadme = QStringLiteral("ねこまんまの説明書です。\nおやつフォルダに入れてください。\n");

// Encodes a small red picture in memory. The fill is needed because a new QImage holds
// uninitialised pixels, and the buffer has to be open for writing before save() can use it. The
// returned bytes outlive the local buffer.
QByteArray png() {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// Gives each test its own tree: downloads holds the archives, PostPet and store are the folders
// handed to the dialog. Both of those start empty, which the tests that look for stray writes rely
// on.
class PreviewDlgTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"downloads", "PostPet", "store"})
            QDir(root.path()).mkdir(folder);
        archive = root.path() + "/downloads/cat.zip";
        // The tests pick rows by number, so this order matters: 0 is the snack, 1 the readme, 2
        // the picture, 3 the data. The data gives its length of 4, since otherwise its closing
        // zero byte would be taken as the end of the string.
        test::writeZip(archive, {{"cat.pac", "cat"},
                                 {"readme.txt", QStringEncoder("Shift_JIS").encode(kReadme)},
                                 {"cat.png", png()},
                                 {"data.bin", QByteArray("\x01\x02\x03\x00", 4)}});
    }

    // Returns right after show(), without running the event loop, so a test can still see the
    // dialog before its effects are worked out. The caller's pointer is destroyed before the
    // fixture's members, so the dialog never outlasts the scratch folder.
    std::unique_ptr<TPreviewDlg> open(const QString& path) {
        auto dialog = std::make_unique<TPreviewDlg>(path, PreviewFolders{postPet(), store(), true}, nullptr,
                                                    [] { return ArchiverLibrary::load(); });
        dialog->show();
        return dialog;
    }
    // The tests read the pane straight after this call, so the helper has to come back with the
    // entry already shown. Where that wait would spoil the test, selectRow() is called on the
    // table instead.
    void select(TPreviewDlg& dialog, int row) { test::selectPreviewRow(dialog, row); }
    QString postPet() const { return root.path() + "/PostPet"; }
    QString store() const { return root.path() + "/store"; }

    test::ScratchDir root;
    QString archive;
};

TEST_F(PreviewDlgTest, ShowsTheRowsAtOnceAndTheEffectsSoonAfter) {
    const auto dialog = open(archive);
    EXPECT_EQ(dialog->Verdict->text(), "解凍できます");
    EXPECT_TRUE(dialog->ExtractButton->isEnabled());
    // Nothing worked out yet: the rows are there, their effects to come.
    ASSERT_TRUE(dialog->workingOut());
    // Each row is read from the kind column onwards, which gives four cells. The third is the
    // effect and holds a placeholder until the work is done.
    EXPECT_EQ(test::cells(dialog->Entries, PreviewEntriesModel::KindColumn).front(),
              QStringList({"おやつ", "おやつ", "調べています…", ""}));
    // Events have to run between the checks, or results that come through the event loop would
    // never reach the table.
    while (dialog->workingOut())
        QCoreApplication::processEvents();
    const QList<QStringList> rows = test::cells(dialog->Entries, PreviewEntriesModel::KindColumn);
    ASSERT_EQ(rows.size(), 4);
    // The effect reads as new twice, once for the file and once for its copy, because both folders
    // are still empty.
    EXPECT_EQ(rows[0], QStringList({"おやつ", "おやつ", "新規（複製：新規）", ""}));
    EXPECT_EQ(rows[1], QStringList({"対象外", "", "", ""}));
    // Looking wrote nothing into the folders.
    EXPECT_EQ(test::filesBelow(root.path() + "/PostPet"), QStringList());
    EXPECT_EQ(test::filesBelow(root.path() + "/store"), QStringList());
    dialog->close();
}

TEST_F(PreviewDlgTest, TextInItsDetectedEncodingAnotherOnRequestPicturesAndData) {
    const auto dialog = open(archive);
    EntryContentsPane& pane = *dialog->Contents;
    select(*dialog, 1);
    EXPECT_TRUE(pane.Text->isVisible());
    EXPECT_EQ(pane.Encoding->currentText(), "Shift_JIS");
    EXPECT_EQ(pane.Text->toPlainText(), kReadme);
    // Read as another encoding, the same bytes show as something else.
    pane.Encoding->setFocus();
    // One step down must land on EUC-JP, so this also fixes that it follows Shift_JIS in the list.
    // Changing the order of the encodings breaks this test and the screen reader one.
    QTest::keyClick(pane.Encoding, Qt::Key_Down);
    EXPECT_EQ(pane.Encoding->currentText(), "EUC-JP");
    EXPECT_NE(pane.Text->toPlainText(), kReadme);

    select(*dialog, 2);
    EXPECT_TRUE(pane.Picture->isVisible());
    EXPECT_FALSE(pane.Picture->pixmap().isNull());

    select(*dialog, 3);
    EXPECT_TRUE(pane.Message->isVisible());
    EXPECT_EQ(pane.Message->text(), "テキストでも画像でもありません");
    dialog->close();
}

// What the pane says in place of contents is reached by Tab from the
// entries and read as text; contents that come in its place while it holds
// the focus take the focus, so that a screen reader says them.
TEST_F(PreviewDlgTest, ThePanesMessageIsReachedByTabAndHandsTheFocusToWhatComes) {
    const auto dialog = open(archive);
    EntryContentsPane& pane = *dialog->Contents;
    select(*dialog, 3);
    ASSERT_TRUE(pane.Message->isVisible());
    dialog->Entries->setFocus();
    // A real key press is used rather than setFocus(), so the test covers the tab order and the
    // message's readiness to take focus by Tab.
    QTest::keyClick(dialog->Entries, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), pane.Message);
    QAccessibleInterface* message = QAccessible::queryAccessibleInterface(pane.Message);
    EXPECT_EQ(message->text(QAccessible::Name), "テキストでも画像でもありません");

    // The row is changed while the message still holds the focus. The text must take it over, and
    // then the picture must take it from the text in the same way.
    select(*dialog, 1);
    EXPECT_EQ(QApplication::focusWidget(), pane.Text);
    select(*dialog, 2);
    EXPECT_EQ(QApplication::focusWidget(), pane.Picture);
    // From the entries the focus stays where it is.
    dialog->Entries->setFocus();
    select(*dialog, 3);
    EXPECT_EQ(QApplication::focusWidget(), dialog->Entries);
    dialog->close();
}

// Entries are read off the window's thread: a read overtaken by a later
// selection is never shown over it.
TEST_F(PreviewDlgTest, OnlyTheLastSelectedEntryIsShown) {
    const auto dialog = open(archive);
    EntryContentsPane& pane = *dialog->Contents;
    // The spy has to be connected before the rows are selected, or an early signal would be missed
    // and the count below would be wrong.
    QSignalSpy shown(&pane, &EntryContentsPane::entryShown);
    // No events run between these two calls, so the second selection is made before anything from
    // the first read can be delivered through the event loop.
    dialog->Entries->selectRow(1);
    dialog->Entries->selectRow(2);
    ASSERT_TRUE(shown.wait(20000));
    // Whatever the readme's read left queued is taken in too.
    QCoreApplication::processEvents();
    // A count of 2 would mean that the readme was shown as well, even if the picture ended up on
    // top.
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(pane.Picture->isVisible());
    dialog->close();
}

TEST_F(PreviewDlgTest, ARefusedArchiveSaysWhyAndCannotBeExtracted) {
    const QString damaged = root.path() + "/downloads/damaged.zip";
    // The bytes open with the signature of a zip entry but nothing valid follows, so the file
    // looks like a zip at its start and fails only when it is read further.
    test::writeBytes(damaged, "PK\3\4 no archive");
    const auto dialog = open(damaged);
    EXPECT_TRUE(dialog->Verdict->text().startsWith("サポートしないファイルです："))
        << dialog->Verdict->text().toStdString();
    EXPECT_FALSE(dialog->ExtractButton->isEnabled());
    EXPECT_EQ(dialog->Entries->model()->rowCount(), 0);
    dialog->close();
}

TEST_F(PreviewDlgTest, F3OnTheFileListOpensThePreviewAndItsExtractRunsTheRun) {
    // Both helpers are declared before the form, so they are in place when it is built and are
    // destroyed after it.
    test::ScopedSettings settings;
    test::BoxRecorder boxes;
    TMainForm form;
    form.show();
    // The key is the window's shortcut: the window must be the active one.
    QApplication::setActiveWindow(&form);
    QCoreApplication::processEvents();
    form.PPFolder->setEditText(postPet());
    form.DLFolder->setText(root.path() + "/downloads");
    // Setting the download folder's text must be enough to fill the list. The test stops here if
    // it is not, as the row chosen next would not exist.
    ASSERT_EQ(form.FileList->items(), QStringList({"cat.zip"}));
    form.FileList->setCurrentIndex(form.FileList->model()->index(0, 0));
    form.FileList->setItemSelected(0, true);

    QString shown;
    QStringList asked;
    // The handler is set before the key is sent, because the key press returns only after the
    // preview has closed. An ASSERT in here leaves just the lambda, and the test itself runs on.
    test::whenModalShown([&](QWidget* modal) {
        auto* preview = qobject_cast<TPreviewDlg*>(modal);
        ASSERT_NE(preview, nullptr);
        shown = preview->ArchiveName->text();
        // The answer to the one expected question is arranged before the click, since the click is
        // what brings the question up.
        test::confirmQuestions(1, &asked);
        preview->ExtractButton->click();
    });
    form.FileList->setFocus();
    QTest::keyClick(form.FileList, Qt::Key_F3);
    EXPECT_EQ(shown, "cat.zip");
    EXPECT_EQ(asked.size(), 1);
    // The PostPet folder starts without a snack folder, so finding the file there shows that the
    // run created it as well.
    EXPECT_EQ(test::readBytes(postPet() + "/おやつ/cat.pac"), "cat");
    form.close();
}

TEST_F(PreviewDlgTest, AnArchiveDroppedWithAltIsShownNotExtracted) {
    test::ScopedSettings settings;
    test::BoxRecorder boxes;
    TMainForm form;
    form.show();
    form.PPFolder->setEditText(postPet());
    QMimeData mime;
    // The three drag events below hold only a pointer to this object, so it has to live until the
    // drop has been handled.
    mime.setUrls({QUrl::fromLocalFile(archive)});
    // The events go to the window and not to the list, so the middle of the list is converted to
    // the form's coordinates.
    const QPoint at = form.FileList->mapTo(&form, form.FileList->rect().center());
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    // Qt delivers a drop only to a widget that has accepted the drag, so enter and move must come
    // first. All three events carry Alt, as a held key would.
    QDragEnterEvent enter(at, actions, &mime, Qt::LeftButton, Qt::AltModifier);
    QCoreApplication::sendEvent(form.windowHandle(), &enter);
    QDragMoveEvent move(at, actions, &mime, Qt::LeftButton, Qt::AltModifier);
    QCoreApplication::sendEvent(form.windowHandle(), &move);

    QString shown;
    test::whenModalShown([&](QWidget* modal) {
        auto* preview = qobject_cast<TPreviewDlg*>(modal);
        ASSERT_NE(preview, nullptr);
        shown = preview->ArchiveName->text();
        preview->CloseButton->click();
    });
    QDropEvent drop(at, actions, &mime, Qt::LeftButton, Qt::AltModifier);
    QCoreApplication::sendEvent(form.windowHandle(), &drop);
    // The drop may return before the preview opens, so the test waits up to five seconds for the
    // handler to fill in the name.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 5000));
    EXPECT_EQ(shown, "cat.zip");
    EXPECT_EQ(test::filesBelow(postPet()), QStringList());
    EXPECT_TRUE(boxes.boxes.isEmpty());
    form.close();
}

// A PNG whose header promises more pixels than Qt will decode: the header
// is all a reader needs to know it.
QByteArray hugePngHeader() {
    // PNG stores its numbers with the highest byte first. The shifts run 24, 16, 8, 0, so 40000,
    // which is 0x9C40, becomes 00 00 9C 40.
    const auto bigEndian = [](quint32 value) {
        QByteArray bytes;
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.append(char((value >> shift) & 0xFF));
        return bytes;
    };
    // A chunk is length, type, data and checksum. The length counts the data alone while the
    // checksum also covers the type, so an empty IEND has length 0 and still a checksum over four
    // bytes.
    const auto chunk = [&](const QByteArray& type, const QByteArray& data) {
        const QByteArray body = type + data;
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()));
        return bigEndian(quint32(data.size())) + body + bigEndian(quint32(crc));
    };
    // The two sides and the five bytes after them make the 13 bytes IHDR must have. At four bytes
    // a pixel, a picture of this size would need 6.4 GB once decoded.
    const QByteArray header = bigEndian(40000) + bigEndian(40000) + QByteArray("\x08\x06\x00\x00\x00", 5);
    // IDAT is empty, so there are no pixels to decode, and the size in the message can come only
    // from the header.
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", header) + chunk("IDAT", {}) + chunk("IEND", {});
}

TEST_F(PreviewDlgTest, APictureTooLargeAndUtf16WithoutItsMarkSayWhatTheyAre) {
    const QString odd = root.path() + "/downloads/odd.zip";
    // The encoder writes no byte order mark unless asked to, so the pane has to tell UTF-16LE from
    // the bytes alone.
    test::writeZip(odd, {{"huge.png", hugePngHeader()},
                         {"readme.txt", QStringEncoder(QStringConverter::Utf16LE).encode(kReadme)}});
    const auto dialog = open(odd);
    EntryContentsPane& pane = *dialog->Contents;
    select(*dialog, 0);
    EXPECT_TRUE(pane.Message->isVisible());
    EXPECT_EQ(pane.Message->text(), "40000 × 40000 ピクセルの画像は大きすぎて表示できません");
    select(*dialog, 1);
    EXPECT_TRUE(pane.Text->isVisible());
    EXPECT_EQ(pane.Encoding->currentText(), "UTF-16LE");
    EXPECT_EQ(pane.Text->toPlainText(), kReadme);
    dialog->close();
}

TEST_F(PreviewDlgTest, TheWindowKeepsTheSizeItWasLeftAt) {
    test::ScopedSettings settings;
    auto dialog = open(archive);
    const QSize opened = dialog->size();
    // The size is set relative to the one the dialog opened with, so it always differs from the
    // default and a forgotten size cannot pass by chance.
    const QSize chosen = opened + QSize(57, 43);
    dialog->resize(chosen);
    dialog->close();
    // The new dialog is built before the assignment destroys the old one. The size must therefore
    // be stored by the time close() returns, not in the destructor.
    dialog = open(archive);
    EXPECT_EQ(dialog->size(), chosen);
    dialog->close();
}

// The window in each language, as a screen reader and a sighted user meet it.
struct Language {
    const char* what;
    ProgramLanguage language;
};
// GoogleTest finds this by argument lookup and uses it to print the parameter, which would
// otherwise appear as raw bytes.
void PrintTo(const Language& row, std::ostream* os) {
    test::printWhat(row, os);
}

class PreviewDlgLanguageTest : public PreviewDlgTest, public testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        PreviewDlgTest::SetUp();
        // The language goes in before a test builds its dialog. If this fails, GoogleTest skips
        // the test body, so no test runs in the wrong language.
        ASSERT_TRUE(installLanguage(GetParam().language, &language_));
    }
    bool english() const { return GetParam().language == ProgramLanguage::English; }

    test::ScopedSettings settings; // the default size, not one kept by another test
    QObject language_;
};

TEST_P(PreviewDlgLanguageTest, NoColumnIsCutAtTheDefaultSize) {
    // A name in a subfolder, a file the user put in place, a snack copy.
    const QString wide = root.path() + "/downloads/wide.zip";
    test::writeZip(wide, {{"おやつ集/とても長い名前のおやつプラグイン.pac", "long"}, {"cat.pac", "cat"}});
    QDir(postPet()).mkdir("おやつ");
    test::writeBytes(postPet() + "/おやつ/cat.pac", "the user's own");
    const auto dialog = open(wide);
    while (dialog->workingOut())
        QCoreApplication::processEvents();
    // One more round lets anything queued by the last results run before the widths are measured.
    QCoreApplication::processEvents();
    QTableView* table = dialog->Entries;
    QHeaderView* header = table->horizontalHeader();
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int column = 0; column < header->count(); ++column) {
        const QString title = table->model()->headerData(column, Qt::Horizontal).toString();
        SCOPED_TRACE(title.toStdString());
        EXPECT_GE(header->sectionSize(column), header->fontMetrics().horizontalAdvance(title) + margins);
        // The cast is needed because QTableView makes sizeHintForColumn() protected, while it is
        // public in the base class.
        EXPECT_GE(header->sectionSize(column),
                  static_cast<QAbstractItemView*>(table)->sizeHintForColumn(column));
    }
    // The window is as wide as the columns, or as the screen lets it be.
    if (header->length() > table->viewport()->width()) {
        // Columns that do not fit are accepted only if the window already takes nine tenths of the
        // screen. The 1 allows for rounding: a width of 1366 gives 1229, so 1228 passes.
        EXPECT_GE(dialog->width(), dialog->screen()->availableGeometry().width() * 9 / 10 - 1);
    }
    dialog->close();
}

TEST_P(PreviewDlgLanguageTest, AScreenReaderHearsTheVerdictAndTheEncodingAndReadsTheText) {
    const auto dialog = open(archive);
    QApplication::setActiveWindow(dialog.get());
    const QString verdict = english() ? "Can be extracted" : "解凍できます";
    EXPECT_EQ(dialog->Verdict->text(), verdict);
    // Said with the window and with the control that has the focus first.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(dialog.get())->text(QAccessible::Description), verdict);
    EXPECT_EQ(dialog->focusWidget(), dialog->Entries);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(dialog->Entries)->text(QAccessible::Description),
              verdict);

    select(*dialog, 1);
    EntryContentsPane& pane = *dialog->Contents;
    // The same interface is asked again after the key press, so the description has to follow the
    // combo box and not be fixed when the entry is shown.
    QAccessibleInterface* combo = QAccessible::queryAccessibleInterface(pane.Encoding);
    EXPECT_EQ(combo->text(QAccessible::Description), "Shift_JIS");
    pane.Encoding->setFocus();
    QTest::keyClick(pane.Encoding, Qt::Key_Down);
    EXPECT_EQ(combo->text(QAccessible::Description), "EUC-JP");
    // Goes back to Shift_JIS, because the caret positions below are counted in the correctly
    // decoded readme.
    QTest::keyClick(pane.Encoding, Qt::Key_Up);

    // The text takes the focus by Tab and has a caret the keys move.
    QTest::keyClick(pane.Encoding, Qt::Key_Tab);
    ASSERT_EQ(dialog->focusWidget(), pane.Text);
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(pane.Text)->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->cursorPosition(), 0);
    QTest::keyClick(pane.Text, Qt::Key_Down);
    // The caret moves from 0 to 13, the start of the second line. This holds only while the first
    // line fits the pane without wrapping.
    EXPECT_EQ(text->cursorPosition(), kReadme.indexOf('\n') + 1);
    QTest::keyClick(pane.Text, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(text->cursorPosition(), kReadme.size());
    dialog->close();
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, PreviewDlgLanguageTest,
                         testing::Values(Language{"Japanese", ProgramLanguage::Japanese},
                                         Language{"English", ProgramLanguage::English}),
                         test::nameFromWhat<Language>);

} // namespace
} // namespace ostrilo
