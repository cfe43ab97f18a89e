// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extraction/archive_preview.h"

#include <QString>

namespace ostrilo {

// How the preview window and the terminal word a preview, so that both say
// the same thing.

// "おやつ", "部屋", "宝物", "ゲスト".
QString kindText(PluginKind kind);
// "新規", "同一", "置換".
QString changeText(WriteEffect::Change change);
// "3 番の解凍 2026/12/16 07:30:05 dog.zip", or that Ostrilo did not write it.
QString writerText(const WriteEffect& effect);
// "解凍できます", or the run's refusal with why.
QString verdictText(const ArchivePreview& preview);
// "1,234 バイト"
QString sizeText(const PreviewEntry& entry);

} // namespace ostrilo
