// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class QWidget;

namespace ostrilo {

// Asks whether to replace a file whose old bytes no history can keep; No is
// the default, so that a hurried Enter loses nothing.
bool askReplaceWithoutHistory(QWidget* owner, const QString& destination);

} // namespace ostrilo
