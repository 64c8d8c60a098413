/*
 * Shows one QStandardItemModel through two views stacked on top of each other: a QListView for the
 * large-icon, small-icon and list styles, and a QTreeView for details. Only one view is visible at
 * a time. Both views share the list view's selection model, so the selection and the current row
 * carry over when the style changes, and every row query reads that one model. Key presses and
 * double clicks on either view pass through eventFilter, which turns Delete, Return/Enter and
 * double clicks into this widget's own signals. Each row's caption cell (column 0) also holds the
 * item's value under Qt::UserRole.
 */
#include "itemlistview.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>

namespace lcjxc {

ItemListView::ItemListView(QWidget *parent) : QWidget(parent), m_model(new QStandardItemModel(this))
{
    m_icons = new QListView(this);
    m_details = new QTreeView(this);
    m_icons->setModel(m_model);
    m_details->setModel(m_model);
    // The tree view takes the list view's selection model. Because of this, the connections below
    // on m_icons->selectionModel() also see selection changes made in the details view.
    m_details->setSelectionModel(m_icons->selectionModel());
    m_details->setRootIsDecorated(false);
    m_details->setUniformRowHeights(true);
    // The filter goes on each view for key presses and on its viewport for mouse double clicks,
    // since mouse events arrive at the viewport.
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(m_icons), static_cast<QAbstractItemView *>(m_details)}) {
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        connect(view, &QAbstractItemView::customContextMenuRequested, this,
                [this, view](const QPoint &pos) { Q_EMIT contextMenuRequested(view->viewport()->mapToGlobal(pos)); });
    }
    // Both a current-index change and a selection change emit currentChanged with currentRow(), so
    // one click may report the same row twice.
    connect(m_icons->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { Q_EMIT currentChanged(currentRow()); });
    connect(m_icons->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { Q_EMIT currentChanged(currentRow()); });
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_icons);
    m_stack->addWidget(m_details);
    setFocusProxy(m_details);
    // This must come after m_stack is built, because setStyle reads the stack's current widget.
    setStyle(Style::Details);
}

void ItemListView::setColumns(const QStringList &captions)
{
    m_model->setColumnCount(captions.size());
    m_model->setHorizontalHeaderLabels(captions);
}

void ItemListView::setStyle(Style style)
{
    // Details leaves the list view's settings as they were and only switches which view the stack
    // shows.
    m_style = style;
    const int big = QApplication::style()->pixelMetric(QStyle::PM_LargeIconSize);
    const int small = QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize);
    switch (style) {
    case Style::LargeIcon:
        m_icons->setViewMode(QListView::IconMode);
        m_icons->setIconSize(QSize(big, big));
        m_icons->setFlow(QListView::LeftToRight);
        m_icons->setWrapping(true);
        break;
    case Style::SmallIcon:
        m_icons->setViewMode(QListView::ListMode);
        m_icons->setIconSize(QSize(small, small));
        m_icons->setFlow(QListView::LeftToRight);
        m_icons->setWrapping(true);
        break;
    case Style::List:
        m_icons->setViewMode(QListView::ListMode);
        m_icons->setIconSize(QSize(small, small));
        m_icons->setFlow(QListView::TopToBottom);
        m_icons->setWrapping(true);
        break;
    case Style::Details:
        break;
    }
    m_icons->setResizeMode(QListView::Adjust);
    QWidget *shown = style == Style::Details ? static_cast<QWidget *>(m_details) : m_icons;
    // Focus is read before the switch. If the old view had it, the new view takes it, so keyboard
    // users stay in the list.
    const bool hadFocus = m_stack->currentWidget() && m_stack->currentWidget()->hasFocus();
    m_stack->setCurrentWidget(shown);
    setFocusProxy(shown);
    if (hadFocus)
        shown->setFocus();
}

void ItemListView::clear()
{
    // Only the rows go; the column count and header captions from setColumns stay.
    m_model->removeRows(0, m_model->rowCount());
}

