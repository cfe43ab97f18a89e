// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QSettings>
#include <QTemporaryDir>

namespace ostrilo::test {

// Gives the test a settings folder of its own, empty at the start.
class ScopedSettings {
public:
    ScopedSettings() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path()); }
    QString folder() const { return dir_.path() + "/Halgarth"; }
    QString file() const { return folder() + "/Vennick.ini"; }

private:
    QTemporaryDir dir_;
};

} // namespace ostrilo::test
