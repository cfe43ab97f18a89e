// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "extraction/text_encoding.h"

#include <QRandomGenerator>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

// A readme as plug-in authors wrote them: Japanese with some ASCII.
const QString kReadme = QStringLiteral("おやつプラグイン「ねこまんま」の説明書です。\n"
                                       "ポストペットのおやつフォルダに入れてください。\n"
                                       "作者：山田花子　配布は自由です。\n");

QByteArray encoded(const char* encoding, const QString& text) {
    QStringEncoder encoder(encoding);
    EXPECT_TRUE(encoder.isValid()) << encoding;
    return encoder.encode(text);
}

TEST(TextEncodingTest, DetectsAndDecodesEachEncoding) {
    struct Case {
        const char* what;
        QByteArray bytes;
        QByteArray detected; // empty: no text
        QString text;
    };
    const QString mixedEnds = QStringLiteral("一行目\r\n二行目\r三行目\n四行目");
    const Case table[] = {
        {"UTF-8", kReadme.toUtf8(), "UTF-8", kReadme},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + kReadme.toUtf8(), "UTF-8", kReadme},
        {"Shift_JIS", encoded("Shift_JIS", kReadme), "Shift_JIS", kReadme},
        // Characters only code page 932 has: a circled digit, a tilde that
        // Windows maps to the fullwidth one.
        {"code page 932", encoded("CP932", kReadme + QStringLiteral("①～")), "Shift_JIS",
         kReadme + QStringLiteral("①～")},
        {"EUC-JP", encoded("EUC-JP", kReadme), "EUC-JP", kReadme},
        {"ISO-2022-JP", encoded("ISO-2022-JP", kReadme), "ISO-2022-JP", kReadme},
        {"UTF-16LE with its mark", "\xFF\xFE" + encoded("UTF-16LE", kReadme), "UTF-16LE", kReadme},
        {"UTF-16BE with its mark", "\xFE\xFF" + encoded("UTF-16BE", kReadme), "UTF-16BE", kReadme},
        {"mixed line ends", encoded("Shift_JIS", mixedEnds), "Shift_JIS",
         QStringLiteral("一行目\n二行目\n三行目\n四行目")},
        {"plain ASCII", "readme\r\n", "UTF-8", "readme\n"},
        // Too short for uchardet to place: taken as the plug-ins' own.
        {"one Shift_JIS character", encoded("Shift_JIS", QStringLiteral("猫")), "Shift_JIS",
         QStringLiteral("猫")},
        {"an old editor's end-of-file mark", "end\r\n\x1A", "UTF-8", "end\n\x1A"},
        {"a bitmap", QByteArray("BM\x36\x00\x00\x00\x00\x00", 8) + QByteArray(64, '\xFF'), {}, {}},
        // No mark: taken by the byte order that reads as a text, with the
        // chooser at hand for the other.
        {"UTF-16LE without its mark", encoded("UTF-16LE", kReadme), "UTF-16LE", kReadme},
        {"UTF-16BE without its mark", encoded("UTF-16BE", kReadme), "UTF-16BE", kReadme},
        {"binary of an even size", QByteArray("\x00\x01\x02\x03\xFF\xFE\x00\x00", 8), {}, {}},
        {"control bytes", "text\x01\x02more", {}, {}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        const QByteArray encoding = detectEncoding(c.bytes);
        EXPECT_EQ(encoding, c.detected);
        if (!c.detected.isEmpty()) {
            EXPECT_EQ(decodeText(c.bytes, encoding), c.text);
        }
    }
}

TEST(TextEncodingTest, EveryOfferedEncodingDecodesAndAWrongChoiceStillShowsSomething) {
    const QByteArray shiftJis = encoded("Shift_JIS", kReadme);
    for (const QByteArray& encoding : offeredEncodings()) {
        SCOPED_TRACE(encoding.toStdString());
        const std::optional<QString> text = decodeText(shiftJis, encoding);
        ASSERT_TRUE(text);
        EXPECT_FALSE(text->isEmpty());
    }
    EXPECT_FALSE(decodeText(shiftJis, "no-such-encoding"));
}

// Pieces of readmes as plug-in authors wrote them, to be put together at
// random: prose, half-width kana, box drawing, the NEC row (circled digits,
// ㈱, №) and the IBM extensions (髙, 﨑, ⅰ), and ASCII between.
const QStringList kProse = {
    QStringLiteral("おやつプラグイン「ねこまんま」の説明書です。"),
    QStringLiteral("ポストペットのおやつフォルダに入れてください。"),
    QStringLiteral("作者：山田花子　配布・転載は自由です。"),
    QStringLiteral("不具合があればメールでお知らせください。"),
    QStringLiteral("このソフトを使って起きた損害には責任を負いかねます。"),
    QStringLiteral("部屋の模様替えを楽しんでね！"),
};
const QStringList kHalfWidth = {QStringLiteral("ｵﾔﾂﾌﾟﾗｸﾞｲﾝ"), QStringLiteral("ﾃﾞｰﾀﾌｧｲﾙ"),
                                QStringLiteral("ｲﾝｽﾄｰﾙ方法"), QStringLiteral("ｺﾞﾒﾝﾈ")};
