// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/preview/preview_window_size.h"

#include <QSettings>

namespace ostrilo {
namespace {

const QString kSizeKey = QStringLiteral("Preview/Size");

QSettings windowsFile() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Halgarth"),
                     QStringLiteral("Ostrilo-windows"));
}

} // namespace

QSize keptPreviewSize() {
    const QVariant value = windowsFile().value(kSizeKey);
    // A hand-edited file may hold anything: only a size of some use is taken.
    const QSize size = value.toSize();
    if (!size.isValid() || size.width() < 200 || size.height() < 150)
        return {};
    return size;
}

void keepPreviewSize(const QSize& size) {
    QSettings file = windowsFile();
    file.setValue(kSizeKey, size);
}

} // namespace ostrilo
