// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "archiver/zip_fixtures.h"
#include "base/exception.h"
#include "base/number.h"
#include "extraction/archiver_library.h"
#include "extraction/extraction_run.h"
#include "support/modal.h"
#include "support/scoped_settings.h"
#include "windows/about/about_box.h"
#include "windows/boxes/message_boxes.h"
#include "windows/confirm/ext_query_dlg.h"
#include "windows/face/face_dialog.h"
#include "windows/main/main_form.h"
#include "windows/picker/pp_set_form.h"
#include "windows/start/program_language.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Each window and box as the user's session language shows it. ctest runs
// this suite under LANG=ja_JP.UTF-8, LANG=C and LANG=en_US.UTF-8, telling it
// through OSTRILO_EXPECTED_LANGUAGE (ja or en) which language to expect; the
// language itself is chosen the way the program chooses it at start.
namespace ostrilo {
namespace {

// Compares the texts of the program's windows, message boxes, errors and extraction run with a
// Japanese and an English expectation. The suite installs the session's language once, each test
// then checks that it is the language ctest announced, and the expected helper picks the matching
// column. Windows are checked by object name through expectShown and textOf, modal boxes while
// they are open, and runs through RecordingUi, which answers questions itself. Without
// OSTRILO_EXPECTED_LANGUAGE each test is skipped, because the outcome depends on the LANG the
// process started with.
struct Shown {
    const char* object; // the object's name, or the window's own
    QString japanese;
    QString english;
};

QString textOf(QObject* object) {
    // The particular kinds come first because buttons, labels and group boxes are widgets too. A
    // plain widget has a text here only when it is a window, namely its title.
    if (auto* button = qobject_cast<QAbstractButton*>(object))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(object))
        return label->text();
    if (auto* group = qobject_cast<QGroupBox*>(object))
        return group->title();
    if (auto* action = qobject_cast<QAction*>(object))
        return action->text();
    if (auto* widget = qobject_cast<QWidget*>(object); widget && widget->isWindow())
        return widget->windowTitle();
    // A readable text instead of an empty one, so that a wrong object name in a table shows up as
    // a clear mismatch.
    return QStringLiteral("(an object without a text)");
}

// The run's boxes and questions, as texts.
class RecordingUi : public RunUi, public KindQuestion {
public:
    // Errors, information and questions share one list, so a test can check their order as well as
    // their wording.
    void showError(const QString& text) override { shown.append(text); }
    void showInfo(const QString& text) override { shown.append(text); }
    std::unique_ptr<KindQuestion> createQuestion() override {
        // The caller owns and deletes the question it gets, while the RecordingUi lives on the
        // test's stack. A small forwarding object is therefore handed out, and the recorder has to
        // outlive it.
        struct Forward : KindQuestion {
            RecordingUi* ui;
            int ask(const QString& l1, const QString& l2, PluginKind g, PluginKind& c) override {
                return ui->ask(l1, l2, g, c);
            }
        };
        auto question = std::make_unique<Forward>();
        question->ui = this;
        return question;
    }
    // Accepts the guessed kind without waiting for a user. Both lines are recorded first, so one
    // question adds two entries to the list.
    int ask(const QString& line1, const QString& line2, PluginKind guess, PluginKind& chosen) override {
        shown.append({line1, line2});
        chosen = guess;
        return 1;
    }
    QStringList shown;
};

class SessionLanguageTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (qEnvironmentVariableIsEmpty("OSTRILO_EXPECTED_LANGUAGE"))
            return;
        // The translations live as long as this object, so one owner serves all tests of the
        // suite. The result is only stored here and asserted in SetUp, where a failure belongs to
        // a test.
        owner_ = new QObject;
        installed_ = installLanguage(sessionLanguage(), owner_);
    }
    static void TearDownTestSuite() {
        // Removes the translations again, so that tests running later in the same process see the
        // untranslated texts. When nothing was installed the pointer is null and the delete does
        // nothing.
        delete owner_;
        owner_ = nullptr;
    }

    void SetUp() override {
        const QByteArray expected = qgetenv("OSTRILO_EXPECTED_LANGUAGE");
        // Skipping in SetUp also keeps the test's body from running.
        if (expected.isEmpty())
            GTEST_SKIP() << "run by ctest under a chosen LANG";
        // Any value other than "en" means Japanese.
        english_ = expected == "en";
        ASSERT_TRUE(installed_);
        // Guards against a mismatch between LANG and the announced language, which would otherwise
        // appear as dozens of wrong texts. The system's language list is printed because the
        // choice is made from it.
        ASSERT_EQ(sessionLanguage(), english_ ? ProgramLanguage::English : ProgramLanguage::Japanese)
            << QLocale::system().uiLanguages().join(',').toStdString();
    }

    QString expected(const QString& japanese, const QString& english) const {
        return english_ ? english : japanese;
    }

    void expectShown(QObject* window, const std::vector<Shown>& table) const {
        for (const Shown& row : table) {
            // findChild looks only at descendants, so the window's own name is compared first.
            // That is how a table can include the title in its first row.
            QObject* object = window->objectName() == QLatin1String(row.object)
                                  ? window
                                  : window->findChild<QObject*>(QLatin1String(row.object));
            // Ends this table at the first name not found, but only returns from the helper: the
            // test itself goes on.
            ASSERT_NE(object, nullptr) << row.object;
            EXPECT_EQ(textOf(object), expected(row.japanese, row.english)) << row.object;
        }
    }

    bool english_ = false;

