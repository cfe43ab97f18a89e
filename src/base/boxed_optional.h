// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <optional>
#include <utility>

namespace ostrilo {

// A value that may be missing, as std::optional, but held on the heap: a
// missing one takes the room of a pointer. For members that most of a
// large array's elements never have: the preview keeps two write effects
// for each of tens of thousands of entries, most of them no plug-ins, and
// inline the two took half of every entry's room (and the memory as many
// page faults as the listing).
template <typename T> class BoxedOptional {
public:
    BoxedOptional() = default;
    BoxedOptional(std::nullopt_t) {}
    BoxedOptional(std::optional<T> value) {
        if (value)
            value_ = std::make_unique<T>(std::move(*value));
    }
    BoxedOptional(const BoxedOptional& other) : value_(other ? std::make_unique<T>(*other) : nullptr) {}
    BoxedOptional(BoxedOptional&&) noexcept = default;
    BoxedOptional& operator=(BoxedOptional other) noexcept {
        value_ = std::move(other.value_);
        return *this;
    }

    bool has_value() const { return value_ != nullptr; }
    explicit operator bool() const { return has_value(); }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return value_.get(); }
    const T* operator->() const { return value_.get(); }

private:
    std::unique_ptr<T> value_;
};

} // namespace ostrilo
