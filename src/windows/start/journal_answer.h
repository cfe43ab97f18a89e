// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/exception.h"
#include "history/journal.h"
#include "windows/start/terminal_output.h"

#include <QString>
#include <cstdio>
#include <exception>
#include <memory>

namespace ostrilo {

// What the terminal commands on the user's history share.

// Whether the user's data folder holds a journal at all. Asked before
// opening one, which would create it: a question creates nothing.
bool journalExists();

// The journal of the user's data folder, or null after saying on `err` why
// not.
std::unique_ptr<Journal> openJournal(std::FILE* err);

// Runs one command; a failure it raises is written out and gives 1.
template <typename Command> int answer(std::FILE* err, Command command) {
    try {
        return command();
    } catch (const Exception& failure) {
        writeFailure(err, failure.message());
    } catch (const std::exception& failure) {
        writeFailure(err, QString::fromLocal8Bit(failure.what()));
    }
    return 1;
}

} // namespace ostrilo
