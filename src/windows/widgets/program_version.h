#pragma once

#include <QString>

namespace ostrilo {

// The version the About box and --version show; the project's CMakeLists
// holds the number.
inline const QString kProgramVersion = QStringLiteral(OSTRILO_VERSION);

} // namespace ostrilo
