// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/display_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace ostrilo {
namespace {

constexpr int kFaceNameBytes = 31;

int cp932Width(QChar c) {
    const char16_t u = c.unicode();
    // ASCII and half-width katakana (U+FF61 to U+FF9F) count one byte, the rest two.
    return (u < 0x80 || (u >= 0xFF61 && u <= 0xFF9F)) ? 1 : 2;
}

} // namespace

QString faceNameForControls(const QString& face) {
    int bytes = 0;
    qsizetype keep = 0;
    // A character that would pass the limit is left out whole: of 16 full-width characters (32
    // bytes), 15 stay (30 bytes).
    while (keep < face.size() && bytes + cp932Width(face[keep]) <= kFaceNameBytes)
        bytes += cp932Width(face[keep++]);
    return face.left(keep);
}

QString defaultDialogFace() {
    const QStringList installed = QFontDatabase::families();
    for (const QString& face :
         {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic")})
        if (installed.contains(face))
            return face;
    // Returned even though it is not installed, so callers always get a name.
    return QStringLiteral("ＭＳ Ｐゴシック");
}

} // namespace ostrilo
