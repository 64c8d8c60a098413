/*
 * A reports page of four tabs. Each tab becomes current through currentChanged, and tabChosen then
 * reloads its data. The data come from Receivables, BusinessStatement and FinanceHub queries on
 * the context's database and go into PagedQueryModels, StatementTrees and charts. On the charts
 * tab, each list item stores its chart number. Choosing an item shows the stack page at that
 * number minus one and loads it, and each monthly chart also has its own statistics button. The
 * panel's print button acts according to the current tab. m_partnerDetailOpen and m_partnerName
 * record which partner detail is shown, for printing it.
 */
#include "financereportspage.h"

#include "app/accounts/statementtree.h"
#include "app/common/analysischart.h"
#include "app/common/busycursor.h"
#include "app/common/captionlabels.h"
#include "app/common/datagrid.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/pagedquerymodel.h"
#include "app/common/periodfields.h"
#include "app/common/reportchart.h"
#include "app/common/reportpreview.h"
#include "app/common/windowparts.h"
#include "engine/accounts/businessstatement.h"
#include "engine/accounts/financehub.h"
#include "engine/shell/context.h"

#include <QAbstractItemView>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// These values must match the order of the addTab calls in the constructor (indices 0 to 3),
// because tabChosen and print compare them with tab indices.
enum Tab { ReceivablesTab, StatementTab, BalanceSheetTab, ChartsTab };

// The charts of the list, in its order, with their chart titles.
struct ChartEntry
{
    // text is the list entry's text and the monthly chart's value title; title is the chart title.
    FinanceReportsPage::Chart chart;
    const char *text;
    const char *title;
};

// The entries follow the Chart numbers 1 to 4, so entryOf reads chart − 1 and the list row of a
// chart is also chart − 1.
constexpr ChartEntry ChartEntries[] = {
    {FinanceReportsPage::IncomePie, "收入类饼图", "收入类饼图"},
    {FinanceReportsPage::ExpensePie, "支出类饼图", "支出类饼图"},
    {FinanceReportsPage::MonthlyProfit, "按月的利润图", "销售利润统计"},
    {FinanceReportsPage::MonthlyExpenses, "按月的费用图", "营业费用统计"},
};

// Expects a chart from 1 to 4, e.g. MonthlyProfit (3) reads entry 2.
const ChartEntry &entryOf(FinanceReportsPage::Chart chart) { return ChartEntries[chart - 1]; }

// Pie slices through the whole palette, starting again after the twelfth;
// the monthly bars red, their line points through the first eleven colours.
constexpr int PieColours = 12;
constexpr int BarColours = 1;
constexpr int LinePointColours = 11;

// Keeps the figures' order and turns each value into a double for the chart.
QList<ChartPoint> chartPoints(const QList<FinanceHub::Figure> &figures)
{
    QList<ChartPoint> points;
    for (const FinanceHub::Figure &f : figures)
        points.append({f.label, f.value.toDouble()});
    return points;
}

// Stamped when the print is built, not when the data were loaded.
QString printTime() { return Messages::shortDateTime(QDateTime::currentDateTime()); }

QLabel *heading(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px;"));
    return label;
}

// A caption bar over a detail list.
QLabel *captionBar(QWidget *parent, const char *name, const QString &text)
{
    QLabel *bar = namedLabel(parent, name, text);
    bar->setAlignment(Qt::AlignCenter);
    bar->setStyleSheet(QStringLiteral("background-color: rgb(237, 242, 248); font-weight: bold; padding: 3px;"));
    return bar;
}

} // namespace

FinanceReportsPage::FinanceReportsPage(Context &context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("TabSheet4"));
    auto *layout = new QVBoxLayout(this);
    auto *panel = new QHBoxLayout;
    connect(addToolButton(this, panel, "SpeedButton41", QStringLiteral("打印")), &QToolButton::clicked, this,
            &FinanceReportsPage::print);
    connect(addToolButton(this, panel, "SpeedButton42", QStringLiteral("退出")), &QToolButton::clicked, this,
            &FinanceReportsPage::closeRequested);
    panel->addStretch(1);
    layout->addLayout(panel);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl2"));
    m_tabs->addTab(buildReceivablesTab(), QStringLiteral("应收应付表"));
    m_tabs->addTab(buildStatementTab(), QStringLiteral("经营情况表"));
    m_tabs->addTab(buildBalanceSheetTab(), QStringLiteral("资产负债表"));
    m_tabs->addTab(buildChartsTab(), QStringLiteral("财务图表"));
    layout->addWidget(m_tabs, 1);
    // Connected only after all tabs are added, so the first addTab, which makes its tab current,
    // starts no load during construction.
    connect(m_tabs, &QTabWidget::currentChanged, this, &FinanceReportsPage::tabChosen);

    // The chart list's connection already exists, so selecting its first row here shows and loads
    // the income pie while the page is built.
    rebuildChartList();
}

