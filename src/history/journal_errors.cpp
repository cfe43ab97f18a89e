// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/exception.h"
#include "base/paths.h"
#include "history/journal_impl.h"

#include <QCoreApplication>
#include <cerrno>

namespace ostrilo {

// Gives the words shown to the user for a failed database, for a file that another copy is
// writing, and for a failed file operation, whose errno picks the message.
QString journalFailureText() {
    return QCoreApplication::translate("Journal", "履歴を読み書きできません");
}

QString busyText() {
    return QCoreApplication::translate("Journal", "別のOstriloがこのファイルに書き込んでいます");
}

QString fileErrorText(int error) {
    switch (error) {
    // A full disk, a file grown too large and a spent quota share one message.
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return inOutErrorMessage(101);
    case EROFS:
        return inOutErrorMessage(5);
    case EBADMSG:
        return QCoreApplication::translate("Journal", "保存しておいたファイルが壊れています");
    default:
        return inOutErrorMessage(inOutCodeForErrno(error));
    }
}

} // namespace ostrilo
