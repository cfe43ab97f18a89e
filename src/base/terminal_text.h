// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

namespace ostrilo {

// A name as a terminal may print it. Names come from archives and folders
// that anyone could have made: a control character could move the cursor or
// start an escape sequence, a line break would split one file over two lines,
// a bidirectional override would show the rest of the line reversed. Each of
// those, and the backslash that marks them, is written as a visible escape,
// so that one name always stays one line and reads as what it is. Carried
// bytes are shown as displayText() shows them.
QString terminalText(QStringView name);

} // namespace ostrilo
