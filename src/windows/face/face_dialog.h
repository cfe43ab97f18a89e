// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

class QListWidget;

namespace ostrilo {

// Chooses a typeface and nothing else: the scalable faces only, no size,
// style or effects.
class FaceDialog : public QDialog {
    Q_OBJECT
public:
    explicit FaceDialog(const QString& face, QWidget* parent = nullptr);

    QString face() const;
    QListWidget* faces() const { return faces_; }

private:
    QListWidget* faces_;
};

} // namespace ostrilo
