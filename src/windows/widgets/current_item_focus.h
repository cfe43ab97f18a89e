// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QAbstractItemView;

namespace ostrilo {

// Each time the list or table takes the focus, tells a screen reader which
// of its items is the current one; Qt reports the list alone, and a reader
// then says how many items or rows it holds but not where the user stands.
// A reader speaks a table's whole row.
void announceCurrentItemOnFocus(QAbstractItemView* list);

} // namespace ostrilo
