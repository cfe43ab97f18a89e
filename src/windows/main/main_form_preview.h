// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QAction;
class QString;

namespace ostrilo {

class TMainForm;

// Gives the main window its preview command "内容(&V)": in the menu bar
// before the history, on F3, and in the file list's context menu. It opens
// the archive at the file list's cursor in the preview window, and runs the
// extraction of that archive when the window's extract button ends it.
QAction* addPreviewCommand(TMainForm& form);

// The preview of the archive at the file list's cursor (or the first one
// selected); nothing happens while no file is selected.
void showPreviewOfSelected(TMainForm& form);

// The preview of an archive named by its path, wherever it is (dropped on
// the window with Alt held); its extract button runs the extraction of it.
void showPreviewOf(TMainForm& form, const QString& archive);

} // namespace ostrilo
