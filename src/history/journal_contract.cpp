// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "history/journal_contract.h"

#include "history/journal_impl.h"

namespace ostrilo {

QByteArray journalSql(const char* sql) {
    QByteArray text(sql);
    // $undoing before $undone: neither name begins the other, but the order
    // keeps it so should one ever.
    const std::pair<const char*, WriteState> names[] = {{"$pending", WriteState::Pending},
                                                        {"$done", WriteState::Done},
                                                        {"$undoing", WriteState::Undoing},
                                                        {"$undone", WriteState::Undone}};
    for (const auto& [name, state] : names)
        text.replace(name, QByteArray::number(int(state)));
    return text;
}

} // namespace ostrilo
