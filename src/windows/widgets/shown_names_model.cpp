// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/widgets/shown_names_model.h"

#include "base/name_text.h"

namespace ostrilo {

// Answers the display role with the readable form of the stored name, fetched through the edit
// role; other roles pass through unchanged.
QVariant ShownNamesModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::DisplayRole)
        return displayText(QStringListModel::data(index, Qt::EditRole).toString());
    return QStringListModel::data(index, role);
}

} // namespace ostrilo