QWidget *FinanceReportsPage::buildReceivablesTab()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet5"));
    auto *layout = new QVBoxLayout(page);
    QLabel *title = heading(page, QStringLiteral("应收应付汇总表"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    // The models belong to this page, not to the tab widgets, and are filled only by the load
    // calls below.
    m_partners = new PagedQueryModel(this);
    m_partnersGrid = new DataGrid(page);
    m_partnersGrid->setObjectName(QStringLiteral("dxDBGrid41"));
    m_partnersGrid->setColumns({
        GridColumn("mc", "往来单位", 160),
        GridColumn("lxm", "单位类型"),
        GridColumn("ysje", "我方应收金额", 100).amount().sum(),
        GridColumn("yfje", "我方应付金额", 100).amount().sum(),
    });
    m_partnersGrid->setModel(m_partners);
    layout->addWidget(m_partnersGrid, 1);

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("应收应付明细："), page));
    m_partnerPeriod = new ReportPeriod(QStringLiteral("查询日期："), "DateTimePicker41", "DateTimePicker42", page);
    row->addWidget(m_partnerPeriod);
    // Hidden until a partner's detail is shown; loadReceivables changes its text but leaves it
    // hidden.
    m_partnerLabel = redLabel(page, "Label41");
    m_partnerLabel->hide();
    row->addWidget(m_partnerLabel);
    QPushButton *query = addPushButton(page, row, "Button41", QStringLiteral("查询"));
    QPushButton *print = addPushButton(page, row, "Button42", QStringLiteral("打印明细"));
    row->addStretch(1);
    layout->addLayout(row);

    m_partnerDetail = new PagedQueryModel(this);
    m_partnerDetailGrid = new DataGrid(page);
    m_partnerDetailGrid->setObjectName(QStringLiteral("dxDBGrid42"));
    m_partnerDetailGrid->setColumns({
        GridColumn("rq", "日期"),
        GridColumn("id", "单号", 110),
        GridColumn("zy", "内容摘要", 100),
        GridColumn("yf", "应付金额").amount().sum(),
        GridColumn("sf", "实付金额").amount().sum(),
        GridColumn("czy", "操作员"),
        GridColumn("ygmc", "经办人"),
        GridColumn("bz", "备注", 120),
        GridColumn("mc", "往来单位").hidden(),
    });
    m_partnerDetailGrid->setModel(m_partnerDetail);
    layout->addWidget(m_partnerDetailGrid, 1);

    // A click on a partner row and the query button both run showPartnerDetail, which reads the
    // grid's current row, so a query without a selection does nothing.
    connect(m_partnersGrid->view(), &QAbstractItemView::clicked, this, &FinanceReportsPage::showPartnerDetail);
    connect(query, &QPushButton::clicked, this, &FinanceReportsPage::showPartnerDetail);
    connect(print, &QPushButton::clicked, this, &FinanceReportsPage::printPartnerDetail);
    return page;
}