private:
    // Static because SetUpTestSuite runs before any test object exists.
    static inline QObject* owner_ = nullptr;
    static inline bool installed_ = false;
};

TEST_F(SessionLanguageTest, MainWindow) {
    // Declared before the form, so it is in place when the form is built and goes away only after
    // the form does.
    test::ScopedSettings settings;
    TMainForm form;
    expectShown(&form,
                {
                    {"MainForm", "Ostrilo", "Ostrilo"},
                    {"Label1", "ＰｏｓｔＰｅｔフォルダ", "PostPet folder"},
                    {"PPFSet", "参照", "Browse"},
                    {"Label2", "ダウンロードフォルダ", "Download folder"},
                    {"DLFSet", "参照", "Browse"},
                    {"Label3", "解凍するファイルを選択", "Files to extract"},
                    {"Extract", "解凍", "Extract"},
                    {"CopyFlag", "おやつは以下のフォルダに複製を作る", "Also copy snacks into this folder:"},
                    {"SFSet", "参照", "Browse"},
                    {"FontSet", "ﾌｫﾝﾄ(&F)", "&Font"},
                    {"ShowAbout", "ﾊﾞｰｼﾞｮﾝ情報(&A)", "&About Ostrilo"},
                    {"Exit", "終了(&X)", "E&xit"},
                });
}

TEST_F(SessionLanguageTest, ConfirmationDialog) {
    TExtQueryDlg dialog;
    // Line5 depends on the chosen kind, so one is set before the texts are compared. Room leads to
    // the folder プラグインフォルダ.
    dialog.setItemIndex(static_cast<int>(PluginKind::Room));
    expectShown(&dialog,
                {
                    {"ExtQueryDlg", "確認", "Confirm"},
                    {"Line3", "間違いなら、ﾗｼﾞｵﾎﾞﾀﾝで変更して下さい", "If wrong, change the kind below"},
                    {"Line4", "次のﾌｫﾙﾀﾞに解凍されます", "It will be extracted into"},
                    // The folder is the PostPet folder's own, in any language.
                    {"Line5", "解凍先：プラグインフォルダ", "the folder プラグインフォルダ"},
                    {"RGroup", "種別", "Kind"},
                    {"RGroupItem0", "おやつ", "Snack"},
                    {"RGroupItem1", "部屋", "Room"},
                    {"RGroupItem2", "宝物", "Treasure"},
                    {"RGroupItem3", "ゲスト", "Guest"},
                    {"Extract", "解凍", "Extract"},
                    {"Cancel", "ｷｬﾝｾﾙ", "Cancel"},
                });
}

