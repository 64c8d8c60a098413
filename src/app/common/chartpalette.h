#pragma once

#include <QColor>

#include <array>

namespace lcjxc {

// The twelve series colours every chart uses, in their fixed order.
inline const std::array<QColor, 12> &chartColors()
{
    static const std::array<QColor, 12> colors = {
        QColor(255, 0, 0),   QColor(0, 255, 0),   QColor(255, 255, 0), QColor(0, 0, 255),
        QColor(255, 0, 255), QColor(0, 255, 255), QColor(128, 0, 0),   QColor(0, 128, 0),
        QColor(128, 128, 0), QColor(0, 0, 128),   QColor(128, 0, 128), QColor(0, 128, 128),
    };
    return colors;
}

} // namespace lcjxc
