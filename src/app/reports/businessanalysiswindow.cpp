/*
 * Builds the three-page business analysis window and runs its statistics. The summary page lays
 * out one value label for each report variable in summaryRows() and keeps it in m_figures under
 * that variable. runSummary() fills these labels, and summaryPrintout() and figureText() read back
 * whatever they show. The day and month pages each load a PagedQueryModel that feeds a DataGrid
 * and an AnalysisChart, which resultArea() stacks. Each query gives its chart a callback that
 * reads the model again on every redraw. A day or month print does nothing until that page has
 * been queried once, as recorded in m_daysRun and m_monthsRun.
 */
#include "businessanalysiswindow.h"

#include "app/accounts/openers.h"
#include "app/common/busycursor.h"
#include "app/common/choicefield.h"
#include "app/common/datagrid.h"
#include "app/common/dateedit.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/pagedquerymodel.h"
#include "app/common/reportpreview.h"
#include "app/common/rightscheck.h"
#include "app/common/shortcuts.h"
#include "app/common/windowparts.h"
#include "app/inventory/openers.h"
#include "app/common/analysischart.h"
#include "app/reports/openers.h"
#include "app/reports/reportfields.h"
#include "app/common/reportlistprint.h"
#include "app/reports/reporttoolbar.h"
#include "engine/masterdata/warehouses.h"
#include "engine/reports/businessanalysis.h"
#include "engine/shell/context.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace lcjxc {

namespace {

// One row of the summary panel: its heading (a link when `link` names it)
// and its captioned figures by report variable.
struct SummaryRow
{
    // The row's first cell. An empty heading leaves that cell blank, so the row reads as a
    // continuation of the row above.
    const char *heading;
    const char *link; // the link's control name; null: plain text
    // Pairs of caption (UTF-8) and report variable (Latin-1). The variable becomes the value
    // label's object name and its key in m_figures.
    QList<std::pair<const char *, const char *>> figures;
};

// Built on the first call and then shared. The list order is the order of the panel's rows. Each
// non-null link must match a name in Links so that buildSummaryPage() can find and connect the
// button.
const QList<SummaryRow> &summaryRows()
{
    static const QList<SummaryRow> rows{
        {"采购情况", "Label7", {{"采购单数：", "cgds"}, {"退货单数：", "thds"}}},
        {"", nullptr, {{"采购数量：", "cgsl"}, {"采购金额：", "cgje"}, {"退货数量：", "thsl"}, {"退货金额：", "thje"}}},
        {"合计", nullptr, {{"总数量：", "cgzsl"}, {"总金额：", "cgzje"}}},
        {"销售情况", "Label21", {{"销售单数：", "xsds"}, {"退货单数：", "xsthds"}}},
        {"", nullptr, {{"销售数量：", "xssl"}, {"销售金额：", "xsje"}, {"退货数量：", "xsthsl"}, {"退货金额：", "xsthje"}}},
        {"合计", nullptr, {{"总数量：", "xszsl"}, {"总金额：", "xszje"}}},
        {"库存调拔情况", "Label35", {{"单据总数：", "dbds"}, {"调出数量：", "dbsl"}, {"调入数量：", "drsl"}}},
        {"报损报溢情况", nullptr, {{"报损单数：", "bsds"}, {"报溢单数：", "byds"}}},
        {"", nullptr, {{"报损数量：", "bssl"}, {"报损金额：", "bsje"}, {"报溢数量：", "bysl"}, {"报溢金额：", "byje"}}},
        {"库存状况", "Label71", {{"库存总量：", "kczl"}, {"库存总价：", "kczj"}}},
        {"付款收款情况", "XP_Url6", {{"供货商收款单数：", "ghsfkd"}, {"客户付款单数：", "khfkd"}}},
        {"", nullptr, {{"供货商应收：", "ghsys"}, {"供货商实收：", "ghsss"}, {"客户应付：", "khyf"}, {"客户实付：", "khsf"}}},
        {"财务分析", "XP_Url5", {{"销售成本：", "xscb"}, {"销售利润：", "xslr"}, {"销售毛利率：", "mll"}}},
    };
    return rows;
}

// Quantities blue; amounts, cost and profit red; counts and the margin in
// the ordinary text colour.
QString figureStyle(BusinessAnalysis::Format format)
{
    using F = BusinessAnalysis::Format;
    if (format == F::Number)
        return QStringLiteral("color: rgb(0, 0, 255);");
    if (format == F::Amount || format == F::Cost)
        return QStringLiteral("color: rgb(255, 0, 0);");
    // Count, Margin and any other format get no style sheet, so the label keeps the palette's text
    // colour.
    return QString();
}

// The time of a print in the workstation's format.
QString printTime() { return Messages::shortDateTime(QDateTime::currentDateTime()); }

// A sunken horizontal rule between the panel's rows, owned by `parent`.
QFrame *separator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// The links' targets: the window of each link's figures.
using LinkTarget = void (*)(QWidget *, Context &, const QDate &, const QDate &);

// Ties a summary heading's control name to the right needed to follow it and to the window it
// opens. follow() checks the guard before it calls open.
struct Link
{
    const char *name;
    const Rights::Guard *guard;
    LinkTarget open;
};

// Each name must equal a SummaryRow::link so that findChild() returns its button. The 报损报溢 row has
// no link and so has no entry here.
const Link Links[] = {
    {"Label7", &Rights::tjbb_spcgtj, openGoodsPurchaseStatisticsFor}, {"Label21", &Rights::tjbb_spxstj, openGoodsSalesStatisticsFor},
    {"Label35", &Rights::kcgl_kcdb, openStockTransferHistory}, {"Label71", &Rights::tjbb_kcspbdcx, openStockMovementQuery},
    {"XP_Url5", &Rights::tjbb_spxsph, openSalesRankingFor},     {"XP_Url6", &Rights::rcgl_cwbbgl, openFinanceHubReceivables},
};

} // namespace

