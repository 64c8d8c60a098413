#pragma once

#include <QString>

namespace lcjxc {
class DataGrid;
}

namespace lcjxc::test {

// Whether a list's column is wide enough for `text` whole: its width in the
// list's font with an item's margins on both sides.
bool showsWhole(const DataGrid *grid, int column, const QString &text);

} // namespace lcjxc::test