TEST_F(SessionLanguageTest, FolderPickerAboutBoxAndFontDialog) {
    TPPSetForm picker;
    expectShown(&picker, {
                             {"PPSetForm", "フォルダの設定", "Choose a folder"},
                             {"OKBtn", "OK", "OK"},
                             {"CancelBtn", "ｷｬﾝｾﾙ", "Cancel"},
                         });
    TAboutBox about;
    expectShown(&about, {
                            {"AboutBox", "ﾊﾞｰｼﾞｮﾝ情報", "About Ostrilo"},
                            {"ApName", "Ostrilo", "Ostrilo"},
                            {"Version", "Version.", "Version"},
                            {"Notice", "フリーソフトウェア", "Free software"},
                            {"Button1", "OK", "OK"},
                        });
    FaceDialog font(QStringLiteral("IPAPGothic"));
    expectShown(&font, {{"FontDialog", "ﾌｫﾝﾄ", "Font"}});
    // The dialog's buttons and labels are looked up by text and not by object name: all of them
    // are collected, and the expected ones must be among them.
    QStringList texts;
    for (const QAbstractButton* button : font.findChildren<QAbstractButton*>())
        texts.append(button->text());
    for (const QLabel* label : font.findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains(expected("ｷｬﾝｾﾙ", "Cancel"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(expected("ﾌｫﾝﾄ名:", "Font name:"))) << texts.join('|').toStdString();
}

TEST_F(SessionLanguageTest, ErrorInformationAndFailureBoxes) {
    // Each row opens one box. The texts "x" and "Ostrilo" are the same in both languages, while
    // the failure text is the translated message for code 2 with a period added, "File not found"
    // becoming "File not found."
    const struct {
        std::function<void()> open;
        QString caption;
        QString text;
    } boxes[] = {
        {[] { ShowError(QStringLiteral("x")); }, expected("エラー", "Error"), "x"},
        {[] { ShowInfo(QStringLiteral("x")); }, "Ostrilo", "x"},
        {[] { ShowFailure(EInOutError(2)); }, "Ostrilo", expected("ﾌｧｲﾙが見つかりません.", "File not found")},
    };
    for (const auto& box : boxes) {
        QString caption, text;
        QStringList buttons;
        // Set up before the box is opened, because opening blocks until the box is closed, and
        // only this callback closes it.
        test::whenModalShown([&](QWidget* modal) {
            caption = modal->windowTitle();
            // A box that is not a QMessageBox shows its text in a label, so its first label is
            // read instead.
            if (auto* messageBox = qobject_cast<QMessageBox*>(modal))
                text = messageBox->text();
            else
                text = modal->findChild<QLabel*>()->text();
            for (QAbstractButton* button : modal->findChildren<QAbstractButton*>())
                buttons.append(button->text());
            // The click has to come last, after everything was read. Taking the first button is
            // enough, since the check below demands that OK is the only one.
            modal->findChild<QAbstractButton*>()->click();
        });
        box.open();
        EXPECT_EQ(caption, box.caption);
        EXPECT_EQ(text, box.text);
        EXPECT_EQ(buttons, QStringList{"OK"});
    }
}

TEST_F(SessionLanguageTest, FailureMessages) {
    // Code 21 has no message of its own and falls back to a general text carrying the number, as
    // the other rows do not.
    const struct {
        int code;
        QString japanese;
        QString english;
    } inOut[] = {
        {2, "ﾌｧｲﾙが見つかりません", "File not found"},
        {3, "不正なﾌｧｲﾙ名です", "Invalid file name"},
        {4, "ｵｰﾌﾟﾝしたﾌｧｲﾙが多すぎます", "Too many open files"},
        {5, "ﾌｧｲﾙへのｱｸｾｽが拒否されました", "File access denied"},
        {100, "ﾌｧｲﾙの末尾以降を読み込みました", "Read beyond end of file"},
        {101, "ﾃﾞｨｽｸがいっぱいです", "Disk full"},
        {106, "入力値が数値ではありません", "Invalid numeric input"},
        {21, "I/O ｴﾗｰ (21)", "I/O error (21)"},
    };
    for (const auto& row : inOut)
        EXPECT_EQ(inOutErrorMessage(row.code), expected(row.japanese, row.english)) << row.code;
    try {
        strToInt("abc");
        // Reached only if the conversion does not throw, which would otherwise let the test pass
        // without checking a message.
        ADD_FAILURE() << "abc was taken for a number";
    } catch (const EConvertError& failure) {
        EXPECT_EQ(failure.message(), expected("'abc' は数値ではありません", "'abc' is not a number"));
    }
}

TEST_F(SessionLanguageTest, ExtractionRunTextsAndQuestions) {
    QTemporaryDir root;
    // The parent stands first because mkdir creates a single level. The two subfolders are the
    // destinations of the snack and the guest in the archive.
    for (const char* folder : {"PostPet", "PostPet/おやつ", "PostPet/エキストラゲスト"})
        ASSERT_TRUE(QDir(root.path()).mkdir(QString::fromUtf8(folder)));
    RunInputs inputs;
    inputs.postPetFolder = root.path() + "/PostPet";
    const QString archive = root.path() + "/dog.zip";
    const QString notArchive = root.path() + "/readme.txt";
    test::writeZip(archive, {{"dog.pac", "dog"}, {"guest.pxr", "guest"}});
    // Leaves an empty file behind: the temporary QFile closes it at the end of the statement. It
    // exists so that the run refuses it for what it is and not for being absent.
    QFile(notArchive).open(QIODevice::WriteOnly);
    const QString standIn = QCoreApplication::applicationDirPath() + "/standins/libstandin_unzip32.so";

    // The first three runs stop before anything is extracted, so the last one, on the same archive
    // as the first two, still finds empty folders. Its six texts are three for each entry: two
    // lines of the question and the box that follows.
    const struct {
        QStringList archives;
        ArchiverLoader loader;
        QStringList japanese;
        QStringList english;
    } runs[] = {
        {{archive},
         [] { return nullptr; },
         {"UNZIP32.DLLがロードできません"},
         {"The archiver library libunzip32.so cannot be loaded"}},
        {{archive},
         [standIn] {
             // Set inside the loader, so the variable is present by the time the library is
             // loaded, and only for this run.
             qputenv("STANDIN_BUSY", "1");
             return ArchiverLibrary::load({standIn});
         },
         {"UNZIP32.DLLが使用中です"},
         {"The archiver library libunzip32.so is busy"}},
        {{notArchive},
         [] { return ArchiverLibrary::load(); },
         // An archive given by path is named below the refusal.
         {"サポートしないファイルです", "readme.txt"},
         {"This file is not supported", "readme.txt"}},
        {{archive},
         [] { return ArchiverLibrary::load(); },
         {"対象：dog.pacは", "\"おやつ\"と思われます", "解凍しました", "対象：guest.pxrは",
          "\"エキストラゲスト\"と思われます", "解凍しました"},
         {"Entry: dog.pac", "Guessed kind: Snack", "Extracted", "Entry: guest.pxr", "Guessed kind: Guest",
          "Extracted"}},
    };
    // Each run gets a new recorder, so no text carries over from the one before.
    for (const auto& run : runs) {
        RecordingUi ui;
        runExtractionOfFiles(run.archives, inputs, ui, run.loader);
        // The environment outlasts the run, and a busy flag left behind could reach the later
        // ones. For runs that never set it this does nothing.
        qunsetenv("STANDIN_BUSY");
        // Joined into one string, so a missing, extra or misplaced text fails the comparison and
        // the message shows the whole sequence.
        EXPECT_EQ(ui.shown.join('\n'), expected(run.japanese.join('\n'), run.english.join('\n')));
    }
}

// Qt's own texts speak the program's language: Japanese from Qt's
// translations, English as Qt is written.
TEST_F(SessionLanguageTest, AFieldsMenuSpeaksTheSameLanguage) {
    QLineEdit field;
    // Qt hands the menu over to the caller, hence the owning pointer.
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    // Separators have no text to compare. The shortcut follows the text after a tab and is cut
    // off, so "&Undo\tCtrl+Z" gives "&Undo".
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts.append(action->text().section(QLatin1Char('\t'), 0, 0));
    const QStringList japanese{"元に戻す(&U)", "やり直す(&R)", "切り取り(&T)", "コピー(&C)",
                               "貼り付け(&P)", "削除",         "すべてを選択"};
    const QStringList english{"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"};
    EXPECT_EQ(texts, english_ ? english : japanese);
}

} // namespace
} // namespace ostrilo
