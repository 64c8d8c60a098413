#pragma once

#include "app/reports/reportwindow.h"
#include "engine/documents/documentlists.h"
#include "engine/report/report.h"
#include "engine/reports/goodssales.h"

#include <optional>

class QChart;
class QCheckBox;
class QLabel;
class QTabWidget;

namespace lcjxc {

class CategoryPicker;
class DataGrid;
class DocumentPartner;
class PagedQueryModel;
class ReportPeriod;

// 商品销售统计报表: the sales lines of a period with their margin and the
// sales by category ("商品销售统计表"), the sales and purchases of each
// supplier's goods ("按供货商统计") and the sales per customer ("按客户统计"),
// each summary with the lines of the row under the cursor (GoodsSales). The
// first page's line can be re-printed ("查看单据") and its goods analysed
// ("单品分析"); "过滤" narrows the first page by customer, warehouse,
// handler and kind.
class GoodsSalesStatisticsWindow : public ReportWindow
{
    Q_OBJECT
public:
    enum Page { LinesPage, SuppliersPage, CustomersPage };

    explicit GoodsSalesStatisticsWindow(Context &context, QWidget *parent = nullptr);

    QTabWidget *pages() const { return m_pages; }
    ReportPeriod *period(Page page) const { return m_periods[page]; }
    CategoryPicker *category(Page page) const { return m_categories[page]; }
    QLineEdit *goodsText() const { return m_goods; }
    DocumentPartner *supplier() const { return m_supplier; }
    DocumentPartner *customer() const { return m_customer; }
    QCheckBox *allSuppliers() const { return m_allSuppliers; }
    QCheckBox *allCustomers() const { return m_allCustomers; }
    DataGrid *lineGrid() const { return m_lineGrid; }
    DataGrid *supplierGrid() const { return m_supplierGrid; }
    DataGrid *supplierLineGrid() const { return m_supplierLineGrid; }
    DataGrid *customerGrid() const { return m_customerGrid; }
    DataGrid *customerLineGrid() const { return m_customerLineGrid; }
    PagedQueryModel *lines() const { return m_lines; }
    PagedQueryModel *suppliers() const { return m_suppliers; }
    PagedQueryModel *supplierLines() const { return m_supplierLines; }
    PagedQueryModel *customers() const { return m_customers; }
    PagedQueryModel *customerLines() const { return m_customerLines; }
    QChart *chart() const { return m_chart; }
    QLabel *supplierCaption() const { return m_supplierName; }
    QLabel *customerCaption() const { return m_customerName; }

    // The opener's first list: every line of the period, no chart.
    void showFirstList(const ListPeriod &period);
    // "查询(F2)" of each page.
    void queryLines();
    void querySuppliers();
    void queryCustomers();
    // The filter dialog's list on the first page: its conditions added to
    // the page's period, goods text and category; no chart, no empty-result box.
    void filterLines(const GoodsSalesFilter &filter);
    // "过滤": the filter dialog.
    void openFilter();

    // The current first-page line's document printed again: sales and
    // customer returns only; nullopt for any other line or an empty list.
    std::optional<report::Report> documentPrintout() const;
    void viewDocument();
    // "单品分析" of the current first-page line; nothing on an empty list.
    void analyseGoods();
    // "打印" of the page shown.
    void print();

private:
    QWidget *buildLinesPage();
    QWidget *buildSuppliersPage();
    QWidget *buildCustomersPage();
    void pageChanged();
    void loadSuppliers();
    void loadCustomers();
    void showSupplierLines();
    void showCustomerLines();
    // The category chart of a period; chartListShown() draws it for the
    // period of the list on the first page when the chart page is in front
    // and shows another period (or none).
    void drawChart(const ListPeriod &period);
    void chartListShown();
    ReportConditions lineConditions() const;

    QTabWidget *m_pages = nullptr;
    ReportPeriod *m_periods[3] = {};
    CategoryPicker *m_categories[3] = {};
    QLineEdit *m_goods = nullptr;
    DocumentPartner *m_supplier = nullptr;
    DocumentPartner *m_customer = nullptr;
    QCheckBox *m_allSuppliers = nullptr;
    QCheckBox *m_allCustomers = nullptr;
    QLabel *m_supplierName = nullptr;
    QLabel *m_customerName = nullptr;
    DataGrid *m_lineGrid = nullptr;
    DataGrid *m_supplierGrid = nullptr;
    DataGrid *m_supplierLineGrid = nullptr;
    DataGrid *m_customerGrid = nullptr;
    DataGrid *m_customerLineGrid = nullptr;
    PagedQueryModel *m_lines = nullptr;
    PagedQueryModel *m_suppliers = nullptr;
    PagedQueryModel *m_supplierLines = nullptr;
    PagedQueryModel *m_customers = nullptr;
    PagedQueryModel *m_customerLines = nullptr;
    QTabWidget *m_lineViews = nullptr;
    QWidget *m_chartView = nullptr;
    QChart *m_chart = nullptr;
    // The period of the first page's list, and the one its chart shows.
    std::optional<ListPeriod> m_listPeriod;
    std::optional<ListPeriod> m_chartPeriod;
    qint64 m_partnerId = 0;
};

} // namespace lcjxc
