#pragma once

#include "app/reports/reportwindow.h"
#include "engine/documents/documentlists.h"

class QChart;
class QComboBox;
class QRadioButton;
class QStackedWidget;
class QTabWidget;

namespace lcjxc {

class ChoiceField;
class DataGrid;
class PagedQueryModel;
class ReportPeriod;

// 商品销售排行: the goods sold in a period ranked by their margin
// (GoodsSales::ranking), as a grid and as a bar or pie chart of the first
// twenty; a ranked goods can be put on the purchase or return reference
// list, and those lists opened.
class SalesRankingWindow : public ReportWindow
{
    Q_OBJECT
public:
    // The rows the chart shows at most.
    static constexpr int ChartRows = 20;

    explicit SalesRankingWindow(Context &context, QWidget *parent = nullptr);

    ReportPeriod *period() const { return m_period; }
    ChoiceField *warehouse() const { return m_warehouse; }
    QLineEdit *goodsText() const { return m_goods; }
    QTabWidget *pages() const { return m_pages; }
    DataGrid *grid() const { return m_grid; }
    PagedQueryModel *ranking() const { return m_ranking; }
    QRadioButton *barsButton() const { return m_bars; }
    QRadioButton *pieButton() const { return m_pie; }
    QComboBox *content() const { return m_content; }
    QChart *barChart() const { return m_barChart; }
    QChart *pieChart() const { return m_pieChart; }
    bool showsBars() const;

    // "查询(F2)": the ranking and its chart; with `tellEmpty` false a ranking
    // without rows shows no empty-result box (the business analysis link).
    void rank(bool tellEmpty = true);
    // Both charts redrawn from the ranking shown: the first twenty rows'
    // spmc with the value "显示内容：" names.
    void redrawChart();
    // "添加到进货参考中" / "添加到退货参考中" for the current row.
    void addToPurchaseReference();
    void addToReturnReference();
    void print();

private:
    void addToReference(bool returns);

    ReportPeriod *m_period = nullptr;
    ChoiceField *m_warehouse = nullptr;
    QLineEdit *m_goods = nullptr;
    QTabWidget *m_pages = nullptr;
    DataGrid *m_grid = nullptr;
    PagedQueryModel *m_ranking = nullptr;
    QRadioButton *m_bars = nullptr;
    QRadioButton *m_pie = nullptr;
    QComboBox *m_content = nullptr;
    QStackedWidget *m_charts = nullptr;
    QChart *m_barChart = nullptr;
    QChart *m_pieChart = nullptr;
};

} // namespace lcjxc
