// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "extraction/text_encoding.h"

#include <QStringDecoder>
#include <algorithm>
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

// Code page 932 by its byte rules: ASCII and half-width kana stand alone; a
// lead byte of JIS X 0208, the NEC row or the IBM extensions is followed by
// a trail byte. The rows no Windows wrote (0x85, 0x86, 0xEB, 0xEC, 0xEF) and
// the user-defined ones (0xF0-0xF9) are no part of a readme.
bool followsCp932Rules(QByteArrayView bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80 || (c >= 0xA1 && c <= 0xDF))
            continue;
        const bool lead = (c >= 0x81 && c <= 0x84) || (c >= 0x87 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEA) ||
                          c == 0xED || c == 0xEE || (c >= 0xFA && c <= 0xFC);
        if (!lead || ++i == bytes.size())
            return false;
        const auto trail = static_cast<unsigned char>(bytes[i]);
        if (trail < 0x40 || trail == 0x7F || trail > 0xFC)
            return false;
    }
    return true;
}

// EUC-JP by its byte rules: ASCII alone; two bytes of 0xA1-0xFE for JIS X
// 0208 (the NEC and IBM rows included); 0x8E and a half-width kana; 0x8F and
// two bytes of JIS X 0212.
bool followsEucJpRules(QByteArrayView bytes) {
    const auto isHigh = [](unsigned char c) { return c >= 0xA1 && c <= 0xFE; };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80)
            continue;
        qsizetype more = 1;
        if (c == 0x8F)
            more = 2;
        else if (c != 0x8E && !isHigh(c))
            return false;
        if (bytes.size() - i <= more)
            return false;
        const auto first = static_cast<unsigned char>(bytes[i + 1]);
        if (c == 0x8E ? (first < 0xA1 || first > 0xDF) : !isHigh(first))
            return false;
        if (more == 2 && !isHigh(static_cast<unsigned char>(bytes[i + 2])))
            return false;
        i += more;
    }
    return true;
}

// Every pair the byte rules let through is also a character the decoder
// knows: no unassigned cell, no private-use character, no C1 control.
bool decodesCleanly(QByteArrayView bytes, const char* decoderName) {
    QStringDecoder decoder(decoderName);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x80 && u < 0xA0) || (u >= 0xE000 && u <= 0xF8FF) || u == 0xFFFD)
            return false;
    }
    return true;
}

// Bytes that keep to both encodings' rules hold none of code page 932's
// hiragana, katakana, symbols, box drawing or first-level kanji (their lead
// bytes break EUC-JP's rules): read as code page 932 they are half-width
// kana, IBM-extension kanji and second-level kanji. Second-level kanji
// without a single first-level one are EUC-JP's kana and kanji read wrong;
// half-width kana are either, and EUC-JP's reading tells: Japanese prose
// holds hiragana, and a line of box drawing or symbols no kanji, where
// half-width kana read as EUC-JP turn into unrelated kanji.
bool bothReadAsEucJp(QByteArrayView bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80 || (c >= 0xA1 && c <= 0xDF))
            continue;
        if (c == 0x8E || c == 0x8F || (c >= 0xE0 && c <= 0xEA))
            return true;
        ++i;
    }
    const QString text = QStringDecoder("EUC-JP").decode(bytes);
    const auto isHiragana = [](QChar c) { return c.unicode() >= 0x3041 && c.unicode() <= 0x3096; };
    const auto isKanji = [](QChar c) {
        return (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) ||
               (c.unicode() >= 0xF900 && c.unicode() <= 0xFAFF);
    };
    return std::any_of(text.cbegin(), text.cend(), isHiragana) ||
           std::none_of(text.cbegin(), text.cend(), isKanji);
}

// UTF-16 without its mark holds NUL bytes (in its line ends, at least) and
// so looks like data; it is a text when it decodes with no broken surrogate
// and no control a text would not hold, and mostly into the characters a
// readme is written in (ASCII, kana, CJK ideographs, full-width forms). Of
// the two byte orders, the one with more of them is taken.
QByteArray unmarkedUtf16(QByteArrayView bytes) {
    if (bytes.isEmpty() || bytes.size() % 2 != 0 || !bytes.contains('\0'))
        return {};
    QByteArray best;
    int bestScore = -1;
    for (const char* name : {"UTF-16LE", "UTF-16BE"}) {
        QStringDecoder decoder(name);
        const QString text = decoder.decode(bytes);
        if (decoder.hasError())
            continue;
        int score = 0;
        bool textLike = true;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if ((u < 0x20 && !isTextControl(static_cast<unsigned char>(u))) || (u >= 0x7F && u < 0xA0) ||
                u == 0xFFFE || u == 0xFFFF || (u >= 0xE000 && u <= 0xF8FF)) {
                textLike = false;
                break;
            }
            if (u < 0x80 || (u >= 0x3000 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) ||
                (u >= 0xFF00 && u <= 0xFFEF))
                ++score;
        }
        if (textLike && score * 2 >= text.size() && score > bestScore) {
            best = name;
            bestScore = score;
        }
    }
    return best;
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
    // UTF-16 holds NUL bytes; its mark tells it from data, or else that it
    // decodes as a text would.
    if (startsWith(bytes, "\xFF\xFE"))
        return "UTF-16LE";
    if (startsWith(bytes, "\xFE\xFF"))
        return "UTF-16BE";
    if (looksBinary(bytes))
        return unmarkedUtf16(bytes);
    const QByteArray guess = offeredName(uchardetGuess(bytes));
    // ISO-2022-JP is seven-bit, and so valid UTF-8 too.
    if (isUtf8(bytes))
        return guess == kIso2022Jp ? guess : kUtf8;
    // A text of Japanese plug-ins that keeps to a Japanese encoding's rules
    // is in it: uchardet took such texts for Greek or Thai once they had a
    // few dozen bytes beyond ASCII.
    const bool cp932 = followsCp932Rules(bytes) && decodesCleanly(bytes, "CP932");
    const bool eucJp = followsEucJpRules(bytes) && decodesCleanly(bytes, "EUC-JP");
    if (cp932 && eucJp) {
        if (guess == kShiftJis || guess == kEucJp)
            return guess;
        return bothReadAsEucJp(bytes) ? kEucJp : kShiftJis;
    }
    if (cp932)
        return kShiftJis;
    if (eucJp)
        return kEucJp;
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
