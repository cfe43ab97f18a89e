/*
 * Decides what a drag brings: a list of local files, or exactly one local folder, with an empty
 * result meaning the drop does not fit. The drop itself is taken only as a copy.
 */
#include "windows/dropped_paths.h"

#include "base/paths.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace ostrilo {

QStringList droppedFiles(const QMimeData* mime) {
    QStringList files;
    for (const QUrl& url : mime->urls()) {
        // One folder or non-local URL empties the whole answer, so no caller gets part of a drop.
        if (!url.isLocalFile() || QFileInfo(url.toLocalFile()).isDir())
            return {};
        files.append(url.toLocalFile());
    }
    return files;
}

QString droppedFolder(const QMimeData* mime) {
    const QList<QUrl> urls = mime->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile() || !isFolder(urls.front().toLocalFile()))
        return {};
    return urls.front().toLocalFile();
}

bool acceptAsCopy(QDropEvent* event) {
    if (!(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return false;
    }
    // Under a move, the source could delete its files afterwards.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

} // namespace ostrilo
