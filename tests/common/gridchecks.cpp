#include "gridchecks.h"

#include "app/common/datagrid.h"

#include <QStyle>
#include <QTableView>

namespace lcjxc::test {

bool showsWhole(const DataGrid *grid, int column, const QString &text)
{
    const QTableView *view = grid->view();
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    return view->fontMetrics().horizontalAdvance(text) + margins <= grid->columnWidth(column);
}

} // namespace lcjxc::test
