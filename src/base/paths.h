// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Every path here is the program's text for the file system's bytes (see
// name_text.h), so a name read from the disk reaches the same file again.

namespace ostrilo {

// Folder and name joined by exactly one separator, whatever the folder text
// already ends with: nothing is trimmed or normalised.
QString joinPath(const QString& folder, const QString& name);

// True when the file system can report on the path, file or folder alike;
// false for the empty text.
bool pathExists(const QString& path);

// True for an existing folder (or a link to one).
bool isFolder(const QString& path);

// True for a folder itself, never a link: what a rename cannot replace, and
// what a cleaner may walk into.
bool isRealFolder(const QString& path);

// Makes the folder the process's current directory, or raises EInOutError
// with the code of the failure table.
void changeDirectory(const QString& folder);

// The process's current directory, its bytes kept (see name_text.h).
// Empty when it can no longer be named (it was removed).
QString currentFolder();

// The I/O failure code for a failed change of folder with this errno.
int inOutCodeForErrno(int error);

// Folder names compared as the platform's file system compares them.
bool sameFolderName(const QString& a, const QString& b);

// True for a plain file (or a link to one) that this process may read.
bool isReadableFile(const QString& path);

} // namespace ostrilo
