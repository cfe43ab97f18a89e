// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QAbstractItemView;

namespace ostrilo {

// Each time the list takes the focus, tells a screen reader which of its
// items is the current one; Qt reports the list alone, and a reader then
// says how many items it holds but not where the user stands.
void announceCurrentItemOnFocus(QAbstractItemView* list);

} // namespace ostrilo
