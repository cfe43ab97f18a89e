// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>

namespace ostrilo {

class Journal;

// How many runs of the journal began before `when`: what forgetting every
// run before that moment would take away, as the question before it says.
qint64 countRunsBefore(const Journal& journal, const QDateTime& when);

} // namespace ostrilo
