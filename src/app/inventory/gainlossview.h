#pragma once

#include "app/common/gridcolumn.h"
#include "engine/stock/stocktaking.h"

#include <QDialog>
#include <QList>

class QBoxLayout;
class QLabel;
class QTabWidget;

namespace lcjxc {

class Context;
class DataGrid;
class QueryModel;

// The header of the stocktaking windows: "盘点仓库：" with the warehouse and
// "商品总数：", "已盘点数：", "未盘点数：" with their figures (Label1 to
// Label8), appended to `row`.
struct CountFigureLabels
{
    QLabel *warehouse = nullptr;
    QLabel *total = nullptr;
    QLabel *counted = nullptr;
    QLabel *uncounted = nullptr;
};
CountFigureLabels addCountFigures(QWidget *owner, QBoxLayout *row);

// The columns of the uncounted goods lists (Stocktaking::uncounted).
QList<GridColumn> uncountedColumns();

// GainLossView "盘盈盘亏信息(<warehouse>)": the warehouse's counts with the
// difference to the stock and its value at the stock cost, the counts that
// differ, and the goods not counted; "修正库存" ("admin" only) turns the
// differences as listed into a surplus and a loss report and sets the stock
// to the counts.
class GainLossView : public QDialog
{
    Q_OBJECT
public:
    // `warehouseText` is the stocktaking window's warehouse list text.
    GainLossView(Context &context, int warehouse, const QString &warehouseText, QWidget *parent = nullptr);

    // Reads the counted list (the differences the correction applies).
    void load();
    // The header figures, as the stocktaking window shows them ("3种").
    void setFigures(const QString &total, const QString &counted, const QString &uncounted);

    // "修正库存".
    void correctStock();
    // "打印": the list of the tab shown.
    void print();

private:
    void buildWindow();
    void showCounted();
    void loadDifferences();
    void loadUncounted();
    QString caption() const;

    Context &m_context;
    int m_warehouse;
    QString m_warehouseText;
    QList<CountDifference> m_rows;

    CountFigureLabels m_figures;
    QTabWidget *m_tabs = nullptr;
    DataGrid *m_countedGrid = nullptr;
    DataGrid *m_differenceGrid = nullptr;
    DataGrid *m_uncountedGrid = nullptr;
    QueryModel *m_counted = nullptr;
    QueryModel *m_differences = nullptr;
    QueryModel *m_uncounted = nullptr;
};

} // namespace lcjxc