QWidget *FinanceReportsPage::buildStatementTab()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet6"));
    auto *layout = new QVBoxLayout(page);
    auto *row = new QHBoxLayout;
    row->addWidget(heading(page, QStringLiteral("经营情况表")));
    row->addSpacing(20);
    m_statementPeriod = new ReportPeriod(QStringLiteral("查询日期："), "DateTimePicker43", "DateTimePicker44", page);
    row->addWidget(m_statementPeriod);
    QPushButton *query = addPushButton(page, row, "Button43", QStringLiteral("查询"));
    row->addStretch(1);
    layout->addLayout(row);

    // Headers and field keys are parallel lists: column n shows field n.
    m_statementTree = new StatementTree({QStringLiteral("科目名称"), QStringLiteral("发生金额"), QStringLiteral("累计金额")},
                                        {QStringLiteral("kmmc"), QStringLiteral("fsje"), QStringLiteral("ljje")}, page);
    m_statementTree->setObjectName(QStringLiteral("dxTreeList1"));
    layout->addWidget(m_statementTree, 3);

    layout->addWidget(captionBar(page, "Label43", QStringLiteral("经营情况明细表")));
    m_statementDetail = new PagedQueryModel(this);
    m_statementDetailGrid = new DataGrid(page);
    m_statementDetailGrid->setObjectName(QStringLiteral("dxDBGrid43"));
    m_statementDetailGrid->setColumns({
        GridColumn("rq", "日期"),
        GridColumn("sm", "说明", 120),
        GridColumn("je", "金额").amount().sum(),
        GridColumn("ygmc", "经办人"),
        GridColumn("bz", "备注", 160),
    });
    m_statementDetailGrid->setModel(m_statementDetail);
    layout->addWidget(m_statementDetailGrid, 2);

    connect(query, &QPushButton::clicked, this, &FinanceReportsPage::showStatement);
    // The tree passes the clicked row's key, which BusinessStatement::detail turns into a query.
    connect(m_statementTree, &StatementTree::rowClicked, this, &FinanceReportsPage::showStatementDetail);
    return page;
}

QWidget *FinanceReportsPage::buildBalanceSheetTab()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet7"));
    auto *layout = new QVBoxLayout(page);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("查询月份:"), page));
    m_year = yearSpin(page);
    m_year->setObjectName(QStringLiteral("SpinEdit41"));
    row->addWidget(m_year);
    row->addWidget(new QLabel(QStringLiteral("年"), page));
    m_month = new MonthSpin(page);
    m_month->setObjectName(QStringLiteral("SpinEdit42"));
    row->addWidget(m_month);
    row->addWidget(new QLabel(QStringLiteral("月"), page));
    // These starting values are set again each time the tab is chosen.
    const QDate today = QDate::currentDate();
    m_year->setValue(today.year());
    m_month->setValue(today.month());
    row->addSpacing(12);
    m_monthLabel = redLabel(page, "Label42");
    row->addWidget(m_monthLabel);
    row->addStretch(1);
    row->addWidget(heading(page, QStringLiteral("资产负债表")));
    row->addStretch(1);
    QPushButton *query = addPushButton(page, row, "Button44", QStringLiteral("查询"));
    layout->addLayout(row);

    m_sheetTree = new StatementTree({QStringLiteral("科目名称"), QStringLiteral("期末金额")},
                                    {QStringLiteral("kmmc"), QStringLiteral("je")}, page);
    m_sheetTree->setObjectName(QStringLiteral("dxTreeList2"));
    layout->addWidget(m_sheetTree, 1);

    // Enter in the year moves to the month; in the month it runs the query.
    auto *enter = new EnterMovesFocus(page);
    // Only the widgets registered below get the Enter handling.
    enter->setOnlyListed(true);
    enter->setNext(m_year, m_month);
    enter->setAction(m_month, [this] { showBalanceSheet(); });
    connect(query, &QPushButton::clicked, this, &FinanceReportsPage::showBalanceSheet);
    return page;
}

QWidget *FinanceReportsPage::buildChartsTab()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet8"));
    auto *layout = new QHBoxLayout(page);
    m_chartList = new QListWidget(page);
    m_chartList->setObjectName(QStringLiteral("ListBox1"));
    m_chartList->setFixedWidth(130);
    layout->addWidget(m_chartList);
    m_charts = new QStackedWidget(page);
    layout->addWidget(m_charts, 1);

    // The two pie views become chart pages 0 and 1, which are IncomePie − 1 and ExpensePie − 1.
    const char *pieNames[] = {"DBChart1", "DBChart2"};
    for (int i = 0; i < 2; ++i) {
        m_pieViews[i] = new QChartView(m_charts);
        m_pieViews[i]->setObjectName(QString::fromLatin1(pieNames[i]));
        m_pieViews[i]->setRenderHint(QPainter::Antialiasing);
        m_chartPages[i] = m_pieViews[i];
    }
    // The monthly charts fill pages 2 and 3 in Chart order; m_charts must already exist because
    // buildMonthlyChart parents its panel to it.
    m_chartPages[2] = buildMonthlyChart(MonthlyProfit, QString::fromUtf8(entryOf(MonthlyProfit).title),
                                        {"SpinEdit43", "SpinEdit44", "SpinEdit45", "SpinEdit46"}, "Button45",
                                        "RadioButton41", "RadioButton42", "DBChart3");
    m_chartPages[3] = buildMonthlyChart(MonthlyExpenses, QString::fromUtf8(entryOf(MonthlyExpenses).title),
                                        {"SpinEdit47", "SpinEdit48", "SpinEdit49", "SpinEdit50"}, "Button46",
                                        "RadioButton43", "RadioButton44", "DBChart4");
    // Stack order equals m_chartPages order, so page chart − 1 is the view of chart.
    for (QWidget *chartPage : m_chartPages)
        m_charts->addWidget(chartPage);

    // A row below zero means the list has no current item, so no chart is shown.
    connect(m_chartList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            showChart(Chart(m_chartList->item(row)->data(Qt::UserRole).toInt()));
    });
    return page;
}

