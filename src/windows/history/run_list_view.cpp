// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/history/run_list_view.h"

#include "windows/history/run_list_model.h"

namespace ostrilo {

// Shows the runs of a RunListModel and has it read the rest when Ctrl+End is pressed.
RunListView::RunListView(RunListModel* model, QWidget* parent) : QTableView(parent), model_(model) {
    setModel(model);
}

QModelIndex RunListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    // Must come first: the base class looks for the last row among the rows the model holds now.
    if (cursorAction == MoveEnd && modifiers.testFlag(Qt::ControlModifier))
        model_->fetchAll();
    return QTableView::moveCursor(cursorAction, modifiers);
}

} // namespace ostrilo
