// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Random sequences of runs, undos, forgets, the user's own changes, kills and
// a second process, each step checked against JournalModel. A failing
// sequence is shrunk and printed. OSTRILO_MODEL_SEED and
// OSTRILO_MODEL_SECONDS turn the short fixed-seed pass into a campaign.
#include "archiver/zip_fixtures.h"
#include "extraction/archiver_library.h"
#include "extraction/extraction_run.h"
#include "history/earlier_release_journal.h"
#include "history/journal.h"
#include "history/journal_model.h"
#include "support/odd_names.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <csignal>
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
        RunBesideUndo
    };
    Kind kind = Run;
    std::vector<std::vector<int>> archives; // for runs: the names each archive holds
    int pick = 0;                           // which run (an index into the live ones) or which file
    int delayUs = 0;                        // for kills
};

std::string describe(const Op& op) {
    static const char* const names[] = {"run",         "undo",           "forget",       "forget-before",
                                        "user-edit",   "user-delete",    "user-restore", "killed-run",
                                        "killed-undo", "run-beside-undo"};
    std::ostringstream out;
    out << names[op.kind];
    for (const auto& archive : op.archives) {
        out << " [";
        for (const int name : archive)
            out << char('a' + name);
        out << "]";
    }
    if (op.archives.empty())
        out << " #" << op.pick;
    if (op.kind == Op::KilledRun || op.kind == Op::KilledUndo)
        out << " after " << op.delayUs << "us";
    return out.str();
}

