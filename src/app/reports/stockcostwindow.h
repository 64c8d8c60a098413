#pragma once

#include "app/reports/reportwindow.h"
#include "engine/reports/stockcost.h"

class QChart;
class QComboBox;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace lcjxc {

class ChoiceField;
class DataGrid;
class QueryModel;

// 库存成本统计: the monthly stock statistics of a range of months, of one
// warehouse or of all together (StockCost), as a table and as a bar chart
// of the chosen statistic, and their print.
class StockCostWindow : public ReportWindow
{
    Q_OBJECT
public:
    explicit StockCostWindow(Context &context, QWidget *parent = nullptr);

    // The opener's defaults: January to the month of `today`, "所有仓库".
    void prepare(const QDate &today);

    QSpinBox *yearField(int i) const { return m_years[i]; }
    QSpinBox *monthField(int i) const { return m_months[i]; }
    ChoiceField *warehouseField() const { return m_warehouse; }
    DataGrid *grid() const { return m_grid; }
    QChart *chart() const { return m_chart; }
    QComboBox *statisticField() const { return m_statistic; }
    QTabWidget *pages() const { return m_pages; }

    // "查询(F2)": the months of the range; the chart redrawn; the empty-result
    // box when none.
    void query();
    // The chart of the chosen statistic from the current result.
    void drawChart();
    // "打印": the table in the preview; nothing before a query.
    void print();

private:
    MonthRange range() const;

    QSpinBox *m_years[2] = {};
    QSpinBox *m_months[2] = {};
    ChoiceField *m_warehouse = nullptr;
    QTabWidget *m_pages = nullptr;
    DataGrid *m_grid = nullptr;
    QueryModel *m_model = nullptr;
    QChart *m_chart = nullptr;
    QComboBox *m_statistic = nullptr;
    QList<StockCostMonth> m_result;
    bool m_queried = false;
};

} // namespace lcjxc