const QStringList kBoxes = {QStringLiteral("┏━━━━━━━━┓"), QStringLiteral("┃　説明書　┃"),
                            QStringLiteral("┗━━━━━━━━┛"), QStringLiteral("├─────┤"),
                            QStringLiteral("■□◆◇●○★☆")};
const QStringList kNec = {QStringLiteral("①解凍する②入れる③起動する"), QStringLiteral("㈱ねこ工房"),
                          QStringLiteral("№１２"), QStringLiteral("約３０㌔の猫"), QStringLiteral("⑩まで")};
const QStringList kIbm = {QStringLiteral("髙橋"), QStringLiteral("山﨑"), QStringLiteral("ⅰ．ⅱ．ⅲ．"),
                          QStringLiteral("神戸の犾")};
const QStringList kAscii = {QStringLiteral("Version 1.02 (1999/08/15)"),
                            QStringLiteral("http://www.example.ne.jp/~neko/"),
                            QStringLiteral("mail: neko@example.ne.jp"), QStringLiteral("----------------")};

QString pickFrom(QRandomGenerator& random, const QStringList& pieces) {
    return pieces[random.bounded(int(pieces.size()))];
}

enum class Shape { Prose, Symbols, Short };

// One readme: a few lines of prose, each with some of the other pieces; or
// lines of the other pieces alone (a title box, a list of steps, a line of
// half-width kana), the readmes uchardet took for Greek or Cyrillic; or a
// word or two.
QString generatedReadme(QRandomGenerator& random, Shape shape) {
    if (shape == Shape::Short)
        return pickFrom(random, {QStringLiteral("猫"), QStringLiteral("説明"), QStringLiteral("①"),
                                 QStringLiteral("ｵﾔﾂ"), QStringLiteral("髙"), QStringLiteral("ねこ\r\n")});
    const QList<const QStringList*> others = {&kHalfWidth, &kBoxes, &kNec, &kIbm, &kAscii};
    QString text;
    const int lines = 2 + random.bounded(12);
    for (int i = 0; i < lines; ++i) {
        QString line = shape == Shape::Prose ? pickFrom(random, kProse) : QString();
        const int pieces = shape == Shape::Prose ? 1 : 1 + random.bounded(3);
        for (int j = 0; j < pieces; ++j)
            line += pickFrom(random, *others[random.bounded(int(others.size()))]) + QStringLiteral(" ");
        text += line.trimmed() + QStringLiteral("\r\n");
    }
    return text;
}

TEST(TextEncodingTest, GeneratedJapaneseReadmesAreReadInTheirOwnEncoding) {
    struct Encoding {
        const char* encoder;
        QByteArray detected;
    };
    const Encoding encodings[] = {{"CP932", "Shift_JIS"}, {"EUC-JP", "EUC-JP"}};
    QRandomGenerator random(20261218);
    for (int i = 0; i < 240; ++i) {
        const Encoding& encoding = encodings[i % 3 == 2 ? 1 : 0];
        // A short EUC-JP text without hiragana is also valid code page 932
        // and too short for any detector: only code page 932 is asked for.
        const Shape shape = i % 8 == 0 && encoding.detected == "Shift_JIS" ? Shape::Short
                            : i % 2 == 0                                   ? Shape::Symbols
                                                                           : Shape::Prose;
        const QString text = generatedReadme(random, shape);
        QStringEncoder encoder(encoding.encoder);
        const QByteArray bytes = encoder.encode(text);
        ASSERT_FALSE(encoder.hasError()) << text.toStdString();
        SCOPED_TRACE(encoding.encoder + (": " + text.toStdString()));
        EXPECT_EQ(detectEncoding(bytes), encoding.detected);
        QString expected = text;
        expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        EXPECT_EQ(decodeText(bytes, encoding.detected), expected);
    }
}

TEST(TextEncodingTest, WesternTextBreaksTheJapaneseRulesAndIsLeftToTheDetector) {
    // "é " is a code page 932 lead byte without its trail.
    const QString western = QStringLiteral("Café crème, naïve façade, über déjà vu. ").repeated(4);
    const QByteArray bytes = encoded("windows-1252", western);
    const QByteArray encoding = detectEncoding(bytes);
    EXPECT_NE(encoding, "Shift_JIS");
    EXPECT_NE(encoding, "EUC-JP");
    EXPECT_EQ(decodeText(bytes, encoding), western);
}

} // namespace
} // namespace ostrilo
