// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <cstdio>

namespace ostrilo {

// Writes the text and flushes it. The error number when the stream did not
// take all of it (a full disk), else 0.
int writeText(std::FILE* file, const QString& text);

// "ostrilo: " and the message, on one line: a name after the message's first
// line goes through the terminal's rule.
void writeFailure(std::FILE* err, const QString& message);

// Writes the text, or says on `err` that the output could not be written:
// 0 or 1, as an exit status.
int writeOutput(std::FILE* out, std::FILE* err, const QString& text);

} // namespace ostrilo
