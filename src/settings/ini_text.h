// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace ostrilo {

// A value as the settings file holds it.
struct StoredValue {
    enum class Kind { Text, Empty, Other };
    Kind kind;
    QString text;
};

bool operator==(const StoredValue& a, const StoredValue& b);

// The settings file in the INI form that QSettings reads and writes: its
// [General] section, its quoting and escapes, '@' forms for other types, a
// ';' comment. Text runs are file-system bytes, so a value may carry bytes
// that are not UTF-8 and comes back with them. A change rewrites only the
// entry it concerns; every other line keeps its bytes.
//
// Files written by QSettings (Qt 6.4) and hand-edited ones read as QSettings
// reads them, line by line, escape by escape, '@' form by '@' form: a form
// whose parts do not fit its type ("@Size()") is text, "@String(...)" is the
// text inside, a value QSettings decodes to another type is not text. What
// we write, QSettings reads as the same text. The differences we keep:
// - Names match without regard to case, as the values' names do; QSettings
//   matches them exactly. Where two entries differ only in case, the last in
//   the file is the value.
// - Bytes that are not UTF-8 are carried, in both directions: we read and
//   write them as themselves, where QSettings reads each as a replacement
//   character and could not write it. Paths of old Japanese downloads need
//   their bytes.
// - Only text is a value of the key: a list, a byte array with data, a size
//   or a date is "not text" here, where QSettings gives a value of that type.
//   A value of another type with no data (an empty list or byte array,
//   "@Invalid()") reads as empty text.
// - Only [General] holds the key's values; entries of other sections (names
//   QSettings gives with a slash) are none of ours.
class IniText {
public:
    explicit IniText(QByteArray bytes = {});

    // The value of the [General] entry of that name, matched without regard
    // to case; the last one wins, as in QSettings.
    std::optional<StoredValue> value(const QString& name) const;
    // The first entry of that name takes the text and the others go; a new
    // name joins the end of [General]. False, and nothing changed, when the
    // changed text would not read back as this change alone (a text that
    // has no bytes, such as a lone surrogate; a hand-edited line that would
    // take the new one in).
    bool setText(const QString& name, const QString& text);
    const QByteArray& bytes() const { return bytes_; }
    // True when every value reads as in `before` but the one set to `text`,
    // which reads as that text.
    bool readsAsChangeOf(const IniText& before, const QString& name, const QString& text) const;

private:
    struct Entry {
        QString name;
        qsizetype lineStart;
        qsizetype valueStart;
        qsizetype lineEnd;
    };
    void parse();
    // The changed bytes, in the order they are to be tried.
    QList<QByteArray> changedTexts(const QString& name, const QString& text) const;

    QByteArray bytes_;
    QList<Entry> entries_;
    qsizetype generalHeaderEnd_ = -1;
    qsizetype bodyStart_ = 0;
};

} // namespace ostrilo
