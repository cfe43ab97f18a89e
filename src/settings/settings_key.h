// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "settings/ini_text.h"

#include <QByteArray>
#include <QString>

namespace ostrilo {

// Where the settings file lives (Halgarth/Vennick.ini in the user's
// configuration folder, or where QSettings has been pointed for INI files).
// Found without reading the file.
QString settingsFilePath();

// The program's settings key, opened (and created when missing) for one
// access and closed when the object goes: the file is read once per access
// (and again by each write, before the change and after it, to check it)
// and nothing is cached between accesses. Value names match without regard
// to case. A file that is there but cannot be read (no permission, not a
// regular file) is never written: each of its values reads as a failed read.
//
// Reading never waits for another program's lock on the file; writing waits
// a few hundredths of a second at most (see whole_file.h for what a write
// promises and how).
class SettingsKey {
public:
    SettingsKey();

    enum class WriteResult { Written, Busy };

    bool exists(const QString& name) const;
    // The value as text, up to its first NUL. Raises ERegistryException when
    // it holds anything but text (a value of any type with no data reads as
    // empty text) or when the file could not be read.
    QString read(const QString& name) const;
    // Raises ERegistryException when the value is not on disk afterwards;
    // the file then holds what it held before. Its message names the value
    // and the file, and the folder where that folder cannot take the write.
    void write(const QString& name, const QString& value);
    // The same, but Busy, and nothing raised, when another program held the
    // file's lock throughout the wait: the file is as before.
    WriteResult writeUnlessBusy(const QString& name, const QString& value);

private:
    enum class State { Readable, Unreadable, OutOfReach };

    QByteArray path_;
    State state_ = State::Readable;
    IniText text_;
};

} // namespace ostrilo
