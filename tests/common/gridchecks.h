#pragma once

#include <QString>
#include <QStringList>

class QAbstractItemView;
class QColor;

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

// The cells of a list that show nothing as the list stands on screen: a
// cell holding text whose grab has no pixels that stand out from the cell's
// own background (text in the colour of what it is drawn on). Cells not
// wholly in sight are left out. Each finding reads "row R column C".
QStringList blankCells(QAbstractItemView *view);

// The colour most of a cell's pixels have on screen, grid lines aside.
QColor cellBackground(QAbstractItemView *view, int row, int column);

} // namespace lcjxc::test
