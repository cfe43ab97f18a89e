// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

namespace ostrilo {

// Shows whether a drag that is held over the window would be taken: the
// area is tinted with the selection colour while it would, and looks as it
// did before once the drag leaves, is dropped or would no longer be taken.
void showDropTarget(QWidget* area, bool taken);

} // namespace ostrilo
