// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Our INI reader and writer against QSettings: random settings written by
// one and read by the other must give the same values. The differences that
// remain on purpose are listed in settings/ini_text.h.
#include "base/name_text.h"
#include "settings/ini_text.h"
#include "support/qt_printers.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QSettings>
#include <QSize>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace ostrilo {

// Random settings go through one side and are read back by the other; a table of odd files then
// gets the same treatment. Both readings become StoredValue, where absent data and values of other
// types are told apart from text without being compared in detail. The bytes QSettings reads go
// through `theirs`, which puts them in a new file each time, and the random draws come from one
// seeded engine, so their order decides every later case. PrintTo stands in the outer namespace,
// where GoogleTest finds it by argument lookup, and its word list must follow the order of Kind.
void PrintTo(const StoredValue& value, std::ostream* os) {
    const char* kinds[] = {"text", "empty", "other"};
    *os << kinds[int(value.kind)] << " \"" << value.text.toStdString() << '"';
}

namespace {

using Kind = StoredValue::Kind;

// What QSettings gives, in the store's terms: text, a value of another type
// with no data (read as empty text), or a value of another type.
StoredValue asStored(const QVariant& value) {
    // Strings are settled first, so an empty string stays Text with empty text and never falls
    // through to Empty.
    if (value.typeId() == QMetaType::QString)
        return {Kind::Text, value.toString()};
    // QSettings gives an invalid QVariant both for a name it lacks and for `@Invalid()`, so a
    // caller that must tell these apart has to ask contains() as well.
    const bool noData = !value.isValid() || value.isNull() ||
                        (value.typeId() == QMetaType::QByteArray && value.toByteArray().isEmpty()) ||
                        (value.typeId() == QMetaType::QStringList && value.toStringList().isEmpty()) ||
                        (value.typeId() == QMetaType::QVariantList && value.toList().isEmpty());
    // Other carries no text, so `@Size(1 2)` and `@Rect(1 2 3 4)` give equal results: the tests
    // prove that both readers see something that is not text, not that they agree on its parts.
    return {noData ? Kind::Empty : Kind::Other, {}};
}

// Each draw moves the one engine on, so a draw added or moved changes all the cases after it.
class Random {
public:
    explicit Random(unsigned seed) : engine_(seed) {}

    // Both ends of the distribution are included, hence n - 1: below(16) gives 0 to 15. n must be
    // at least 1, so a caller picking from a list has to rule out an empty one first.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }

    // Pieces that meet every rule of the format: its specials, its escapes,
    // its '@' forms, control characters, characters past U+FFFF whose second
    // unit lies in the range that carries bytes; and, where asked, carried
    // bytes themselves.
    QString text(bool withCarriedBytes) {
        // The digits and "f" matter after a control character: `\x1` followed by a plain f would
        // read as the single character 1F. In UTF-16, U+1F480 is D83D DC80 and U+20080 is D840
        // DC80, so a reader that looks at the second unit alone takes it for a carried byte. NUL
        // is built from a QChar because a plain literal would end there.
        static const QString pieces[] = {"a",
                                         "Z",
                                         "0",
                                         "7",
                                         "f",
                                         " ",
                                         "\t",
                                         "\n",
                                         "\r",
                                         "\"",
                                         "\\",
                                         ";",
                                         ",",
                                         "=",
                                         "@",
                                         "@@",
                                         "(",
                                         ")",
                                         "@String(",
                                         "@Size(",
                                         "@Rect(",
                                         "@Point(",
                                         "@Variant(",
                                         "@Invalid()",
                                         "@ByteArray(",
                                         "%",
                                         "/",
                                         "[",
                                         "]",
                                         "#",
                                         QString(QChar(0)),
                                         "\x01",
                                         "\x1F",
                                         "\x7F",
                                         QStringLiteral("é"),
                                         QStringLiteral("あ"),
                                         QStringLiteral("表"),
                                         QStringLiteral("\U0001F480"),
                                         QStringLiteral("\U0001F495"),
                                         QStringLiteral("\U00020080"),
                                         QStringLiteral("\u00A0"),
                                         QStringLiteral("\uFEFF")};
        // None of these is whole UTF-8 by itself: a lone continuation byte, a byte UTF-8 never
        // uses, two bytes of a three-byte character and three of a four-byte one. Drawn in a row,
        // E3 81 and 82 spell あ, which is the case the last step of this method settles.
        static const QString carried[] = {textFromBytes("\x82"), textFromBytes("\xFF"),
                                          textFromBytes("\xE3\x81"), textFromBytes("\xF0\x9F\x92")};
        QString text;
        // Zero to nine pieces, so about one text in ten is empty. Where carried bytes are asked
        // for, one piece in six is such a byte sequence.
        for (int n = below(10); n > 0; --n)
            text += withCarriedBytes && below(6) == 0 ? carried[below(std::size(carried))]
                                                      : pieces[below(std::size(pieces))];
        // Carried bytes side by side may spell UTF-8; a name read from the
        // disk would hold that character instead.
        return textFromBytes(bytesFromText(text));
    }

