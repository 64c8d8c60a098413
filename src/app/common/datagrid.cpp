/*
 * DataGrid is a QWidget that shows a caller's item model through a chain: the source model is
 * wrapped by a GridColumnsModel, which a GridSortProxy sorts and filters, and a GridView (a
 * QTableView) displays it. Below the view a GridFooterBar paints per-column figures (counts, sums,
 * fixed texts), and an optional GridBandBar above it paints captions that span column ranges; both
 * align their cells to the header's sections. Column widths come from the largest of the declared
 * width, a sampled measurement of cell texts and the footer text, unless the operator set a width,
 * which wins and can be stored in QSettings. One fill column takes the viewport's remaining width.
 * Footers are recomputed lazily: model changes mark them dirty and footerText/footerValue rebuild
 * them on demand. Row numbers passed to callers and signals are source rows, mapped through the
 * proxy.
 */
#include "datagrid.h"

#include "datagrid_p.h"
#include "messages.h"
#include "pagedquerymodel.h"
#include "engine/errors.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace lcjxc {

namespace {

// Rows measured at each end of a list when its columns fit their contents.
constexpr int SampleRows = 200;
// The widest a column grows for its cells, in characters of the grid's
// font: codes, numbers and names show whole, a long remark scrolls.
constexpr int WidestContentCharacters = 20;

// Returned for an out-of-range column; being static, the reference stays valid for the caller and
// holds a default-constructed GridColumn.
const GridColumn &noColumn()
{
    static const GridColumn none;
    return none;
}

} // namespace

// ---------------------------------------------------------------------------
// GridDelegate

void GridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // With a row colorizer the style no longer paints its selection highlight over the row; red
    // text marks the selected row instead.
    if (m_columns->hasColorizer() && (option->state & QStyle::State_Selected)) {
        option->state &= ~QStyle::State_Selected;
        option->palette.setColor(QPalette::Text, Qt::red);
        option->palette.setColor(QPalette::WindowText, Qt::red);
    }
}

// ---------------------------------------------------------------------------
// GridView

void GridView::keyPressEvent(QKeyEvent *event)
{
    // Only a bare Return/Enter, or one from the keypad, is taken; with Shift, Ctrl or another
    // modifier the key goes to QTableView as usual.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & ~Qt::KeypadModifier)) {
        if (onEnter)
            onEnter(currentIndex());
        // Accepted even without an onEnter handler, so QTableView never acts on a plain Enter.
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The index under the pointer is invalid when the double click lands below the last row; the
    // handler still receives it.
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableView::mouseDoubleClickEvent(event);
    if (onDoubleClick)
        onDoubleClick(index);
}

// ---------------------------------------------------------------------------
// GridFooterBar

