// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <optional>
#include <sys/stat.h>

namespace ostrilo {

// The last release kept the old text of a write in place in the user's
// cache folder ("ostrilo/kept-" and 32 hex digits of the file's path, ".old")
// until the new text was on disk. A copy left there by a write cut short is
// honoured once, for the file it names by device, inode and mode, and only
// where that file is exactly a byte-wise mix of its old and new texts.

// The old text where the copy proves `text` (the file as read, `now` its
// state) torn by that write; nothing otherwise.
std::optional<QByteArray> lastReleaseTornText(const QByteArray& target, const struct stat& now,
                                              const QByteArray& text);

// Removes that copy, and its own side files a kill left: what the last
// release made in its cache folder by its own naming, nothing else.
void forgetLastReleaseCopy(const QByteArray& target);

} // namespace ostrilo