    // Cases 12 to 15 fall to the default, which makes a quarter of the draws plain text besides
    // the lists that hold some. The type drawn here is not always the type read back, so callers
    // compare with what QSettings reads and not with this value.
    QVariant value() {
        switch (below(16)) {
        case 0:
            // A number goes to the file as bare digits and comes back from QSettings as text.
            return below(100000) - 50000;
        case 1:
            return QStringList();
        case 2:
            // A list of one string is written without a comma, so it reads back as a string; the
            // two strings of the next case stay a list.
            return QStringList{text(false)};
        case 3:
            return QStringList{text(false), text(false)};
        case 4:
            // The cut to at most three bytes may be empty or may split a character: あ is E3 81 82,
            // and a cut at two leaves E3 81.
            return QByteArray(text(false).toUtf8().left(below(4)));
        case 5:
            return QSize(below(9), below(9));
        case 6:
            return QRect(below(9), below(9), below(9), below(9));
        case 7:
            // The negated draw puts a minus sign inside the `@Point` form.
            return QPoint(below(9), -below(9));
        case 8:
            // Days stop at 28 so that the date is valid in every month.
            return QDateTime(QDate(2000 + below(30), 1 + below(12), 1 + below(28)), QTime(below(24), 0));
        case 9:
            return QVariant();
        case 10:
            return QVariantList{below(9), text(false)};
        case 11:
            return below(2) == 0;
        default:
            return text(false);
        }
    }

    // Names as the program's own: letters, digits and underscores, none two
    // that differ only in case (we match names without regard to it).
    QString name(std::set<QString>& taken) {
        static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";
        for (;;) {
            QString name;
            // One to five characters. sizeof counts the literal's closing NUL, so 64 - 1 leaves 63
            // characters and indexes 0 to 62; without the - 1 a NUL could get into a name.
            for (int n = 1 + below(5); n > 0; --n)
                name += QLatin1Char(letters[below(sizeof letters - 1)]);
            // The set keeps the upper-case form: after "Ab", a draw of "aB" is refused and drawn
            // again. The caller must pass the same set for all names of one file, or two of them
            // could mean one entry to our reader.
            if (taken.insert(name.toUpper()).second)
                return name;
        }
    }

private:
    std::mt19937 engine_;
};

class IniDifferentialTest : public testing::Test {
protected:
    // QSettings keeps the files it has read and takes a file whose size and
    // time look unchanged for the one it knows: every reading is of a new name.
    QString freshPath() { return dir_.filePath(QString::number(++files_) + ".ini"); }
    // The pointer is good only until the next call, which replaces the reader it points to. Take
    // what is needed from one reading before asking for another.
    QSettings* theirs(const QByteArray& bytes) {
        const QString path = freshPath();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        // QFile buffers what it writes, so the file is closed before QSettings opens it by name.
        file.close();
        reader_ = std::make_unique<QSettings>(path, QSettings::IniFormat);
        return reader_.get();
    }

