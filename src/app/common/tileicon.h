#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace lcjxc {

// A picture drawn by the program: a rounded tile in `color` carrying the
// first character of `glyph` in white, `size` pixels square. The main
// window's entries and the picture buttons of the hub windows use it.
QIcon tileIcon(const QString &glyph, const QColor &color, int size = 48);

} // namespace lcjxc
