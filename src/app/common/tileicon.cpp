/*
 * Paints a square icon: a rounded tile shaded from a lighter top down to `color`, edged in a
 * darker shade, with one bold white character centred on it at 55% of the tile's size.
 */
#include "tileicon.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace lcjxc {

QIcon tileIcon(const QString &glyph, const QColor &color, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, size);
    gradient.setColorAt(0, color.lighter(135));
    gradient.setColorAt(1, color);
    QPainterPath path;
    // Inset by one pixel so the one-pixel edge stays inside the pixmap; corners round by a fifth
    // of the size, 9.6 pixels for the default 48.
    path.addRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 5.0, size / 5.0);
    p.fillPath(path, gradient);
    p.setPen(QPen(color.darker(130), 1));
    p.drawPath(path);
    QFont font = p.font();
    font.setPixelSize(int(size * 0.55));
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, glyph.left(1));
    p.end();
    return QIcon(pixmap);
}

} // namespace lcjxc
