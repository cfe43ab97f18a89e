// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QComboBox;

namespace ostrilo {

// Makes a combo box's drop-down open at once however many items it holds and
// however long they are: every row is taken to be as high as the first, a row
// shows no more of its text than fits, and the list opens below the box at
// the box's width instead of being sized to its longest item, as the
// platform's own drop-down list is.
void fitForLongLists(QComboBox* box);

} // namespace ostrilo