std::vector<Op> randomSequence(std::mt19937& random, int length) {
    std::vector<Op> ops;
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    for (int i = 0; i < length; ++i) {
        Op op;
        const int roll = pick(100);
        op.kind = roll < 30   ? Op::Run
                  : roll < 45 ? Op::Undo
                  : roll < 55 ? Op::Forget
                  : roll < 58 ? Op::ForgetBefore
                  : roll < 63 ? Op::UserEdit
                  : roll < 66 ? Op::UserDelete
                  : roll < 71 ? Op::UserRestore
                  : roll < 80 ? Op::KilledRun
                  : roll < 90 ? Op::KilledUndo
                              : Op::RunBesideUndo;
        if (op.kind == Op::Run || op.kind == Op::KilledRun || op.kind == Op::RunBesideUndo) {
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
        op.delayUs = pick(40000);
        ops.push_back(op);
    }
    return ops;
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
        model.write(int(one), 0, "earlier A", 1);
        model.write(int(two), 0, "earlier B", 2);
        model.write(int(two), 2, "earlier new", 3);
        model.undoLayer(1);
        model.nextLayer = 4;
    }

    QString path(int file) const {
        const QString name = QString(QChar('a' + file / 2)) + QStringLiteral(".pac");
        return root_.path() +
               (file % 2 == 0 ? QStringLiteral("/PostPet/おやつ/") : QStringLiteral("/store/")) + name;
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

    // The user puts back what the history says should be there before a run
    // touches a file they changed.
    void restoreChangedFiles(const std::vector<Planned>& planned) {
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
            model.write(int(run), planned[i].file, planned[i].bytes, 100000 + int(run) * 100 + int(i));
        }
        return std::nullopt;
    }

    // The steps one file saw: a write of the second copy's run (its index
    // among the planned ones) or an undo of one of the undone run's writes.
    struct FileStep {
        bool write;
        int index; // planned index, or layer id
    };

    // Every order of the two lists that keeps each list's own order.
    static void interleavings(const std::vector<FileStep>& a, const std::vector<FileStep>& b,
                              std::vector<FileStep>& prefix, std::vector<std::vector<FileStep>>& out) {
        if (a.empty() && b.empty()) {
            out.push_back(prefix);
            return;
        }
        for (const auto* list : {&a, &b}) {
            if (list->empty())
                continue;
            prefix.push_back(list->front());
            const std::vector<FileStep> rest(list->begin() + 1, list->end());
            if (list == &a)
                interleavings(rest, b, prefix, out);
            else
                interleavings(a, rest, prefix, out);
            prefix.pop_back();
        }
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

    // A run of a second copy beside an undo in this one: each file saw their
    // steps one at a time, in some order. Every order that explains what the
    // file and the history now say is kept, for later steps to tell apart.
    std::vector<JournalModel> interleaved(const JournalModel& base, qint64 run,
                                          const std::vector<Planned>& planned, std::optional<int> undone,
                                          const Seen& seen) const {
        std::vector<int> runIds;
        for (std::size_t i = 0; i < planned.size(); ++i)
            runIds.push_back(100000 + int(run) * 100 + int(i));
        std::vector<JournalModel> combined{base};
        for (int file = 0; file < 2 * kNames; ++file) {
            std::vector<FileStep> writes;
            for (std::size_t i = 0; i < planned.size(); ++i)
                if (planned[i].file == file)
                    writes.push_back({true, int(i)});
            std::vector<FileStep> undos;
            if (undone) {
                const std::vector<int>& ids = base.runs.at(*undone);
                for (auto it = ids.rbegin(); it != ids.rend(); ++it)
                    if (base.layers.at(*it).file == file)
                        undos.push_back({false, *it});
            }
            std::vector<FileStep> prefix;
            std::vector<std::vector<FileStep>> orders;
            interleavings(writes, undos, prefix, orders);
            std::vector<JournalModel> matching;
            for (const auto& order : orders) {
                JournalModel candidate = base;
                for (const FileStep& fileStep : order) {
                    if (fileStep.write)
                        candidate.write(int(run), file, planned[std::size_t(fileStep.index)].bytes,
                                        runIds[std::size_t(fileStep.index)]);
                    else
                        candidate.undoLayer(fileStep.index);
                }
                if (fileMatches(candidate, file, seen, path(file)))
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
        for (JournalModel& model : combined)
            model.runs[int(run)] = runIds;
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

    std::optional<std::string> step(const Op& op) {
        std::vector<JournalModel> next;
        switch (op.kind) {
        case Op::Run:
        case Op::KilledRun: {
            QStringList paths;
            const std::vector<Planned> planned = prepare(op, paths);
            restoreChangedFiles(planned);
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
            const std::optional<int> run = pickRun(op.pick);
            QStringList paths;
            const std::vector<Planned> planned = prepare(op, paths);
            restoreChangedFiles(planned);
            const qint64 before = newestRun();
            const pid_t child = startChild([&](Journal& journal) { runInThisProcess(paths, &journal); });
            if (run)
                journal_->undo(*run);
            ::waitpid(child, nullptr, 0);
            const qint64 recorded = newestRun();
            if (recorded <= before || journal_->files(recorded).size() != planned.size())
                return std::string("the second copy's run was not recorded whole");
            const Seen seen = look();
            for (const JournalModel& model : models_)
                for (const JournalModel& candidate : interleaved(model, recorded, planned, run, seen))
                    next.push_back(candidate);
            if (next.empty())
                return std::string("the files and the history agree with no order of the two copies' steps");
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
                for (const int forgotten : older)
                    model.forgetRun(forgotten);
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
            if (contents == models_.front().files.at(file).expected(models_.front().layers))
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

    std::optional<std::string> check() {
        if (!journal_)
            return std::string("the journal could not be opened");
        if (std::optional<std::string> failure = keep(models_))
            return failure;
        const QStringList broken = journal_->checkJournal();
        if (!broken.isEmpty())
            return "the journal breaks its contract: " + broken.join(QStringLiteral("; ")).toStdString();
        return std::nullopt;
    }

    // Undoing every live run, in an order of the sequence's own, gives back
    // what stood before the oldest of them wherever the user changed nothing.
    std::optional<std::string> undoEverything() {
        for (int file = 0; file < 2 * kNames; ++file)
            restoreFile(file);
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
        for (const auto& [file, f] : models_.front().files)
            if (actual(file) != f.base)
                return "after undoing every run, file " + std::to_string(file) + " is not what stood before";
        return std::nullopt;
    }

    ScratchDir root_;
    std::unique_ptr<Journal> journal_;
    // Every model that agrees with what has been seen: a second copy's steps
    // and a kill leave more than one way the records could stand.
    std::vector<JournalModel> models_{JournalModel()};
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

// Drops steps while the sequence still fails, until no single step can go.
std::vector<Op> shrink(std::vector<Op> ops, bool earlier) {
    for (bool smaller = true; smaller;) {
        smaller = false;
        for (std::size_t i = 0; i < ops.size(); ++i) {
            std::vector<Op> without = ops;
            without.erase(without.begin() + std::ptrdiff_t(i));
            if (playFresh(without, earlier)) {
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
                   << listing
                   << "which fails with: " << playFresh(minimal, earlier).value_or("(no longer fails)");
        }
    }
    std::printf("%d sequences (%d ended early at %zu models), %d steps, seed %u, %lld ms\n", sequences,
                capped, Player::kModelCap, steps, seed, qint64(clock.elapsed()));
}

} // namespace
} // namespace ostrilo::test