BusinessAnalysisWindow::BusinessAnalysisWindow(Context &context, QWidget *parent)
    : ReportWindow(context, QStringLiteral("营业分析"), parent)
{
    setObjectName(QStringLiteral("Fyyfx"));
    resize(790, 550);
    // Each page has its own tool bar.
    toolBar()->hide();
    // The pages are added in tab order. Each build also registers its page's query with
    // addQuery().
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->addTab(buildSummaryPage(), QStringLiteral("综合分析"));
    m_pages->addTab(buildDayPage(), QStringLiteral("按日分析"));
    m_pages->addTab(buildMonthPage(), QStringLiteral("按月分析"));
    m_pages->setCurrentIndex(0);
    body()->addWidget(m_pages, 1);
    // The shortcut belongs to the window rather than a page, so F3 refreshes the summary page
    // while another page is showing.
    addShortcut(this, Qt::Key_F3, [this] { runToday(); });
    centreOnScreen(this, 20);
}

QWidget *BusinessAnalysisWindow::buildSummaryPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto *layout = new QVBoxLayout(page);
    auto *bar = new ReportToolBar(page);
    QToolButton *print = bar->addButton("SpeedButton7", QStringLiteral("打印"), QStyle::SP_FileIcon);
    QToolButton *leave = bar->addButton("SpeedButton1", QStringLiteral("退出"), QStyle::SP_DialogCloseButton);
    layout->addWidget(bar);

    auto *conditions = new QHBoxLayout;
    m_summaryPeriod = new ReportPeriod(QStringLiteral("统计时间："), "DateTimePicker1", "DateTimePicker2", page);
    conditions->addWidget(m_summaryPeriod);
    conditions->addWidget(new QLabel(QStringLiteral("仓库："), page));
    m_warehouse = new ChoiceField(ChoiceField::List, page);
    m_warehouse->setObjectName(QStringLiteral("ComboBox1"));
    // The null QVariant id marks "all warehouses". runSummary() turns an invalid id into no
    // warehouse filter.
    QList<ChoiceField::Choice> warehouses{{QStringLiteral("所有仓库"), QVariant()}};
    for (const Warehouse &w : Warehouses::all(context().db()))
        warehouses.append({w.ckmc, w.id});
    m_warehouse->setChoices(warehouses);
    // Selected by caption, so the page opens on all warehouses.
    m_warehouse->setCurrent(QStringLiteral("所有仓库"));
    conditions->addWidget(m_warehouse);
    QPushButton *run = addPushButton(page, conditions, "Button1", QStringLiteral("统计(F2)"));
    QPushButton *today = addPushButton(page, conditions, "Button4", QStringLiteral("今日统计(F3)"));
    conditions->addStretch(1);
    layout->addLayout(conditions);

    auto *panel = new QFrame(page);
    panel->setObjectName(QStringLiteral("Panel2"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *rows = new QVBoxLayout(panel);
    rows->setSpacing(2);
    auto *title = new QLabel(QStringLiteral("营业分析"), panel);
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 19px;"));
    title->setAlignment(Qt::AlignCenter);
    rows->addWidget(title);
    rows->addWidget(separator(panel));

    // Row 1: the period, the time of the run and the day of the week.
    auto *first = new QHBoxLayout;
    m_periodLabel = new QLabel(QStringLiteral("统计时间："), panel);
    m_periodLabel->setObjectName(QStringLiteral("Label1"));
    m_nowLabel = new QLabel(QStringLiteral("当前日期："), panel);
    m_nowLabel->setObjectName(QStringLiteral("Label2"));
    m_dayLabel = new QLabel(panel);
    m_dayLabel->setObjectName(QStringLiteral("Label3"));
    first->addWidget(m_periodLabel, 1);
    first->addWidget(m_nowLabel);
    first->addSpacing(12);
    first->addWidget(m_dayLabel);
    rows->addLayout(first);

    // The formats come from figures() of an empty summary. This lets each label get its colour and
    // its initial "0" or "0%" before any query. A variable not found there counts as a Count.
    const QList<BusinessAnalysis::Figure> initial = BusinessAnalysis::figures({});
    const auto formatOf = [&initial](const QString &variable) {
        for (const BusinessAnalysis::Figure &f : initial)
            if (f.variable == variable)
                return f.format;
        return BusinessAnalysis::Format::Count;
    };
    int shade = 0;
    for (const SummaryRow &r : summaryRows()) {
        rows->addWidget(separator(panel));
        auto *line = new QWidget(panel);
        line->setAutoFillBackground(true);
        QPalette p = line->palette();
        // Rows alternate between two light backgrounds. Shade 0, the first row, takes the lighter
        // (248, 250, 252); row 1 takes (240, 244, 250); and so on.
        p.setColor(QPalette::Window, shade++ % 2 ? QColor(240, 244, 250) : QColor(248, 250, 252));
        line->setPalette(p);
        auto *cells = new QHBoxLayout(line);
        cells->setContentsMargins(4, 2, 4, 2);
        QWidget *heading = nullptr;
        // A linked heading is a flat button drawn as underlined blue text, and turns grey when
        // disabled.
        if (r.link) {
            auto *link = new QPushButton(QString::fromUtf8(r.heading), line);
            link->setObjectName(QString::fromLatin1(r.link));
            link->setFlat(true);
            link->setCursor(Qt::PointingHandCursor);
            link->setStyleSheet(QStringLiteral("QPushButton { color: rgb(0, 0, 255); text-decoration: underline; "
                                               "text-align: left; border: none; }"
                                               "QPushButton:disabled { color: gray; }"));
            heading = link;
        } else {
            heading = new QLabel(QString::fromUtf8(r.heading), line);
        }
        // The fixed width lines the figures of every row up under each other.
        heading->setFixedWidth(100);
        cells->addWidget(heading);
        for (const auto &[caption, variable] : r.figures) {
            const QString name = QString::fromLatin1(variable);
            cells->addWidget(new QLabel(QString::fromUtf8(caption), line));
            const BusinessAnalysis::Format format = formatOf(name);
            auto *value = new QLabel(format == BusinessAnalysis::Format::Margin ? QStringLiteral("0%") : QStringLiteral("0"),
                                     line);
            value->setObjectName(name);
            value->setStyleSheet(figureStyle(format));
            value->setMinimumWidth(70);
            cells->addWidget(value);
            // runSummary() and figureText() look the labels up here by variable. Every variable in
            // summaryRows() is distinct, so no label replaces another.
            m_figures.insert(name, value);
        }
        cells->addStretch(1);
        rows->addWidget(line);
    }
    rows->addStretch(1);
    layout->addWidget(panel, 1);

    // Connected by object name once all rows exist. `l` is captured by value, so each lambda keeps
    // its own guard and target after the loop ends.
    for (const Link &l : Links) {
        auto *link = page->findChild<QPushButton *>(QString::fromLatin1(l.name));
        connect(link, &QPushButton::clicked, this, [this, l] { follow(*l.guard, l.open); });
    }

    m_summaryPeriod->routeEnter(enter(), nullptr);
    // Enter on the period's end edit runs the summary.
    enter()->setAction(m_summaryPeriod->toEdit(), [this] { runSummary(); });
    // Registered as this page's query, which F2 runs while the page is current.
    addQuery(page, [this] { runSummary(); });
    connect(run, &QPushButton::clicked, this, &BusinessAnalysisWindow::runSummary);
    connect(today, &QPushButton::clicked, this, &BusinessAnalysisWindow::runToday);
    connect(print, &QToolButton::clicked, this,
            [this] { ReportPreview::preview(this, summaryPrintout(), {}, ReportPreview::Options{.excelExport = false}); });
    connect(leave, &QToolButton::clicked, this, &QDialog::reject);
    return page;
}

// Both radio buttons share the page as parent, so they are auto-exclusive. Checking either one
// toggles `table`, which is why only that button's signal is connected. The chart is shown at
// start.
QStackedWidget *BusinessAnalysisWindow::resultArea(QWidget *page, DataGrid *grid, AnalysisChart *chart,
                                                   const char *tableName, const char *chartName, QLayout *conditions)
{
    auto *table = new QRadioButton(QStringLiteral("表格显示"), page);
    table->setObjectName(QString::fromLatin1(tableName));
    auto *charted = new QRadioButton(QStringLiteral("图表显示"), page);
    charted->setObjectName(QString::fromLatin1(chartName));
    charted->setChecked(true);
    // The buttons are placed only when `conditions` is a box layout. Otherwise they are created
    // but not laid out.
    if (auto *row = qobject_cast<QBoxLayout *>(conditions)) {
        row->addSpacing(12);
        row->addWidget(table);
        row->addWidget(charted);
        row->addStretch(1);
    }
    auto *area = new QStackedWidget(page);
    area->addWidget(grid);
    area->addWidget(chart);
    area->setCurrentWidget(chart);
    connect(table, &QRadioButton::toggled, area, [area, grid, chart](bool tableShown) {
        area->setCurrentWidget(tableShown ? static_cast<QWidget *>(grid) : chart);
    });
    return area;
}

QWidget *BusinessAnalysisWindow::buildDayPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet2"));
    auto *layout = new QVBoxLayout(page);
    auto *bar = new ReportToolBar(page);
    QToolButton *print = bar->addButton("SpeedButton2", QStringLiteral("打印"), QStyle::SP_FileIcon);
    QToolButton *leave = bar->addButton("SpeedButton5", QStringLiteral("退出"), QStyle::SP_DialogCloseButton);
    layout->addWidget(bar);

    auto *conditions = new QHBoxLayout;
    m_dayPeriod = new ReportPeriod(QStringLiteral("统计时间："), "DateTimePicker3", "DateTimePicker4", page);
    const QDate today = QDate::currentDate();
    // Defaults to 31 days that end today and include it. For example, day 31 of a month gives day
    // 1 to day 31.
    m_dayPeriod->setPeriod({today.addDays(-30), today});
    conditions->addWidget(m_dayPeriod);
    QPushButton *run = addPushButton(page, conditions, "Button2", QStringLiteral("统计(F2)"));

    m_days = new PagedQueryModel(this);
    m_dayGrid = new DataGrid(page);
    m_dayGrid->setObjectName(QStringLiteral("dxDBGrid1"));
    // The date column's footer counts the rows, and each sum column shows its total. The margin
    // column carries no footer.
    m_dayGrid->setColumns({
        GridColumn("rq", "日期").count(QStringLiteral("记录数：#")),
        GridColumn("cgsl", "采购数量").quantity().sum(),
        GridColumn("cgje", "采购金额").currency().sum(),
        GridColumn("xssl", "销售数量").quantity().sum(),
        GridColumn("xsje", "销售金额").currency().sum(),
        GridColumn("xscb", "销售成本").currency().sum(),
        GridColumn("lr", "销售利润").currency().sum(),
        GridColumn("ll", "毛利率(%)").amount(),
    });
    m_dayGrid->setModel(m_days);
    m_dayChart = new AnalysisChart(QStringLiteral("每日分析"), QStringLiteral("方柱图形"), false,
                                   {"RadioButton5", "RadioButton6", "ComboBox2", "DBChart1"}, page);
    // Each bar or point is labelled with its value.
    m_dayChart->setValueMarks(ReportChart::Marks::Values);
    layout->addLayout(conditions);
    layout->addWidget(resultArea(page, m_dayGrid, m_dayChart, "RadioButton1", "RadioButton2", conditions), 1);

    m_dayPeriod->routeEnter(enter(), nullptr);
    enter()->setAction(m_dayPeriod->toEdit(), [this] { queryDays(); });
    addQuery(page, [this] { queryDays(); });
    connect(run, &QPushButton::clicked, this, &BusinessAnalysisWindow::queryDays);
    connect(print, &QToolButton::clicked, this, &BusinessAnalysisWindow::printDays);
    connect(leave, &QToolButton::clicked, this, &QDialog::reject);
    return page;
}

