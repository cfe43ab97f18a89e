// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QTableView>

namespace ostrilo {

class RunListModel;

// The list of runs. The model reads the runs a page at a time as the list is
// scrolled; Ctrl+End reads the rest at once, so that the oldest run is one
// keypress away however long the history is.
class RunListView : public QTableView {
    Q_OBJECT
public:
    RunListView(RunListModel* model, QWidget* parent);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
    RunListModel* model_;
};

} // namespace ostrilo
