/*
 * Registers Tahoma from the Wine font folder when it is present, and paints the program's icon: a
 * small grid sheet with axes and a red polyline.
 */
#include "app/ProgramLook.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace skribel {

void registerTahoma() {
    for (const char* file : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
        const QString path = QString::fromLatin1(file);
        // A missing file is skipped, and the id that addApplicationFont returns is not checked.
        if (QFileInfo::exists(path)) QFontDatabase::addApplicationFont(path);
    }
}

QIcon programIcon() {
    constexpr int kSize = 40;
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    painter.setBrush(Qt::white);
    // The 1.5 offsets put the 1-pixel border on pixel centres, so it stays crisp inside the
    // 40-pixel image.
    painter.drawRoundedRect(QRectF(1.5, 1.5, kSize - 3, kSize - 3), 4, 4);
    // Antialiasing is off for the grid so that its 1-pixel lines stay sharp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(192, 192, 192));
    // The grid lines fall at 7, 13, 19, 25 and 31. The black axes at x 19 and y 25 are drawn over
    // two of them.
    for (int i = 7; i < kSize - 3; i += 6) {
        painter.drawLine(i, 3, i, kSize - 4);
        painter.drawLine(3, i, kSize - 4, i);
    }
    painter.setPen(Qt::black);
    painter.drawLine(19, 3, 19, kSize - 4);
    painter.drawLine(3, 25, kSize - 4, 25);
    painter.setRenderHint(QPainter::Antialiasing);
    // Antialiasing is on again here, and round caps and joins smooth the 2.5-pixel red polyline.
    painter.setPen(QPen(QColor(255, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF polyline[] = {{7, 31}, {13, 13}, {25, 19}, {31, 7}};
    painter.drawPolyline(polyline, 4);
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

} // namespace skribel