GridFooterBar::GridFooterBar(DataGrid *grid, QTableView *view) : QWidget(grid), m_grid(grid), m_view(view)
{
    setObjectName(QStringLiteral("footer"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize GridFooterBar::sizeHint() const
{
    // One text line plus 8 px of padding; the width is nominal since the Expanding policy
    // stretches the bar.
    return {100, fontMetrics().height() + 8};
}

void GridFooterBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    const QHeaderView *header = m_view->horizontalHeader();
    // Header section positions are relative to the view's viewport, so this offset (viewport left
    // minus the bar's left, both in grid coordinates) lines footer cells up with the columns; the
    // clip keeps scrolled cells out of the strip left of the viewport.
    const int offset = m_view->viewport()->mapTo(m_grid, QPoint(0, 0)).x() - x();
    const QRect area = rect().adjusted(offset, 0, 0, 0);
    p.setClipRect(area);
    const QPen frame(palette().mid().color());
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        const int left = offset + header->sectionViewportPosition(c);
        const int width = header->sectionSize(c);
        // Skips cells wholly outside the clip, i.e. scrolled out of sight.
        if (left + width < area.left() || left > area.right())
            continue;
        const QRect cell(left, 1, width, height() - 2);
        p.setPen(frame);
        p.drawRect(cell.adjusted(1, 1, -2, -1));
        const QString text = m_grid->footerText(c);
        if (text.isEmpty())
            continue;
        const GridColumn &col = m_grid->column(c);
        Qt::Alignment align = Qt::AlignLeft;
        // A column's own horizontal alignment wins; otherwise sums and numeric columns align right
        // and everything else left.
        if (col.alignment & Qt::AlignHorizontal_Mask)
            align = col.alignment & Qt::AlignHorizontal_Mask;
        else if (col.footer.kind == GridFooter::Sum || col.isNumeric())
            align = Qt::AlignRight;
        p.setPen(palette().buttonText().color());
        const QRect textArea = cell.adjusted(4, 0, -5, 0);
        p.drawText(textArea, int(align | Qt::AlignVCenter), text);
        // Reports the width the text needs: its advance plus the cell's side margins (9 px) plus
        // 1, e.g. 60 px of text asks for 70; fitFooter widens the column later, never during this
        // paint.
        m_grid->fitFooter(c, fontMetrics().horizontalAdvance(text) + width - textArea.width() + 1);
    }
}

GridBandBar::GridBandBar(DataGrid *grid, QTableView *view) : QWidget(grid), m_grid(grid), m_view(view)
{
    setObjectName(QStringLiteral("bands"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize GridBandBar::sizeHint() const
{
    return {100, fontMetrics().height() + 8};
}

void GridBandBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    // Same viewport offset as the footer bar, so band cells never draw left of the viewport.
    const int offset = m_view->viewport()->mapTo(m_grid, QPoint(0, 0)).x() - x();
    p.setClipRect(rect().adjusted(offset, 0, 0, 0));
    for (int b = 0; b < m_grid->bands().size(); ++b) {
        // bandRect is in grid coordinates; shifting by -pos() puts it in the bar's own.
        const QRect band = m_grid->bandRect(b).translated(-pos());
        // Empty when the band bar is hidden or the band's column range is out of bounds or
        // reversed.
        if (band.isEmpty())
            continue;
        const QRect cell(band.left(), 1, band.width(), height() - 2);
        p.setPen(palette().mid().color());
        p.drawRect(cell.adjusted(1, 1, -2, -1));
        p.setPen(palette().buttonText().color());
        p.drawText(cell, int(Qt::AlignCenter), m_grid->bands().at(b).caption);
    }
}

// ---------------------------------------------------------------------------
// DataGrid

DataGrid::DataGrid(QWidget *parent) : QWidget(parent)
{
    // Chain: source model → m_columnsModel → m_proxy → view; the view never sees the source model
    // directly.
    m_columnsModel = new GridColumnsModel(this);
    m_proxy = new GridSortProxy(this);
    m_proxy->setSourceModel(m_columnsModel);
    // A model that reads its rows as they are shown sorts the whole list itself.
    m_proxy->setSortBySource([this](int column, Qt::SortOrder order) {
        auto *paged = qobject_cast<PagedQueryModel *>(m_source);
        // Returning false lets the proxy sort its rows itself; true, even after an engine error,
        // means the paged model owns the order and the proxy does no sorting.
        if (!paged)
            return false;
        try {
            // A negative column (indicator cleared) passes an empty field, i.e. no sort order.
            paged->sortByField(column < 0 ? QString() : this->column(column).field, order);
        } catch (const EngineError &e) {
            Messages::info(this, e.message());
        }
        return true;
    });

    auto *view = new GridView(this);
    m_view = view;
    m_view->setObjectName(QStringLiteral("view"));
    m_view->setModel(m_proxy);
    m_view->setItemDelegate(new GridDelegate(m_columnsModel, m_view));
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->setAlternatingRowColors(false);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed row height: one text line plus 6 px, which measureRows relies on when finding the rows
    // on screen.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->horizontalHeader()->setHighlightSections(false);
    // Starts unsorted; clearable lets a header click return to no sort, which reaches
    // setSortBySource as column -1.
    m_view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_view->horizontalHeader()->setSortIndicatorClearable(true);
    m_view->setSortingEnabled(true);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    // Focus given to the grid goes to the view, so keyboard handling works from the grid widget.
    setFocusProxy(m_view);

    m_footer = new GridFooterBar(this, m_view);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addWidget(m_footer);
    // Shown later by applyColumnLayout or setFooterText once some column needs a footer.
    m_footer->hide();

    view->onEnter = [this](const QModelIndex &index) {
        if (index.isValid())
            Q_EMIT rowActivated(m_proxy->mapToSource(index).row());
    };
    // doubleClicked fires for any double click, with -1 on empty space; rowActivated only when a
    // row was hit.
    view->onDoubleClick = [this](const QModelIndex &index) {
        const int row = index.isValid() ? m_proxy->mapToSource(index).row() : -1;
        Q_EMIT doubleClicked(row);
        if (row >= 0)
            Q_EMIT rowActivated(row);
    };

    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                const int row = current.isValid() ? m_proxy->mapToSource(current).row() : -1;
                // Compared by source row, so a re-sort that moves the same record to a new visual
                // row emits nothing.
                if (row != m_lastCurrent) {
                    m_lastCurrent = row;
                    Q_EMIT currentRowChanged(row);
                }
            });
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex index = m_view->indexAt(pos);
        QItemSelectionModel *selection = m_view->selectionModel();
        // A right click on a row already in a multi-selection only moves the current index, so the
        // menu acts on the whole selection; on any other row the selection becomes that row alone;
        // on empty space it stays as it was.
        if (index.isValid() && isMultiSelection() && selection->isRowSelected(index.row()))
            selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        else if (index.isValid())
            selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        if (m_contextMenu)
            m_contextMenu->exec(m_view->viewport()->mapToGlobal(pos));
    });

    // Footers follow every change of the rows shown; sorting alone changes none.
    connect(m_proxy, &QAbstractItemModel::modelReset, this, [this] {
        // Columns are hidden and measured before the current row is chosen, so the first row is
        // selected in the final layout.
        applyColumnLayout();
        onSourceChanged();
        // -2 matches no row, -1 included, so the current row set right after a reset is always
        // emitted.
        m_lastCurrent = -2;
        ensureCurrentRow();
    });
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, [this] {
        onSourceChanged();
        ensureCurrentRow();
    });
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, [this] {
        onSourceChanged();
        ensureCurrentRow();
    });
    // A data change can alter sums but not which rows exist, so the current row is left alone.
    connect(m_proxy, &QAbstractItemModel::dataChanged, this, &DataGrid::onSourceChanged);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, [this] {
        onSourceChanged();
        ensureCurrentRow();
    });
    connect(m_columnsModel, &GridColumnsModel::checkToggled, this,
            [this](int row, int column, bool checked) { Q_EMIT checkToggled(row, column, checked); });

    // The footer cells move with the columns.
    QHeaderView *header = m_view->horizontalHeader();
    auto repaintFooter = [this] {
        m_footer->update();
        if (m_bandBar)
            m_bandBar->update();
    };
    connect(header, &QHeaderView::sectionResized, this, [this, repaintFooter](int logical, int, int size) {
        repaintFooter();
        // The grid's own width changes run under m_applyingLayout and are neither stored nor
        // saved.
        if (m_applyingLayout)
            return;
        // The operator's width (or one set from code): kept from now on.
        if (logical >= 0 && logical < columnCount() && size > 0) {
            // Keyed by field name, not index, so the width follows the column through setColumns
            // calls; fillWidth then gives the fill column what room is left.
            m_userWidths.insert(columnKey(logical), size);
            saveWidths();
            fillWidth();
        }
    });
    connect(header, &QHeaderView::sectionMoved, this, repaintFooter);
    connect(header, &QHeaderView::geometriesChanged, this, repaintFooter);
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaintFooter);

    // Rows that come later widen their columns as the first ones did.
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { widenToRows(first, last); });
    connect(m_proxy, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                // Only the changed rows are measured, through widenToRows' sampling.
                widenToRows(topLeft.row(), bottomRight.row());
            });
    // Viewport resize and show events let the fill column track the visible width (see
    // eventFilter).
    m_view->viewport()->installEventFilter(this);
}

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    // The event is not consumed; the viewport still handles it.
    if (watched == m_view->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        fillWidth();
    return QWidget::eventFilter(watched, event);
}