QWidget *BusinessAnalysisWindow::buildMonthPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet3"));
    auto *layout = new QVBoxLayout(page);
    auto *bar = new ReportToolBar(page);
    QToolButton *print = bar->addButton("SpeedButton4", QStringLiteral("打印"), QStyle::SP_FileIcon);
    QToolButton *leave = bar->addButton("SpeedButton6", QStringLiteral("退出"), QStyle::SP_DialogCloseButton);
    layout->addWidget(bar);

    auto *conditions = new QHBoxLayout;
    // month(0) and month(1) are the range's start and end. They are passed both to byMonth() and
    // to the month print.
    m_monthRange = new MonthRangeFields({"SpinEdit1", "SpinEdit2", "SpinEdit3", "SpinEdit4"}, page);
    conditions->addWidget(m_monthRange);
    QPushButton *run = addPushButton(page, conditions, "Button3", QStringLiteral("统计(F2)"));

    m_months = new PagedQueryModel(this);
    // The grid shows the newest month first; the chart runs from the oldest.
    m_months->sortByField(QStringLiteral("rq"), Qt::DescendingOrder);
    m_monthGrid = new DataGrid(page);
    m_monthGrid->setObjectName(QStringLiteral("dxDBGrid2"));
    m_monthGrid->setColumns({
        GridColumn("rq", "统计月份").count(QStringLiteral("记录总数：#")),
        GridColumn("zsl", "库存数量").quantity(),
        GridColumn("je", "库存总金额").currency(),
        GridColumn("cgs", "采购数量").quantity().sum(),
        GridColumn("cgj", "采购金额").currency().sum(),
        GridColumn("xss", "销售数量").quantity().sum(),
        GridColumn("xsj", "销售金额").currency().sum(),
        GridColumn("cb", "销售成本").currency().sum(),
        GridColumn("xsl", "销售利润").currency().sum(),
        GridColumn("ll", "毛利率(%)").amount(),
    });
    m_monthGrid->setModel(m_months);
    m_monthChart = new AnalysisChart(QStringLiteral("每月分析"), QStringLiteral("柱状图形"), true,
                                     {"RadioButton7", "RadioButton8", "ComboBox3", "DBChart2"}, page);
    m_monthChart->setValueMarks(ReportChart::Marks::Values);
    layout->addLayout(conditions);
    layout->addWidget(resultArea(page, m_monthGrid, m_monthChart, "RadioButton3", "RadioButton4", conditions), 1);

    // Only the F2 query is registered for this page; no Enter action is set on its fields.
    addQuery(page, [this] { queryMonths(); });
    connect(run, &QPushButton::clicked, this, &BusinessAnalysisWindow::queryMonths);
    connect(print, &QToolButton::clicked, this, &BusinessAnalysisWindow::printMonths);
    connect(leave, &QToolButton::clicked, this, &QDialog::reject);
    return page;
}