    // GoogleTest makes a new fixture for each test, so each random test starts from this same seed
    // and does not depend on which tests ran before it.
    Random random{20261216};

private:
    QTemporaryDir dir_;
    int files_ = 0;
    // Declared after the folder and so destroyed before it: the last QSettings is gone when its
    // file is removed.
    std::unique_ptr<QSettings> reader_;
};

TEST_F(IniDifferentialTest, WhatQSettingsWritesWeRead) {
    for (int round = 0; round < 400; ++round) {
        std::set<QString> taken;
        QMap<QString, QVariant> written;
        const QString path = freshPath();
        {
            // The inner block ends the writer's life, and its destructor writes the file; read any
            // earlier, the file could be missing or incomplete.
            QSettings writer(path, QSettings::IniFormat);
            // At least one setting, so that there is a file to open below.
            for (int n = 1 + random.below(6); n > 0; --n) {
                const QString name = random.name(taken);
                written[name] = random.value();
                writer.setValue(name, written[name]);
            }
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const IniText ours(bytes);
        // The yardstick is QSettings' own reading of these bytes, not the values handed to
        // setValue, since a number or a one-string list changes type on the way through the file.
        QSettings* reader = theirs(bytes);
        for (auto it = written.cbegin(); it != written.cend(); ++it)
            EXPECT_EQ(ours.value(it.key()), asStored(reader->value(it.key())))
                << it.key().toStdString() << " in\n"
                << bytes.toStdString();
    }
}

TEST_F(IniDifferentialTest, WhatWeWriteQSettingsReads) {
    for (int round = 0; round < 400; ++round) {
        // Half the rounds change a file QSettings wrote.
        std::set<QString> taken;
        QStringList names;
        QByteArray start;
        if (random.below(2) == 0) {
            const QString path = freshPath();
            {
                QSettings writer(path, QSettings::IniFormat);
                // None to three settings; with none, the round starts from empty bytes just as the
                // other half of the rounds do.
                for (int n = random.below(4); n > 0; --n) {
                    names.append(random.name(taken));
                    writer.setValue(names.last(), random.value());
                }
            }
            // With nothing set, QSettings writes no file.
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                start = file.readAll();
        }
        IniText ours(start);
        QMap<QString, StoredValue> expected;
        QSet<QString> carrying;
        // What the starting file holds before any write of ours. Names never written below keep
        // this expectation, which is how a write that damages a neighbour shows up.
        for (const QString& name : names)
            expected[name] = asStored(theirs(start)->value(name));
        for (int n = 1 + random.below(4); n > 0; --n) {
            // About one write in three goes to a name already there and so replaces an entry
            // instead of adding one. The check for an empty list keeps below() from being called
            // with 0.
            const QString name = random.below(3) == 0 && !names.isEmpty() ? names[random.below(names.size())]
                                                                          : random.name(taken);
            const QString text = random.text(true);
            // Every text drawn here is one the file can hold, so a refusal is a failure, and the
            // test stops because the expectations would no longer match the file.
            ASSERT_TRUE(ours.setText(name, text)) << text.toStdString();
            // Carried bytes go to the file as themselves, which QSettings
            // reads as UTF-8: another text, but text, and no other value
            // disturbed.
            expected[name] = {Kind::Text, text};
            // The last write to a name decides: plain text written over carried bytes brings back
            // the full comparison.
            if (carriesRawBytes(text))
                carrying.insert(name);
            else
                carrying.remove(name);
            names.append(name);
            EXPECT_EQ(ours.value(name), (StoredValue{Kind::Text, text}));
        }
        // Read once after all the writes, so an early value spoiled by a later write is caught
        // too.
        QSettings* reader = theirs(ours.bytes());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const StoredValue read = asStored(reader->value(it.key()));
            if (carrying.contains(it.key()))
                EXPECT_EQ(read.kind, Kind::Text) << it.key().toStdString() << " in\n"
                                                 << ours.bytes().toStdString();
            else
                EXPECT_EQ(read, it.value()) << it.key().toStdString() << " in\n"
                                            << ours.bytes().toStdString();
        }
    }
}

// Files shrunk from hand edits and other tools, each read as QSettings reads
// it, and each still read so after a write of ours.
TEST_F(IniDifferentialTest, HandEditedFilesReadAsQSettingsReadsThem) {
    // Doubled backslashes put one backslash in the file, so the INI escapes reach the readers
    // unresolved. The byte-order marks stand in literals of their own because a C++ hex escape
    // takes all the hex digits after it, and the D of DLPATH would join the BF.
    const struct {
        const char* what;
        QByteArray file;
        const char* name;
    } table[] = {
        {"size without its parts", "0=@Size()", "0"},
        {"size with three parts", "S=@Size(1 2 3)", "S"},
        {"size", "S=@Size(1 2)", "S"},
        {"rect with two parts", "R=@Rect(1 2)", "R"},
        {"empty string form", "H=@String()", "H"},
        {"string form with NUL", "H=@String(a\\0b)", "H"},
        {"spaces after a comment", ";\n _=x", "_"},
        {"tab and a bracket after a comment", ";\n\t[\nDLPATH=x", "DLPATH"},
        {"quote after the section", "[General]\"", "SHPATH"},
        {"backslash at the end after a comment", ";\n\tDLPATH=\\", "DLPATH"},
        {"open quote at the end", "FONT=\"IPAGothic", "FONT"},
        {"backslash at the end", "DLPATH=C:\\dl\\", "DLPATH"},
        {"variant string", "V=@Variant(\\0\\0\\0\\n\\0\\0\\0\\x4\\0x\\0y)", "V"},
        {"date and time", "T=@DateTime(junk)", "T"},
        {"vertical tab before the equals sign", "DLPATH\v=/v", "DLPATH"},
        {"form feed and a space before the equals sign", "DLPATH\f =/f", "DLPATH"},
        {"vertical tab and form feed opening a line", "X=1\n\v\fDLPATH=/x", "DLPATH"},
        {"byte-order mark opening a later line",
         "X=1\n\xEF\xBB\xBF"
         "DLPATH=/m",
         "DLPATH"},
        {"two marks opening a later line",
         "X=1\n\xEF\xBB\xBF\xEF\xBB\xBF"
         "DLPATH=/m",
         "DLPATH"},
        {"mark opening a later section line", "X=1\n\xEF\xBB\xBF[Other]\nDLPATH=/m", "DLPATH"},
        {"two marks opening the file",
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "DLPATH=/m",
         "DLPATH"},
        {"mark and a space opening the file", "\xEF\xBB\xBF DLPATH=/m", "DLPATH"},
    };
    for (const auto& c : table) {
        IniText ours(c.file);
        // A missing name is nullopt, which differs from a name that is there with an empty value.
        // Each call to theirs() parses a new copy of the bytes.
        EXPECT_EQ(ours.value(c.name), theirs(c.file)->contains(c.name)
                                          ? std::optional(asStored(theirs(c.file)->value(c.name)))
                                          : std::nullopt)
            << c.what;
        const std::optional<StoredValue> before = ours.value(c.name);
        // A row named S gets both writes, the second on top of the first; a row about DLPATH gets
        // only SHPATH, because writing the name under test would replace the very entry that must
        // survive.
        for (const char* written : {"SHPATH", "DLPATH"}) {
            if (QLatin1String(written) == QLatin1String(c.name))
                continue;
            ASSERT_TRUE(ours.setText(written, "/written")) << c.what;
            QSettings* reader = theirs(ours.bytes());
            EXPECT_EQ(reader->value(written).toString(), "/written") << c.what << "\n"
                                                                     << ours.bytes().toStdString();
            EXPECT_EQ(ours.value(c.name), before) << c.what;
            // QSettings must still see the odd entry as it was before the write, and still miss it
            // if it was missing, so a new line may neither join the old one nor bring it to life.
            EXPECT_EQ(reader->contains(c.name) ? std::optional(asStored(reader->value(c.name)))
                                               : std::nullopt,
                      before)
                << c.what << "\n"
                << ours.bytes().toStdString();
        }
    }
}

} // namespace
} // namespace ostrilo