QWidget *FinanceReportsPage::buildMonthlyChart(Chart chart, const QString &title,
                                               const std::array<const char *, 4> &rangeNames, const char *run,
                                               const char *bars, const char *line, const char *view)
{
    // Index into the monthly arrays, e.g. MonthlyExpenses (4) − MonthlyProfit (3) = 1.
    const int i = chart - MonthlyProfit;
    auto *panel = new QWidget(m_charts);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    m_monthlyRanges[i] = new MonthRangeFields(rangeNames, panel);
    row->addWidget(m_monthlyRanges[i]);
    QPushButton *query = addPushButton(panel, row, run, QStringLiteral("统计"));
    row->addStretch(1);
    layout->addLayout(row);
    m_monthlyCharts[i] = new AnalysisChart(title, QStringLiteral("柱状图形"), true, {bars, line, nullptr, view}, panel);
    m_monthlyCharts[i]->setColours(BarColours, LinePointColours);
    layout->addWidget(m_monthlyCharts[i], 1);
    // The statistics button reloads only this chart with the month range now in its fields.
    connect(query, &QPushButton::clicked, this, [this, chart] { loadChart(chart); });
    return panel;
}

QChartView *FinanceReportsPage::pieView(Chart chart) const
{
    // Returns nullptr for the monthly charts; loadChart uses this to choose the pie path.
    return chart == IncomePie || chart == ExpensePie ? m_pieViews[chart - IncomePie] : nullptr;
}

AnalysisChart *FinanceReportsPage::monthlyChart(Chart chart) const
{
    return chart == MonthlyProfit || chart == MonthlyExpenses ? m_monthlyCharts[chart - MonthlyProfit] : nullptr;
}

MonthRangeFields *FinanceReportsPage::monthlyRange(Chart chart) const
{
    // nullptr for the pies, which take no month range.
    return chart == MonthlyProfit || chart == MonthlyExpenses ? m_monthlyRanges[chart - MonthlyProfit] : nullptr;
}

// Only the fields change; nothing is reloaded until the tabs are loaded again.
void FinanceReportsPage::setRanges(const QDate &from, const QDate &to)
{
    setReceivablesRange(from, to);
    m_statementPeriod->setPeriod({from, to});
}

void FinanceReportsPage::setReceivablesRange(const QDate &from, const QDate &to)
{
    m_partnerPeriod->setPeriod({from, to});
}

// Runs every time a tab becomes current, so each visit reloads that tab. The balance sheet fields
// are reset to the current month, so a month typed earlier is lost. The charts tab rebuilds its
// list, which loads the income pie again.
void FinanceReportsPage::tabChosen(int index)
{
    switch (index) {
    case ReceivablesTab:
        loadReceivables();
        break;
    case StatementTab:
        showStatement();
        break;
    case BalanceSheetTab: {
        const QDate today = QDate::currentDate();
        m_year->setValue(today.year());
        m_month->setValue(today.month());
        showBalanceSheet();
        break;
    }
    case ChartsTab:
        rebuildChartList();
        break;
    default:
        break;
    }
}

// setCurrentIndex emits currentChanged only when the tab changes, so the load is called directly
// when the tab is already in front; either way it runs once.
void FinanceReportsPage::showReceivables()
{
    // Bringing the first tab to the front loads it.
    if (m_tabs->currentIndex() != ReceivablesTab)
        m_tabs->setCurrentIndex(ReceivablesTab);
    else
        loadReceivables();
}