QString BusinessAnalysisWindow::figureText(const QString &variable) const
{
    // Gives an empty string for a variable that has no label.
    const QLabel *label = m_figures.value(variable);
    return label ? label->text() : QString();
}

QSpinBox *BusinessAnalysisWindow::monthEdit(int which) const { return m_monthRange->edit(which); }

QString BusinessAnalysisWindow::periodText() const { return m_periodLabel->text(); }

void BusinessAnalysisWindow::runSummary()
{
    BusyCursor busy;
    const ListPeriod period = m_summaryPeriod->period();
    // The period label, current time and weekday are set before the query. The weekday is that of
    // today, not of the period.
    m_periodLabel->setText(QStringLiteral("统计时间：") + Messages::shortDate(period.from) + QStringLiteral("至") +
                           Messages::shortDate(period.to));
    const QDateTime now = QDateTime::currentDateTime();
    m_nowLabel->setText(QStringLiteral("当前时间：") + Messages::shortDateTime(now));
    m_dayLabel->setText(BusinessAnalysis::dayOfWeek(now.date()));
    const QVariant id = m_warehouse->currentId();
    // An invalid id (所有仓库) means no warehouse filter.
    const std::optional<qint64> warehouse = id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt;
    const BusinessAnalysis::Summary summary = BusinessAnalysis::summary(context().db(), period, warehouse);
    // Every figure the summary yields is written into the label registered under its variable.
    for (const BusinessAnalysis::Figure &f : BusinessAnalysis::figures(summary))
        m_figures.value(f.variable)->setText(f.text);
}