DataGrid::~DataGrid() = default;

void DataGrid::setBands(const QList<GridBand> &bands)
{
    m_bands = bands;
    // The band bar is created on first use and inserted above the view, at layout index 0; an
    // empty list only hides it.
    if (!m_bandBar) {
        m_bandBar = new GridBandBar(this, m_view);
        static_cast<QVBoxLayout *>(layout())->insertWidget(0, m_bandBar);
    }
    m_bandBar->setVisible(!bands.isEmpty());
    m_bandBar->update();
}

void DataGrid::setColumns(const QList<GridColumn> &columns)
{
    // These caches are indexed by column position and become stale with new columns; m_userWidths
    // stays since it is keyed by field.
    m_fixedFooterTexts.clear();
    m_contentWidths.clear();
    m_footerWidths.clear();
    // Stored widths load before the model reset so the reset's layout already uses them.
    loadStoredWidths(columns);
    m_columnsModel->setColumns(columns);
    // setColumns resets the model, which lays the columns out again.
}

QRect DataGrid::bandRect(int band) const
{
    if (!m_bandBar || m_bandBar->isHidden() || band < 0 || band >= m_bands.size())
        return {};
    const GridBand &b = m_bands.at(band);
    const QHeaderView *header = m_view->horizontalHeader();
    // E.g. first 2, last 4: the rect runs from column 2's left edge to column 4's right edge, in
    // grid coordinates.
    if (b.first < 0 || b.last >= header->count() || b.first > b.last)
        return {};
    const int offset = m_view->viewport()->mapTo(this, QPoint(0, 0)).x();
    const int left = offset + header->sectionViewportPosition(b.first);
    const int right = offset + header->sectionViewportPosition(b.last) + header->sectionSize(b.last);
    return {left, m_bandBar->y(), right - left, m_bandBar->height()};
}

