// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <functional>

namespace ostrilo {

class Exception;

inline const QString kAppTitle = QStringLiteral("Ostrilo");

enum class BoxIcon { None, Warning, Critical };

// Everything the three boxes put before the user.
struct BoxRequest {
    QString caption;
    BoxIcon icon;
    QString text;
};

// The one seam between the program and its boxes. By default a request is
// shown as an application-modal box and the call returns when it is closed;
// tests install a presenter of their own to observe or answer the boxes.
using BoxPresenter = std::function<void(const BoxRequest&)>;
void setBoxPresenter(BoxPresenter presenter);
void presentOnScreen(const BoxRequest& request);

void ShowError(const QString& text);
void ShowInfo(const QString& text);
void ShowFailure(const Exception& failure);

} // namespace ostrilo
