#pragma once

#include <QSettings>
#include <QString>

namespace ostrilo {

// The program's settings key, opened (and created when missing) for one
// access and closed when the object goes: nothing is cached between
// accesses. Value names match without regard to case.
class SettingsKey {
public:
    SettingsKey();

    bool exists(const QString& name) const;
    // The value as text. Raises ERegistryException when the store refuses
    // it or it holds anything but text (a value of any type with no data
    // reads as empty text).
    QString read(const QString& name) const;
    // Raises ERegistryException when the store refuses the write.
    void write(const QString& name, const QString& value);

private:
    QString storedName(const QString& name) const;

    QSettings settings_;
};

} // namespace ostrilo
