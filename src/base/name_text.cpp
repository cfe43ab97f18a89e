// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/name_text.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace ostrilo {
namespace {

constexpr char16_t kFirstCarried = 0xDC80;
constexpr char16_t kLastCarried = 0xDCFF;
constexpr char16_t kMark = 0xFFFD;
constexpr const char* kCodePage = "CP932";

// A unit of the carried range stands for a byte only on its own: behind a
// high surrogate it is the second half of a character past U+FFFF (U+1F480
// and U+20080 end in such a unit).
bool isCarriedAt(QStringView text, qsizetype i) {
    const char16_t unit = text[i].unicode();
    return unit >= kFirstCarried && unit <= kLastCarried && (i == 0 || !text[i - 1].isHighSurrogate());
}

QChar carried(unsigned char byte) {
    return QChar(char16_t(0xDC00 + byte));
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Length of the well-formed UTF-8 sequence at `i`, or 0. Overlong forms,
// encoded surrogates and code points past U+10FFFF are not well formed, so a
// carried byte can never come back as decoded text.
qsizetype utf8SequenceLength(QByteArrayView bytes, qsizetype i) {
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    if (at(i + 1) < low || at(i + 1) > high)
        return 0;
    for (qsizetype k = 2; k < length; ++k)
        if (!isContinuation(at(i + k)))
            return 0;
    return length;
}

bool isCp932Lead(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool isCp932Trail(unsigned char byte) {
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

// Length of the code-page-932 unit at `i` by its shape alone, or 0 for a byte
// that starts none.
qsizetype cp932UnitLength(QByteArrayView bytes, qsizetype i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80 || (byte >= 0xA1 && byte <= 0xDF))
        return 1;
    if (isCp932Lead(byte) && i + 1 < bytes.size() && isCp932Trail(static_cast<unsigned char>(bytes[i + 1])))
        return 2;
    return 0;
}

// Decodes one unit, or gives nothing when the code page has no character
// for it.
std::optional<QString> decodeCp932Unit(QByteArrayView unit) {
    QStringDecoder decoder(kCodePage);
    QString text = decoder.decode(unit);
    if (decoder.hasError() || text.isEmpty() || text.contains(QChar(kMark)))
        return std::nullopt;
    return text;
}

} // namespace

QString textFromBytes(QByteArrayView bytes) {
    // QString::fromUtf8 drops a byte-order mark at the start of what it
    // decodes; in a name those are three bytes like any others.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text;
    text.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        const qsizetype length = utf8SequenceLength(bytes, i);
        if (length == 0) {
            text += carried(static_cast<unsigned char>(bytes[i]));
            ++i;
            continue;
        }
        // Runs of valid text go through Qt's decoder in one piece.
        qsizetype end = i + length;
        while (end < bytes.size()) {
            const qsizetype next = utf8SequenceLength(bytes, end);
            if (next == 0)
                break;
            end += next;
        }
        text += utf8.decode(bytes.sliced(i, end - i));
        i = end;
    }
    return text;
}

QByteArray bytesFromText(QStringView text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isCarriedAt(text, i))
            continue;
        bytes += text.sliced(start, i - start).toUtf8();
        bytes += static_cast<char>(text[i].unicode() - 0xDC00);
        start = i + 1;
    }
    bytes += text.sliced(start).toUtf8();
    return bytes;
}

QString textFromCp932(QByteArrayView bytes) {
    QString text;
    text.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        qsizetype end = i;
        while (end < bytes.size() && cp932UnitLength(bytes, end) != 0)
            end += cp932UnitLength(bytes, end);
        // A well-shaped run decodes in one piece unless it holds a pair the
        // code page leaves unassigned; then it goes unit by unit, the lead
        // byte of such a pair carried and its second byte read afresh.
        if (end > i) {
            if (std::optional<QString> whole = decodeCp932Unit(bytes.sliced(i, end - i))) {
                text += *whole;
                i = end;
                continue;
            }
            for (qsizetype length; i < bytes.size() && (length = cp932UnitLength(bytes, i)) != 0;
                 i += length) {
                std::optional<QString> unit = decodeCp932Unit(bytes.sliced(i, length));
                if (!unit)
                    break;
                text += *unit;
            }
            if (i == bytes.size())
                break;
        }
        text += carried(static_cast<unsigned char>(bytes[i]));
        ++i;
    }
    return text;
}

std::optional<QByteArray> cp932FromText(QStringView text) {
    if (carriesRawBytes(text))
        return std::nullopt;
    QStringEncoder encoder(kCodePage);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

bool carriesRawBytes(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (isCarriedAt(text, i))
            return true;
    return false;
}

QString displayText(QStringView text) {
    QString shown;
    shown.reserve(text.size());
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('/'), start);
        if (end < 0)
            end = text.size();
        const QStringView part = text.sliced(start, end - start);
        if (!carriesRawBytes(part)) {
            shown += part;
        } else {
            const QString decoded = textFromCp932(bytesFromText(part));
            if (!carriesRawBytes(decoded)) {
                shown += decoded;
            } else {
                for (qsizetype i = 0; i < part.size(); ++i)
                    shown += isCarriedAt(part, i) ? QChar(kMark) : part[i];
            }
        }
        if (end < text.size())
            shown += QLatin1Char('/');
        start = end + 1;
    }
    return shown;
}

} // namespace ostrilo
