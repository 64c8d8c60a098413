#pragma once

#include <QString>
#include <QStringList>

namespace lcjxc {
class DataGrid;
}

namespace lcjxc::test {

// Whether a list's column is wide enough for `text` whole: its width in the
// list's font with an item's margins on both sides.
bool showsWhole(const DataGrid *grid, int column, const QString &text);

// What keeps a figure of a list out of sight as it stands on screen: a
// sideways scroll, a figure column (a number format or a sum) reaching past
// the list's edge, or one of its cells or its footer wider than the column.
// Each finding names the column by its caption; none when every figure
// shows whole.
QStringList hiddenFigures(const DataGrid *grid);

} // namespace lcjxc::test
