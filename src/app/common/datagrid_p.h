#pragma once

// Parts of DataGrid that windows never use directly.

#include "gridcolumn.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QColor>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

namespace lcjxc {

class DataGrid;

// The grid's columns over the window's model: one row per model row, one
// column per GridColumn, with the cell texts, alignments, check states and
// row colours the columns ask for. Passes every change of the model on.
class GridColumnsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The value sorting compares: numbers as double, the rest as text.
    static constexpr int SortRole = Qt::UserRole + 77;

    explicit GridColumnsModel(QObject *parent = nullptr);

    void setSource(QAbstractItemModel *source);
    QAbstractItemModel *source() const { return m_source; }
    // Explicit columns; an empty list shows every model column.
    void setColumns(const QList<GridColumn> &columns);
    bool hasExplicitColumns() const { return m_explicit; }
    const QList<GridColumn> &columns() const { return m_columns; }
    GridColumn &columnRef(int column) { return m_columns[column]; }
    void columnChanged(int column);

    void setColorizer(std::function<QColor(int)> colorOf) { m_colorOf = std::move(colorOf); }
    bool hasColorizer() const { return bool(m_colorOf); }
    QColor rowColor(int row) const;

    // The model's own value of a cell (EditRole, else DisplayRole).
    QVariant rawValue(int row, int column) const;
    QString displayText(int row, int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // A model that reads its rows as they are shown gets asked for more.
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

Q_SIGNALS:
    void checkToggled(int row, int column, bool checked);

private:
    void resolve();
    void connectSource();
    bool isChecked(int row, int column) const;

    QAbstractItemModel *m_source = nullptr;
    QList<GridColumn> m_columns;
    QList<int> m_sourceColumns;
    bool m_explicit = false;
    std::function<QColor(int)> m_colorOf;
    QList<QMetaObject::Connection> m_connections;
};

// Sorting by value and the window's row filter.
class GridSortProxy : public QSortFilterProxyModel
{
public:
    explicit GridSortProxy(QObject *parent = nullptr);
    void setAccept(std::function<bool(int)> accept) { m_accept = std::move(accept); }
    void refilter() { invalidateFilter(); }
    bool hasAccept() const { return bool(m_accept); }
    // A sort the window's model does itself (true) instead of this proxy.
    void setSortBySource(std::function<bool(int column, Qt::SortOrder order)> sortBySource)
    {
        m_sortBySource = std::move(sortBySource);
    }
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    std::function<bool(int)> m_accept;
    std::function<bool(int, Qt::SortOrder)> m_sortBySource;
    QCollator m_collator;
};

// Selected rows keep their colour and show red text while rows are coloured.
class GridDelegate : public QStyledItemDelegate
{
public:
    GridDelegate(GridColumnsModel *columns, QObject *parent) : QStyledItemDelegate(parent), m_columns(columns) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    GridColumnsModel *m_columns;
};

// The table: Enter and double clicks reported with the row, Enter never
// passed on to the window (no default button fires from a list).
class GridView : public QTableView
{
public:
    explicit GridView(QWidget *parent = nullptr) : QTableView(parent) {}
    std::function<void(const QModelIndex &)> onEnter;
    std::function<void(const QModelIndex &)> onDoubleClick;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

// The footer row, its cells lined up under the columns.
class GridFooterBar : public QWidget
{
public:
    GridFooterBar(DataGrid *grid, QTableView *view);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DataGrid *m_grid;
    QTableView *m_view;
};

// The row of band captions above a grid's headings.
class GridBandBar : public QWidget
{
public:
    GridBandBar(DataGrid *grid, QTableView *view);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DataGrid *m_grid;
    QTableView *m_view;
};

} // namespace lcjxc