void BusinessAnalysisWindow::runToday()
{
    // Only the start picker is restored afterwards. The end picker stays at today.
    const QDate start = m_summaryPeriod->fromEdit()->date();
    const QDate today = QDate::currentDate();
    m_summaryPeriod->setPeriod({today, today});
    runSummary();
    m_summaryPeriod->fromEdit()->setDate(start);
}

// Reads back the texts on screen rather than querying again, so before any run it prints the
// initial zeros.
report::Report BusinessAnalysisWindow::summaryPrintout() const
{
    report::Report r(context().folder(), QStringLiteral("yyfx_zh"));
    // The empty summary is used only for its variables and their `printed` flags.
    for (const BusinessAnalysis::Figure &f : BusinessAnalysis::figures({})) {
        if (f.printed)
            r.setVariable(f.variable, figureText(f.variable));
    }
    r.setVariable(QStringLiteral("rq1"), m_periodLabel->text());
    r.setVariable(QStringLiteral("xq"), m_dayLabel->text());
    r.setVariable(QStringLiteral("czy"), context().session().czyName);
    r.setVariable(QStringLiteral("dysj"), printTime());
    return r;
}

void BusinessAnalysisWindow::follow(const Rights::Guard &guard, LinkTarget open)
{
    // Without the right, no window opens.
    if (!ensureRight(this, context(), guard))
        return;
    // The target gets the picker's current period, which can differ from the period of the last
    // run.
    const ListPeriod period = m_summaryPeriod->period();
    open(this, context(), period.from, period.to);
}