// The list takes no period. Clearing the detail and its flag stops printPartnerDetail from
// printing a detail that is no longer shown.
void FinanceReportsPage::loadReceivables()
{
    BusyCursor busy;
    m_partners->load(m_context.db(), Receivables::list());
    m_partnerDetail->clear();
    m_partnerDetailOpen = false;
    if (m_partners->rowCount() > 0)
        m_partnerLabel->setText(m_partners->text(0, QStringLiteral("mc")));
}

void FinanceReportsPage::showPartnerDetail()
{
    // Negative when no row is current; then the detail stays as it is.
    const int row = m_partnersGrid->currentSourceRow();
    if (row < 0)
        return;
    // Any partner type other than Supplier is queried as a customer.
    const auto kind = m_partners->integer(row, QStringLiteral("lx")) == Receivables::Supplier ? Receivables::Supplier
                                                                                               : Receivables::Customer;
    // Kept for partnerDetailPrint's "mc" variable.
    m_partnerName = m_partners->text(row, QStringLiteral("mc"));
    m_partnerLabel->setText(m_partnerName);
    m_partnerLabel->show();
    const ListPeriod period = m_partnerPeriod->period();
    BusyCursor busy;
    // The detail is chosen by partner type, partner id and the tab's period.
    m_partnerDetail->load(m_context.db(), Receivables::detail(kind, m_partners->integer(row, QStringLiteral("id")),
                                                              period.from, period.to));
    m_partnerDetailOpen = true;
}

void FinanceReportsPage::showStatement()
{
    BusyCursor busy;
    const ListPeriod period = m_statementPeriod->period();
    QList<StatementTree::Row> rows;
    // Each statement row becomes a tree row with its period amount and its all-dates amount, in
    // the fsje and ljje columns.
    for (const BusinessStatement::StatementRow &r : BusinessStatement::statement(m_context.db(), period.from, period.to))
        rows.append({r.name, {r.period, r.allDates}});
    m_statementTree->setRows(rows);
    // The old detail belonged to the previous statement, so it is cleared until a row is clicked.
    m_statementDetail->clear();
}

void FinanceReportsPage::showStatementDetail(const QString &row)
{
    const ListPeriod period = m_statementPeriod->period();
    PagedQuery detail = BusinessStatement::detail(row, period.from, period.to);
    // An invalid query leaves the detail already shown in place.
    if (!detail.isValid())
        return;
    BusyCursor busy;
    m_statementDetail->load(m_context.db(), std::move(detail));
}

void FinanceReportsPage::showBalanceSheet()
{
    BusyCursor busy;
    const int year = m_year->value();
    const int month = m_month->value();
    // The month is padded to two digits, so month 3 is shown as 03.
    m_monthLabel->setText(QStringLiteral("%1年%2月份").arg(year).arg(month, 2, 10, QLatin1Char('0')));
    QList<StatementTree::Row> rows;
    for (const BusinessStatement::SheetRow &r : BusinessStatement::balanceSheet(m_context.db(), year, month))
        rows.append({r.name, {r.amount}});
    m_sheetTree->setRows(rows);
}

void FinanceReportsPage::rebuildChartList()
{
    {
        // With signals blocked, clearing and refilling the list calls showChart for no row; the
        // block ends before setCurrentRow below, which then shows the first chart.
        const QSignalBlocker quiet(m_chartList);
        m_chartList->clear();
        for (const ChartEntry &e : ChartEntries) {
            auto *item = new QListWidgetItem(QString::fromUtf8(e.text), m_chartList);
            item->setData(Qt::UserRole, int(e.chart));
        }
    }
    m_chartList->setCurrentRow(0);
}

void FinanceReportsPage::showChart(Chart chart)
{
    // List row and stack page of the chart, e.g. ExpensePie (2) gives row 1.
    const int row = chart - IncomePie;
    if (m_chartList->currentRow() != row) {
        // Changing the row emits currentRowChanged, which calls showChart again with a matching
        // row; returning here keeps the chart from loading twice.
        m_chartList->setCurrentRow(row); // shows it
        return;
    }
    m_charts->setCurrentWidget(m_chartPages[row]);
    loadChart(chart);
}

