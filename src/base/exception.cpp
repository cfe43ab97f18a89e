// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/exception.h"

#include <QCoreApplication>

namespace ostrilo {

Exception::Exception(QString message) : message_(std::move(message)), utf8_(message_.toStdString()) {}

EInOutError::EInOutError(int code) : Exception(inOutErrorMessage(code)), code_(code) {}

QString inOutErrorMessage(int code) {
    switch (code) {
    case 2:
        return QCoreApplication::translate("Failures", "ﾌｧｲﾙが見つかりません");
    case 3:
        return QCoreApplication::translate("Failures", "不正なﾌｧｲﾙ名です");
    case 4:
        return QCoreApplication::translate("Failures", "ｵｰﾌﾟﾝしたﾌｧｲﾙが多すぎます");
    case 5:
        return QCoreApplication::translate("Failures", "ﾌｧｲﾙへのｱｸｾｽが拒否されました");
    case 100:
        return QCoreApplication::translate("Failures", "ﾌｧｲﾙの末尾以降を読み込みました");
    case 101:
        return QCoreApplication::translate("Failures", "ﾃﾞｨｽｸがいっぱいです");
    case 106:
        return QCoreApplication::translate("Failures", "入力値が数値ではありません");
    default:
        return QCoreApplication::translate("Failures", "I/O ｴﾗｰ (%1)").arg(code);
    }
}

QString withFullStop(const QString& message) {
    // Every non-ASCII character sorts above '.', as the lead byte of a
    // double-byte character did, so Japanese endings gain the stop too.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

} // namespace ostrilo