QList<GridColumn> DataGrid::columns() const
{
    return m_columnsModel->columns();
}

int DataGrid::columnCount() const
{
    return int(m_columnsModel->columns().size());
}

const GridColumn &DataGrid::column(int column) const
{
    const auto &cols = m_columnsModel->columns();
    // Out-of-range columns, including -1 from columnOf, read as an empty column.
    if (column < 0 || column >= cols.size())
        return noColumn();
    return cols.at(column);
}

int DataGrid::columnOf(const QString &field) const
{
    const auto &cols = m_columnsModel->columns();
    for (int i = 0; i < cols.size(); ++i) {
        // Case-insensitive; the first match wins and -1 means no column has the field.
        if (cols.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void DataGrid::setColumnVisible(int column, bool visible)
{
    if (column < 0 || column >= columnCount())
        return;
    m_columnsModel->columnRef(column).visible = visible;
    // Guards the resize setColumnHidden causes so it is not taken as the operator's width.
    m_applyingLayout = true;
    m_view->setColumnHidden(column, !visible);
    m_applyingLayout = false;
    // A newly shown column has no measured width yet; its rows are sampled before layout.
    if (visible)
        measureRows(0, rowCount() - 1);
    layoutColumns();
    m_footer->update();
}

void DataGrid::setColumnCaption(int column, const QString &caption)
{
    if (column < 0 || column >= columnCount())
        return;
    m_columnsModel->columnRef(column).caption = caption;
    m_columnsModel->columnChanged(column);
    // An empty range (0..-1) measures no cells, but measureRows still takes the header's size
    // hint, so a longer caption widens the column.
    widenToRows(0, -1); // the caption alone
}

void DataGrid::setModel(QAbstractItemModel *model)
{
    // Kept so sorting and footers can tell whether the source is a PagedQueryModel.
    m_source = model;
    m_columnsModel->setSource(model);
}

int DataGrid::rowCount() const
{
    return m_proxy->rowCount();
}

int DataGrid::sourceRowAt(int visualRow) const
{
    // -1 for rows outside the shown, filtered list.
    if (visualRow < 0 || visualRow >= m_proxy->rowCount())
        return -1;
    return m_proxy->mapToSource(m_proxy->index(visualRow, 0)).row();
}

int DataGrid::visualRowOf(int sourceRow) const
{
    // -1 for an unknown source row; a row hidden by the filter also maps to -1 through
    // mapFromSource.
    if (sourceRow < 0 || sourceRow >= m_columnsModel->rowCount())
        return -1;
    return m_proxy->mapFromSource(m_columnsModel->index(sourceRow, 0)).row();
}

int DataGrid::currentSourceRow() const
{
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid())
        return -1;
    return m_proxy->mapToSource(current).row();
}

bool DataGrid::selectSourceRow(int sourceRow)
{
    const int visual = visualRowOf(sourceRow);
    if (visual < 0)
        return false;
    int column = 0;
    // The current index goes on the first visible column (or the last column if all before it are
    // hidden), so it never sits in a hidden cell.
    while (column < columnCount() - 1 && m_view->isColumnHidden(column))
        ++column;
    const QModelIndex index = m_proxy->index(visual, column);
    m_view->selectionModel()->setCurrentIndex(index,
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(index);
    return true;
}

void DataGrid::setMultiSelection(bool enabled)
{
    m_view->setSelectionMode(enabled ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    // Leaving multi-selection keeps only the current row selected.
    if (!enabled && m_view->currentIndex().isValid())
        selectSourceRow(currentSourceRow());
}

bool DataGrid::isMultiSelection() const
{
    return m_view->selectionMode() == QAbstractItemView::ExtendedSelection;
}

QList<int> DataGrid::selectedSourceRows() const
{
    // In single mode the current row stands for the selection, even if no row is visibly selected.
    if (!isMultiSelection()) {
        const int current = currentSourceRow();
        return current < 0 ? QList<int>() : QList<int>{current};
    }
    QList<int> visual;
    for (const QModelIndex &index : m_view->selectionModel()->selectedRows())
        visual << index.row();
    // Sorted by visual position, so rows come back in the order shown, not in source order.
    std::sort(visual.begin(), visual.end());
    QList<int> rows;
    for (int v : std::as_const(visual))
        rows << sourceRowAt(v);
    return rows;
}

QVariant DataGrid::cellValue(int visualRow, int column) const
{
    const int row = sourceRowAt(visualRow);
    return row < 0 ? QVariant() : m_columnsModel->rawValue(row, column);
}

QString DataGrid::cellText(int visualRow, int column) const
{
    const int row = sourceRowAt(visualRow);
    // A row-number column shows the visual position plus one, so numbering follows the sort and
    // filter; visual row 0 reads "1".
    if (row >= 0 && column >= 0 && column < columnCount() && this->column(column).isRowNumber)
        return QString::number(visualRow + 1);
    return row < 0 ? QString() : m_columnsModel->displayText(row, column);
}

void DataGrid::setRowFilter(std::function<bool(int)> accept)
{
    m_proxy->setAccept(std::move(accept));
    refilter();
}

void DataGrid::refilter()
{
    m_proxy->refilter();
    // Filtering changes the rows summed; the current row may have been filtered out, so one is
    // chosen again.
    markFootersDirty();
    ensureCurrentRow();
}

void DataGrid::sortBy(int column, Qt::SortOrder order)
{
    m_view->sortByColumn(column, order);
}

void DataGrid::setSortingEnabled(bool enabled)
{
    m_view->setSortingEnabled(enabled);
}

void DataGrid::setFooterVisible(bool visible)
{
    // Remembered so applyColumnLayout and setFooterText do not show a footer the caller hid.
    m_footerForcedHidden = !visible;
    m_footer->setVisible(visible);
}

bool DataGrid::isFooterVisible() const
{
    // isHidden reflects the explicit state even before the grid itself is shown, unlike isVisible.
    return !m_footer->isHidden();
}

QWidget *DataGrid::footerBar() const
{
    return m_footer;
}

void DataGrid::markFootersDirty()
{
    // Only marks; the figures are rebuilt when footerText or footerValue is next read, e.g. during
    // the footer's paint.
    m_footersDirty = true;
    m_footer->update();
    Q_EMIT footersChanged();
}

void DataGrid::onSourceChanged()
{
    markFootersDirty();
}

void DataGrid::recomputeFooters() const
{
    // Const with cached members: repeated reads between changes cost nothing.
    if (!m_footersDirty)
        return;
    m_footersDirty = false;
    const auto &cols = m_columnsModel->columns();
    m_footerValues = QList<Money>(cols.size());
    m_footerTexts = QStringList(cols.size(), QString());
    const int shown = m_proxy->rowCount();
    // A model that reads its rows as they are shown gives the figures of
    // every row, read or not (unless a row filter hides some).
    const auto *paged = qobject_cast<const PagedQueryModel *>(m_source);
    // With a row filter the paged model's totals would count hidden rows, so the shown rows are
    // summed instead.
    if (m_proxy->hasAccept())
        paged = nullptr;
    for (int c = 0; c < cols.size(); ++c) {
        const GridColumn &col = cols.at(c);
        switch (col.footer.kind) {
        case GridFooter::None:
            break;
        case GridFooter::Text:
            // A Text footer shows its format string as it stands.
            m_footerTexts[c] = col.footer.format;
            break;
        case GridFooter::Count:
            // A paged model counts every row of the query, not just those read so far.
            m_footerValues[c] = Money::fromWhole(paged ? paged->totalCount() : shown);
            m_footerTexts[c] = formatNumber(m_footerValues[c], col.footer.format);
            break;
        case GridFooter::Sum: {
            Money total;
            if (paged) {
                total = paged->total(col.field);
            } else {
                for (int r = 0; r < shown; ++r) {
                    // Visual rows are mapped to source rows because rawValue reads by source row.
                    const int source = m_proxy->mapToSource(m_proxy->index(r, 0)).row();
                    total += Money::fromVariant(m_columnsModel->rawValue(source, c));
                }
            }
            m_footerValues[c] = total;
            // Pattern choice: the footer's own format, else the column's format, else
            // NumberPattern::Plain.
            const QString pattern = !col.footer.format.isEmpty() ? col.footer.format
                                    : !col.format.isEmpty()      ? col.format
                                                                 : NumberPattern::Plain;
            m_footerTexts[c] = formatNumber(total, pattern);
            break;
        }
        }
        // A fixed text replaces only the shown text; m_footerValues keeps the computed figure, so
        // footerValue still returns it.
        if (m_fixedFooterTexts.contains(c))
            m_footerTexts[c] = m_fixedFooterTexts.value(c);
    }
}

Money DataGrid::footerValue(int column) const
{
    recomputeFooters();
    return m_footerValues.value(column);
}

Money DataGrid::footerValue(const QString &field) const
{
    // An unknown field gives column -1, and value(-1) returns a default Money.
    return footerValue(columnOf(field));
}

QString DataGrid::footerText(int column) const
{
    recomputeFooters();
    return m_footerTexts.value(column);
}

void DataGrid::setFooterText(int column, const QString &text)
{
    if (column < 0 || column >= columnCount())
        return;
    m_fixedFooterTexts.insert(column, text);
    // Fixed text makes the footer needed, unless the caller hid it with setFooterVisible(false).
    if (!m_footerForcedHidden)
        m_footer->show();
    markFootersDirty();
}

void DataGrid::setRowColorizer(std::function<QColor(int)> colorOf)
{
    // A copy is kept here before the function is moved into the columns model.
    m_colorizer = colorOf;
    m_columnsModel->setColorizer(std::move(colorOf));
    m_view->viewport()->update();
}

QColor DataGrid::rowColor(int sourceRow) const
{
    return m_columnsModel->rowColor(sourceRow);
}

void DataGrid::ensureCurrentRow()
{
    // An empty list emits -1 once, guarded by m_lastCurrent; a list with a current row is left as
    // it is.
    if (m_view->currentIndex().isValid() || m_proxy->rowCount() == 0) {
        if (m_proxy->rowCount() == 0 && m_lastCurrent != -1) {
            m_lastCurrent = -1;
            Q_EMIT currentRowChanged(-1);
        }
        return;
    }
    // Otherwise the first row on screen becomes current.
    selectSourceRow(sourceRowAt(0));
}

void DataGrid::applyColumnLayout()
{
    const auto &cols = m_columnsModel->columns();
    // Fixed footer texts alone are enough to show the footer bar.
    bool anyFooter = !m_fixedFooterTexts.isEmpty();
    m_applyingLayout = true;
    for (int c = 0; c < cols.size(); ++c) {
        m_view->setColumnHidden(c, !cols.at(c).visible);
        anyFooter = anyFooter || cols.at(c).footer.kind != GridFooter::None;
    }
    m_applyingLayout = false;
    // Content widths start again from zero, so a new row set can give narrower columns than the
    // last one.
    m_contentWidths = QList<int>(cols.size(), 0);
    measureRows(0, m_proxy->rowCount() - 1);
    layoutColumns();
    if (!m_footerForcedHidden)
        m_footer->setVisible(anyFooter);
    m_footer->update();
}

// The rows measured: the first and the last SampleRows of `first`..`last`
// and those on screen among them, so that a long list costs no more than
// a short one.
void DataGrid::measureRows(int first, int last)
{
    const auto &cols = m_columnsModel->columns();
    if (m_contentWidths.size() != cols.size())
        m_contentWidths.resize(cols.size());
    first = std::max(first, 0);
    // Clamped to the shown rows; an empty list or reversed range measures no cells.
    last = std::min(last, m_proxy->rowCount() - 1);
    QList<int> rows;
    if (first <= last) {
        const auto take = [&](int from, int to) {
            for (int r = std::max(from, first); r <= std::min(to, last); ++r)
                rows << r;
        };
        // E.g. 1000 rows, 0..999: rows 0-199 and 800-999, plus those on screen such as 350-370.
        take(first, first + SampleRows - 1);
        take(last - SampleRows + 1, last);
        // rowAt(0) is -1 when no row is at the top of the viewport, e.g. before the view is laid
        // out.
        const int top = m_view->rowAt(0);
        if (top >= 0) {
            const int bottom = m_view->rowAt(m_view->viewport()->height() - 1);
            // A bottom of -1 means the rows end above the viewport's bottom; up to SampleRows from
            // the top are taken, clamped to last.
            take(top, bottom < 0 ? top + SampleRows - 1 : bottom);
        }
        std::sort(rows.begin(), rows.end());
        // The samples can overlap; each row is measured once.
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    }

    const QStyle *style = m_view->style();
    const QFont font = m_view->font();
    // Widths go through the m_textWidths cache, keyed by font and text.
    const auto textWidth = [this, &font](const QString &text) { return m_textWidths.width(font, text); };
    // An item's text margins on both sides, the grid line and a pixel for
    // the rounding of the text's width.
    const int margins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1)
                        + (m_view->showGrid() ? 1 : 0) + 1;
    // The cap is the width of one wide CJK character times WidestContentCharacters.
    const int widest = textWidth(QStringLiteral("中")) * WidestContentCharacters;
    QList<int> cells(cols.size(), 0);
    QList<int> measured;
    for (int c = 0; c < cols.size(); ++c) {
        // Hidden columns and check-box columns are not measured by text.
        if (!m_view->isColumnHidden(c) && !cols.at(c).isCheckBox)
            measured << c;
    }
    for (const int r : std::as_const(rows)) {
        const int source = m_proxy->mapToSource(m_proxy->index(r, 0)).row();
        for (const int c : std::as_const(measured)) {
            const QString text =
                cols.at(c).isRowNumber ? QString::number(r + 1) : m_columnsModel->displayText(source, c);
            if (!text.isEmpty())
                cells[c] = std::max(cells.at(c), textWidth(text) + margins);
        }
    }
    const QHeaderView *header = m_view->horizontalHeader();
    const int checkBox = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_view) + margins;
    for (int c = 0; c < cols.size(); ++c) {
        if (m_view->isColumnHidden(c))
            continue;
        const int content = cols.at(c).isCheckBox ? checkBox : std::min(cells.at(c), widest);
        // Widths only grow: the previous width, the caption's size hint and the capped content;
        // e.g. cells 300 px with a cap of 260 and a hint of 80 give 260.
        m_contentWidths[c] = std::max({m_contentWidths.at(c), header->sectionSizeHint(c), content});
    }
}

// A footer figure wider than its cell widens its column once painting is
// over, and keeps it so while the columns stay the same.
void DataGrid::fitFooter(int column, int width)
{
    // Only a wider figure than the one already recorded is taken, so repaints stop queuing
    // relayouts.
    if (column < 0 || column >= columnCount() || width <= m_footerWidths.value(column))
        return;
    if (m_footerWidths.size() <= column)
        m_footerWidths.resize(columnCount());
    m_footerWidths[column] = width;
    // Queued so column widths change after painting ends, not inside paintEvent; the flag keeps at
    // most one call pending.
    if (width > m_view->columnWidth(column) && !m_footerLayoutQueued) {
        m_footerLayoutQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_footerLayoutQueued = false;
                layoutColumns();
            },
            Qt::QueuedConnection);
    }
}