void FinanceReportsPage::loadChart(Chart chart)
{
    BusyCursor busy;
    Database &db = m_context.db();
    const ChartEntry &entry = entryOf(chart);
    const QString title = QString::fromUtf8(entry.title);
    if (QChartView *view = pieView(chart)) {
        // The pies take no range; the queries cover all dates.
        const auto figures = chart == IncomePie ? FinanceHub::incomePie(db) : FinanceHub::expensePie(db);
        ReportChart::pie(view->chart(), chartPoints(figures), PieColours, title);
        return;
    }
    const MonthRangeFields *range = monthlyRange(chart);
    // The two month strings of the fields, start and end, passed as they stand to the query.
    const QString from = range->month(0), to = range->month(1);
    QList<ChartPoint> points = chartPoints(chart == MonthlyProfit ? FinanceHub::monthlyProfit(db, from, to)
                                                                  : FinanceHub::monthlyExpenses(db, from, to));
    // Expenses are kept negative; their chart shows what was spent, above
    // the axis (a month whose refunds outweigh its costs stays below).
    if (chart == MonthlyExpenses) {
        for (ChartPoint &p : points)
            p.value = -p.value;
    }
    AnalysisChart *panel = monthlyChart(chart);
    panel->setValueTitle(QString::fromUtf8(entry.text));
    // The points are copied into the function, which returns the same list whatever string it is
    // given.
    panel->setPoints([points](const QString &) { return points; });
}

void FinanceReportsPage::print()
{
    // The charts tab prints nothing; the statement and the balance sheet print only when their
    // tree has rows.
    switch (m_tabs->currentIndex()) {
    case ReceivablesTab:
        printReceivables();
        break;
    case StatementTab:
        if (m_statementTree->rowCount() > 0)
            previewStatement(statementPrintout(), QStringLiteral("经营情况表"));
        break;
    case BalanceSheetTab:
        if (m_sheetTree->rowCount() > 0)
            previewStatement(balanceSheetPrintout(), QStringLiteral("资产负债表"));
        break;
    default:
        break;
    }
}

void FinanceReportsPage::printReceivables()
{
    // Nothing is printed before the receivables list has been loaded.
    if (m_partners->isLoaded())
        receivablesPrint().preview(this, m_context.folder(), *m_partnersGrid);
}

void FinanceReportsPage::printPartnerDetail()
{
    // The flag is set only by showPartnerDetail and cleared by loadReceivables.
    if (m_partnerDetailOpen)
        partnerDetailPrint().preview(this, m_context.folder(), *m_partnerDetailGrid);
}

ReportListPrint FinanceReportsPage::receivablesPrint() const
{
    // No period, since the summary list takes none.
    return {.templateName = QStringLiteral("cw_ysyf"),
            .title = QStringLiteral("应收应付汇总表")};
}

ReportListPrint FinanceReportsPage::partnerDetailPrint() const
{
    // Carries the tab's period and the shown partner's name as variable "mc".
    return {.templateName = QStringLiteral("cw_ysyfmx"),
            .title = QStringLiteral("应收应付明细表"),
            .period = m_partnerPeriod->period(),
            .variables = {{QStringLiteral("mc"), m_partnerName}}};
}

report::Report FinanceReportsPage::statementPrintout() const
{
    // Builds the report from template cw_jyqk in the context's folder, with the period dates as
    // rq1 and rq2, the print time as dysj, and the tree's rows as its dataset.
    report::Report r(m_context.folder(), QStringLiteral("cw_jyqk"));
    const ListPeriod period = m_statementPeriod->period();
    r.setVariable(QStringLiteral("rq1"), Messages::shortDate(period.from));
    r.setVariable(QStringLiteral("rq2"), Messages::shortDate(period.to));
    r.setVariable(QStringLiteral("dysj"), printTime());
    r.addDataset(m_statementTree->dataset());
    return r;
}

report::Report FinanceReportsPage::balanceSheetPrintout() const
{
    // Only the print time and the tree's rows go into template cw_zcfz; the chosen month is not
    // passed as a variable.
    report::Report r(m_context.folder(), QStringLiteral("cw_zcfz"));
    r.setVariable(QStringLiteral("dysj"), printTime());
    r.addDataset(m_sheetTree->dataset());
    return r;
}

void FinanceReportsPage::previewStatement(const report::Report &report, const QString &title)
{
    // Its workbook is the statement as printed: period and print time too.
    ReportPreview::preview(this, report, {}, ReportPreview::Options{.title = title});
}

} // namespace lcjxc
