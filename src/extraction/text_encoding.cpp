// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "extraction/text_encoding.h"

#include <QStringDecoder>
#include <memory>
#include <uchardet/uchardet.h>

namespace ostrilo {
namespace {

const QByteArray kUtf8 = "UTF-8";
const QByteArray kShiftJis = "Shift_JIS";
const QByteArray kEucJp = "EUC-JP";
const QByteArray kIso2022Jp = "ISO-2022-JP";
// Bytes beyond ASCII below which uchardet's guess of a non-Japanese encoding
// is not taken.
constexpr qsizetype kFewestToTell = 16;

bool startsWith(QByteArrayView bytes, QByteArrayView mark) {
    return bytes.size() >= mark.size() && bytes.first(mark.size()) == mark;
}

// Controls a text holds: tab, line ends, form feed, the escape of
// ISO-2022-JP and the end-of-file mark old editors left behind.
bool isTextControl(unsigned char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == 0x1B || c == 0x1A;
}

bool looksBinary(QByteArrayView bytes) {
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && !isTextControl(u)) || u == 0x7F)
            return true;
    }
    return false;
}

qsizetype nonAsciiCount(QByteArrayView bytes) {
    qsizetype count = 0;
    for (const char c : bytes)
        count += static_cast<unsigned char>(c) >= 0x80 ? 1 : 0;
    return count;
}

bool isUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringConverter::Utf8);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

struct UchardetDeleter {
    void operator()(uchardet_t detector) const { uchardet_delete(detector); }
};

QByteArray uchardetGuess(QByteArrayView bytes) {
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, UchardetDeleter> detector(uchardet_new());
    if (!detector || uchardet_handle_data(detector.get(), bytes.data(), std::size_t(bytes.size())) != 0)
        return {};
    uchardet_data_end(detector.get());
    return QByteArray(uchardet_get_charset(detector.get()));
}

// uchardet's name as the chooser shows it.
QByteArray offeredName(const QByteArray& detected) {
    const QByteArray upper = detected.toUpper();
    if (upper == "ASCII" || upper == "UTF-8")
        return kUtf8;
    for (const QByteArray& offered : offeredEncodings())
        if (offered.toUpper() == upper)
            return offered;
    return detected;
}

QByteArray decoderName(const QByteArray& encoding) {
    return encoding == kShiftJis ? QByteArray("CP932") : encoding;
}

} // namespace

QList<QByteArray> offeredEncodings() {
    return {kUtf8, kShiftJis, kEucJp, kIso2022Jp, "UTF-16LE", "UTF-16BE", "windows-1252"};
}

QByteArray detectEncoding(QByteArrayView bytes) {
    if (startsWith(bytes, "\xEF\xBB\xBF"))
        return kUtf8;
    // UTF-16 holds NUL bytes; only its mark tells it from data.
    if (startsWith(bytes, "\xFF\xFE"))
        return "UTF-16LE";
    if (startsWith(bytes, "\xFE\xFF"))
        return "UTF-16BE";
    if (looksBinary(bytes))
        return {};
    const QByteArray guess = offeredName(uchardetGuess(bytes));
    // ISO-2022-JP is seven-bit, and so valid UTF-8 too.
    if (isUtf8(bytes))
        return guess == kIso2022Jp ? guess : kUtf8;
    if (guess == kShiftJis || guess == kEucJp || guess == kIso2022Jp)
        return guess;
    // uchardet needs some text to tell one encoding from another; with less,
    // the plug-ins' own encoding is the better bet.
    if (!guess.isEmpty() && nonAsciiCount(bytes) >= kFewestToTell &&
        QStringDecoder(decoderName(guess).constData()).isValid())
        return guess;
    return kShiftJis;
}

std::optional<QString> decodeText(QByteArrayView bytes, const QByteArray& encoding) {
    QStringDecoder decoder(decoderName(encoding).constData());
    if (!decoder.isValid())
        return std::nullopt;
    // The byte-order mark is no part of the text: dropped here, whichever
    // decoder takes the rest.
    if (encoding == kUtf8 && startsWith(bytes, "\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    else if ((encoding == "UTF-16LE" && startsWith(bytes, "\xFF\xFE")) ||
             (encoding == "UTF-16BE" && startsWith(bytes, "\xFE\xFF")))
        bytes = bytes.sliced(2);
    QString text = decoder.decode(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace ostrilo
