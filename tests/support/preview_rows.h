// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "windows/preview/entry_contents_pane.h"
#include "windows/preview/preview_dlg.h"

#include <QSignalSpy>
#include <QTableView>
#include <gtest/gtest.h>

namespace ostrilo::test {

// Selects a row of the preview and waits until the pane has read and shown
// its entry, which it does on a thread of its own.
inline void selectPreviewRow(TPreviewDlg& dialog, int row) {
    QSignalSpy shown(dialog.Contents, &EntryContentsPane::entryShown);
    dialog.Entries->selectRow(row);
    ASSERT_TRUE(shown.wait(20000)) << "row " << row << " never shown";
}

} // namespace ostrilo::test
