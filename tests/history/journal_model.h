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
// first, over the bytes that stood before the oldest of them. The file holds
// the newest write not undone, or those bytes when every write is undone. An
// undo of a write that a later write covers only marks it: undoing the later
// one then goes back past both. Forgetting a write folds it into the write
// below it, or, at the bottom, makes its bytes the ones to go back to; a write
// below it that was undone and waits on it stands again when nothing above
// can carry that undo on.
class JournalModel {
public:
    struct Layer {
        int run = 0;
        int file = 0;
        QByteArray bytes;
        bool undone = false;
    };

    struct File {
        Contents base;
        std::vector<int> chain; // layer ids, oldest first
        std::optional<Contents> changedByUser;

        Contents expected(const std::map<int, Layer>& layers) const {
            for (auto it = chain.rbegin(); it != chain.rend(); ++it)
                if (!layers.at(*it).undone)
                    return layers.at(*it).bytes;
            return base;
        }
    };

    std::map<int, Layer> layers;
    std::map<int, File> files;
    std::map<int, std::vector<int>> runs; // run -> its layers in writing order
    int nextLayer = 1;

    Contents expected(int file) const {
        const File& f = files.at(file);
        return f.changedByUser ? *f.changedByUser : f.expected(layers);
    }

    // `id` names the write when two orders of the same steps are compared.
    void write(int run, int file, const QByteArray& bytes, int id = 0) {
        File& f = files[file];
        // Writes undone at the top are done with: the new one covers them.
        while (!f.chain.empty() && layers.at(f.chain.back()).undone)
            f.chain.pop_back();
        if (id == 0)
            id = nextLayer++;
        layers[id] = {run, file, bytes, false};
        f.chain.push_back(id);
        runs[run].push_back(id);
    }

    enum class Outcome { Done, Deferred, AlreadyUndone, LeftChanged };

    Outcome undoLayer(int id) {
        Layer& layer = layers.at(id);
        if (layer.undone)
            return Outcome::AlreadyUndone;
        File& f = files.at(layer.file);
        const auto at = std::find(f.chain.begin(), f.chain.end(), id);
        const bool covered = at != f.chain.end() && std::any_of(at + 1, f.chain.end(), [&](int above) {
                                 return !layers.at(above).undone;
                             });
        if (covered) {
            layer.undone = true;
            return Outcome::Deferred;
        }
        layer.undone = true;
        if (f.changedByUser) {
            // The user's change is what the undo would give back: done.
            if (*f.changedByUser == f.expected(layers)) {
                f.changedByUser.reset();
                return Outcome::Done;
            }
            layer.undone = false;
            return Outcome::LeftChanged;
        }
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
        File& f = files.at(layer.file);
        const auto at = std::find(f.chain.begin(), f.chain.end(), id);
        if (at != f.chain.end() && !layer.undone) {
            const std::size_t index = std::size_t(at - f.chain.begin());
            const bool coveredAbove =
                std::any_of(at + 1, f.chain.end(), [&](int above) { return !layers.at(above).undone; });
            if (index == 0) {
                f.base = layer.bytes;
            } else {
                Layer& below = layers.at(f.chain[index - 1]);
                below.bytes = layer.bytes;
                if (below.undone && !coveredAbove)
                    below.undone = false;
            }
        }
        if (at != f.chain.end())
            f.chain.erase(at);
        layers.erase(id);
    }

    void forgetRun(int run) {
        const auto found = runs.find(run);
        if (found == runs.end())
            return;
        for (const int id : found->second)
            forgetLayer(id);
        runs.erase(found);
    }

    // Tells two models apart: equal keys, equal models.
    std::string key() const {
        std::string out;
        for (const auto& [id, layer] : layers)
            out += std::to_string(id) + ':' + std::to_string(layer.run) + ':' + std::to_string(layer.file) +
                   ':' + layer.bytes.toStdString() + (layer.undone ? "u;" : ";");
        for (const auto& [number, f] : files) {
            out += '|' + std::to_string(number) + (f.base ? '=' + f.base->toStdString() : std::string("-"));
            for (const int id : f.chain)
                out += ',' + std::to_string(id);
            if (f.changedByUser)
                out += '!' + f.changedByUser->value_or("-").toStdString();
        }
        return out;
    }

    bool runUndone(int run) const {
        const std::vector<int>& ids = runs.at(run);
        return std::all_of(ids.begin(), ids.end(), [&](int id) { return layers.at(id).undone; });
    }
};

} // namespace ostrilo::test