void DataGrid::widenToRows(int first, int last)
{
    if (m_contentWidths.size() != columnCount())
        return; // not laid out yet: the reset measures every column
    const QList<int> before = m_contentWidths;
    measureRows(first, last);
    // Relayout only when some column actually grew.
    if (m_contentWidths != before)
        layoutColumns();
}

int DataGrid::naturalWidth(int column) const
{
    const auto user = m_userWidths.constFind(columnKey(column));
    // The operator's width wins over the declared, content and footer widths.
    if (user != m_userWidths.cend())
        return *user;
    return std::max({this->column(column).width, m_contentWidths.value(column), m_footerWidths.value(column)});
}

void DataGrid::layoutColumns()
{
    m_applyingLayout = true;
    for (int c = 0; c < columnCount(); ++c) {
        const int width = naturalWidth(c);
        // Hidden columns keep their width; only changed widths are set, under the guard so they
        // are not stored as the operator's.
        if (!m_view->isColumnHidden(c) && width > 0 && width != m_view->columnWidth(c))
            m_view->setColumnWidth(c, width);
    }
    m_applyingLayout = false;
    fillWidth();
}

int DataGrid::fillColumn() const
{
    const auto &cols = m_columnsModel->columns();
    int last = -1;
    for (int c = 0; c < cols.size(); ++c) {
        if (m_view->isColumnHidden(c))
            continue;
        // The first visible column whose caption contains the text shown takes the spare width;
        // otherwise the last visible one does, and -1 when none is visible.
        if (cols.at(c).caption.contains(QStringLiteral("名称")))
            return c;
        last = c;
    }
    return last;
}

