#include "settings/ini_text.h"

#include "base/name_text.h"
#include "base/number.h"

#include <QDataStream>
#include <QIODevice>
#include <QVariant>

namespace ostrilo {
namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF");

struct Line {
    qsizetype start;
    qsizetype end;
    qsizetype equals;
};

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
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
            value.text += textFromBytes(raw.sliced(i, end - i));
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

StoredValue storedValue(const UnescapedValue& value) {
    using Kind = StoredValue::Kind;
    if (value.isList)
        return {Kind::Other, {}};
    const QString& s = value.text;
    if (s.startsWith(QLatin1String("@@")))
        return {Kind::Text, s.sliced(1)};
    if (!s.startsWith(QLatin1Char('@')) || !s.endsWith(QLatin1Char(')')))
        return {Kind::Text, s};
    if (s == QLatin1String("@Invalid()"))
        return {Kind::Empty, {}};
    if (s.startsWith(QLatin1String("@ByteArray(")))
        return {s.size() == 12 ? Kind::Empty : Kind::Other, {}};
    if (s.startsWith(QLatin1String("@Variant("))) {
        QByteArray data = s.sliced(9, s.size() - 10).toLatin1();
        QDataStream stream(&data, QIODevice::ReadOnly);
        stream.setVersion(QDataStream::Qt_4_0);
        QVariant decoded;
        stream >> decoded;
        if (decoded.typeId() == QMetaType::QString)
            return {Kind::Text, decoded.toString()};
        return {holdsNoData(decoded) ? Kind::Empty : Kind::Other, {}};
    }
    for (const char* other : {"@Rect(", "@Size(", "@Point(", "@DateTime("})
        if (s.startsWith(QLatin1String(other)))
            return {Kind::Other, {}};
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
    for (const char c : raw) {
        const auto byte = static_cast<unsigned char>(c);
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
    while (nextLine(bytes_, pos, line)) {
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
        while (keyEnd > line.start && (bytes_[keyEnd - 1] == ' ' || bytes_[keyEnd - 1] == '\t'))
            --keyEnd;
        entries_.append({unescapedName(QByteArrayView(bytes_).sliced(line.start, keyEnd - line.start)),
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

void IniText::setText(const QString& name, const QString& text) {
    const QByteArray lineEnd = bytes_.contains("\r\n") ? "\r\n" : "\n";
    const QByteArray value = escapedValue(text);
    QList<Entry> same;
    for (const Entry& entry : entries_)
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
            same.append(entry);
    if (same.isEmpty()) {
        const QByteArray line = name.toLatin1() + '=' + value;
        if (!entries_.isEmpty())
            bytes_.insert(entries_.last().lineEnd, lineEnd + line);
        else if (generalHeaderEnd_ >= 0)
            bytes_.insert(generalHeaderEnd_, lineEnd + line);
        else
            bytes_.insert(bodyStart_, "[General]" + lineEnd + line + lineEnd +
                                          (bytes_.size() > bodyStart_ ? lineEnd : QByteArray()));
    } else {
        // From the last, so that the earlier places stay where they are.
        for (qsizetype i = same.size() - 1; i > 0; --i) {
            qsizetype end = same[i].lineEnd;
            while (end < bytes_.size() && (bytes_[end] == '\r' || bytes_[end] == '\n') &&
                   end - same[i].lineEnd < lineEnd.size())
                ++end;
            bytes_.remove(same[i].lineStart, end - same[i].lineStart);
        }
        bytes_.replace(same[0].valueStart, same[0].lineEnd - same[0].valueStart, value);
    }
    parse();
}

} // namespace ostrilo
