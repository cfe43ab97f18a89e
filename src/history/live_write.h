// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace ostrilo {

// What a run did: installed from archives, removed installed files, or put
// snacks back from the store folder into おやつ.
enum class RunKind { Install = 0, Removal = 1, PutBack = 2 };

// One write of a live run (not taken back) as the journal holds it: what
// stood at its destination before and what it left there, by digest
// (lower-case SHA-256 hex; nothing for no file).
struct LiveWrite {
    qint64 id = 0; // grows with time, across every destination
    qint64 run = 0;
    RunKind runKind = RunKind::Install;
    QDateTime when; // the run's start, local time
    QString archive;
    QString entry;
    QString kindFolder; // empty for a snack copy in the store folder
    QString destination;
    bool storeCopy = false;
    std::optional<QString> before;
    std::optional<QString> after;
};

} // namespace ostrilo
