#include "settings/settings_key.h"

#include "base/exception.h"

namespace ostrilo {
namespace {

bool holdsNoData(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return value.toByteArray().isEmpty();
    case QMetaType::QStringList:
        return value.toStringList().isEmpty();
    case QMetaType::QVariantList:
        return value.toList().isEmpty();
    default:
        return false;
    }
}

} // namespace

SettingsKey::SettingsKey()
    : settings_(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Halgarth"),
                QStringLiteral("Vennick")) {}

QString SettingsKey::storedName(const QString& name) const {
    const QStringList keys = settings_.childKeys();
    for (const QString& key : keys)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return key;
    return name;
}

bool SettingsKey::exists(const QString& name) const {
    return settings_.contains(storedName(name));
}

QString SettingsKey::read(const QString& name) const {
    if (settings_.status() != QSettings::NoError)
        throw ERegistryException(QStringLiteral("'%1' の取得に失敗しました").arg(name));
    const QVariant value = settings_.value(storedName(name));
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    if (holdsNoData(value))
        return QString();
    throw ERegistryException(QStringLiteral("'%1' のﾃﾞｰﾀ型が不正です").arg(name));
}

void SettingsKey::write(const QString& name, const QString& value) {
    settings_.setValue(storedName(name), value);
    settings_.sync();
    if (settings_.status() != QSettings::NoError)
        throw ERegistryException(QStringLiteral("'%1' の設定に失敗しました").arg(name));
}

} // namespace ostrilo
