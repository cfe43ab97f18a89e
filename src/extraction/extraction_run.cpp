#include "extraction/extraction_run.h"

#include "base/file_copy.h"
#include "base/name_text.h"
#include "base/paths.h"
#include "extraction/archiver_library.h"
#include "extraction/listing_reader.h"

#include <QCoreApplication>

namespace ostrilo {
namespace {

// A text the run shows, in the language chosen at start.
struct RunText {
    const char* source;
    operator QString() const { return QCoreApplication::translate("ExtractionRun", source); }
};

const RunText kCannotLoad{QT_TRANSLATE_NOOP("ExtractionRun", "UNZIP32.DLLがロードできません")};
const RunText kBusy{QT_TRANSLATE_NOOP("ExtractionRun", "UNZIP32.DLLが使用中です")};
const RunText kUnsupported{QT_TRANSLATE_NOOP("ExtractionRun", "サポートしないファイルです")};
const RunText kExtracted{QT_TRANSLATE_NOOP("ExtractionRun", "解凍しました")};
const RunText kExtractFailed{QT_TRANSLATE_NOOP("ExtractionRun", "解凍に失敗しました")};
const RunText kCopyFailed{QT_TRANSLATE_NOOP("ExtractionRun", "おやつの複製に失敗しました")};
const RunText kUnusableName{QT_TRANSLATE_NOOP("ExtractionRun", "使用できない文字を含むファイル名です")};
const RunText kNoPostPetFolder{QT_TRANSLATE_NOOP("ExtractionRun", "ＰｏｓｔＰｅｔフォルダが見つかりません")};

// The command language has no escape: a double quote or a control character
// in a text would change what a command says.
bool fitsInCommand(const QString& text) {
    for (const QChar c : text)
        if (c == QLatin1Char('"') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

QByteArray quoted(const QString& path) {
    return '"' + bytesFromText(path) + '"';
}

// The file name a successful extraction reports, one line: empty unless it
// is a plain name, so that no report leads a copy out of its folders.
QByteArray writtenFileName(const QByteArray& output) {
    if (!output.endsWith('\n'))
        return {};
    const QByteArray name = output.chopped(1);
    if (name.isEmpty() || name == "." || name == ".." || name.contains('/') || name.contains('\n'))
        return {};
    return name;
}

class Run {
public:
    Run(const RunInputs& inputs, RunUi& ui, const ArchiverLibrary& library)
        : in_(inputs), ui_(ui), library_(library) {}

    void handleArchives(const QStringList& archives) {
        for (const QString& archive : archives) {
            if (!fitsInCommand(archive) || !fitsInCommand(in_.postPetFolder)) {
                ui_.showError(kUnusableName);
                return;
            }
            // A path given from outside the list may be gone or be a folder;
            // the library is not asked about either.
            if (!isReadableFile(archive) || !library_.checkArchive(quoted(archive))) {
                ui_.showError(kUnsupported);
                return;
            }
            handleEntries(archive);
        }
    }

private:
    KindQuestion& question() {
        if (!question_)
            question_ = ui_.createQuestion();
        return *question_;
    }

    void handleEntries(const QString& archive) {
        QByteArray listing;
        library_.unZipWhole("-l " + quoted(archive), listing);
        const ListingEntries entries = ReadListing(std::string_view(listing.constData(), listing.size()));
        for (std::size_t i = 0; i < entries.names.size(); ++i) {
            const std::optional<KindGuess> guess = GuessKind(entries.names[i], entries.sizes[i]);
            if (!guess)
                continue;
            const QString name = QString::fromStdString(entries.names[i]);
            if (!fitsInCommand(name)) {
                ui_.showError(kUnusableName);
                continue;
            }
            PluginKind chosen = guess->kind;
            if (question().ask(QString::fromStdString(guess->line1), QString::fromStdString(guess->line2),
                               guess->kind, chosen) == 1)
                extract(archive, entries.names[i], chosen);
        }
    }

    void extract(const QString& archive, const std::string& name, PluginKind kind) {
        const QString destination =
            joinPath(in_.postPetFolder, QString::fromUtf8(kindFolder(kind).data(), kindFolder(kind).size()));
        const QByteArray command = "-x -j " + quoted(archive) + " " + quoted(destination + QLatin1Char('/')) +
                                   " " + QByteArray::fromStdString(name);
        QByteArray output;
        if (library_.unZip(command, output) != 0) {
            ui_.showError(kExtractFailed);
            return;
        }
        if (kind == PluginKind::Snack && in_.copySnacks)
            copySnack(writtenFileName(output));
        ui_.showInfo(kExtracted);
    }

    // The copy takes the file the extraction wrote, by the name the library
    // reports for it: deriving it from the entry name by a rule of our own
    // once copied a stale file of another name.
    void copySnack(const QByteArray& fileName) {
        const QString snackFolder = joinPath(in_.postPetFolder, QStringLiteral("おやつ"));
        if (fileName.isEmpty() || !isFolder(in_.storeFolder) ||
            !copyFileReplacing(joinPath(snackFolder, textFromBytes(fileName)),
                               joinPath(in_.storeFolder, textFromBytes(fileName))))
            ui_.showError(kCopyFailed);
    }

    const RunInputs& in_;
    RunUi& ui_;
    const ArchiverLibrary& library_;
    std::unique_ptr<KindQuestion> question_;
};

} // namespace

void runExtraction(const RunInputs& inputs, RunUi& ui, const ArchiverLoader& loadArchiver) {
    // Archives are read from where the list shows them when the field no
    // longer names a folder.
    const QString folder = isFolder(inputs.downloadFolder) ? inputs.downloadFolder : inputs.listedFolder;
    QStringList archives;
    for (const QString& name : inputs.selectedArchives)
        archives.append(joinPath(folder, name));
    runExtractionOfFiles(archives, inputs, ui, loadArchiver);
}

void runExtractionOfFiles(const QStringList& archivePaths, const RunInputs& inputs, RunUi& ui,
                          const ArchiverLoader& loadArchiver) {
    const std::unique_ptr<ArchiverLibrary> library = loadArchiver();
    if (!library) {
        ui.showError(kCannotLoad);
        return;
    }
    if (library->isRunning()) {
        ui.showError(kBusy);
        return;
    }
    if (!archivePaths.isEmpty() && !isFolder(inputs.postPetFolder)) {
        ui.showError(kNoPostPetFolder);
        return;
    }
    Run(inputs, ui, *library).handleArchives(archivePaths);
}

} // namespace ostrilo
