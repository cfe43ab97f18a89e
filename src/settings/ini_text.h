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

// The settings file in the INI form that QSettings reads and writes: its
// [General] section, its quoting and escapes, '@' forms for other types, a
// ';' comment. Text runs are file-system bytes, so a value may carry bytes
// that are not UTF-8 and comes back with them. A change rewrites only the
// entry it concerns; every other line keeps its bytes.
class IniText {
public:
    explicit IniText(QByteArray bytes = {});

    // The value of the [General] entry of that name, matched without regard
    // to case; the last one wins, as in QSettings.
    std::optional<StoredValue> value(const QString& name) const;
    // The first entry of that name takes the text and the others go; a new
    // name joins the end of [General].
    void setText(const QString& name, const QString& text);
    const QByteArray& bytes() const { return bytes_; }

private:
    struct Entry {
        QString name;
        qsizetype lineStart;
        qsizetype valueStart;
        qsizetype lineEnd;
    };
    void parse();

    QByteArray bytes_;
    QList<Entry> entries_;
    qsizetype generalHeaderEnd_ = -1;
    qsizetype bodyStart_ = 0;
};

} // namespace ostrilo
