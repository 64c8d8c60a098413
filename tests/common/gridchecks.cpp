#include "gridchecks.h"

#include "app/common/datagrid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

namespace lcjxc::test {

bool showsWhole(const DataGrid *grid, int column, const QString &text)
{
    const QTableView *view = grid->view();
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    return view->fontMetrics().horizontalAdvance(text) + margins <= grid->columnWidth(column);
}

QStringList hiddenFigures(const DataGrid *grid)
{
    QStringList found;
    const QTableView *view = grid->view();
    if (view->horizontalScrollBar()->maximum() > 0)
        found << QStringLiteral("the list scrolls sideways");
    const QHeaderView *header = view->horizontalHeader();
    const int shown = view->viewport()->width();
    // The footer cell's text stands 4 px in from the left and 5 px from the
    // right of its cell (GridFooterBar).
    const int footerMargins = 9;
    for (int c = 0; c < grid->columnCount(); ++c) {
        const GridColumn &column = grid->column(c);
        if (view->isColumnHidden(c) || !column.isNumeric())
            continue;
        const int left = header->sectionViewportPosition(c);
        if (left < 0 || left + grid->columnWidth(c) > shown)
            found << QStringLiteral("%1 reaches past the list's edge").arg(column.caption);
        for (int r = 0; r < grid->rowCount(); ++r) {
            if (!showsWhole(grid, c, grid->cellText(r, c)))
                found << QStringLiteral("%1 cuts %2").arg(column.caption, grid->cellText(r, c));
        }
        const QString footer = grid->footerText(c);
        if (grid->isFooterVisible() && !footer.isEmpty()
            && grid->footerBar()->fontMetrics().horizontalAdvance(footer) + footerMargins > grid->columnWidth(c))
            found << QStringLiteral("%1 cuts its footer %2").arg(column.caption, footer);
    }
    return found;
}

} // namespace lcjxc::test
