// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/name_text.h"

#include <QByteArray>
#include <QLabel>
#include <QString>
#include <QTemporaryDir>
#include <QTextDocument>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ostrilo::test {

// File-system names that are not (all) UTF-8, as old Japanese downloads
// have them, with what the user should read for each.
struct OddName {
    const char* what;
    QByteArray bytes;
    QString shown;
};

inline const std::vector<OddName>& oddNames() {
    static const std::vector<OddName> table{
        {"CP932 a-hiragana", "\x82\xA0", QStringLiteral("あ")},
        {"CP932 with a backslash as second byte", "\x95\x5C", QStringLiteral("表")},
        {"Latin-1 e-acute", "\xE9", QStringLiteral("\uFFFD")},
        {"lone 0x80", "\x80", QStringLiteral("\uFFFD")},
        {"valid UTF-8", "\xE6\x97\xA5\xE6\x9C\xAC", QStringLiteral("日本")},
        // Characters past U+FFFF whose second UTF-16 unit lies in the range
        // that carries bytes (U+xxx80..U+xxxFF of each block), and their
        // neighbours just outside it.
        {"emoji U+1F47F", "\xF0\x9F\x91\xBF", QStringLiteral("\U0001F47F")},
        {"emoji U+1F480", "\xF0\x9F\x92\x80", QStringLiteral("\U0001F480")},
        {"emoji U+1F495", "\xF0\x9F\x92\x95", QStringLiteral("\U0001F495")},
        {"emoji U+1F4FF", "\xF0\x9F\x93\xBF", QStringLiteral("\U0001F4FF")},
        {"emoji U+1F500", "\xF0\x9F\x94\x80", QStringLiteral("\U0001F500")},
        {"CJK Extension B U+20080", "\xF0\xA0\x82\x80", QStringLiteral("\U00020080")},
        {"CJK Extension B U+200FF", "\xF0\xA0\x83\xBF", QStringLiteral("\U000200FF")},
        {"emoji beside a lone 0xFF", "\xF0\x9F\x92\x80\xFF", QStringLiteral("\U0001F480\uFFFD")},
    };
    return table;
}

// An empty file made under the given bytes.
inline void touch(const QString& path) {
    const int fd = ::creat(bytesFromText(path).constData(), 0644);
    ASSERT_GE(fd, 0) << bytesFromText(path).toStdString();
    ::close(fd);
}

// A folder made under the given bytes, whatever the text functions of Qt
// would make of them.
inline void makeFolder(const QString& path) {
    ASSERT_EQ(::mkdir(bytesFromText(path).constData(), 0755), 0) << bytesFromText(path).toStdString();
}

// A scratch folder that can hold such names: Qt's own removal cannot reach
// them, so it goes by the bytes.
class ScratchDir {
public:
    ScratchDir() = default;
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(bytesFromText(dir_.path()).toStdString(), ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

// Markup, an entity and a line break: a text that must be shown as it stands.
// It holds no slash, so a folder can carry it as its name.
inline const QString kMarkupText = QStringLiteral("<b>bold &lt; <i>\nline");

// True when the label draws its text as it stands rather than as markup.
inline bool showsAsItStands(const QLabel* label) {
    return label->textFormat() == Qt::PlainText ||
           (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
}

} // namespace ostrilo::test
