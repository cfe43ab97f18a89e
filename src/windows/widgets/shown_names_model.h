// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringListModel>

namespace ostrilo {

// File names kept with their bytes (see name_text.h) and shown as the user
// should read them: the list's strings stay the names that open the files,
// only what is drawn and searched by typing is the readable form.
class ShownNamesModel : public QStringListModel {
public:
    using QStringListModel::QStringListModel;

    QVariant data(const QModelIndex& index, int role) const override;
};

} // namespace ostrilo
