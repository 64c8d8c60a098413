/*
 * Gives each of the six pages a fixed colour and hands the drawing of the rounded tile to the
 * shared tileIcon helper.
 */
#include "moduleicons.h"

#include "app/common/tileicon.h"

namespace lcjxc::ModuleIcons {

QColor pageColor(int page)
{
    static const QColor colors[] = {
        QColor(0x2e, 0x7d, 0x32), QColor(0x15, 0x65, 0xc0), QColor(0xef, 0x6c, 0x00),
        QColor(0x6a, 0x1b, 0x9a), QColor(0x45, 0x5a, 0x64), QColor(0xc6, 0x28, 0x28),
    };
    // Out-of-range pages are clamped: page 0 gets page 1's colour and page 9 gets page 6's.
    return colors[qBound(1, page, 6) - 1];
}

QIcon tile(const QString &glyph, const QColor &color, int size) { return tileIcon(glyph, color, size); }

} // namespace lcjxc::ModuleIcons
