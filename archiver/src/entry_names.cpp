// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "entry_names.h"

#include <cerrno>
#include <deque>
#include <iconv.h>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace unzip32 {
namespace {

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length of the valid UTF-8 sequence at the start of text, or 0.
std::size_t utf8SequenceLength(std::string_view text) {
    const auto c = static_cast<unsigned char>(text[0]);
    std::size_t length;
    char32_t value;
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        value = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        value = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        value = c & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if (!isContinuation(next))
            return 0;
        value = (value << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    if (overlong || surrogate || value > 0x10FFFF)
        return 0;
    return length;
}

class Cp932Decoder {
public:
    Cp932Decoder() : cd_(::iconv_open("UTF-8", "CP932")) {}
    ~Cp932Decoder() {
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            ::iconv_close(cd_);
    }
    Cp932Decoder(const Cp932Decoder&) = delete;
    Cp932Decoder& operator=(const Cp932Decoder&) = delete;

    std::string decode(std::string_view raw) {
        std::string out;
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            out.assign(raw.size(), '_');
            return out;
        }
        // Three bytes of UTF-8 at most for each byte of code page 932.
        out.reserve(3 * raw.size());
        char buffer[256];
        char* in = const_cast<char*>(raw.data());
        std::size_t inLeft = raw.size();
        while (inLeft > 0) {
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            const std::size_t rc = ::iconv(cd_, &in, &inLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
                // An undecodable byte, or a lead byte cut off at the end.
                out.push_back('_');
                ++in;
                --inLeft;
                ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        // Grown by appending, a name would keep up to twice its length for
        // as long as the archive is listed.
        out.shrink_to_fit();
        return out;
    }

private:
    iconv_t cd_;
};

} // namespace

bool isValidUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = utf8SequenceLength(text);
        if (length == 0)
            return false;
        text.remove_prefix(length);
    }
    return true;
}

std::string decodeCp932(std::string_view raw) {
    thread_local Cp932Decoder decoder;
    return decoder.decode(raw);
}

std::string listedName(std::string_view raw, bool markedUtf8) {
    std::string name = (markedUtf8 || isValidUtf8(raw)) ? std::string(raw) : decodeCp932(raw);
    // A double quote goes as a space does: the command language cannot hold
    // one inside a word, so a name with one could never be asked for.
    for (char& c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F || byte == '"')
            c = '_';
    }
    return name;
}

std::vector<std::string> distinctNames(std::vector<std::string> names) {
    // The sets hold views of the names, never copies: a listing of a few
    // hundred megabytes would otherwise be held five times over. So the
    // names stay as they are until the end, and the made-up ones live apart.
    // Every name and file name the entries bring is reserved, so that a
    // made-up name never takes one an entry has of its own.
    // Each set is sized once for all the names, never rehashed as it fills.
    std::unordered_set<std::string_view> reservedNames, reservedFiles, takenNames, takenFiles;
    for (auto* set : {&reservedNames, &reservedFiles, &takenNames, &takenFiles})
        set->reserve(names.size());
    bool allDistinct = true;
    for (const std::string& name : names) {
        const bool newName = reservedNames.emplace(name).second;
        const std::string_view file = fileNameOf(name);
        const bool newFile = reservedFiles.emplace(file).second;
        allDistinct = allDistinct && newName && (newFile || file.empty());
    }
    // Then each name is the first of its kind, and stays as it is.
    if (allDistinct)
        return names;
    std::deque<std::string> madeUp;
    std::vector<std::pair<std::size_t, std::string*>> renamed;
    // Where the count of each file name's stem and extension goes on, so
    // that many entries of one name are told apart in one pass.
    std::unordered_map<std::string, unsigned> nextNumber;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        const std::string_view file = fileNameOf(name);
        if (!takenNames.contains(name) && (file.empty() || !takenFiles.contains(file))) {
            takenNames.insert(name);
            if (!file.empty())
                takenFiles.insert(file);
            continue;
        }
        const std::size_t folder = name.find_last_of("/\\");
        std::size_t dot = name.rfind('.');
        if (dot == std::string::npos || (folder != std::string::npos && dot <= folder + 1) || dot == 0)
            dot = name.size();
        std::string key(file.empty() ? std::string_view(name) : file);
        unsigned& number = nextNumber.try_emplace(std::move(key), 2).first->second;
        for (;; ++number) {
            std::string candidate = name.substr(0, dot) + "~" + std::to_string(number) + name.substr(dot);
            const std::string_view candidateFile = fileNameOf(candidate);
            if (reservedNames.contains(candidate) || takenNames.contains(candidate) ||
                (!candidateFile.empty() &&
                 (reservedFiles.contains(candidateFile) || takenFiles.contains(candidateFile))))
                continue;
            const std::string& kept = madeUp.emplace_back(std::move(candidate));
            takenNames.insert(kept);
            if (const std::string_view keptFile = fileNameOf(kept); !keptFile.empty())
                takenFiles.insert(keptFile);
            renamed.emplace_back(i, &madeUp.back());
            ++number;
            break;
        }
    }
    for (const auto& [index, name] : renamed)
        names[index] = std::move(*name);
    return names;
}

std::string_view fileNameOf(std::string_view listed) {
    if (listed.size() >= 2 && listed[1] == ':' &&
        ((listed[0] >= 'A' && listed[0] <= 'Z') || (listed[0] >= 'a' && listed[0] <= 'z')))
        listed.remove_prefix(2);
    const std::size_t separator = listed.find_last_of("/\\");
    if (separator != std::string_view::npos)
        listed.remove_prefix(separator + 1);
    if (listed == "." || listed == "..")
        return {};
    return listed;
}

} // namespace unzip32
