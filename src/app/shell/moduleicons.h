#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace lcjxc {

// The pictures of the navigator, toolbar and page entries: drawn by the
// program, a rounded tile in the page's colour carrying one character.
namespace ModuleIcons {

QIcon tile(const QString &glyph, const QColor &color, int size = 48);
QColor pageColor(int page);

} // namespace ModuleIcons
} // namespace lcjxc
