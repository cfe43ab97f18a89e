// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractItemView>
#include <QList>
#include <QStringList>

namespace ostrilo::test {

// What a table view shows, row by row, from the given column on.
inline QList<QStringList> cells(const QAbstractItemView* view, int fromColumn = 0) {
    QList<QStringList> rows;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList texts;
        for (int column = fromColumn; column < model->columnCount(); ++column)
            texts.append(model->index(row, column).data().toString());
        rows.append(texts);
    }
    return rows;
}

} // namespace ostrilo::test
