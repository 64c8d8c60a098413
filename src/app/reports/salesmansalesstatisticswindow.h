#pragma once

#include "app/reports/reportwindow.h"
#include "engine/report/report.h"
#include "engine/reports/salesmanstatistics.h"

#include <optional>

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QWidget;

namespace lcjxc {

class DataGrid;
class PagedQueryModel;
class QueryModel;
class ReportPeriod;

// SalesmanSalesStatisticsWindow "业务员销售统计". Page "业务员销售明细": the
// sales, customer returns and customer receipts of a period, of every
// salesman or of the one chosen (ComboBox1), each with its profit and margin
// at today's cost, and the lines of the document clicked; its dialog "查询"
// narrows them by customer, warehouse and kind and, for sales or returns,
// offers the goods summary ("汇总表") and the line list ("明细表") of the line
// journal. Page "业务业绩统计": what every salesman sold, took back and
// collected in its period (the operator's rows of tempjbr), the customers of
// the salesman clicked and the chart "员工销售额分析". The window binds no
// function keys.
class SalesmanSalesStatisticsWindow : public ReportWindow
{
    Q_OBJECT
public:
    explicit SalesmanSalesStatisticsWindow(Context &context, QWidget *parent = nullptr);

    QTabWidget *pages() const { return m_pages; }
    ReportPeriod *period() const { return m_period; }
    QComboBox *salesmanList() const { return m_salesman; }
    QWidget *kindPanel() const { return m_kindPanel; }
    QRadioButton *viewButton(int view) const { return m_views[view]; }
    DataGrid *documentGrid() const { return m_documentGrid; }
    DataGrid *lineGrid() const { return m_lineGrid; }
    DataGrid *summaryGrid() const { return m_summaryGrid; }
    DataGrid *goodsDocumentGrid() const { return m_goodsDocumentGrid; }
    DataGrid *journalGrid() const { return m_journalGrid; }
    PagedQueryModel *documents() const { return m_documents; }
    QueryModel *lines() const { return m_lines; }
    PagedQueryModel *summary() const { return m_summary; }
    PagedQueryModel *goodsDocuments() const { return m_goodsDocuments; }
    PagedQueryModel *journal() const { return m_journal; }
    QLabel *numberLabel() const { return m_number; }
    QLabel *salesmanLabel() const { return m_salesmanName; }
    QLabel *customerLabel() const { return m_customer; }
    QLabel *goodsLabel() const { return m_goodsName; }

    ReportPeriod *performancePeriod() const { return m_performancePeriod; }
    QComboBox *performanceSalesmanList() const { return m_performanceSalesman; }
    DataGrid *performanceGrid() const { return m_performanceGrid; }
    DataGrid *customerGrid() const { return m_customerGrid; }
    PagedQueryModel *performance() const { return m_performance; }
    PagedQueryModel *customers() const { return m_customers; }
    QChart *chart() const { return m_chart; }
    QChartView *chartView() const { return m_chartView; }
    QLabel *performanceSalesmanLabel() const { return m_performanceName; }

    // Both pages on the period.
    void showPeriod(const ListPeriod &period);
    // Chooses the entry of exactly this name in both lists; a name the
    // lists do not hold leaves no entry chosen (matching no salesman).
    void chooseSalesman(const QString &name);
    // The opening list of the main window: every salesman's documents but
    // the system handler's receipts, no message; the first row's lines.
    void openingList();
    // "查询(F2)" and Enter in the salesman list: the documents of the period
    // and salesman; the empty-result box when there is none.
    void statistics();
    // "查询": the dialog; its "确定(F5)" runs applyFilter().
    void openFilter();
    void applyFilter(const std::optional<QString> &customer, const std::optional<QString> &warehouse,
                     SalesBusiness kind);
    // The lines of a listed document: none for a receipt; its number,
    // salesman and customer in red.
    void showLines(int row);
    // The documents of a goods of the summary, its name in red.
    void showGoodsDocuments(int row);
    // "单据表", "汇总表", "明细表".
    void showView(int view);
    // "打印" of page 1: the current view's preview, nothing while empty.
    void print();
    // The current document printed again; nullopt on an empty list.
    std::optional<report::Report> documentPrintout() const;
    void viewDocument();

    // "查询" of page 2: the operator's rows rebuilt for its period, the
    // summary of its salesman, the chart and the first row's customers. A
    // failed rebuild shows "统计失败！" and leaves the summary empty.
    void performanceStatistics();
    void showCustomers(int row);
    // "查看明细" and a double click: page 1 for the salesman of the row.
    void performanceDetail();
    // "打印" of page 2.
    void printPerformance();
    // A pause inside the rebuild's transaction (tests).
    void setRebuildHook(std::function<void()> hook) { m_rebuildHook = std::move(hook); }

private:
    QWidget *buildDocumentsPage();
    QWidget *buildPerformancePage();
    SalesmanSalesFilter pageFilter() const;
    bool load(const SalesmanSalesFilter &filter);
    void clearLines();
    void hideKindPanel();
    void redrawChart();
    // The grid's rows with every field of its model.
    void previewList(const DataGrid &grid, const QString &templateName, const QString &title, bool excel);

    QTabWidget *m_pages = nullptr;
    ReportPeriod *m_period = nullptr;
    QComboBox *m_salesman = nullptr;
    QPushButton *m_run = nullptr;
    QWidget *m_kindPanel = nullptr;
    QRadioButton *m_views[3] = {};
    QStackedWidget *m_viewStack = nullptr;
    DataGrid *m_documentGrid = nullptr;
    DataGrid *m_lineGrid = nullptr;
    DataGrid *m_summaryGrid = nullptr;
    DataGrid *m_goodsDocumentGrid = nullptr;
    DataGrid *m_journalGrid = nullptr;
    PagedQueryModel *m_documents = nullptr;
    QueryModel *m_lines = nullptr;
    PagedQueryModel *m_summary = nullptr;
    PagedQueryModel *m_goodsDocuments = nullptr;
    PagedQueryModel *m_journal = nullptr;
    QLabel *m_number = nullptr;
    QLabel *m_salesmanName = nullptr;
    QLabel *m_customer = nullptr;
    QLabel *m_goodsName = nullptr;
    SalesJournal m_kind = SalesJournal::Sales; // the kind label: of the last query by kind
    bool m_loading = false;

    ReportPeriod *m_performancePeriod = nullptr;
    QComboBox *m_performanceSalesman = nullptr;
    QStackedWidget *m_performanceStack = nullptr;
    DataGrid *m_performanceGrid = nullptr;
    DataGrid *m_customerGrid = nullptr;
    PagedQueryModel *m_performance = nullptr;
    PagedQueryModel *m_customers = nullptr;
    QLabel *m_performanceName = nullptr;
    QChart *m_chart = nullptr;
    QChartView *m_chartView = nullptr;
    std::function<void()> m_rebuildHook;
};

} // namespace lcjxc
