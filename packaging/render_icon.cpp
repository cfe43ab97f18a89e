// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Writes the program's own picture as the PNG icons of the desktop theme:
//   ostrilo-render-icon FOLDER  ->  FOLDER/16.png 32.png 48.png 256.png
// The picture is 32 x 32 pixel art: it is blown up by whole pixels first, so
// the larger sizes stay sharp and the smaller ones are scaled from that.
#include "windows/widgets/program_icon.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: ostrilo-render-icon FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QImage picture = ostrilo::programPixmap().toImage();
    const QImage large = picture.scaled(256, 256, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    for (const int size : {16, 32, 48, 256}) {
        const QImage icon = size == picture.width() ? picture
                            : size == large.width()
                                ? large
                                : large.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QString path = folder.filePath(QString::number(size) + QStringLiteral(".png"));
        if (!icon.save(path, "PNG")) {
            std::fprintf(stderr, "ostrilo-render-icon: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
