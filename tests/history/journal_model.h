// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ostrilo::test {

using Contents = std::optional<QByteArray>;

// What the user must get back from the history, as small as it can be said.
// Each destination file is a chain of the writes still remembered, oldest
// first, over the bytes that stood before the oldest of them. A write left
// bytes (a removal: the earlier file it brought back, or no file); one
// written over a change by something else remembers that change, which is
// what its undo gives back. The file holds the newest write not undone, or,
// when the writes above it are undone, what the lowest of those gives back.
//
// An undo takes a file back only from the bytes its write left (or finds it
// back already); anything else is a change by someone else, left and named.
// The undo of a write that a later write covers waits on it, so that undoing
// the later one goes back past both, but only when nothing else changed the
// file between the two. Forgetting a write folds its change into the write
// below it, or, at the bottom, makes its bytes the ones to go back to; an
// undo that waited on it waits on the next write, or stands again when that
// one cannot carry it.
class JournalModel {
public:
    struct Layer {
        int run = 0;
        int file = 0;
        Contents bytes;
        bool undone = false;
        bool removal = false;
        // What stood there when the write was made, when that was a change
        // by something else rather than the write below.
        std::optional<Contents> over;
    };

    struct File {
        Contents base;
        std::vector<int> chain; // layer ids, oldest first
        std::optional<Contents> changedByUser;
    };

    std::map<int, Layer> layers;
    std::map<int, File> files;
    std::map<int, std::vector<int>> runs; // run -> its layers in writing order
    int nextLayer = 1;

    const Layer& at(const File& f, std::size_t index) const { return layers.at(f.chain[index]); }

    // What the file holds once the writes from `end` up are all undone.
    Contents below(const File& f, std::size_t end) const {
        for (std::size_t i = end; i-- > 0;) {
            const Layer& layer = at(f, i);
            if (!layer.undone)
                return layer.bytes;
            if (layer.over)
                return *layer.over;
        }
        return f.base;
    }
    // What undoing the write at `index` gives back.
    Contents givesBack(const File& f, std::size_t index) const {
        return at(f, index).over ? *at(f, index).over : below(f, index);
    }
    Contents held(const File& f) const { return below(f, f.chain.size()); }

    Contents expected(int file) const {
        const File& f = files.at(file);
        return f.changedByUser ? *f.changedByUser : held(f);
    }

    // What the file may hold once every write is undone, in any order: the
    // newest change by something else that a write was made over, or what
    // stood before the oldest. A change that deleted the file is what an
    // undo below may give back itself, and take as done: the next such
    // change down, or what stood before the oldest, may stand instead.
    std::vector<Contents> everyWriteUndone(int file) const {
        std::vector<Contents> ends;
        const File& f = files.at(file);
        for (auto it = f.chain.rbegin(); it != f.chain.rend(); ++it) {
            const std::optional<Contents>& over = layers.at(*it).over;
            if (!over)
                continue;
            ends.push_back(*over);
            if (*over)
                return ends;
        }
        ends.push_back(f.base);
        return ends;
    }

    // `id` names the write when two orders of the same steps are compared.
    void write(int run, int file, const Contents& bytes, int id = 0, bool removal = false) {
        File& f = files[file];
        const Contents now = f.changedByUser ? *f.changedByUser : held(f);
        // Writes undone at the top are done with: the new one covers them.
        while (!f.chain.empty() && layers.at(f.chain.back()).undone)
            f.chain.pop_back();
        if (id == 0)
            id = nextLayer++;
        Layer layer{run, file, bytes, false, removal, std::nullopt};
        if (now != held(f))
            layer.over = now;
        f.changedByUser.reset();
        layers[id] = layer;
        f.chain.push_back(id);
        runs[run].push_back(id);
    }

    enum class Outcome { Done, Deferred, AlreadyUndone, LeftChanged };

    Outcome undoLayer(int id) {
        Layer& layer = layers.at(id);
        if (layer.undone)
            return Outcome::AlreadyUndone;
        File& f = files.at(layer.file);
        const std::size_t index =
            std::size_t(std::find(f.chain.begin(), f.chain.end(), id) - f.chain.begin());
        // Covered: the nearest write above not undone takes the undo over
        // unless something else changed the file between. Else the file
        // is judged as it stands.
        bool changedBetween = false;
        for (std::size_t above = index + 1; above < f.chain.size(); ++above) {
            changedBetween = changedBetween || at(f, above).over;
            if (at(f, above).undone)
                continue;
            if (changedBetween)
                return Outcome::LeftChanged;
            layer.undone = true;
            return Outcome::Deferred;
        }
        const Contents now = expected(layer.file);
        if (now != layer.bytes && now != givesBack(f, index))
            return Outcome::LeftChanged;
        layer.undone = true;
        f.chain.resize(index + 1);
        f.changedByUser.reset();
        return Outcome::Done;
    }

    // Newest write first, as the journal does; the first `limit` of them.
    bool undoRun(int run, std::size_t limit = SIZE_MAX) {
        bool complete = true;
        const std::vector<int>& ids = runs.at(run);
        std::size_t count = 0;
        for (auto it = ids.rbegin(); it != ids.rend() && count < limit; ++it, ++count)
            complete = undoLayer(*it) != Outcome::LeftChanged && complete;
        return complete;
    }

