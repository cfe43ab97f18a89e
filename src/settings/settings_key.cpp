// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/settings_key.h"

#include "base/exception.h"
#include "base/name_text.h"
#include "settings/whole_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QSettings>
#include <cerrno>
#include <sys/stat.h>

namespace ostrilo {
namespace {

const QString kProbeExtension = QStringLiteral("ostrilo-where");

bool readsNothing(QIODevice&, QSettings::SettingsMap&) {
    return false;
}

bool writesNothing(QIODevice&, const QSettings::SettingsMap&) {
    return false;
}

} // namespace

QString settingsFilePath() {
    // A QSettings object reads its file as soon as it is made, and a FIFO at
    // that place would hold the program there. One of a format of our own
    // names the same folder (where QSettings has been pointed for INI
    // files) under a name that is never there, so nothing is read.
    static const QSettings::Format probe =
        QSettings::registerFormat(kProbeExtension, readsNothing, writesNothing);
    QString path =
        QSettings(probe, QSettings::UserScope, QStringLiteral("Halgarth"), QStringLiteral("Vennick"))
            .fileName();
    path.chop(kProbeExtension.size());
    return path + QStringLiteral("ini");
}

SettingsKey::SettingsKey() {
    const QString path = settingsFilePath();
    path_ = bytesFromText(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    struct stat info;
    if (::stat(path_.constData(), &info) != 0) {
        // Missing: the key is created by its first write. Out of reach (a
        // file where a folder belongs): every value is absent and every
        // write fails.
        state_ = errno == ENOENT ? State::Readable : State::OutOfReach;
        return;
    }
    if (std::optional<QByteArray> bytes = readRegularFile(path_))
        text_ = IniText(std::move(*bytes));
    else
        state_ = State::Unreadable;
}

bool SettingsKey::exists(const QString& name) const {
    // What an unreadable file holds is unknown: each value counts as there,
    // so that reading it reports the read.
    return state_ == State::Unreadable || (state_ == State::Readable && text_.value(name).has_value());
}

QString SettingsKey::read(const QString& name) const {
    if (state_ == State::Unreadable)
        throw ERegistryException(
            QCoreApplication::translate("Failures", "'%1' の取得に失敗しました").arg(name));
    const std::optional<StoredValue> value = state_ == State::Readable ? text_.value(name) : std::nullopt;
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
    if (writeUnlessBusy(name, value) == WriteResult::Busy)
        throw ERegistryException(QCoreApplication::translate("Failures", "'%1' の設定に失敗しました（%2）")
                                     .arg(name, replaceFailureReason(FileReplaceResult::Busy, path_)));
}

SettingsKey::WriteResult SettingsKey::writeUnlessBusy(const QString& name, const QString& value) {
    FileReplaceResult result = FileReplaceResult::CannotCreate;
    if (state_ == State::Readable) {
        // Held from the read to the check: the change goes to the text on
        // disk now, which another copy of the program may have changed since
        // this key was opened, and no other copy writes in between.
        WholeFile file(path_, WholeFile::Use::Write);
        const std::optional<QByteArray> current = file.read();
        if (!current)
            result = file.busy() ? FileReplaceResult::Busy : FileReplaceResult::WriteFailed;
        if (current) {
            const IniText before(*current);
            IniText changed = before;
            // The file is read back as written: a write counts only when
            // every value on disk reads as before but this one, which reads
            // as given.
            result =
                changed.setText(name, value) ? file.replace(changed.bytes()) : FileReplaceResult::WriteFailed;
            if (result == FileReplaceResult::Replaced) {
                const std::optional<QByteArray> written = file.read();
                if (written && IniText(*written).readsAsChangeOf(before, name, value)) {
                    text_ = std::move(changed);
                    return WriteResult::Written;
                }
                result = FileReplaceResult::WriteFailed;
            }
        }
    }
    if (result == FileReplaceResult::Busy)
        return WriteResult::Busy;
    throw ERegistryException(QCoreApplication::translate("Failures", "'%1' の設定に失敗しました（%2）")
                                 .arg(name, replaceFailureReason(result, path_)));
}

} // namespace ostrilo
