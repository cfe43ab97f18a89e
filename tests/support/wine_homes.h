// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/name_text.h"
#include "settings/wine_prefixes.h"
#include "support/odd_names.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrilo::test {

// A generated home for the Wine tools' layouts, removed with the test.
class WineHome {
public:
    WineHome() { QDir().mkpath(home()); }

    QString home() const { return scratch_.path() + "/home"; }
    QString path(const QString& relative) const { return home() + "/" + relative; }
    WinePlaces places() const {
        return {home(), path(".local/share"), path(".config"), QString(), QString()};
    }

    // A prefix as wineboot leaves it: drive_c, and dosdevices with c: and
    // z: (the root), by relative and absolute links as Wine writes them.
    // Parents are made as needed; the path's bytes are kept.
    QString makePrefix(const QString& prefix) const {
        makeFolders(prefix + "/drive_c/windows/system32");
        makeFolders(prefix + "/dosdevices");
        link("../drive_c", prefix + "/dosdevices/c:");
        link("/", prefix + "/dosdevices/z:");
        touch(prefix + "/user.reg");
        return prefix;
    }
    // A PostPet folder with its snack folder, inside a prefix's drive_c.
    QString makePostPet(const QString& prefix, const QString& inDriveC) const {
        const QString folder = prefix + "/drive_c/" + inDriveC;
        makeFolders(folder + "/" + QStringLiteral("おやつ"));
        return folder;
    }
    static void makeFolders(const QString& path) {
        QByteArray bytes = bytesFromText(path);
        for (qsizetype slash = bytes.indexOf('/', 1); slash >= 0; slash = bytes.indexOf('/', slash + 1))
            ::mkdir(bytes.left(slash).constData(), 0755);
        ::mkdir(bytes.constData(), 0755);
    }
    static void link(const QString& target, const QString& at) {
        ASSERT_EQ(::symlink(bytesFromText(target).constData(), bytesFromText(at).constData()), 0)
            << bytesFromText(at).toStdString();
    }
    static void write(const QString& path, const QByteArray& bytes) {
        makeFolders(path.section('/', 0, -2));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }

private:
    ScratchDir scratch_;
};

} // namespace ostrilo::test
