// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/widgets/program_icon.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace ostrilo {
namespace {

// The sixteen colours of the classic VGA palette.
QList<QRgb> vgaPalette() {
    return {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
            0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
}

// A parcel tied with a ribbon, an envelope tucked under it: a plug-in that
// arrived by mail, ready to be unpacked.
QImage drawPicture() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QColor(0x00, 0x00, 0x00));
    p.setBrush(QColor(0xFF, 0xFF, 0xFF));
    p.drawRect(2, 16, 22, 13);
    p.drawLine(2, 16, 13, 24);
    p.drawLine(24, 16, 13, 24);
    p.setBrush(QColor(0xFF, 0xFF, 0x00));
    p.drawRect(11, 6, 18, 16);
    p.fillRect(18, 7, 4, 15, QColor(0xFF, 0x00, 0x00));
    p.fillRect(12, 12, 17, 4, QColor(0xFF, 0x00, 0x00));
    p.setBrush(QColor(0xFF, 0x00, 0x00));
    p.drawEllipse(14, 2, 5, 5);
    p.drawEllipse(21, 2, 5, 5);
    p.end();
    return image;
}

} // namespace

QPixmap programPixmap() {
    static const QImage picture = [] {
        QImage image = drawPicture();
        const QImage mask = image.createAlphaMask();
        QImage indexed = image.convertToFormat(QImage::Format_Indexed8, vgaPalette(), Qt::ThresholdDither);
        QImage result = indexed.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < result.height(); ++y)
            for (int x = 0; x < result.width(); ++x)
                if (mask.pixelIndex(x, y) == 0)
                    result.setPixel(x, y, qRgba(0, 0, 0, 0));
        return result;
    }();
    return QPixmap::fromImage(picture);
}

QIcon programIcon() {
    return QIcon(programPixmap());
}

} // namespace ostrilo
