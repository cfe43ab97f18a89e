// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Stands in for a file manager when tools/screenshot.sh shows a drag over
// Ostrilo: a small window that starts dragging the files named on its
// command line as soon as it is pressed.
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QUrl>

namespace {

class DragSource : public QLabel {
public:
    explicit DragSource(const QList<QUrl>& files) : QLabel(QStringLiteral("drag me")), files_(files) {}

protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        mime->setUrls(files_);
        drag->setMimeData(mime);
        // A file manager offers both; the target chooses.
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    }

private:
    QList<QUrl> files_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QList<QUrl> files;
    for (const QString& path : QApplication::arguments().mid(1))
        files.append(QUrl::fromLocalFile(path));
    DragSource source(files);
    source.setWindowTitle(QStringLiteral("drag source"));
    source.setAlignment(Qt::AlignCenter);
    source.resize(120, 60);
    source.show();
    return QApplication::exec();
}
