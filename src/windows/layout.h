#pragma once

#include <QLatin1String>

namespace ostrilo {

// Puts a control where its window's layout table says, under its name.
template <typename Control>
Control* place(Control* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(QLatin1String(name));
    control->setGeometry(left, top, width, height);
    return control;
}

} // namespace ostrilo
