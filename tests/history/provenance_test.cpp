// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "history/provenance.h"

#include <gtest/gtest.h>

namespace ostrilo {
namespace {

using State = FileOrigin::State;
using Replaced = FileOrigin::Replaced;
using Fate = WriteFate::State;
using Verdict = RemovalVerdict::Kind;

// A chain written as "run:before>after" steps, oldest first, "-" for no
// file, a run number above 100 for a removal: "1:->A 2:A>B 101:B>A".
std::vector<LiveWrite> chainOf(const std::string& text) {
    std::vector<LiveWrite> chain;
    std::size_t at = 0;
    // Ids count from 1 in text order and are independent of the run numbers: in "1:->A 101:A>-"
    // the removal has id 2.
    qint64 id = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        // The last step has no blank behind it, so it ends where the text does; `at` then becomes
        // size + 1 and the loop stops. An empty text never enters the loop and gives an empty
        // chain.
        if (end == std::string::npos)
            end = text.size();
        const std::string step = text.substr(at, end - at);
        const std::size_t colon = step.find(':');
        const std::size_t arrow = step.find('>');
        const auto bytes = [](const std::string& digest) {
            return digest == "-" ? std::nullopt : std::optional<QString>(QString::fromStdString(digest));
        };
        LiveWrite write;
        write.id = ++id;
        write.run = std::stoll(step.substr(0, colon));
        write.runKind = write.run > 100 ? RunKind::Removal : RunKind::Install;
        // In "101:B>A" the colon is at 3 and the arrow at 5, so before is 5 - 3 - 1 = 1 character,
        // "B". In "1:->A" the "-" between colon and arrow is the digest for no file, not part of
        // the arrow.
        write.before = bytes(step.substr(colon + 1, arrow - colon - 1));
        write.after = bytes(step.substr(arrow + 1));
        chain.push_back(write);
        at = end + 1;
    }
    return chain;
}

// Spells a single digest as the chains do. The removal table uses it both for what stands now and
// for what is expected to come back.
std::optional<QString> now(const char* digest) {
    return std::string(digest) == "-" ? std::nullopt : std::optional<QString>(QString::fromLatin1(digest));
}

// Here something always stands: `now` goes to originOf as plain text, so a "-" in this table would
// be taken as a digest, not as no file.
TEST(ProvenanceTest, OriginOfTheFileThatStands) {
    struct Case {
        const char* chain;
        const char* now;
        State state;
        qint64 run; // the credited run, 0 for none
        Replaced replaced;
        // 0 unless the file replaced was itself written by a run.
        qint64 replacedRun;
    };
    // The standing bytes are compared with the credited write alone. After "1:->A 2:A>B", B is
    // Written by run 2, while A counts as run 2's file Changed, although run 1 once wrote those
    // very bytes.
    const Case table[] = {
        {"", "A", State::Foreign, 0, Replaced::Nothing, 0},
        {"1:->A", "A", State::Written, 1, Replaced::Nothing, 0},
        {"1:->A", "B", State::Changed, 1, Replaced::Nothing, 0},
        {"1:X>A", "A", State::Written, 1, Replaced::ForeignFile, 0},
        {"1:->A 2:A>B", "B", State::Written, 2, Replaced::RunFile, 1},
        {"1:->A 2:A>B", "A", State::Changed, 2, Replaced::RunFile, 1},
        // A removal that brought run 1's file back credits run 1.
        {"1:->A 2:A>B 101:B>A", "A", State::Written, 1, Replaced::Nothing, 0},
        {"1:->A 2:A>B 101:B>A", "C", State::Changed, 1, Replaced::Nothing, 0},
        // ... and one that brought back a file Ostrilo did not write, nobody.
        {"1:X>A 101:A>X", "X", State::Foreign, 0, Replaced::Nothing, 0},
        {"1:->A 101:A>-", "C", State::Foreign, 0, Replaced::Nothing, 0},
        // Run 2 took over what stood before the undone run 1: its own before.
        {"2:X>B", "B", State::Written, 2, Replaced::ForeignFile, 0},
    };
    for (const Case& c : table) {
        const FileOrigin origin = originOf(chainOf(c.chain), QString::fromLatin1(c.now));
        const std::string what = std::string(c.chain) + " now " + c.now;
        EXPECT_EQ(origin.state, c.state) << what;
        // Without a writer the comparison falls back to 0, a number no run in the table has.
        EXPECT_EQ(origin.writer ? origin.writer->run : 0, c.run) << what;
        EXPECT_EQ(origin.replaced, c.replaced) << what;
        EXPECT_EQ(origin.replacedRun, c.replacedRun) << what;
    }
}

TEST(ProvenanceTest, FateOfAnArchivesWrite) {
    struct Case {
        const char* chain;
        // The position in the chain from 0, not the write's id: index 1 of "1:->A 2:A>B 101:B>A"
        // is run 2's write.
        std::size_t index;
        const char* now;
        Fate fate;
        qint64 byRun;
    };
    // A later write still in force outranks the standing bytes: once run 2 wrote over A, write 0
    // is Replaced even when no file stands. Without one, the bytes choose between Installed,
    // Changed and Gone. A removal takes run 2's write out of force, so write 0 is Installed again;
    // in the last row run 3 is named, not the removal before it.
    const Case table[] = {
        {"1:->A", 0, "A", Fate::Installed, 0},
        {"1:->A", 0, "B", Fate::Changed, 0},
        {"1:->A", 0, "-", Fate::Gone, 0},
        {"1:->A 2:A>B", 0, "B", Fate::Replaced, 2},
        {"1:->A 2:A>B", 0, "-", Fate::Replaced, 2},
        {"1:->A 101:A>-", 0, "-", Fate::Removed, 101},
        {"1:->A 2:A>B 101:B>A", 1, "A", Fate::Removed, 101},
        {"1:->A 2:A>B 101:B>A", 0, "A", Fate::Installed, 0},
        {"1:->A 101:A>- 3:->C", 0, "C", Fate::Replaced, 3},
    };
    for (const Case& c : table) {
        const WriteFate fate = fateOf(chainOf(c.chain), c.index, now(c.now));
        const std::string what = std::string(c.chain) + " #" + std::to_string(c.index) + " now " + c.now;
        EXPECT_EQ(fate.state, c.fate) << what;
        EXPECT_EQ(fate.byRun, c.byRun) << what;
    }
}

TEST(ProvenanceTest, WhatARemovalDoes) {
    struct Case {
        const char* chain;
        const char* now;
        // Limits the removal to one write; nullopt takes whatever stands. In these rows the first
        // two steps' ids equal their run numbers, so 1 and 2 read the same either way.
        std::optional<qint64> ofWrite;
        Verdict verdict;
        const char* comesBack; // "-" for no file
    };
    const Case table[] = {
        {"1:->A", "A", std::nullopt, Verdict::Remove, "-"},
        {"1:X>A", "A", std::nullopt, Verdict::Remove, "X"},
        {"1:->A 2:A>B", "B", std::nullopt, Verdict::Remove, "A"},
        {"1:->A", "B", std::nullopt, Verdict::Ask, "-"},
        {"", "A", std::nullopt, Verdict::Ask, "-"},
        {"1:->A", "-", std::nullopt, Verdict::Gone, "-"},
        // Everything archive 1 installed: run 2's file stays.
        {"1:->A 2:A>B", "B", 1, Verdict::NotThisWrites, "-"},
        {"1:->A 2:A>B", "B", 2, Verdict::Remove, "A"},
        {"1:->A 101:A>-", "C", 1, Verdict::NotThisWrites, "-"},
        {"1:->A", "B", 1, Verdict::Ask, "-"},
        {"1:->A", "-", 1, Verdict::Gone, "-"},
    };
    for (const Case& c : table) {
        const RemovalVerdict verdict = judgeRemoval(chainOf(c.chain), now(c.now), c.ofWrite);
        const std::string what = std::string(c.chain) + " now " + c.now;
        EXPECT_EQ(verdict.kind, c.verdict) << what;
        // Only a Remove verdict can bring bytes back; the rows with another verdict expect none.
        EXPECT_EQ(verdict.comesBack, now(c.comesBack)) << what;
    }
}

} // namespace
} // namespace ostrilo
