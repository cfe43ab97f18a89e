// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/widgets/row_table.h"

#include "windows/widgets/current_item_focus.h"

#include <QHeaderView>
#include <QTableView>
#include <algorithm>

namespace ostrilo {
namespace {

// Gives a table view one shared look and behaviour. Selection, editing and drawing settings come
// first, then the row height, and last the columns, whose given widths are raised to what the
// model's headers need.
constexpr int kRowHeight = 18;

} // namespace

void dressRowTable(QTableView* view, std::initializer_list<int> columnWidths) {
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setTabKeyNavigation(false);
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideMiddle);
    view->verticalHeader()->hide();
    // Fixed rows and columns: the view never measures what it has not shown.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(kRowHeight);
    QHeaderView* header = view->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The header must have its final style and font before the size hints below are read, or they
    // would measure the text wrongly.
    header->ensurePolished();
    int column = 0;
    for (const int width : columnWidths) {
        // A given width of 40 under a header that needs 55 becomes 55.
        header->resizeSection(column, std::max(width, header->sectionSizeHint(column)));
        ++column;
    }
    header->setStretchLastSection(true);
    announceCurrentItemOnFocus(view);
}

} // namespace ostrilo