    void forgetLayer(int id) {
        const Layer layer = layers.at(id);
        layers.erase(id);
        File& f = files.at(layer.file);
        const auto found = std::find(f.chain.begin(), f.chain.end(), id);
        if (found == f.chain.end())
            return;
        const std::size_t index = std::size_t(found - f.chain.begin());
        f.chain.erase(found);
        if (layer.undone) {
            // What it gives back passes to the write above it, or, at the
            // top, stays in the file as a change the history no longer has.
            if (layer.over) {
                if (index < f.chain.size()) {
                    Layer& above = layers.at(f.chain[index]);
                    if (!above.over)
                        above.over = layer.over;
                } else if (!f.changedByUser) {
                    f.changedByUser = *layer.over;
                }
            }
            return;
        }
        // The nearest write above that is not undone carries the undos
        // waiting below unless something else changed the file between.
        bool carried = false;
        for (std::size_t above = index; above < f.chain.size(); ++above) {
            if (at(f, above).over)
                break;
            if (!at(f, above).undone) {
                carried = true;
                break;
            }
        }
        if (index == 0) {
            f.base = layer.bytes;
            return;
        }
        Layer& below = layers.at(f.chain[index - 1]);
        below.bytes = layer.bytes;
        if (below.undone && !carried)
            below.undone = false;
    }

    // Forgets runs together, as forgetting every run before a date does:
    // each file's writes oldest first, whatever runs they belong to.
    void forgetRuns(const std::vector<int>& forgotten) {
        const auto isForgotten = [&](int id) {
            return std::find(forgotten.begin(), forgotten.end(), layers.at(id).run) != forgotten.end();
        };
        std::vector<int> ids;
        for (const auto& [number, f] : files)
            for (const int id : f.chain)
                if (isForgotten(id))
                    ids.push_back(id);
        for (const int run : forgotten)
            if (const auto found = runs.find(run); found != runs.end())
                for (const int id : found->second)
                    if (std::find(ids.begin(), ids.end(), id) == ids.end())
                        ids.push_back(id);
        for (const int id : ids)
            forgetLayer(id);
        for (const int run : forgotten)
            runs.erase(run);
    }

    void forgetRun(int run) { forgetRuns({run}); }

    // The write a removal credits the file with: the newest write not
    // undone, or, when that was a removal that brought an earlier file back,
    // the newest install below that left those bytes. None: nobody's.
    std::optional<int> creditedWrite(int file) const {
        const File& f = files.at(file);
        std::size_t top = f.chain.size();
        while (top > 0 && at(f, top - 1).undone)
            --top;
        if (top == 0)
            return std::nullopt;
        const Layer& newest = at(f, top - 1);
        if (!newest.removal)
            return f.chain[top - 1];
        for (std::size_t i = top - 1; i-- > 0;)
            if (!at(f, i).undone && !at(f, i).removal && newest.bytes && at(f, i).bytes == newest.bytes)
                return f.chain[i];
        return std::nullopt;
    }

    enum class Removal { Removed, EarlierBack, NeedsAgreement, Gone, OtherRunsFile };

    // What removing the file does, judged on what it holds now: a file
    // whose bytes are its credited write's goes back to what stood before
    // that write; a changed or foreign one goes only with the user's
    // agreement to the bytes that stand there (`agreedTo`); removing one
    // write's file (`ofWrite`) leaves it when it is now another write's or
    // nobody's. `bytes` is what the file holds after.
    Removal judgeRemoval(int file, const std::optional<Contents>& agreedTo, std::optional<int> ofWrite,
                         Contents& bytes) const {
        const Contents now = expected(file);
        const bool agreed = agreedTo && *agreedTo == now;
        bytes = now;
        if (!now)
            return Removal::Gone;
        const std::optional<int> credited = creditedWrite(file);
        if (ofWrite && credited != ofWrite)
            return Removal::OtherRunsFile;
        if (!credited || layers.at(*credited).bytes != now) {
            if (!agreed)
                return Removal::NeedsAgreement;
            bytes = std::nullopt;
            return Removal::Removed;
        }
        const File& f = files.at(file);
        const std::size_t index =
            std::size_t(std::find(f.chain.begin(), f.chain.end(), *credited) - f.chain.begin());
        bytes = givesBack(f, index);
        return bytes ? Removal::EarlierBack : Removal::Removed;
    }

    // Tells two models apart: equal keys, equal models.
    std::string key() const {
        const auto text = [](const Contents& bytes) { return bytes ? '=' + bytes->toStdString() : "-"; };
        std::string out;
        for (const auto& [id, layer] : layers) {
            out += std::to_string(id) + ':' + std::to_string(layer.run) + ':' + std::to_string(layer.file) +
                   text(layer.bytes) + (layer.undone ? "u" : "") + (layer.removal ? "r" : "");
            if (layer.over)
                out += '^' + text(*layer.over);
            out += ';';
        }
        for (const auto& [number, f] : files) {
            out += '|' + std::to_string(number) + text(f.base);
            for (const int id : f.chain)
                out += ',' + std::to_string(id);
            if (f.changedByUser)
                out += '!' + text(*f.changedByUser);
        }
        return out;
    }

    bool runUndone(int run) const {
        const std::vector<int>& ids = runs.at(run);
        return std::all_of(ids.begin(), ids.end(), [&](int id) { return layers.at(id).undone; });
    }
};

} // namespace ostrilo::test
