// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "extraction/plugin_kind.h"

#include "base/number.h"

#include <QCoreApplication>

namespace ostrilo {
namespace {

// The smallest size at which a .pac file counts as a room: 10000 is a room, 9999 a snack.
constexpr std::int32_t kRoomSize = 10000;

// The bytes that open a two-byte character in code page 932.
bool isCp932LeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The dot belongs to the result, and only the last one counts: "a.b.pac" gives ".pac". A name
// without a dot gives an empty extension.
std::string_view extensionOf(std::string_view component) {
    if (component == "." || component == "..")
        return {};
    const std::size_t dot = component.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : component.substr(dot);
}

// Folds only ASCII letters, so the result does not depend on the locale.
bool startsWithTzl(std::string_view name) {
    if (name.size() < 3)
        return false;
    for (std::size_t i = 0; i < 3; ++i) {
        char c = name[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != "tzl"[i])
            return false;
    }
    return true;
}

// Gives the untranslated source text, which question() translates when it is needed. Guest leaves
// the switch for the last return, so every path returns a label.
const char* guessLabel(PluginKind kind) {
    switch (kind) {
    case PluginKind::Snack:
        return QT_TRANSLATE_NOOP("PluginKind", "おやつ");
    case PluginKind::Room:
        return QT_TRANSLATE_NOOP("PluginKind", "部屋");
    case PluginKind::Treasure:
        return QT_TRANSLATE_NOOP("PluginKind", "宝物");
    case PluginKind::Guest:
        break;
    }
    return QT_TRANSLATE_NOOP("PluginKind", "エキストラゲスト");
}

// The translated template with `part` in place of its "%1", spliced as
// bytes: an entry name is kept exactly as the listing spells it.
std::string filledIn(const char* sourceText, std::string_view part) {
    std::string text = QCoreApplication::translate("PluginKind", sourceText).toStdString();
    // Replaces the first mark only, and once, so a "%1" within the entry name itself stays as it
    // is.
    if (const std::size_t at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, part);
    return text;
}

KindGuess question(std::string_view name, PluginKind kind) {
    const std::string label = QCoreApplication::translate("PluginKind", guessLabel(kind)).toStdString();
    return {kind, filledIn(QT_TRANSLATE_NOOP("PluginKind", "対象：%1は"), name),
            filledIn(QT_TRANSLATE_NOOP("PluginKind", "\"%1\"と思われます"), label)};
}

} // namespace

// A drive prefix such as "C:" is passed over and both slashes separate, so "C:a/b\\c.pac" gives
// "c.pac". In code page 932 the second byte of a character can equal a backslash: the byte after a
// lead byte is skipped, or 0x95 0x5C would be cut in half. A name ending in a separator gives an
// empty component.
std::string_view lastPathComponent(std::string_view name, NameEncoding encoding) {
    std::size_t start = name.size() >= 2 && name[1] == ':' ? 2 : 0;
    for (std::size_t i = start; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (encoding == NameEncoding::Cp932 && isCp932LeadByte(c) && i + 1 < name.size())
            ++i;
        else if (c == '/' || c == '\\')
            start = i + 1;
    }
    return name.substr(start);
}

std::optional<KindGuess> GuessKind(std::string_view name, std::string_view sizeWord, NameEncoding encoding) {
    const std::string_view extension = extensionOf(lastPathComponent(name, encoding));
    if (extension == ".pxr")
        return question(name, PluginKind::Guest);
    if (extension != ".pac")
        return std::nullopt;
    if (startsWithTzl(name))
        return question(name, PluginKind::Treasure);
    // The size is read only here, so a word that is no number throws for these .pac files but does
    // no harm to guests and treasures, decided above.
    return question(name, strToInt(sizeWord) >= kRoomSize ? PluginKind::Room : PluginKind::Snack);
}

} // namespace ostrilo
