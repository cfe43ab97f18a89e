// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ostrilo {

// The four kinds of plug-in; the values are the items of the confirmation
// dialog's radio group.
enum class PluginKind { Snack = 0, Room = 1, Treasure = 2, Guest = 3 };

// The subfolder of the PostPet folder that each kind belongs in (UTF-8).
inline constexpr std::array<std::string_view, 4> KindFolders{"おやつ", "プラグインフォルダ",
                                                             "プラグインフォルダ", "エキストラゲスト"};

inline std::string_view kindFolder(PluginKind kind) {
    return KindFolders[static_cast<std::size_t>(kind)];
}

// How the listing spells multibyte characters: our library lists UTF-8; a
// listing in code page 932 has double-byte characters whose second byte may
// be that of "\".
enum class NameEncoding { Utf8, Cp932 };

// The last component of an entry name: after a drive letter and the last "/"
// or "\" that is a separator of its own, never the second byte of a
// double-byte character.
std::string_view lastPathComponent(std::string_view name, NameEncoding encoding = NameEncoding::Utf8);

// The proposal for one entry, with the two lines of the question.
struct KindGuess {
    PluginKind kind;
    std::string line1;
    std::string line2;
};

// No question for anything but ".pxr" (a guest) and ".pac" entries. A ".pac"
// whose name starts with "tzl" in any case is a treasure; otherwise its size
// decides: 10000 bytes or more a room, less a snack. The size word is
// converted only then, and a word that is no number raises EConvertError.
std::optional<KindGuess> GuessKind(std::string_view name, std::string_view sizeWord,
                                   NameEncoding encoding = NameEncoding::Utf8);

} // namespace ostrilo
