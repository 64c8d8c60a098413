#pragma once

#include "app/common/reportlistprint.h"
#include "engine/report/report.h"

#include <QDate>
#include <QWidget>

#include <array>

class QChartView;
class QLabel;
class QListWidget;
class QSpinBox;
class QStackedWidget;
class QTabWidget;

namespace lcjxc {

class AnalysisChart;
class Context;
class DataGrid;
class MonthRangeFields;
class PagedQueryModel;
class ReportPeriod;
class StatementTree;

// The finance hub's reports page: the tabs "应收应付表" (every partner's
// balance and a partner's documents and payments over a range), "经营情况表"
// (the business statement of a range with each row's detail), "资产负债表"
// (the balance sheet of a month) and "财务图表" (two pies over all dates and
// two monthly charts), and a panel with "打印" (the current tab; nothing on
// the charts tab) and "退出". Choosing a tab loads it.
class FinanceReportsPage : public QWidget
{
    Q_OBJECT
public:
    explicit FinanceReportsPage(Context &context, QWidget *parent = nullptr);
    // The receivables and the statement ranges (the hub sets both from the first of the month to today).
    void setRanges(const QDate &from, const QDate &to);
    void setReceivablesRange(const QDate &from, const QDate &to);
    // The receivables list loaded on the first tab, the detail closed, the first row's name in the red label.
    void showReceivables();

    // The chart numbers of the chart list.
    enum Chart { IncomePie = 1, ExpensePie = 2, MonthlyProfit = 3, MonthlyExpenses = 4 };

    QTabWidget *tabs() const { return m_tabs; }
    DataGrid *partnersGrid() const { return m_partnersGrid; }
    PagedQueryModel *partners() const { return m_partners; }
    PagedQueryModel *partnerDetail() const { return m_partnerDetail; }
    DataGrid *partnerDetailGrid() const { return m_partnerDetailGrid; }
    QLabel *partnerLabel() const { return m_partnerLabel; }
    StatementTree *statementTree() const { return m_statementTree; }
    PagedQueryModel *statementDetail() const { return m_statementDetail; }
    StatementTree *balanceSheetTree() const { return m_sheetTree; }
    QLabel *monthLabel() const { return m_monthLabel; }
    QListWidget *chartList() const { return m_chartList; }
    // The chart shown for a chart number.
    QChartView *pieView(Chart chart) const;
    AnalysisChart *monthlyChart(Chart chart) const;
    MonthRangeFields *monthlyRange(Chart chart) const;

    // "查询" of the receivables' detail: the selected partner's documents
    // and payments over the tab's range.
    void showPartnerDetail();
    // The statement for the tab's range, the detail closed.
    void showStatement();
    // A statement row's detail; a group row changes nothing.
    void showStatementDetail(const QString &row);
    // The balance sheet of the month in the fields.
    void showBalanceSheet();
    // The chart of a number shown and loaded.
    void showChart(Chart chart);

    // The prints of the receivables list and of the partner detail shown
    // (over their grids).
    ReportListPrint receivablesPrint() const;
    ReportListPrint partnerDetailPrint() const;
    // The prints of the statement and the balance sheet, as shown.
    report::Report statementPrintout() const;
    report::Report balanceSheetPrintout() const;

Q_SIGNALS:
    void closeRequested();   // its panel's "退出"

private:
    QWidget *buildReceivablesTab();
    QWidget *buildStatementTab();
    QWidget *buildBalanceSheetTab();
    QWidget *buildChartsTab();
    QWidget *buildMonthlyChart(Chart chart, const QString &title, const std::array<const char *, 4> &rangeNames,
                               const char *run, const char *bars, const char *line, const char *view);
    void tabChosen(int index);
    void loadReceivables();
    void rebuildChartList();
    void loadChart(Chart chart);
    void print();
    void printReceivables();
    void printPartnerDetail();
    void previewStatement(const report::Report &report, const QString &title);

    Context &m_context;
    QTabWidget *m_tabs = nullptr;

    PagedQueryModel *m_partners = nullptr;
    DataGrid *m_partnersGrid = nullptr;
    ReportPeriod *m_partnerPeriod = nullptr;
    QLabel *m_partnerLabel = nullptr;
    PagedQueryModel *m_partnerDetail = nullptr;
    DataGrid *m_partnerDetailGrid = nullptr;
    bool m_partnerDetailOpen = false;
    QString m_partnerName; // the partner of the detail shown

    ReportPeriod *m_statementPeriod = nullptr;
    StatementTree *m_statementTree = nullptr;
    PagedQueryModel *m_statementDetail = nullptr;
    DataGrid *m_statementDetailGrid = nullptr;

    QSpinBox *m_year = nullptr;
    QSpinBox *m_month = nullptr;
    QLabel *m_monthLabel = nullptr;
    StatementTree *m_sheetTree = nullptr;

    QListWidget *m_chartList = nullptr;
    QStackedWidget *m_charts = nullptr;
    std::array<QWidget *, 4> m_chartPages{};
    std::array<QChartView *, 2> m_pieViews{};
    std::array<AnalysisChart *, 2> m_monthlyCharts{};
    std::array<MonthRangeFields *, 2> m_monthlyRanges{};
};

} // namespace lcjxc
