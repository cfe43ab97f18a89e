// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace ostrilo {

// A write in place marks the file itself before its first byte changes: an
// extended attribute holding the old text and the new one, each with its
// digest. The mark moves with the file (a copy, an archive, a rename) and
// names nothing else, so it can only ever speak of the bytes beside it. It
// goes once the new text is on disk.

// Sets the mark, on disk before this returns. False when the file system
// takes no such attribute (or none that large): nothing is then marked.
bool setTornWriteMark(int fd, QByteArrayView old, QByteArrayView fresh);

// Removes the mark, the removal on disk before this returns; true when the
// file carries none afterwards.
bool dropTornWriteMark(int fd);

// The attribute's bytes as they stand, whoever set it; nothing without one.
std::optional<QByteArray> readTornWriteMark(int fd);

// What a file read beside its attribute holds. Where the attribute is a
// whole mark of ours and the file is exactly a byte-wise mix of its two
// texts holding neither whole (each byte the old text's or the new one's at
// that place, the size between theirs), a write was cut short: the text is
// the old one, and `torn` is set. In every other case, the file as it
// stands: written whole, or changed since by someone else.
struct MarkedText {
    QByteArray text;
    bool torn = false;
};
MarkedText settleMarkedText(const QByteArray& file, const std::optional<QByteArray>& mark);

// The same test on its own, for a record of both texts kept elsewhere.
bool isTornBetween(QByteArrayView file, QByteArrayView old, QByteArrayView fresh);

} // namespace ostrilo
