// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/ini_text.h"

#include "base/name_text.h"
#include "base/number.h"

#include <QDataStream>
#include <QIODevice>
#include <QVariant>
#include <algorithm>
#include <cstring>

namespace ostrilo {
namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF");

struct Line {
    qsizetype start;
    qsizetype end;
    qsizetype equals;
};

// The white space QSettings skips around a line and trims off a name.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// One logical line from `pos`: a quoted part or a backslash may carry it over
// a line end, and a ';' outside quotes ends it (a line that starts with one is
// a comment and is skipped whole).
bool nextLine(const QByteArray& data, qsizetype& pos, Line& line) {
    const qsizetype size = data.size();
    bool inQuotes = false;
    line.equals = -1;
    line.start = pos;
    while (line.start < size && isSpace(data[line.start]))
        ++line.start;
    qsizetype i = line.start;
    while (i < size) {
        const char c = data[i++];
        if (c == '=') {
            if (!inQuotes && line.equals < 0)
                line.equals = i - 1;
        } else if (c == '\n' || c == '\r') {
            if (i == line.start + 1) {
                ++line.start;
            } else if (!inQuotes) {
                --i;
                break;
            }
        } else if (c == '\\') {
            if (i < size) {
                const char escaped = data[i++];
                if (i < size &&
                    ((escaped == '\n' && data[i] == '\r') || (escaped == '\r' && data[i] == '\n')))
                    ++i;
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ';') {
            if (i == line.start + 1) {
                while (i < size && data[i] != '\n' && data[i] != '\r')
                    ++i;
                while (i < size && isSpace(data[i]))
                    ++i;
                line.start = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
    }
    pos = i;
    line.end = i;
    return line.end > line.start;
}

QString unescapedName(QByteArrayView key) {
    // QSettings decodes each name on its own, as UTF-8 that may open with a
    // byte-order mark: a mark opening a name stands for no character.
    if (key.startsWith(kUtf8Mark))
        key = key.sliced(kUtf8Mark.size());
    QString name;
    for (qsizetype i = 0; i < key.size();) {
        if (key[i] == '\\') {
            name += QLatin1Char('/');
            ++i;
            continue;
        }
        const qsizetype digits = (key[i] == '%' && i + 1 < key.size() && key[i + 1] == 'U') ? 4 : 2;
        const qsizetype first = i + (digits == 4 ? 2 : 1);
        bool ok = key[i] == '%' && first + digits <= key.size();
        const uint code = ok ? key.sliced(first, digits).toUInt(&ok, 16) : 0;
        if (!ok) {
            name += QLatin1Char(key[i++]);
            continue;
        }
        name += QChar(char16_t(code));
        i = first + digits;
    }
    return name;
}

struct UnescapedValue {
    QString text;
    bool isList = false;
};

// The value's escapes undone; runs of plain bytes are file-system bytes.
// Unquoted commas make a list, which for this store is only "not text".
UnescapedValue unescapedValue(QByteArrayView raw) {
    UnescapedValue value;
    bool decodedAny = false;
    bool inQuotes = false;
    bool quoted = false;
    qsizetype keepFrom = 0;
    const auto chopTrailingSpaces = [&] {
        if (quoted)
            return;
        qsizetype n = value.text.size();
        while (n > keepFrom &&
               (value.text[n - 1] == QLatin1Char(' ') || value.text[n - 1] == QLatin1Char('\t')))
            --n;
        value.text.truncate(n);
    };
    qsizetype i = 0;
    const auto skipSpaces = [&] {
        while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t'))
            ++i;
        keepFrom = value.text.size();
    };
    skipSpaces();
    while (i < raw.size()) {
        const char c = raw[i];
        if (c == '\\') {
            if (++i >= raw.size())
                break;
            const char e = raw[i++];
            static const char kEscapes[] = "a\ab\bf\fn\nr\rt\tv\v\"\"?\?''\\\\";
            const char* found = nullptr;
            for (const char* p = kEscapes; *p; p += 2)
                if (*p == e)
                    found = p;
            if (found) {
                value.text += QLatin1Char(found[1]);
            } else if (e == 'x' || (e >= '0' && e <= '7')) {
                // As QSettings reads them: any number of digits, and "\\x"
                // without one stands for nothing.
                const int base = e == 'x' ? 16 : 8;
                uint code = e == 'x' ? 0 : uint(e - '0');
                int digits = e == 'x' ? 0 : 1;
                for (; i < raw.size() && hexDigit(raw[i]) >= 0 && hexDigit(raw[i]) < base; ++digits)
                    code = code * base + uint(hexDigit(raw[i++]));
                if (digits > 0)
                    value.text += QChar(char16_t(code));
            } else if (e == '\n' || e == '\r') {
                if (i < raw.size() && (raw[i] == '\n' || raw[i] == '\r') && raw[i] != e)
                    ++i;
            }
            keepFrom = value.text.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipSpaces();
        } else if (c == ',' && !inQuotes) {
            chopTrailingSpaces();
            value.isList = true;
            value.text.clear();
            quoted = false;
            ++i;
            skipSpaces();
        } else {
            qsizetype end = i + 1;
            while (end < raw.size() && raw[end] != '\\' && raw[end] != '"' && raw[end] != ',')
                ++end;
            // QSettings decodes a value's runs with one decoder, which takes
            // a byte-order mark opening the first of them for no character.
            QByteArrayView run = raw.sliced(i, end - i);
            if (!decodedAny && run.startsWith(kUtf8Mark))
                run = run.sliced(kUtf8Mark.size());
            decodedAny = true;
            value.text += textFromBytes(run);
            i = end;
        }
    }
    chopTrailingSpaces();
    return value;
}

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

// The parts of "@Size(1 2)" and its kind, split as QSettings splits them: at
// each space, and at each ')' (which normally comes only last).
qsizetype argumentCount(const QString& s, qsizetype open) {
    qsizetype count = 0;
    for (qsizetype i = open + 1; i < s.size(); ++i)
        if (s[i] == QLatin1Char(')') || s[i] == QLatin1Char(' '))
            ++count;
    return count;
}

StoredValue decodedVariant(const QString& s, qsizetype offset, QDataStream::Version version) {
    using Kind = StoredValue::Kind;
    QByteArray data = s.sliced(offset).toLatin1();
    QDataStream stream(&data, QIODevice::ReadOnly);
    stream.setVersion(version);
    QVariant decoded;
    stream >> decoded;
    if (decoded.typeId() == QMetaType::QString)
        return {Kind::Text, decoded.toString()};
    return {holdsNoData(decoded) ? Kind::Empty : Kind::Other, {}};
}

// The value's type as QSettings gives it: text, or the '@' forms it writes
// for other types. A form whose parts do not fit its type is text.
StoredValue storedValue(const UnescapedValue& value) {
    using Kind = StoredValue::Kind;
    if (value.isList)
        return {Kind::Other, {}};
    const QString& s = value.text;
    if (s.startsWith(QLatin1Char('@')) && s.endsWith(QLatin1Char(')'))) {
        if (s.startsWith(QLatin1String("@ByteArray(")))
            return {s.size() == 12 ? Kind::Empty : Kind::Other, {}};
        if (s.startsWith(QLatin1String("@String(")))
            return {Kind::Text, s.sliced(8).chopped(1)};
        if (s.startsWith(QLatin1String("@Variant(")))
            return decodedVariant(s, 9, QDataStream::Qt_4_0);
        if (s.startsWith(QLatin1String("@DateTime(")))
            return decodedVariant(s, 10, QDataStream::Qt_5_6);
        const std::pair<const char*, qsizetype> shapes[] = {{"@Rect(", 4}, {"@Size(", 2}, {"@Point(", 2}};
        for (const auto& [form, parts] : shapes)
            if (s.startsWith(QLatin1String(form)))
                return argumentCount(s, qsizetype(strlen(form)) - 1) == parts ? StoredValue{Kind::Other, {}}
                                                                              : StoredValue{Kind::Text, s};
        if (s == QLatin1String("@Invalid()"))
            return {Kind::Empty, {}};
    }
    if (s.startsWith(QLatin1String("@@")))
        return {Kind::Text, s.sliced(1)};
    return {Kind::Text, s};
}

// The text as QSettings would write it, except that carried bytes go out as
// the bytes they stand for instead of as replacement characters.
QByteArray escapedValue(const QString& text) {
    QByteArray raw = bytesFromText(text);
    if (text.startsWith(QLatin1Char('@')))
        raw.prepend('@');
    QByteArray out;
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    bool wroteRun = false;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        const auto byte = static_cast<unsigned char>(c);
        // A mark opening the first run would be read as no character.
        if (!wroteRun && QByteArrayView(raw).sliced(i).startsWith(kUtf8Mark)) {
            out += "\\xfeff";
            i += kUtf8Mark.size() - 1;
            escapeNextIfDigit = true;
            continue;
        }
        if (c == ';' || c == ',' || c == '=')
            needsQuotes = true;
        if (escapeNextIfDigit && hexDigit(c) >= 0) {
            out += "\\x" + QByteArray::number(byte, 16);
            continue;
        }
        escapeNextIfDigit = false;
        static const char kEscapes[] = "\aa\bb\ff\nn\rr\tt\vv\"\"\\\\";
        const char* found = nullptr;
        for (const char* p = kEscapes; *p; p += 2)
            if (*p == c)
                found = p;
        if (found) {
            out += '\\';
            out += found[1];
        } else if (byte == 0) {
            out += "\\0";
            escapeNextIfDigit = true;
        } else if (byte <= 0x1F) {
            out += "\\x" + QByteArray::number(byte, 16);
            escapeNextIfDigit = true;
        } else {
            out += c;
            wroteRun = true;
        }
    }
    if (needsQuotes || (!out.isEmpty() && (out.front() == ' ' || out.back() == ' ')))
        out = '"' + out + '"';
    return out;
}

} // namespace

IniText::IniText(QByteArray bytes) : bytes_(std::move(bytes)) {
    parse();
}

void IniText::parse() {
    entries_.clear();
    generalHeaderEnd_ = -1;
    bodyStart_ = bytes_.startsWith(kUtf8Mark) ? kUtf8Mark.size() : 0;
    bool inGeneral = true;
    qsizetype pos = bodyStart_;
    Line line;
    for (bool firstLine = true; nextLine(bytes_, pos, line); firstLine = false) {
        if (bytes_[line.start] == '[') {
            qsizetype close = bytes_.indexOf(']', line.start);
            if (close < 0 || close > line.end)
                close = line.end;
            const QByteArray section = bytes_.sliced(line.start + 1, close - line.start - 1).trimmed();
            inGeneral = section.compare("general", Qt::CaseInsensitive) == 0;
            if (inGeneral && generalHeaderEnd_ < 0)
                generalHeaderEnd_ = line.end;
            continue;
        }
        if (!inGeneral || line.equals < 0)
            continue;
        qsizetype keyEnd = line.equals;
        while (keyEnd > line.start && isSpace(bytes_[keyEnd - 1]))
            --keyEnd;
        // QSettings finds sections past the file's own mark, but reads the
        // names of a first line from the file's start: the mark, and the
        // spaces before the name on that line, belong to that name.
        qsizetype keyStart = line.start;
        if (firstLine && bodyStart_ > 0 &&
            std::all_of(bytes_.cbegin() + bodyStart_, bytes_.cbegin() + line.start,
                        [](char c) { return c != '\n' && c != '\r'; }))
            keyStart = 0;
        entries_.append({unescapedName(QByteArrayView(bytes_).sliced(keyStart, keyEnd - keyStart)),
                         line.start, line.equals + 1, line.end});
    }
}

std::optional<StoredValue> IniText::value(const QString& name) const {
    for (auto entry = entries_.crbegin(); entry != entries_.crend(); ++entry)
        if (entry->name.compare(name, Qt::CaseInsensitive) == 0)
            return storedValue(unescapedValue(
                QByteArrayView(bytes_).sliced(entry->valueStart, entry->lineEnd - entry->valueStart)));
    return std::nullopt;
}

bool operator==(const StoredValue& a, const StoredValue& b) {
    return a.kind == b.kind && a.text == b.text;
}

QList<QByteArray> IniText::changedTexts(const QString& name, const QString& text) const {
    const QByteArray lineEnd = bytes_.contains("\r\n") ? "\r\n" : "\n";
    const QByteArray value = escapedValue(text);
    QList<Entry> same;
    for (const Entry& entry : entries_)
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
            same.append(entry);
    if (!same.isEmpty()) {
        QByteArray changed = bytes_;
        // From the last, so that the earlier places stay where they are.
        for (qsizetype i = same.size() - 1; i > 0; --i) {
            qsizetype end = same[i].lineEnd;
            while (end < changed.size() && (changed[end] == '\r' || changed[end] == '\n') &&
                   end - same[i].lineEnd < lineEnd.size())
                ++end;
            changed.remove(same[i].lineStart, end - same[i].lineStart);
        }
        return {changed.replace(same[0].valueStart, same[0].lineEnd - same[0].valueStart, value)};
    }
    // A new name joins the end of [General]. Where a hand-edited last line
    // would take it in (no line end after a closing backslash or an open
    // quote), it goes before the first entry, or into a [General] of its own.
    const QByteArray line = name.toLatin1() + '=' + value;
    QList<QByteArray> candidates;
    if (!entries_.isEmpty()) {
        candidates.append(QByteArray(bytes_).insert(entries_.last().lineEnd, lineEnd + line));
        candidates.append(QByteArray(bytes_).insert(entries_.first().lineStart, line + lineEnd));
    } else if (generalHeaderEnd_ >= 0) {
        candidates.append(QByteArray(bytes_).insert(generalHeaderEnd_, lineEnd + line));
    }
    candidates.append(
        QByteArray(bytes_).insert(bodyStart_, "[General]" + lineEnd + line + lineEnd +
                                                  (bytes_.size() > bodyStart_ ? lineEnd : QByteArray())));
    return candidates;
}

bool IniText::readsAsChangeOf(const IniText& before, const QString& name, const QString& text) const {
    if (value(name) != StoredValue{StoredValue::Kind::Text, text})
        return false;
    for (const Entry& entry : before.entries_)
        if (entry.name.compare(name, Qt::CaseInsensitive) != 0 &&
            value(entry.name) != before.value(entry.name))
            return false;
    for (const Entry& entry : entries_)
        if (entry.name.compare(name, Qt::CaseInsensitive) != 0 && !before.value(entry.name))
            return false;
    return true;
}

bool IniText::setText(const QString& name, const QString& text) {
    for (QByteArray& candidate : changedTexts(name, text)) {
        IniText changed(std::move(candidate));
        if (changed.readsAsChangeOf(*this, name, text)) {
            *this = std::move(changed);
            return true;
        }
    }
    return false;
}

} // namespace ostrilo
