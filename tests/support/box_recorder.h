// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "support/qt_printers.h"
#include "windows/boxes/message_boxes.h"

#include <QList>

namespace ostrilo::test {

// Stands in for the on-screen boxes for the length of a test and keeps every
// request, in order.
class BoxRecorder {
public:
    BoxRecorder() {
        setBoxPresenter([this](const BoxRequest& request) {
            boxes.append(request);
            if (onBox)
                onBox(request);
        });
    }
    ~BoxRecorder() { setBoxPresenter({}); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    QStringList texts() const {
        QStringList result;
        for (const auto& box : boxes)
            result.append(box.text);
        return result;
    }

    QList<BoxRequest> boxes;
    std::function<void(const BoxRequest&)> onBox;
};

} // namespace ostrilo::test
