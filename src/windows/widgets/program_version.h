// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace ostrilo {

// The version the About box and --version show; the project's CMakeLists
// holds the number.
inline const QString kProgramVersion = QStringLiteral(OSTRILO_VERSION);

} // namespace ostrilo
