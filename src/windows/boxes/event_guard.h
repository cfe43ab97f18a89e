// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <utility>

namespace ostrilo {

// Runs one event handler. A failure that leaves it releases any mouse grab,
// is shown in the failure box, and the event loop goes on: nothing ever
// propagates into Qt.
void runGuarded(const std::function<void()>& handler) noexcept;

// Wraps a handler for connect(); the signal's arguments are not passed on.
template <typename Handler> auto guarded(Handler handler) {
    return [h = std::move(handler)]() { runGuarded(h); };
}

} // namespace ostrilo
