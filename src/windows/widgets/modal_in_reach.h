// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace ostrilo {

// A modal window minimised on its own leaves the windows it blocks on the
// screen with nothing to answer: they take no clicks, and a window manager
// that refuses to hand the focus on may never bring the modal window back.
// After this, a modal window is not minimised while a window it blocks is
// still shown: it comes back at once, and so it does when such a window is
// restored without it. Minimising the main window still takes its modal
// windows along. For the application object; a second call changes nothing.
void keepModalWindowsInReach();

} // namespace ostrilo
