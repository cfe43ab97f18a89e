// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Random sequences of runs, undos, forgets, removals and put-backs, the
// user's own changes (which a run may write over), kills and a second
// process, each step checked against JournalModel. A failing
// sequence is shrunk and printed. OSTRILO_MODEL_SEED and
// OSTRILO_MODEL_SECONDS turn the short fixed-seed pass into a campaign.
#include "archiver/zip_fixtures.h"
#include "extraction/archiver_library.h"
#include "extraction/extraction_run.h"
#include "history/earlier_release_journal.h"
#include "history/journal.h"
#include "history/journal_model.h"
#include "support/odd_names.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace ostrilo::test {
namespace {

constexpr int kNames = 3; // a.pac, b.pac, c.pac; each a snack and its store copy

struct Op {
    enum Kind {
        Run,
        Undo,
        Forget,
        ForgetBefore,
        UserEdit,
        UserDelete,
        UserRestore,
        KilledRun,
        KilledUndo,
        RunBesideUndo,
        Remove,
        RemoveArchive,
        PutBack,
        KilledRemoval,
        KilledPutBack,
        RemovalBesideUndo,
        RemovalBesideRun
    };
    Kind kind = Run;
    std::vector<std::vector<int>> archives; // for runs: the names each archive holds
    int pick = 0;                           // which run (an index into the live ones) or which file
    int more = 0; // for removals: which more files, or which archive of the run; for put-backs: which names
    int delayUs = 0;     // for kills
    int point = 0;       // for a killed removal: 0 by time, else the step it is killed at (kRemovalSteps)
    bool agreed = false; // removals: the user agrees to remove what stands there now
    bool wholeArchive = false; // a killed or second copy's removal: an archive's files, not chosen ones
    bool overChanges = false;  // runs: written over the user's changes as they stand
};

constexpr const char* kRemovalSteps[] = {"", "kept", "changing", "changed"};

bool isRun(Op::Kind kind) {
    return kind == Op::Run || kind == Op::KilledRun || kind == Op::RunBesideUndo ||
           kind == Op::RemovalBesideRun;
}
bool isRemoval(const Op& op) {
    return op.kind == Op::Remove || op.kind == Op::RemoveArchive || op.kind == Op::KilledRemoval ||
           op.kind == Op::RemovalBesideUndo || op.kind == Op::RemovalBesideRun;
}
bool byArchive(const Op& op) {
    return op.kind == Op::RemoveArchive || (op.kind != Op::Remove && isRemoval(op) && op.wholeArchive);
}

// The files a removal of chosen files asks for, and the snacks a put-back
// asks for (by name), as their steps pick them.
std::vector<int> chosenFiles(const Op& op) {
    std::vector<int> files;
    for (int file = 0; file < 2 * kNames; ++file)
        if (file == op.pick % (2 * kNames) || (op.more >> file) % 4 == 3)
            files.push_back(file);
    return files;
}
std::vector<int> chosenNames(const Op& op) {
    std::vector<int> names;
    for (int name = 0; name < kNames; ++name)
        if (name == op.pick % kNames || (op.more >> name) % 2 == 1)
            names.push_back(name);
    return names;
}

// A removal or a put-back is over in a few milliseconds: killed by time,
// within a quarter of a run's range.
int removalDelayUs(const Op& op) {
    return op.delayUs / 4;
}

std::string describe(const Op& op) {
    static const char* const names[] = {"run",
                                        "undo",
                                        "forget",
                                        "forget-before",
                                        "user-edit",
                                        "user-delete",
                                        "user-restore",
                                        "killed-run",
                                        "killed-undo",
                                        "run-beside-undo",
                                        "remove",
                                        "remove-archive",
                                        "put-back",
                                        "killed-removal",
                                        "killed-put-back",
                                        "removal-beside-undo",
                                        "removal-beside-run"};
    std::ostringstream out;
    out << names[op.kind];
    for (const auto& archive : op.archives) {
        out << " [";
        for (const int name : archive)
            out << char('a' + name);
        out << "]";
    }
    if (isRun(op.kind) && op.overChanges)
        out << " over the user's changes";
    if (isRemoval(op) && !byArchive(op)) {
        out << " files";
        for (const int file : chosenFiles(op))
            out << ' ' << file;
    } else if (isRemoval(op)) {
        out << " run #" << op.pick << " archive #" << op.more;
    } else if (op.kind == Op::PutBack || op.kind == Op::KilledPutBack) {
        out << " snacks ";
        for (const int name : chosenNames(op))
            out << char('a' + name);
    } else if (op.archives.empty() || op.kind == Op::RunBesideUndo) {
        out << " #" << op.pick;
    }
    if (op.kind == Op::RemovalBesideUndo)
        out << " beside undo #" << op.more / 64;
    if (isRemoval(op) && op.agreed)
        out << " agreed";
    if (op.kind == Op::KilledRemoval && op.point != 0)
        out << " killed at \"" << kRemovalSteps[op.point] << "\" of its " << op.delayUs % 3 + 1 << ". file";
    else if (op.kind == Op::KilledRemoval || op.kind == Op::KilledPutBack)
        out << " after " << removalDelayUs(op) << "us";
    else if (op.kind == Op::KilledRun || op.kind == Op::KilledUndo)
        out << " after " << op.delayUs << "us";
    return out.str();
}

std::vector<Op> randomSequence(std::mt19937& random, int length) {
    std::vector<Op> ops;
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // Percentages of each kind of step, in the order of Op::Kind.
    static const int weights[] = {20, 12, 7, 2, 6, 3, 3, 6, 6, 6, 8, 6, 4, 4, 2, 3, 2};
    for (int i = 0; i < length; ++i) {
        Op op;
        int roll = pick(100);
        int kind = 0;
        while (roll >= weights[kind])
            roll -= weights[kind++];
        op.kind = Op::Kind(kind);
        if (isRun(op.kind)) {
            const int archives = 1 + pick(3);
            for (int a = 0; a < archives; ++a) {
                std::vector<int> names;
                for (int n = 0; n < kNames; ++n)
                    if (pick(2) == 0)
                        names.push_back(n);
                if (names.empty())
                    names.push_back(pick(kNames));
                op.archives.push_back(names);
            }
        }
        op.pick = pick(1000);
        op.more = pick(1000);
        op.delayUs = pick(40000);
        op.point = pick(4);
        op.agreed = pick(2) == 0;
        op.wholeArchive = pick(2) == 0;
        op.overChanges = pick(2) == 0;
        ops.push_back(op);
    }
    return ops;
}

QString digestOf(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// A removal killed at one of its steps, in the second copy.
const char* killedAt = nullptr;
int killedAfter = 0;

void killAtRemovalStep(const char* step, const QString& partial) {
    if (std::strcmp(step, killedAt) != 0 || killedAfter-- > 0)
        return;
    // A restore cut short leaves its partial file.
    if (!partial.isEmpty())
        writeBytes(partial, "half");
    ::kill(::getpid(), SIGKILL);
}

class Confirm : public KindQuestion {
public:
    int ask(const QString&, const QString&, PluginKind guess, PluginKind& chosen) override {
        chosen = guess;
        return 1;
    }
};

class QuietUi : public RunUi {
public:
    void showError(const QString& text) override { std::fprintf(stderr, "box: %s\n", qPrintable(text)); }
    void showInfo(const QString&) override {}
    std::unique_ptr<KindQuestion> createQuestion() override { return std::make_unique<Confirm>(); }
};

// One sequence played against real folders, a real journal and the real
// archiver library; the first disagreement with the model, or nothing.
class Player {
public:
    // `earlier`: the sequence starts from a journal the earlier release
    // left, with an undo it deferred.
    explicit Player(bool earlier = false) {
        for (const char* folder : {"downloads", "PostPet/おやつ", "store"})
            QDir(root_.path()).mkpath(QString::fromUtf8(folder));
        for (int file = 0; file < 2 * kNames; ++file) {
            // Half the files stand before the first run.
            if (file % 4 < 2) {
                writeBytes(path(file), "original " + QByteArray::number(file));
                models_[0].files[file].base = "original " + QByteArray::number(file);
            } else {
                models_[0].files[file].base = std::nullopt;
            }
        }
        if (earlier)
            startFromTheEarlierRelease();
        reopen();
    }

    std::optional<std::string> play(const std::vector<Op>& ops) {
        for (std::size_t i = 0; i < ops.size(); ++i) {
            if (std::optional<std::string> failure = step(ops[i]))
                return "step " + std::to_string(i) + " (" + describe(ops[i]) + "): " + *failure;
            if (std::optional<std::string> failure = check())
                return "after step " + std::to_string(i) + " (" + describe(ops[i]) + "): " + *failure;
            // Kills and second copies can leave more ways the records could
            // stand than are worth telling apart: the sequence ends there,
            // and the end's undo of everything still holds for every one.
            if (models_.size() > kModelCap) {
                capped = true;
                break;
            }
        }
        return undoEverything();
    }

    static constexpr std::size_t kModelCap = 24;
    bool capped = false;

private:
    // File 0 held its original; run 1 wrote A, run 2 wrote B over it, and
    // the earlier release deferred run 1's undo to run 2. File 2, new, was
    // written by run 2 alone.
    void startFromTheEarlierRelease() {
        EarlierReleaseJournal earlier(journalFolder());
        const QByteArray original = *models_[0].files[0].base;
        earlier.keep(original, root_.path() + "/downloads/kept elsewhere");
        const qint64 one = earlier.run();
        const qint64 two = earlier.run();
        earlier.write(one, path(0), original, "earlier A", 2);
        earlier.write(two, path(0), original, "earlier B", 1);
        earlier.write(two, path(2), std::nullopt, "earlier new", 1);
        writeBytes(path(0), "earlier B");
        writeBytes(path(2), "earlier new");
        JournalModel& model = models_[0];
        model.write(int(one), 0, QByteArray("earlier A"), 1);
        model.write(int(two), 0, QByteArray("earlier B"), 2);
        model.write(int(two), 2, QByteArray("earlier new"), 3);
        model.undoLayer(1);
        model.nextLayer = 4;
    }

    QString path(int file) const {
        const QString name = QString(QChar('a' + file / 2)) + QStringLiteral(".pac");
        return root_.path() + folderOf(file) + name;
    }
    static QString folderOf(int file) {
        return file % 2 == 0 ? QStringLiteral("/PostPet/おやつ/") : QStringLiteral("/store/");
    }
    std::optional<int> fileAt(const QString& destination) const {
        for (int file = 0; file < 2 * kNames; ++file)
            if (path(file) == destination)
                return file;
        return std::nullopt;
    }
    QString journalFolder() const { return root_.path() + "/journal"; }

    void reopen() {
        journal_.reset();
        QString why;
        journal_ = Journal::open(journalFolder(), why);
    }

    Contents actual(int file) const {
        QFile f(path(file));
        if (!f.exists())
            return std::nullopt;
        return readBytes(path(file));
    }

    // The id a model gives the `index`-th write a run recorded.
    static int layerId(qint64 run, std::size_t index) { return 100000 + int(run) * 100 + int(index); }

    // The writes a run of these archives makes, in its order: each entry
    // extracted, then copied into the store folder.
    struct Planned {
        int file;
        QByteArray bytes;
    };
    std::vector<Planned> prepare(const Op& op, QStringList& paths) {
        std::vector<Planned> planned;
        for (const auto& names : op.archives) {
            const int serial = ++archives_;
            const QString archive = root_.path() + "/downloads/" + QString::number(serial) + ".zip";
            std::vector<FixtureEntry> entries;
            for (const int name : names) {
                const QByteArray bytes =
                    "archive " + QByteArray::number(serial) + " name " + QByteArray::number(name);
                entries.push_back({QByteArray(1, char('a' + name)) + ".pac", bytes});
                planned.push_back({2 * name, bytes});
                planned.push_back({2 * name + 1, bytes});
            }
            writeZip(archive, entries);
            paths.append(archive);
        }
        return planned;
    }

    // Before a run, the user may put back what the history says should be
    // there, or leave their changes for the run to write over.
    void restoreChangedFiles(const Op& op, const std::vector<Planned>& planned) {
        if (op.overChanges)
            return;
        for (const Planned& write : planned)
            restoreFile(write.file);
    }

    void restoreFile(int file) {
        if (!models_.front().files.at(file).changedByUser)
            return;
        for (JournalModel& model : models_)
            model.files.at(file).changedByUser.reset();
        // Every model still held agrees on what the file should hold.
        setFile(file, models_.front().expected(file));
    }

    void setFile(int file, const Contents& contents) {
        if (contents)
            writeBytes(path(file), *contents);
        else
            QFile::remove(path(file));
    }

    void runInThisProcess(const QStringList& paths, Journal* journal) {
        RunInputs inputs;
        inputs.postPetFolder = root_.path() + "/PostPet";
        inputs.storeFolder = root_.path() + "/store";
        inputs.copySnacks = true;
        inputs.journal = journal;
        QuietUi ui;
        runExtractionOfFiles(paths, inputs, ui, [] { return ArchiverLibrary::load(); });
    }

    // Forks a second copy of the program doing `work` on its own journal;
    // killed after `delayUs` when asked.
    template <typename Work> pid_t startChild(Work work) {
        const pid_t child = ::fork();
        if (child == 0) {
            QString why;
            std::unique_ptr<Journal> journal = Journal::open(journalFolder(), why);
            if (journal)
                work(*journal);
            ::_exit(0);
        }
        return child;
    }

    static void killAfter(pid_t child, int delayUs) {
        ::usleep(useconds_t(delayUs));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }

    std::vector<int> liveRuns() const {
        std::vector<int> runs;
        for (const auto& [run, ids] : models_.front().runs)
            runs.push_back(run);
        return runs;
    }

    std::optional<int> pickRun(int pick) const {
        const std::vector<int> runs = liveRuns();
        if (runs.empty())
            return std::nullopt;
        return runs[std::size_t(pick) % runs.size()];
    }

    qint64 newestRun() const { return journal_->runCount() ? journal_->runs(0, 1)[0].number : 0; }

    // The runs made since `before`, oldest first, with their kinds.
    std::vector<qint64> runsSince(qint64 before) const {
        std::vector<qint64> made;
        for (const JournalRun& run : journal_->runs(0, 100000))
            if (run.number > before)
                made.insert(made.begin(), run.number);
        return made;
    }

    // The files a run recorded, in its order.
    std::vector<int> recordedFiles(qint64 run) const {
        std::vector<int> files;
        if (run == 0)
            return files;
        for (const JournalFile& written : journal_->files(run))
            files.push_back(fileAt(written.destination).value_or(-1));
        return files;
    }

    // The writes of a run the journal recorded, which must be the first of
    // those planned, in their order.
    std::optional<std::string> adoptRun(qint64 before, const std::vector<Planned>& planned, bool whole,
                                        JournalModel& model) {
        const qint64 run = newestRun();
        if (run <= before) {
            if (whole)
                return "the run was not recorded";
            return std::nullopt;
        }
        const std::vector<JournalFile> files = journal_->files(run);
        if (files.size() > planned.size() || (whole && files.size() != planned.size()))
            return "the run recorded " + std::to_string(files.size()) + " of " +
                   std::to_string(planned.size()) + " writes";
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (files[i].destination != path(planned[i].file))
                return "write " + std::to_string(i) + " recorded at " + files[i].destination.toStdString();
            model.write(int(run), planned[i].file, planned[i].bytes, layerId(run, i));
        }
        return std::nullopt;
    }

    // A removal as the installed window asks for it: chosen files, or every
    // file one archive of a run wrote that is still live, each with the
    // user's agreement to remove the bytes that stand there now when asked.
    struct Removing {
        std::vector<RemovalRequest> requests;
        std::vector<int> files;
        std::vector<std::optional<int>> ofLayer;
        std::vector<std::optional<Contents>> agreedTo;
    };

    void request(Removing& removing, int file, std::optional<int> ofLayer, std::optional<qint64> ofWrite,
                 bool agreed) const {
        RemovalRequest request;
        request.destination = path(file);
        request.ofWrite = ofWrite;
        request.kindFolder = file % 2 == 0 ? QStringLiteral("おやつ") : QString();
        std::optional<Contents> agreedTo;
        if (agreed) {
            agreedTo = actual(file);
            if (*agreedTo)
                request.agreedDigest = digestOf(**agreedTo);
        }
        removing.requests.push_back(request);
        removing.files.push_back(file);
        removing.ofLayer.push_back(ofLayer);
        removing.agreedTo.push_back(agreedTo);
    }

    Removing removingFor(const Op& op) const {
        Removing removing;
        if (!byArchive(op)) {
            for (const int file : chosenFiles(op))
                request(removing, file, std::nullopt, std::nullopt, op.agreed);
            return removing;
        }
        const std::optional<int> run = pickRun(op.pick);
        if (!run)
            return removing;
        const std::vector<JournalFile> files = journal_->files(*run);
        QStringList archives;
        for (const JournalFile& written : files)
            if (!archives.contains(written.archive))
                archives.append(written.archive);
        if (archives.isEmpty())
            return removing;
        const QString archive = archives[op.more % archives.size()];
        // The journal's live writes of the run, oldest first, are its files
        // not undone.
        std::vector<qint64> live;
        for (const LiveWrite& write : journal_->liveWrites())
            if (write.run == *run)
                live.push_back(write.id);
        std::sort(live.begin(), live.end());
        const std::vector<int>& ids = models_.front().runs.at(*run);
        std::size_t next = 0;
        for (std::size_t i = 0; i < files.size() && i < ids.size(); ++i) {
            if (files[i].undone)
                continue;
            const qint64 write = next < live.size() ? live[next++] : 0;
            if (files[i].archive == archive)
                request(removing, models_.front().layers.at(ids[i]).file, ids[i], write, op.agreed);
        }
        return removing;
    }

    static RemovalStep::Outcome outcomeOf(JournalModel::Removal removal) {
        switch (removal) {
        case JournalModel::Removal::Removed:
            return RemovalStep::Outcome::Removed;
        case JournalModel::Removal::EarlierBack:
            return RemovalStep::Outcome::EarlierBack;
        case JournalModel::Removal::NeedsAgreement:
            return RemovalStep::Outcome::NeedsAgreement;
        case JournalModel::Removal::Gone:
            return RemovalStep::Outcome::Gone;
        case JournalModel::Removal::OtherRunsFile:
            return RemovalStep::Outcome::OtherRunsFile;
        }
        return RemovalStep::Outcome::Failed;
    }

    static bool changes(JournalModel::Removal removal) {
        return removal == JournalModel::Removal::Removed || removal == JournalModel::Removal::EarlierBack;
    }

    // A removal or a put-back takes its requests one by one: those the
    // model says change their file are the ones recorded, in their order;
    // one that was killed may have stopped before any of them. What it
    // said of each, when it finished, must be what the model says.
    template <typename Judge>
    static bool applyInOrder(JournalModel& model, qint64 run, std::size_t count,
                             const std::vector<int>& recorded, bool whole, Judge judge) {
        std::size_t k = 0;
        for (std::size_t i = 0; i < count; ++i) {
            Contents bytes;
            int file = -1;
            bool removal = false;
            const std::optional<bool> changed = judge(model, i, file, bytes, removal);
            if (!changed)
                return false;
            if (k < recorded.size() && recorded[k] == file) {
                if (!*changed)
                    return false;
                model.write(int(run), file, bytes, layerId(run, k), removal);
                ++k;
            } else if (*changed) {
                if (whole)
                    return false;
                break;
            }
        }
        return k == recorded.size();
    }

    static bool applyRemoval(JournalModel& model, qint64 run, const Removing& removing,
                             const std::vector<int>& recorded, const std::vector<RemovalStep>* reported) {
        return applyInOrder(model, run, removing.files.size(), recorded, reported != nullptr,
                            [&](const JournalModel& m, std::size_t i, int& file, Contents& bytes,
                                bool& removal) -> std::optional<bool> {
                                file = removing.files[i];
                                removal = true;
                                const JournalModel::Removal verdict =
                                    m.judgeRemoval(file, removing.agreedTo[i], removing.ofLayer[i], bytes);
                                if (reported &&
                                    (i >= reported->size() || (*reported)[i].outcome != outcomeOf(verdict)))
                                    return std::nullopt;
                                return changes(verdict);
                            });
    }

    // Put back from the store folder: a snack no longer in おやつ whose
    // copy is there comes back; one whose name is taken is left.
    static bool applyPutBack(JournalModel& model, qint64 run, const std::vector<int>& names,
                             const std::vector<int>& recorded, const std::vector<PutBackStep>* reported) {
        return applyInOrder(model, run, names.size(), recorded, reported != nullptr,
                            [&](const JournalModel& m, std::size_t i, int& file, Contents& bytes,
                                bool&) -> std::optional<bool> {
                                file = 2 * names[i];
                                bytes = m.expected(file + 1);
                                const bool taken = m.expected(file).has_value();
                                const PutBackStep::Outcome outcome = taken   ? PutBackStep::Outcome::NameTaken
                                                                     : bytes ? PutBackStep::Outcome::PutBack
                                                                             : PutBackStep::Outcome::Failed;
                                if (reported && (i >= reported->size() || (*reported)[i].outcome != outcome))
                                    return std::nullopt;
                                return outcome == PutBackStep::Outcome::PutBack;
                            });
    }

    // The steps one file saw, from the two copies: a write of a run (its
    // index among the planned ones), an undo of one of the undone run's
    // writes (the layer), or the removal of it (the request).
    struct FileStep {
        enum What { Write, Undo, Remove } what;
        int index;
    };

    // Every order of the lists that keeps each list's own order.
    static void interleavings(const std::vector<std::vector<FileStep>>& lists, std::vector<FileStep>& prefix,
                              std::vector<std::vector<FileStep>>& out) {
        bool any = false;
        for (std::size_t l = 0; l < lists.size(); ++l) {
            if (lists[l].empty())
                continue;
            any = true;
            std::vector<std::vector<FileStep>> rest = lists;
            prefix.push_back(rest[l].front());
            rest[l].erase(rest[l].begin());
            interleavings(rest, prefix, out);
            prefix.pop_back();
        }
        if (!any)
            out.push_back(prefix);
    }

    // What the files and the history say now, read once for all the models
    // it is held against.
    struct Seen {
        std::map<int, Contents> files;
        std::vector<JournalRun> runs;
        std::map<qint64, std::vector<JournalFile>> filesOf;

        const std::vector<JournalFile>& of(qint64 run) const {
            static const std::vector<JournalFile> none;
            const auto found = filesOf.find(run);
            return found == filesOf.end() ? none : found->second;
        }
    };

    Seen look() const {
        Seen seen;
        for (int file = 0; file < 2 * kNames; ++file)
            seen.files[file] = actual(file);
        seen.runs = journal_->runs(0, 100000);
        for (const JournalRun& run : seen.runs)
            seen.filesOf[run.number] = journal_->files(run.number);
        return seen;
    }

    // Whether one file, and what every run says of its writes to it, agree
    // with the model.
    static bool fileMatches(const JournalModel& model, int file, const Seen& seen, const QString& filePath) {
        if (seen.files.at(file) != model.expected(file))
            return false;
        for (const auto& [run, ids] : model.runs) {
            std::vector<bool> listed;
            for (const JournalFile& written : seen.of(run))
                if (written.destination == filePath)
                    listed.push_back(written.undone);
            std::vector<bool> modelled;
            for (const int id : ids)
                if (model.layers.at(id).file == file)
                    modelled.push_back(model.layers.at(id).undone);
            if (listed != modelled)
                return false;
        }
        return true;
    }

    // What the two copies did side by side: a run (this one's or the
    // second's), an undo of a run in this one, a removal in the second.
    struct Beside {
        qint64 run = 0;
        std::vector<Planned> planned;
        std::optional<int> undone;
        qint64 removalRun = 0;
        const Removing* removing = nullptr;
        std::vector<int> removed; // the files the removal recorded, in its order
    };

    // The models that some order of the two copies' steps explains, from
    // what the files and the history say now; a failure when none does.
    std::optional<std::string> takeInterleavings(const Beside& beside,
                                                 std::vector<JournalModel>& next) const {
        const Seen seen = look();
        for (const JournalModel& model : models_)
            for (const JournalModel& candidate : interleaved(model, beside, seen))
                next.push_back(candidate);
        if (next.empty())
            return std::string("the files and the history agree with no order of the two copies' steps");
        return std::nullopt;
    }

    // Each file saw the two copies' steps one at a time, in some order.
    // Every order that explains what the file and the history now say is
    // kept, for later steps to tell apart.
    std::vector<JournalModel> interleaved(const JournalModel& base, const Beside& beside,
                                          const Seen& seen) const {
        std::vector<int> runIds;
        for (std::size_t i = 0; i < beside.planned.size(); ++i)
            runIds.push_back(layerId(beside.run, i));
        std::vector<int> removalIds;
        for (std::size_t k = 0; k < beside.removed.size(); ++k)
            removalIds.push_back(layerId(beside.removalRun, k));
        std::vector<JournalModel> combined{base};
        for (int file = 0; file < 2 * kNames; ++file) {
            std::vector<std::vector<FileStep>> lists(3);
            for (std::size_t i = 0; i < beside.planned.size(); ++i)
                if (beside.planned[i].file == file)
                    lists[0].push_back({FileStep::Write, int(i)});
            if (beside.undone) {
                const std::vector<int>& ids = base.runs.at(*beside.undone);
                for (auto it = ids.rbegin(); it != ids.rend(); ++it)
                    if (base.layers.at(*it).file == file)
                        lists[1].push_back({FileStep::Undo, *it});
            }
            const auto removedAt = std::find(beside.removed.begin(), beside.removed.end(), file);
            if (removedAt != beside.removed.end())
                lists[2].push_back({FileStep::Remove, int(removedAt - beside.removed.begin())});
            std::vector<FileStep> prefix;
            std::vector<std::vector<FileStep>> orders;
            interleavings(lists, prefix, orders);
            std::vector<JournalModel> matching;
            for (const auto& order : orders) {
                JournalModel candidate = base;
                bool possible = true;
                for (const FileStep& fileStep : order) {
                    if (fileStep.what == FileStep::Write) {
                        candidate.write(int(beside.run), file,
                                        beside.planned[std::size_t(fileStep.index)].bytes,
                                        runIds[std::size_t(fileStep.index)]);
                    } else if (fileStep.what == FileStep::Undo) {
                        candidate.undoLayer(fileStep.index);
                    } else {
                        // Recorded: judged, at its turn, as a change.
                        const Removing& removing = *beside.removing;
                        const std::size_t i =
                            std::size_t(std::find(removing.files.begin(), removing.files.end(), file) -
                                        removing.files.begin());
                        Contents bytes;
                        possible = changes(
                            candidate.judgeRemoval(file, removing.agreedTo[i], removing.ofLayer[i], bytes));
                        candidate.write(int(beside.removalRun), file, bytes,
                                        removalIds[std::size_t(fileStep.index)], true);
                    }
                }
                if (possible && fileMatches(candidate, file, seen, path(file)))
                    matching.push_back(candidate);
            }
            std::vector<JournalModel> next;
            for (const JournalModel& sofar : combined) {
                for (const JournalModel& candidate : matching) {
                    JournalModel merged = sofar;
                    merged.files[file] = candidate.files.at(file);
                    for (const auto& [id, layer] : candidate.layers)
                        if (layer.file == file)
                            merged.layers[id] = layer;
                    next.push_back(merged);
                }
            }
            combined = distinct(next);
        }
        for (JournalModel& model : combined) {
            if (!runIds.empty())
                model.runs[int(beside.run)] = runIds;
            if (!removalIds.empty())
                model.runs[int(beside.removalRun)] = removalIds;
        }
        return combined;
    }

    static std::vector<JournalModel> distinct(const std::vector<JournalModel>& models) {
        std::vector<JournalModel> out;
        std::set<std::string> seen;
        for (const JournalModel& model : models)
            if (seen.insert(model.key()).second)
                out.push_back(model);
        return out;
    }

    // Keeps the models that agree with the files and the history; the
    // first disagreement when none does.
    std::optional<std::string> keep(std::vector<JournalModel> candidates) {
        candidates = distinct(candidates);
        const Seen seen = look();
        std::vector<JournalModel> agreeing;
        std::optional<std::string> first;
        for (const JournalModel& candidate : candidates) {
            const std::optional<std::string> why = difference(candidate, seen);
            if (!why)
                agreeing.push_back(candidate);
            else if (!first)
                first = why;
        }
        if (agreeing.empty())
            return first.value_or("no model is left");
        models_ = agreeing;
        return std::nullopt;
    }

    // A removal of the second copy, killed or beside a step of this one:
    // its run, if it recorded anything, and the files it recorded.
    qint64 removalSince(qint64 before) {
        for (const qint64 run : runsSince(before))
            if (journal_->runKind(run) == RunKind::Removal)
                return run;
        return 0;
    }

    std::optional<std::string> step(const Op& op) {
        std::vector<JournalModel> next;
        switch (op.kind) {
        case Op::Run:
        case Op::KilledRun: {
            QStringList paths;
            const std::vector<Planned> planned = prepare(op, paths);
            restoreChangedFiles(op, planned);
            const qint64 before = newestRun();
            if (op.kind == Op::Run) {
                runInThisProcess(paths, journal_.get());
            } else {
                killAfter(startChild([&](Journal& journal) { runInThisProcess(paths, &journal); }),
                          op.delayUs);
                reopen();
            }
            for (JournalModel model : models_) {
                if (auto failure = adoptRun(before, planned, op.kind == Op::Run, model))
                    return failure;
                next.push_back(model);
            }
            break;
        }
        case Op::Undo: {
            const std::optional<int> run = pickRun(op.pick);
            if (!run)
                return std::nullopt;
            const bool complete = journal_->undo(*run).complete();
            for (JournalModel model : models_)
                if (model.undoRun(*run) == complete)
                    next.push_back(model);
            if (next.empty())
                return std::string("the undo says ") + (complete ? "complete" : "incomplete");
            break;
        }
        case Op::KilledUndo: {
            const std::optional<int> run = pickRun(op.pick);
            if (!run)
                return std::nullopt;
            killAfter(startChild([&](Journal& journal) { journal.undo(*run); }), op.delayUs);
            reopen();
            // Some of its writes, newest first, were undone before the kill.
            for (const JournalModel& model : models_) {
                for (std::size_t done = 0; done <= model.runs.at(*run).size(); ++done) {
                    JournalModel candidate = model;
                    candidate.undoRun(*run, done);
                    next.push_back(candidate);
                }
            }
            break;
        }
        case Op::RunBesideUndo: {
            Beside beside;
            beside.undone = pickRun(op.pick);
            QStringList paths;
            beside.planned = prepare(op, paths);
            restoreChangedFiles(op, beside.planned);
            const qint64 before = newestRun();
            const pid_t child = startChild([&](Journal& journal) { runInThisProcess(paths, &journal); });
            if (beside.undone)
                journal_->undo(*beside.undone);
            ::waitpid(child, nullptr, 0);
            beside.run = newestRun();
            if (beside.run <= before || journal_->files(beside.run).size() != beside.planned.size())
                return std::string("the second copy's run was not recorded whole");
            if (auto failure = takeInterleavings(beside, next))
                return failure;
            break;
        }
        case Op::Remove:
        case Op::RemoveArchive: {
            const Removing removing = removingFor(op);
            if (removing.requests.empty())
                return std::nullopt;
            const RemovalResult result = journal_->remove(removing.requests);
            if (result.steps.size() != removing.requests.size())
                return "the removal answered for " + std::to_string(result.steps.size()) + " of " +
                       std::to_string(removing.requests.size()) + " files";
            kinds_[result.run] = RunKind::Removal;
            const std::vector<int> recorded = recordedFiles(result.run);
            for (JournalModel model : models_)
                if (applyRemoval(model, result.run, removing, recorded, &result.steps))
                    next.push_back(model);
            if (next.empty())
                return "the removal's outcomes or what it recorded disagree with the model:" +
                       removalSaid(result);
            break;
        }
        case Op::KilledRemoval: {
            const Removing removing = removingFor(op);
            if (removing.requests.empty())
                return std::nullopt;
            const qint64 before = newestRun();
            if (op.point != 0) {
                killedAt = kRemovalSteps[op.point];
                killedAfter = op.delayUs % 3;
                const pid_t child = startChild([&](Journal& journal) {
                    watchRemovalSteps(killAtRemovalStep);
                    journal.remove(removing.requests);
                });
                ::waitpid(child, nullptr, 0);
            } else {
                killAfter(startChild([&](Journal& journal) { journal.remove(removing.requests); }),
                          removalDelayUs(op));
            }
            reopen();
            const qint64 run = removalSince(before);
            kinds_[run] = RunKind::Removal;
            const std::vector<int> recorded = recordedFiles(run);
            for (JournalModel model : models_)
                if (applyRemoval(model, run, removing, recorded, nullptr))
                    next.push_back(model);
            if (next.empty())
                return std::string("the killed removal recorded what the model would not have removed first");
            break;
        }
        case Op::RemovalBesideUndo:
        case Op::RemovalBesideRun: {
            Beside beside;
            QStringList paths;
            if (op.kind == Op::RemovalBesideUndo) {
                beside.undone = pickRun(op.more / 64);
            } else {
                beside.planned = prepare(op, paths);
                restoreChangedFiles(op, beside.planned);
            }
            const Removing removing = removingFor(op);
            const qint64 before = newestRun();
            const pid_t child = startChild([&](Journal& journal) { journal.remove(removing.requests); });
            if (beside.undone)
                journal_->undo(*beside.undone);
            else
                runInThisProcess(paths, journal_.get());
            ::waitpid(child, nullptr, 0);
            beside.removalRun = removalSince(before);
            beside.removing = &removing;
            beside.removed = recordedFiles(beside.removalRun);
            kinds_[beside.removalRun] = RunKind::Removal;
            for (const qint64 run : runsSince(before))
                if (run != beside.removalRun)
                    beside.run = run;
            if (!beside.planned.empty() &&
                (beside.run == 0 || journal_->files(beside.run).size() != beside.planned.size()))
                return std::string("this copy's run was not recorded whole");
            if (auto failure = takeInterleavings(beside, next))
                return failure;
            break;
        }
        case Op::PutBack:
        case Op::KilledPutBack: {
            const std::vector<int> names = chosenNames(op);
            QStringList copies;
            for (const int name : names)
                copies.append(path(2 * name + 1));
            const QString snacks = root_.path() + "/PostPet/おやつ";
            const qint64 before = newestRun();
            std::optional<PutBackResult> result;
            if (op.kind == Op::PutBack) {
                result = journal_->putBack(copies, snacks);
            } else {
                killAfter(startChild([&](Journal& journal) { journal.putBack(copies, snacks); }),
                          removalDelayUs(op));
                reopen();
            }
            const qint64 run = result ? result->run : (newestRun() > before ? newestRun() : 0);
            kinds_[run] = RunKind::PutBack;
            const std::vector<int> recorded = recordedFiles(run);
            for (JournalModel model : models_)
                if (applyPutBack(model, run, names, recorded, result ? &result->steps : nullptr))
                    next.push_back(model);
            if (next.empty())
                return std::string("the put-back's outcomes or what it recorded disagree with the model");
            break;
        }
        case Op::Forget: {
            const std::optional<int> run = pickRun(op.pick);
            if (!run)
                return std::nullopt;
            journal_->forgetRun(*run);
            for (JournalModel model : models_) {
                model.forgetRun(*run);
                next.push_back(model);
            }
            break;
        }
        case Op::ForgetBefore: {
            const std::optional<int> run = pickRun(op.pick);
            if (!run)
                return std::nullopt;
            QDateTime when;
            std::vector<int> older;
            for (const JournalRun& listed : journal_->runs(0, 100000))
                if (listed.number == *run)
                    when = listed.when;
            for (const JournalRun& listed : journal_->runs(0, 100000))
                if (listed.when < when)
                    older.push_back(int(listed.number));
            journal_->forgetBefore(when);
            std::sort(older.begin(), older.end());
            for (JournalModel model : models_) {
                model.forgetRuns(older);
                next.push_back(model);
            }
            break;
        }
        case Op::UserEdit:
        case Op::UserDelete: {
            const int file = op.pick % (2 * kNames);
            const Contents contents = op.kind == Op::UserEdit
                                          ? Contents("the user's own " + QByteArray::number(++edits_))
                                          : std::nullopt;
            // A file changed to what the history would give back is no change.
            const JournalModel& front = models_.front();
            if (contents == front.held(front.files.at(file)))
                return std::nullopt;
            for (JournalModel model : models_) {
                model.files.at(file).changedByUser = contents;
                next.push_back(model);
            }
            setFile(file, contents);
            break;
        }
        case Op::UserRestore:
            restoreFile(op.pick % (2 * kNames));
            return std::nullopt;
        }
        return keep(next);
    }

    static std::string removalSaid(const RemovalResult& result) {
        static const char* const outcomes[] = {"removed", "earlier back",     "needs agreement",
                                               "gone",    "other run's file", "failed"};
        std::string said;
        for (const RemovalStep& step : result.steps)
            said += " " + step.destination.section(QLatin1Char('/'), -1).toStdString() + " " +
                    outcomes[int(step.outcome)] +
                    (step.reason.isEmpty() ? "" : " (" + step.reason.toStdString() + ")");
        return said;
    }

    std::optional<std::string> difference(const JournalModel& model, const Seen& seen) const {
        for (const auto& [file, f] : model.files)
            if (seen.files.at(file) != model.expected(file))
                return "file " + std::to_string(file) + " holds \"" +
                       seen.files.at(file).value_or("(no file)").toStdString() + "\", expected \"" +
                       model.expected(file).value_or("(no file)").toStdString() + "\"";
        const std::vector<JournalRun>& listed = seen.runs;
        if (listed.size() != model.runs.size())
            return "the history lists " + std::to_string(listed.size()) + " runs, expected " +
                   std::to_string(model.runs.size());
        for (const JournalRun& run : listed) {
            const auto found = model.runs.find(int(run.number));
            if (found == model.runs.end())
                return "the history lists run " + std::to_string(run.number) + " that should be gone";
            const auto kind = kinds_.find(run.number);
            if (run.kind != (kind == kinds_.end() ? RunKind::Install : kind->second))
                return "run " + std::to_string(run.number) + " is listed as of another kind";
            const std::vector<JournalFile>& files = seen.of(run.number);
            const std::vector<int>& ids = found->second;
            bool same = run.undone == model.runUndone(int(run.number)) && files.size() == ids.size();
            for (std::size_t i = 0; same && i < files.size(); ++i)
                same = files[i].undone == model.layers.at(ids[i]).undone &&
                       files[i].destination == path(model.layers.at(ids[i]).file);
            if (!same) {
                std::string listed;
                for (const JournalFile& file : files)
                    listed += " " + file.destination.section(QLatin1Char('/'), -2).toStdString() +
                              (file.undone ? "(undone)" : "");
                std::string layers;
                for (const int id : ids)
                    layers += " " + std::to_string(model.layers.at(id).file) +
                              (model.layers.at(id).undone ? "(undone)" : "");
                return "run " + std::to_string(run.number) + " lists its files as" + listed +
                       "; the model has" + layers;
            }
        }
        return std::nullopt;
    }

    // Nothing but the files themselves in their folders: no partial file of
    // a run, an undo, a removal or a put-back outlives it.
    std::optional<std::string> leftovers() const {
        for (const QString& folder : {folderOf(0), folderOf(1)}) {
            const QDir dir(root_.path() + folder);
            for (const QString& name :
                 dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
                if (name.size() != 5 || !name.endsWith(QLatin1String(".pac")) || name[0] < QLatin1Char('a') ||
                    name[0] > QLatin1Char('c'))
                    return "left in " + folder.toStdString() + ": " + name.toStdString();
        }
        return std::nullopt;
    }

    std::optional<std::string> check() {
        if (!journal_)
            return std::string("the journal could not be opened");
        const QStringList broken = journal_->checkJournal();
        if (!broken.isEmpty())
            return "the journal breaks its contract: " + broken.join(QStringLiteral("; ")).toStdString();
        if (std::optional<std::string> failure = keep(models_))
            return failure;
        return leftovers();
    }

    // Undoing every live run, removals and put-backs among them, in an order
    // of the sequence's own, gives back what stood before the oldest of them,
    // but where a run wrote over a change by something else: the newest such
    // change stays.
    std::optional<std::string> undoEverything() {
        for (int file = 0; file < 2 * kNames; ++file)
            restoreFile(file);
        std::map<int, std::set<Contents>> ends;
        for (const JournalModel& model : models_)
            for (int file = 0; file < 2 * kNames; ++file)
                for (const Contents& end : model.everyWriteUndone(file))
                    ends[file].insert(end);
        std::vector<int> runs = liveRuns();
        std::mt19937 shuffle(unsigned(runs.size() * 7919 + archives_));
        std::shuffle(runs.begin(), runs.end(), shuffle);
        for (const int run : runs) {
            journal_->undo(run);
            for (JournalModel& model : models_)
                model.undoRun(run);
            if (std::optional<std::string> failure = check())
                return "undoing run " + std::to_string(run) + " at the end: " + *failure;
        }
        for (int file = 0; file < 2 * kNames; ++file)
            if (!ends[file].count(actual(file)))
                return "after undoing every run, file " + std::to_string(file) + " holds \"" +
                       actual(file).value_or("(no file)").toStdString() +
                       "\", not what stood before the oldest run nor the newest change a run wrote over";
        return std::nullopt;
    }

    ScratchDir root_;
    std::unique_ptr<Journal> journal_;
    // Every model that agrees with what has been seen: a second copy's steps
    // and a kill leave more than one way the records could stand.
    std::vector<JournalModel> models_{JournalModel()};
    // Runs that are not installs; the journal never gives a number twice.
    std::map<qint64, RunKind> kinds_;
    int archives_ = 0;
    int edits_ = 0;
};

std::optional<std::string> playFresh(const std::vector<Op>& ops, bool earlier, bool* capped = nullptr) {
    Player player(earlier);
    std::optional<std::string> failure = player.play(ops);
    if (capped)
        *capped = player.capped;
    return failure;
}

// A kill lands at a moment of its own each time: a sequence with one is
// played a few times before it is taken not to fail.
std::optional<std::string> playFreshAFewTimes(const std::vector<Op>& ops, bool earlier) {
    const bool timed = std::any_of(ops.begin(), ops.end(), [](const Op& op) {
        return op.kind == Op::KilledRun || op.kind == Op::KilledUndo || op.kind == Op::KilledPutBack ||
               (op.kind == Op::KilledRemoval && op.point == 0);
    });
    std::optional<std::string> failure;
    for (int play = 0; play < (timed ? 3 : 1) && !failure; ++play)
        failure = playFresh(ops, earlier);
    return failure;
}

// Drops steps while the sequence still fails, until no single step can go.
std::vector<Op> shrink(std::vector<Op> ops, bool earlier) {
    for (bool smaller = true; smaller;) {
        smaller = false;
        for (std::size_t i = 0; i < ops.size(); ++i) {
            std::vector<Op> without = ops;
            without.erase(without.begin() + std::ptrdiff_t(i));
            if (playFreshAFewTimes(without, earlier)) {
                ops = without;
                smaller = true;
                break;
            }
        }
    }
    return ops;
}

TEST(JournalModelTest, RandomSequencesKeepWhatTheUserMustGetBack) {
    const unsigned seed = qEnvironmentVariableIsSet("OSTRILO_MODEL_SEED")
                              ? unsigned(qEnvironmentVariableIntValue("OSTRILO_MODEL_SEED"))
                              : 20261217u;
    const qint64 seconds = qEnvironmentVariableIntValue("OSTRILO_MODEL_SECONDS");
    std::mt19937 random(seed);
    QElapsedTimer clock;
    clock.start();
    int sequences = 0;
    int steps = 0;
    int capped = 0;
    // A short pass in the suite; a campaign runs until its time is up.
    while (seconds > 0 ? clock.elapsed() < seconds * 1000 : sequences < 25) {
        const std::vector<Op> ops = randomSequence(random, 16);
        // Every third sequence starts from the earlier release's journal.
        const bool earlier = sequences % 3 == 2;
        ++sequences;
        steps += int(ops.size());
        bool wasCapped = false;
        const std::optional<std::string> failure = playFresh(ops, earlier, &wasCapped);
        capped += wasCapped ? 1 : 0;
        if (failure) {
            std::string original;
            for (const Op& op : ops)
                original += "  " + describe(op) + "\n";
            const std::vector<Op> minimal = shrink(ops, earlier);
            std::string listing;
            for (const Op& op : minimal)
                listing += "  " + describe(op) + "\n";
            FAIL() << "sequence " << sequences << " of seed " << seed
                   << (earlier ? ", from the earlier release's journal," : "") << " fails: " << *failure
                   << "\n"
                   << original << "shrunk to:\n"
                   << listing << "which fails with: "
                   << playFreshAFewTimes(minimal, earlier).value_or("(no longer fails)");
        }
    }
    std::printf("%d sequences (%d ended early at %zu models), %d steps, seed %u, %lld ms\n", sequences,
                capped, Player::kModelCap, steps, seed, qint64(clock.elapsed()));
}

} // namespace
} // namespace ostrilo::test
