// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

namespace ostrilo {

// The encodings a reader of an archive's text may choose from, by the names
// shown and taken by decodeText(): UTF-8, Shift_JIS, EUC-JP, ISO-2022-JP,
// UTF-16LE, UTF-16BE, windows-1252.
QList<QByteArray> offeredEncodings();

// The encoding of a text entry, told from its bytes, never from the locale:
// a byte-order mark first; UTF-16 without one when it decodes as a text
// would; then valid UTF-8 (ISO-2022-JP is valid UTF-8 too, and told by
// uchardet); then code page 932 or EUC-JP when the bytes keep to its rules
// of lead and trail bytes and every character is one it assigns (uchardet,
// or failing it what each reading holds, decides when both do); only then
// uchardet's guess. A text too short for uchardet to tell a Western
// encoding from Shift_JIS is taken as Shift_JIS, the encoding PostPet
// plug-ins were written in. Empty for data that is no text (NUL or other
// control bytes a text does not hold).
QByteArray detectEncoding(QByteArrayView bytes);

// The bytes decoded, with a byte-order mark dropped and every line end
// (CR LF, CR, LF) made LF. Nothing for an encoding Qt does not know.
// Shift_JIS is decoded as code page 932, as Windows wrote it.
std::optional<QString> decodeText(QByteArrayView bytes, const QByteArray& encoding);

} // namespace ostrilo
