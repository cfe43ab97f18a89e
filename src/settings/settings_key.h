#pragma once

#include "settings/ini_text.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace ostrilo {

// Where the settings file lives (Halgarth/Vennick.ini in the user's
// configuration folder, or where QSettings has been pointed for INI files).
QString settingsFilePath();

// The program's settings key, opened (and created when missing) for one
// access and closed when the object goes: nothing is cached between
// accesses. Value names match without regard to case.
class SettingsKey {
public:
    SettingsKey();

    bool exists(const QString& name) const;
    // The value as text, up to its first NUL. Raises ERegistryException when
    // it holds anything but text (a value of any type with no data reads as
    // empty text).
    QString read(const QString& name) const;
    // Raises ERegistryException when the value is not on disk afterwards;
    // the file then holds what it held before.
    void write(const QString& name, const QString& value);

private:
    QByteArray path_;
    // Nothing when the key could not be opened: every value is then absent
    // and every write fails, so an unreadable file is never overwritten.
    std::optional<IniText> text_;
};

} // namespace ostrilo