void DataGrid::fillWidth()
{
    const int fill = fillColumn();
    // Skipped during layout, with no visible column, or when the operator sized the fill column.
    if (m_applyingLayout || fill < 0 || m_userWidths.contains(columnKey(fill)))
        return;
    int others = 0;
    for (int c = 0; c < columnCount(); ++c) {
        if (c != fill && !m_view->isColumnHidden(c))
            others += m_view->columnWidth(c);
    }
    // E.g. a viewport 800 px wide with 600 px of other columns leaves 200; with a least width of
    // 120 the fill column gets 200, with room 50 it gets 120.
    const int room = m_view->viewport()->width() - others;
    // Where the list on screen is too narrow for every column, a name (a
    // text column) gives up width first, down to what its caption and
    // footer need, so that the figures beside it show whole; a figure
    // column keeps its width. A list not shown has no width to go by yet.
    const GridColumn &col = column(fill);
    const int least = col.isNumeric() || col.isCheckBox || !m_view->viewport()->isVisible()
                          ? naturalWidth(fill)
                          : std::max(m_view->horizontalHeader()->sectionSizeHint(fill), m_footerWidths.value(fill));
    const int width = std::max(least, room);
    // An unchanged width is not set again.
    if (width <= 0 || width == m_view->columnWidth(fill))
        return;
    m_applyingLayout = true;
    m_view->setColumnWidth(fill, width);
    m_applyingLayout = false;
}

