// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <initializer_list>

class QTableView;

namespace ostrilo {

// Sets a table of whole rows up as every list of rows in the program is:
// one row chosen at a time, nothing edited, Tab leaving the table, rows of
// one fixed height, the current row told to a screen reader as the table
// takes the focus. `columnWidths` are the layout's widths, widened where a
// column's header needs more room in the language shown. The model must be
// set first, for its headers to be measured.
void dressRowTable(QTableView* view, std::initializer_list<int> columnWidths);

} // namespace ostrilo
