// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/terminal_text.h"

#include "base/name_text.h"

namespace ostrilo {
namespace {

// Rewrites a name so that control and direction characters come out as visible escapes.
// terminalText takes the display form of the name and walks it by code point, copying each one
// unless it is a backslash or needsEscape picks it; those go to appendEscape.
bool needsEscape(char32_t c) {
    return c < 0x20 || c == 0x7f || (c >= 0x80 && c <= 0x9f) // C0, DEL, C1
           || c == 0x061c || c == 0x200e || c == 0x200f      // bidirectional marks
           || (c >= 0x202a && c <= 0x202e)                   // embeddings, overrides
           || (c >= 0x2066 && c <= 0x2069)                   // isolates
           || c == 0x2028 || c == 0x2029                     // line and paragraph separators
           || c == 0xfeff;                                   // an invisible mark at a name's start
}

void appendEscape(QString& out, char32_t c) {
    switch (c) {
    case '\\':
        out += QLatin1String("\\\\");
        return;
    case '\n':
        out += QLatin1String("\\n");
        return;
    case '\r':
        out += QLatin1String("\\r");
        return;
    case '\t':
        out += QLatin1String("\\t");
        return;
    default:
        break;
    }
    if (c < 0x100)
        out += QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
    else
        out += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
}

} // namespace

QString terminalText(QStringView name) {
    const QString shown = displayText(name);
    QString out;
    out.reserve(shown.size());
    for (qsizetype i = 0; i < shown.size();) {
        char32_t c = shown.at(i).unicode();
        qsizetype length = 1;
        // A pair is read as one code point and copied as two units. A lone half stays a single
        // unit and is copied as it is, since needsEscape covers no surrogates.
        if (shown.at(i).isHighSurrogate() && i + 1 < shown.size() && shown.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(shown.at(i), shown.at(i + 1));
            length = 2;
        }
        // Without escaping the backslash, a name holding the two characters \n would print just
        // like one holding a line break.
        if (c == '\\' || needsEscape(c))
            appendEscape(out, c);
        else
            out.append(shown.constData() + i, length);
        i += length;
    }
    return out;
}

} // namespace ostrilo
