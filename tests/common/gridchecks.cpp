#include "gridchecks.h"

#include "app/common/datagrid.h"

#include <QAbstractItemView>
#include <QColor>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <cstdlib>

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

namespace {

// A cell's pixels, two pixels in from its edges so that grid lines and the
// focus frame stay out.
QList<QRgb> cellPixels(const QImage &grab, const QRect &cell)
{
    QList<QRgb> out;
    const QRect inner = cell.adjusted(2, 2, -2, -2).intersected(grab.rect());
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
        for (int x = inner.left(); x <= inner.right(); ++x)
            out << grab.pixel(x, y);
    }
    return out;
}

QRgb mostCommon(const QList<QRgb> &pixels)
{
    QHash<QRgb, int> counts;
    QRgb best = 0;
    int bestCount = 0;
    for (QRgb p : pixels) {
        const int n = ++counts[p];
        if (n > bestCount) {
            best = p;
            bestCount = n;
        }
    }
    return best;
}

// Whether a pixel stands out from the background as text does: far enough
// in one channel that an eye tells them apart.
bool standsOut(QRgb pixel, QRgb background)
{
    constexpr int Apart = 80;
    return std::abs(qRed(pixel) - qRed(background)) >= Apart || std::abs(qGreen(pixel) - qGreen(background)) >= Apart
        || std::abs(qBlue(pixel) - qBlue(background)) >= Apart;
}

} // namespace

QStringList blankCells(QAbstractItemView *view)
{
    const QImage grab = view->viewport()->grab().toImage();
    const QAbstractItemModel *model = view->model();
    QStringList found;
    for (int r = 0; r < model->rowCount(); ++r) {
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex index = model->index(r, c);
            // Cells scrolled out of sight, wholly or in part, are left out.
            const QRect cell = view->visualRect(index);
            if (!grab.rect().contains(cell) || index.data().toString().trimmed().isEmpty())
                continue;
            const QList<QRgb> pixels = cellPixels(grab, cell);
            const QRgb background = mostCommon(pixels);
            const auto marks = std::count_if(pixels.begin(), pixels.end(),
                                             [background](QRgb p) { return standsOut(p, background); });
            // A character draws more than a few pixels.
            if (marks < 4)
                found << QStringLiteral("row %1 column %2").arg(r).arg(c);
        }
    }
    return found;
}

QColor cellBackground(QAbstractItemView *view, int row, int column)
{
    const QImage grab = view->viewport()->grab().toImage();
    return QColor::fromRgb(mostCommon(cellPixels(grab, view->visualRect(view->model()->index(row, column)))));
}

} // namespace lcjxc::test