QString DataGrid::columnKey(int column) const
{
    const QString &field = this->column(column).field;
    // Lowercased so lookups match regardless of case; a column without a field uses its index,
    // e.g. "#3".
    return field.isEmpty() ? u'#' + QString::number(column) : field.toLower();
}

QString DataGrid::widthsKey() const
{
    const QString name = objectName().isEmpty() ? QStringLiteral("grid") : objectName();
    // E.g. section "Sales" with objectName "list" gives "Sales/list_widths"; an unnamed grid uses
    // "grid".
    return m_iniSection + u'/' + name + QStringLiteral("_widths");
}

void DataGrid::rememberWidths(QSettings *ini, const QString &section)
{
    m_ini = ini;
    m_iniSection = section;
    // The section falls back to the window's objectName, then to "grids".
    if (m_iniSection.isEmpty())
        m_iniSection = window()->objectName();
    if (m_iniSection.isEmpty())
        m_iniSection = QStringLiteral("grids");
    loadStoredWidths(m_columnsModel->columns());
    // Stored widths apply at once, through a full layout.
    applyColumnLayout();
}

void DataGrid::loadStoredWidths(const QList<GridColumn> &cols)
{
    // Without settings nothing is read; m_userWidths is not cleared before loading.
    if (!m_ini)
        return;
    const QStringList stored = m_ini->value(widthsKey()).toStringList();
    for (const QString &entry : stored) {
        // Entries read "key:width", split at the last colon; a missing colon or an empty key skips
        // the entry.
        const qsizetype colon = entry.lastIndexOf(u':');
        if (colon <= 0)
            continue;
        const QString key = entry.left(colon);
        bool ok = false;
        const int width = entry.mid(colon + 1).toInt(&ok);
        // Widths that fail to parse or lie outside 1..5000 are ignored.
        if (!ok || width <= 0 || width > 5000)
            continue;
        for (int c = 0; c < cols.size(); ++c) {
            const QString name = cols.at(c).field.isEmpty() ? u'#' + QString::number(c) : cols.at(c).field;
            // A column's own width is no choice of the operator's: the
            // column still fits its contents.
            if (name.compare(key, Qt::CaseInsensitive) == 0 && width != cols.at(c).width)
                m_userWidths.insert(name.toLower(), width);
        }
    }
}