void BusinessAnalysisWindow::queryDays()
{
    // Read once, so the query and the empty-result message use the same period.
    const ListPeriod period = m_dayPeriod->period();
    {
        BusyCursor busy;
        m_days->load(context().db(), BusinessAnalysis::byDay(period));
        // Set even when no rows come back, so printing is allowed after any run.
        m_daysRun = true;
        m_dayChart->setPoints([this](const QString &field) {
            // Fetches every page of the model before the points are read, so the chart covers all
            // rows, not only those the grid has fetched.
            m_days->fetchAll();
            return ReportChart::points(*m_days, QStringLiteral("rq"), field);
        });
    }
    // The BusyCursor scope has closed by now, so the message box does not show under a busy
    // cursor.
    if (m_days->totalCount() == 0)
        Messages::info(this,
                       QStringLiteral("没有符合条件的记录，统计条件为：\r") +
                           Messages::periodCondition(QStringLiteral("统计时间："), period.from, period.to),
                       QStringLiteral("系统提示"));
}

void BusinessAnalysisWindow::queryMonths()
{
    {
        BusyCursor busy;
        m_months->load(context().db(), BusinessAnalysis::byMonth(m_monthRange->month(0), m_monthRange->month(1)));
        // Set even for an empty result, as on the day page.
        m_monthsRun = true;
        m_monthChart->setPoints([this](const QString &field) {
            m_months->fetchAll();
            QList<ChartPoint> points = ReportChart::points(*m_months, QStringLiteral("rq"), field);
            // The model sorts rq descending for the grid. For example, rows March, February,
            // January are charted as January, February, March.
            std::reverse(points.begin(), points.end()); // oldest month first
            return points;
        });
    }
    if (m_months->totalCount() == 0) {
        Messages::info(this,
                       QStringLiteral("没有符合条件的记录，统计条件为：\r统计月份：") + m_monthRange->words(0) +
                           QStringLiteral(" 至 ") + m_monthRange->words(1),
                       QStringLiteral("系统提示"));
    }
}

void BusinessAnalysisWindow::printDays()
{
    // Nothing happens before the first day query.
    if (!m_daysRun)
        return;
    ReportListPrint print{.templateName = QStringLiteral("yyfx_day"),
                          .title = QStringLiteral("营业(每日)分析"),
                          .period = m_dayPeriod->period(),
                          .variables = {{QStringLiteral("dysj"), printTime()}}};
    // Prints the grid's rows together with the period and the print time.
    print.preview(this, context().folder(), *m_dayGrid);
}

void BusinessAnalysisWindow::printMonths()
{
    // Nothing happens before the first month query.
    if (!m_monthsRun)
        return;
    // The month range goes in as the rq1 and rq2 variables, because a month range is not a date
    // period.
    ReportListPrint print{.templateName = QStringLiteral("yyfx_month"),
                          .title = QStringLiteral("营业(每月)分析"),
                          .variables = {{QStringLiteral("rq1"), m_monthRange->month(0)},
                                        {QStringLiteral("rq2"), m_monthRange->month(1)},
                                        {QStringLiteral("dysj"), printTime()}}};
    print.preview(this, context().folder(), *m_monthGrid);
}

} // namespace lcjxc
