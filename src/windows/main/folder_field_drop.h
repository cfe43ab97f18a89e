// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace ostrilo {

// Lets a folder field take one local folder dropped on it, its path set as
// if typed. Anything else that carries file addresses (files, several
// folders, remote addresses) is refused over the field, so that it neither
// lands as text nor reaches the window beneath; plain text is the field's own.
class FolderFieldDrop : public QObject {
public:
    using SetText = std::function<void(const QString&)>;

    // Watches `field`, and `editor` too when the field has a separate one.
    FolderFieldDrop(QWidget* field, QWidget* editor, SetText setText);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* field_;
    SetText setText_;
};

} // namespace ostrilo
