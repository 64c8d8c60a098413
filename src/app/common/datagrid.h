#pragma once

#include "engine/db/money.h"
#include "gridcolumn.h"
#include "textwidths.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QRect>
#include <QWidget>

#include <functional>

class QAbstractItemModel;
class QMenu;
class QSettings;
class QTableView;

namespace lcjxc {

class GridColumnsModel;
class GridBandBar;
class GridFooterBar;
class GridSortProxy;

// The list of every window: a sortable table over any model, with a footer
// row of counts and sums under the columns. Lists are for display and
// selection; cells are never edited (except check boxes marked editable).
//
//   auto *grid = new DataGrid(this);
//   grid->setObjectName("dxDBGrid1");
//   grid->setColumns({
//       GridColumn("id", "商品编号", 80),
//       GridColumn("spmc", "商品名称", 140).count("商品合计：#"),
//       GridColumn("tjsp", "特价商品", 60).checkBox(),
//       GridColumn("jj", "预设进价").currency(),
//       GridColumn("sl", "数量").quantity().sum(),
//   });
//   grid->setModel(goodsModel);                 // a QueryModel or any table model
//   grid->rememberWidths(&context.ini());       // sysint.ini [<window objectName>]
//   connect(grid, &DataGrid::rowActivated, this, &GoodsListWindow::modifyGoods);
//   ...
//   Money due = grid->footerValue(4);           // read the footer from code
//
// Rows are addressed by their row in the model (the source row), whatever
// the sort order on screen. The grid keeps a current row: after the model is
// loaded or reset the first row shown is current, so "the selected row" is
// always there while the list has rows.
class DataGrid : public QWidget
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    // --- Columns and model -------------------------------------------------
    // The columns, in order. Without columns every model column is shown with
    // the model's header text. May be called before or after setModel().
    void setColumns(const QList<GridColumn> &columns);
    QList<GridColumn> columns() const;
    int columnCount() const;
    const GridColumn &column(int column) const;
    // Column of a field (without regard to case); -1 when no column shows it.
    int columnOf(const QString &field) const;
    void setColumnVisible(int column, bool visible);
    void setColumnCaption(int column, const QString &caption);

    // The model is not owned (the window owns it). May be null.
    void setModel(QAbstractItemModel *model);
    QAbstractItemModel *model() const { return m_source; }

    // --- Rows ---------------------------------------------------------------
    // Rows shown (after the row filter).
    int rowCount() const;
    // The model row shown at a position on screen (0 = top), and back; -1
    // when out of range / not shown.
    int sourceRowAt(int visualRow) const;
    int visualRowOf(int sourceRow) const;
    // The current row as a model row; -1 when the list is empty.
    int currentSourceRow() const;
    // Makes a model row current and scrolls it into view; false when it is
    // not shown.
    bool selectSourceRow(int sourceRow);
    // Several rows at once: with multi-selection on, Ctrl and Shift with a
    // click or the arrows select several rows, and a right click on a
    // selected row keeps the selection for the context menu. Off by default.
    void setMultiSelection(bool enabled);
    bool isMultiSelection() const;
    // The selected rows as model rows, in the order shown. Without
    // multi-selection: the current row alone (none for an empty list).
    QList<int> selectedSourceRows() const;
    // Cell contents by position on screen, for printing and export.
    QVariant cellValue(int visualRow, int column) const;
    QString cellText(int visualRow, int column) const;

    // Rows shown only when the function accepts their model row; an empty
    // function shows every row. Footers count and sum the rows shown. Call
    // refilter() when what the function looks at changes.
    void setRowFilter(std::function<bool(int sourceRow)> accept);
    void refilter();

    // --- Sorting ------------------------------------------------------------
    // Clicking a heading sorts by it; numbers sort by value, texts by
    // character. Sorting never changes footers or source rows. Over a
    // PagedQueryModel the model sorts the whole list (its source rows are
    // then in the order shown) and the footers show its totals.
    void sortBy(int column, Qt::SortOrder order = Qt::AscendingOrder);
    void setSortingEnabled(bool enabled);

    // --- Footer -------------------------------------------------------------
    // The footer row is shown when a column has a footer.
    void setFooterVisible(bool visible);
    bool isFooterVisible() const;
    // Figure of a column's footer: the count or the exact sum; 0 for text or
    // no footer.
    Money footerValue(int column) const;
    Money footerValue(const QString &field) const;
    // Text as shown in the footer cell.
    QString footerText(int column) const;
    // Fixed text of a footer cell (any column, also one without a footer).
    void setFooterText(int column, const QString &text);

