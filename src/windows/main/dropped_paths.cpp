// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/main/dropped_paths.h"

#include "base/name_text.h"
#include "base/paths.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace ostrilo {
namespace {

// The path a file address on this machine stands for, its bytes kept: a
// name that is not UTF-8 arrives percent-encoded byte by byte. Empty for any
// other address.
QString localPath(const QUrl& url) {
    if (!url.isLocalFile() || !(url.host().isEmpty() || url.host() == QLatin1String("localhost")))
        return {};
    return textFromBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

} // namespace

QStringList droppedFiles(const QMimeData* mime) {
    QStringList files;
    for (const QUrl& url : mime->urls()) {
        const QString path = localPath(url);
        if (path.isEmpty() || isFolder(path))
            return {};
        files.append(path);
    }
    return files;
}

QString droppedFolder(const QMimeData* mime) {
    const QList<QUrl> urls = mime->urls();
    const QString path = urls.size() == 1 ? localPath(urls.front()) : QString();
    return isFolder(path) ? path : QString();
}

bool acceptAsCopy(QDropEvent* event) {
    if (!(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

} // namespace ostrilo