void DataGrid::saveWidths()
{
    if (!m_ini)
        return;
    // The list is rewritten whole: only current columns with an operator width are written, so
    // entries for other fields are dropped.
    QStringList entries;
    const auto &cols = m_columnsModel->columns();
    for (int c = 0; c < cols.size(); ++c) {
        const auto user = m_userWidths.constFind(columnKey(c));
        if (user == m_userWidths.cend())
            continue;
        // Written with the field's own case; loadStoredWidths compares case-insensitively.
        const QString name = cols.at(c).field.isEmpty() ? u'#' + QString::number(c) : cols.at(c).field;
        entries << name + u':' + QString::number(*user);
    }
    m_ini->setValue(widthsKey(), entries);
}

int DataGrid::columnWidth(int column) const
{
    return m_view->columnWidth(column);
}

void DataGrid::setColumnWidth(int column, int width)
{
    if (column < 0 || column >= columnCount() || width <= 0)
        return;
    // Kept like an operator width, so content no longer changes it; this call writes nothing to
    // settings, since its resize happens under m_applyingLayout.
    m_userWidths.insert(columnKey(column), width);
    layoutColumns();
}

void DataGrid::setContextMenu(QMenu *menu)
{
    // The menu is not owned by the grid; with none set, a right click only moves the selection.
    m_contextMenu = menu;
}

} // namespace lcjxc