    // --- Appearance ---------------------------------------------------------
    // Background of each row, asked with the model row; an invalid colour
    // keeps the normal background. While a colorizer is set the selected
    // row keeps its colour and shows its text in red.
    void setRowColorizer(std::function<QColor(int sourceRow)> colorOf);
    // Row colour of a model row (for tests and printing); invalid when none.
    QColor rowColor(int sourceRow) const;

    // Column widths. Whenever rows are filled in, a column is as wide as
    // the widest of its width given in GridColumn, its caption and its
    // cells (up to twenty characters of the grid's font), so that codes,
    // document numbers and telephone numbers show whole; rows added or
    // changed later widen it too, and so does a footer figure wider than
    // its cell (just after it is painted). Only a sample is measured: the first and
    // last 200 rows and those on screen. The name column (the first whose
    // caption holds "名称", else the last column) takes the width the
    // window has left over; where there is too little for every column, a
    // name column of text gives up width first, down to its caption (and
    // its footer), so that the figures beside it show whole. A width the operator drags, or that
    // setColumnWidth() sets, stays as it is for as long as the grid lives.
    //
    // rememberWidths() keeps the dragged widths in `ini` (sysint.ini),
    // section = the window's objectName (or `section`), key
    // "<grid objectName>_widths"; they are applied now and whenever columns
    // are set again, and a drag is written at once.
    void rememberWidths(QSettings *ini, const QString &section = QString());
    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);

    // Bands: captions over groups of adjacent columns, in a row above the
    // headings that moves with them (a column in no band has an empty cell).
    void setBands(const QList<GridBand> &bands);
    const QList<GridBand> &bands() const { return m_bands; }
    // Where a band's caption cell stands, in the grid's coordinates: over
    // its columns as they are now (empty when bands are not shown).
    QRect bandRect(int band) const;

    // Context menu of the rows (shown on right click; not owned).
    void setContextMenu(QMenu *menu);

    // The table itself: for focus, fonts, key shortcuts local to the list.
    QTableView *view() const { return m_view; }
    // The footer row (to place a text over it).
    QWidget *footerBar() const;

Q_SIGNALS:
    // Enter or a double click on a row.
    void rowActivated(int sourceRow);
    // Every double click, also below the last row (sourceRow -1).
    void doubleClicked(int sourceRow);
    // The current row changed (-1: no row).
    void currentRowChanged(int sourceRow);
    // The operator ticked or cleared an editable check box. The model has
    // already taken the value when it accepts setData.
    void checkToggled(int sourceRow, int column, bool checked);
    // Footer figures may have changed (rows loaded, changed, filtered).
    void footersChanged();

private:
    friend class GridFooterBar;
    void onSourceChanged();
    void ensureCurrentRow();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void applyColumnLayout();
    void measureRows(int first, int last);
    void widenToRows(int first, int last);
    void fitFooter(int column, int width);
    int naturalWidth(int column) const;
    void layoutColumns();
    int fillColumn() const;
    void fillWidth();
    QString columnKey(int column) const;
    void saveWidths();
    void loadStoredWidths(const QList<GridColumn> &columns);
    void recomputeFooters() const;
    void markFootersDirty();
    QString widthsKey() const;

    QAbstractItemModel *m_source = nullptr;
    GridColumnsModel *m_columnsModel = nullptr;
    GridSortProxy *m_proxy = nullptr;
    QTableView *m_view = nullptr;
    GridFooterBar *m_footer = nullptr;
    GridBandBar *m_bandBar = nullptr;
    QList<GridBand> m_bands;
    QMenu *m_contextMenu = nullptr;
    std::function<QColor(int)> m_colorizer;
    QSettings *m_ini = nullptr;
    QString m_iniSection;
    bool m_applyingLayout = false;
    bool m_footerForcedHidden = false;
    mutable bool m_footersDirty = true;
    mutable QList<Money> m_footerValues;
    mutable QStringList m_footerTexts;
    QHash<int, QString> m_fixedFooterTexts;
    // Per column: what its caption and measured cells need.
    QList<int> m_contentWidths;
    // The cell texts' widths, their characters measured once.
    TextWidths m_textWidths;
    // Widths the operator chose, by field (lower case) or "#<column>".
    QHash<QString, int> m_userWidths;
    // Per column: what its footer figure needed when last painted.
    QList<int> m_footerWidths;
    bool m_footerLayoutQueued = false;
    int m_lastCurrent = -1;
};

} // namespace lcjxc
