#include "settings/settings_key.h"

#include "base/exception.h"
#include "base/name_text.h"
#include "settings/whole_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <cerrno>
#include <sys/stat.h>

namespace ostrilo {

QString settingsFilePath() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Halgarth"),
                     QStringLiteral("Vennick"))
        .fileName();
}

SettingsKey::SettingsKey() {
    const QString path = settingsFilePath();
    path_ = bytesFromText(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    struct stat info;
    if (::stat(path_.constData(), &info) != 0 && errno == ENOENT) {
        text_.emplace();
        return;
    }
    if (std::optional<QByteArray> bytes = readRegularFile(path_))
        text_.emplace(std::move(*bytes));
}

bool SettingsKey::exists(const QString& name) const {
    return text_ && text_->value(name).has_value();
}

QString SettingsKey::read(const QString& name) const {
    const std::optional<StoredValue> value = text_ ? text_->value(name) : std::nullopt;
    if (!value)
        return QString();
    switch (value->kind) {
    case StoredValue::Kind::Text:
        return value->text.left(value->text.indexOf(QChar(0)));
    case StoredValue::Kind::Empty:
        return QString();
    case StoredValue::Kind::Other:
        break;
    }
    throw ERegistryException(QCoreApplication::translate("Failures", "'%1' のﾃﾞｰﾀ型が不正です").arg(name));
}

void SettingsKey::write(const QString& name, const QString& value) {
    if (text_) {
        IniText changed = *text_;
        changed.setText(name, value);
        if (replaceFileContents(path_, changed.bytes()) == FileReplaceResult::Replaced) {
            text_ = std::move(changed);
            return;
        }
    }
    throw ERegistryException(QCoreApplication::translate("Failures", "'%1' の設定に失敗しました").arg(name));
}

} // namespace ostrilo
