#pragma once

#include "app/reports/reportwindow.h"
#include "engine/report/report.h"
#include "engine/session/rights.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <optional>

class QAbstractButton;
class QLabel;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;

namespace lcjxc {

class AnalysisChart;
class ChoiceField;
class DataGrid;
class MonthRangeFields;
class PagedQueryModel;
class ReportPeriod;

// 营业分析: the business of a period on one screen (BusinessAnalysis): page
// "综合分析" with the summary of every warehouse or one, its print and its
// links into the windows of the figures; page "按日分析" with the daily
// business summary and page "按月分析" with the monthly statistics, each as
// a table or a chart. Nothing is computed until a page's "统计(F2)"; F2 runs
// the visible page's statistics, F3 the summary of today from any page.
class BusinessAnalysisWindow : public ReportWindow
{
    Q_OBJECT
public:
    explicit BusinessAnalysisWindow(Context &context, QWidget *parent = nullptr);

    QTabWidget *pages() const { return m_pages; }
    ReportPeriod *summaryPeriod() const { return m_summaryPeriod; }
    ReportPeriod *dayPeriod() const { return m_dayPeriod; }
    ChoiceField *warehouse() const { return m_warehouse; }
    // The text a figure of the summary shows, by its report variable.
    QString figureText(const QString &variable) const;
    QString periodText() const;
    PagedQueryModel *days() const { return m_days; }
    PagedQueryModel *months() const { return m_months; }
    AnalysisChart *dayChart() const { return m_dayChart; }
    AnalysisChart *monthChart() const { return m_monthChart; }
    QSpinBox *monthEdit(int which) const; // 0..3: year, month, year, month

    // "统计(F2)" of the summary: every figure of the period and warehouse.
    void runSummary();
    // "今日统计(F3)": the summary of today; the start picker keeps its date.
    void runToday();
    // "统计(F2)" of the day and month pages.
    void queryDays();
    void queryMonths();
    // The summary print ("营业（综合）分析") of the texts shown.
    report::Report summaryPrintout() const;

private:
    QWidget *buildSummaryPage();
    QWidget *buildDayPage();
    QWidget *buildMonthPage();
    // A page's table or chart, switched by its radio buttons.
    QStackedWidget *resultArea(QWidget *page, DataGrid *grid, AnalysisChart *chart, const char *tableName,
                               const char *chartName, QLayout *conditions);
    // A link of the summary: its right, then its window for the period.
    void follow(const Rights::Guard &guard, void (*open)(QWidget *, Context &, const QDate &, const QDate &));
    void printDays();
    void printMonths();

    QTabWidget *m_pages = nullptr;
    ReportPeriod *m_summaryPeriod = nullptr;
    ChoiceField *m_warehouse = nullptr;
    QLabel *m_periodLabel = nullptr;
    QLabel *m_nowLabel = nullptr;
    QLabel *m_dayLabel = nullptr;
    QHash<QString, QLabel *> m_figures;
    ReportPeriod *m_dayPeriod = nullptr;
    PagedQueryModel *m_days = nullptr;
    DataGrid *m_dayGrid = nullptr;
    AnalysisChart *m_dayChart = nullptr;
    PagedQueryModel *m_months = nullptr;
    DataGrid *m_monthGrid = nullptr;
    AnalysisChart *m_monthChart = nullptr;
    MonthRangeFields *m_monthRange = nullptr;
    bool m_daysRun = false;
    bool m_monthsRun = false;
};

} // namespace lcjxc
