// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "command.h"

namespace unzip32 {

std::optional<std::vector<std::string>> splitCommand(std::string_view command) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < command.size()) {
        if (command[at] == ' ') {
            ++at;
            continue;
        }
        std::size_t end;
        if (command[at] == '"') {
            const std::size_t close = command.find('"', at + 1);
            if (close == std::string_view::npos)
                return std::nullopt;
            words.emplace_back(command.substr(at + 1, close - at - 1));
            end = close + 1;
            // "a"b would be one word made of two parts, and x"_"y.txt the
            // name x_y.txt: a quote that neither starts nor ends a word makes
            // the command mean something else than it reads.
            if (end < command.size() && command[end] != ' ')
                return std::nullopt;
        } else {
            end = command.find(' ', at);
            if (end == std::string_view::npos)
                end = command.size();
            const std::string_view word = command.substr(at, end - at);
            if (word.find('"') != std::string_view::npos)
                return std::nullopt;
            words.emplace_back(word);
        }
        at = end;
    }
    return words;
}

} // namespace unzip32