// A row gets one cell for the caption plus one per sub-item. For example, a caption with two
// sub-items fills columns 0 to 2. appendRow adds at the end, so the new row is rowCount() - 1.
int ItemListView::addItem(const QString &caption, const QStringList &subItems, const QVariant &value)
{
    QList<QStandardItem *> cells;
    auto *first = new QStandardItem(QApplication::style()->standardIcon(QStyle::SP_FileIcon), caption);
    first->setData(value, Qt::UserRole);
    cells << first;
    for (const QString &sub : subItems)
        cells << new QStandardItem(sub);
    m_model->appendRow(cells);
    return m_model->rowCount() - 1;
}

void ItemListView::removeItem(int row)
{
    if (row >= 0 && row < m_model->rowCount())
        m_model->removeRow(row);
}

int ItemListView::count() const
{
    return m_model->rowCount();
}

QString ItemListView::text(int row, int column) const
{
    // A row or cell that does not exist gives an empty string.
    const QStandardItem *item = m_model->item(row, column);
    return item ? item->text() : QString();
}

void ItemListView::setText(int row, int column, const QString &text)
{
    // Out-of-range rows are ignored. A missing cell within an existing row is created, so a column
    // beyond the row's sub-items can still be set.
    if (row < 0 || row >= m_model->rowCount())
        return;
    if (QStandardItem *item = m_model->item(row, column))
        item->setText(text);
    else
        m_model->setItem(row, column, new QStandardItem(text));
}

QVariant ItemListView::value(int row) const
{
    const QStandardItem *item = m_model->item(row, 0);
    return item ? item->data(Qt::UserRole) : QVariant();
}

void ItemListView::setValue(int row, const QVariant &value)
{
    if (QStandardItem *item = m_model->item(row, 0))
        item->setData(value, Qt::UserRole);
}

int ItemListView::currentRow() const
{
    // The current index counts only while its row is also selected. Otherwise the first row from
    // selectedRows() is used, in the selection model's order. The result is -1 when nothing is
    // selected, even if a current index remains.
    const QItemSelectionModel *sel = m_icons->selectionModel();
    const QModelIndex current = sel->currentIndex();
    if (current.isValid() && sel->isRowSelected(current.row(), {}))
        return current.row();
    const QModelIndexList rows = sel->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

QList<int> ItemListView::selectedRows() const
{
    QList<int> out;
    for (const QModelIndex &i : m_icons->selectionModel()->selectedRows())
        out << i.row();
    // Sorted ascending, because selectedRows() lists rows in the order they were selected.
    std::sort(out.begin(), out.end());
    return out;
}

void ItemListView::selectRow(int row)
{
    QItemSelectionModel *sel = m_icons->selectionModel();
    // An out-of-range row, including -1, clears the selection instead.
    if (row < 0 || row >= m_model->rowCount()) {
        sel->clearSelection();
        return;
    }
    // ClearAndSelect with Rows makes this row the only selection and the current index, which
    // emits currentChanged.
    sel->setCurrentIndex(m_model->index(row, 0),
                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QWidget *ItemListView::activeView() const
{
    return m_stack->currentWidget();
}

bool ItemListView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete) {
            // Delete and Return/Enter are consumed even when nothing is selected, so the views
            // never act on them themselves.
            if (currentRow() >= 0)
                Q_EMIT deletePressed();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (currentRow() >= 0)
                Q_EMIT activated(currentRow());
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        // Only the viewports match here; double clicks reaching the views themselves fall through
        // to the default handling.
        auto *view = watched == m_icons->viewport() ? static_cast<QAbstractItemView *>(m_icons)
                   : watched == m_details->viewport() ? static_cast<QAbstractItemView *>(m_details)
                                                       : nullptr;
        if (view) {
            const QModelIndex at = view->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
            // The row under the pointer is selected before activated is emitted, so currentRow()
            // agrees with the emitted row. A double click on empty space emits -1 and leaves the
            // selection as it is.
            if (at.isValid())
                selectRow(at.row());
            Q_EMIT activated(at.isValid() ? at.row() : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace lcjxc
