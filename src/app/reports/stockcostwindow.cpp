/*
 * Builds the 库存成本统计 window: a warehouse choice and a from/to year-and-month range drive a query
 * whose monthly rows fill a table page and a bar chart page. query() keeps its result in m_result
 * and sets m_queried, and drawChart() and print() both return at once until that flag is set.
 * After a query, drawChart() rebuilds the chart from the kept result whenever the statistic combo
 * changes, without reading the database again. prepare() sets the default months and fills the
 * warehouse list, so it is meant to run before the first query.
 */
#include "stockcostwindow.h"

#include "app/common/busycursor.h"
#include "app/common/choicefield.h"
#include "app/common/datagrid.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/periodfields.h"
#include "app/common/querymodel.h"
#include "app/common/windowparts.h"
#include "app/common/reportchart.h"
#include "app/reports/reportfields.h"
#include "app/common/reportlistprint.h"
#include "app/reports/reporttoolbar.h"
#include "engine/shell/context.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// Wraps yearSpin so that each of the two year fields carries its own object name.
QSpinBox *yearBox(QWidget *parent, const char *name)
{
    QSpinBox *box = yearSpin(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The caption is read as UTF-8 because the callers pass Chinese literals, while the field name is
// read as Latin-1; columns not given a width get 90.
GridColumn column(const char *field, const char *caption, int width = 90)
{
    return GridColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width);
}

// The order of these names must match the order in which query() appends each row's values, so a
// new column needs both lists changed together.
const QStringList Fields{"rq", "ckmc", "zsl", "je", "cgs", "cgj", "xss", "xsj", "xsl"};

} // namespace

StockCostWindow::StockCostWindow(Context &context, QWidget *parent)
    : ReportWindow(context, QStringLiteral("库存成本统计"), parent)
{
    setObjectName(QStringLiteral("Fkccb"));
    resize(760, 500);
    QToolButton *print = toolBar()->addButton("SpeedButton1", QStringLiteral("打印"), QStyle::SP_FileDialogDetailedView);
    QToolButton *leave = toolBar()->addButton("SpeedButton2", QStringLiteral("退出"), QStyle::SP_DialogCloseButton);

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("仓库名称："), this));
    m_warehouse = new ChoiceField(ChoiceField::List, this);
    m_warehouse->setObjectName(QStringLiteral("ComboBox1"));
    row->addWidget(m_warehouse);
    row->addWidget(new QLabel(QStringLiteral("统计月份"), this));
    // The first pass builds the start of the range and the second pass builds its end; "至" is
    // added only before the second pair, which gives "年 月 至 年 月".
    for (int i = 0; i < 2; ++i) {
        if (i == 1)
            row->addWidget(new QLabel(QStringLiteral("至"), this));
        m_years[i] = yearBox(this, i == 0 ? "SpinEdit1" : "SpinEdit3");
        m_months[i] = new MonthSpin(this);
        m_months[i]->setObjectName(i == 0 ? QStringLiteral("SpinEdit2") : QStringLiteral("SpinEdit4"));
        row->addWidget(m_years[i]);
        row->addWidget(new QLabel(QStringLiteral("年"), this));
        row->addWidget(m_months[i]);
        row->addWidget(new QLabel(QStringLiteral("月"), this));
    }
    QPushButton *run = addPushButton(this, row, "Button1", QStringLiteral("查询(F2)"));
    row->addStretch(1);
    body()->addLayout(row);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("dxDBGrid1"));
    // Only the purchase and sales columns are summed; stock quantity, total cost and profit are
    // not added up, and the month column carries the record count.
    m_grid->setColumns({
        column("rq", "结算月份").count(QStringLiteral("记录总数：#")),
        column("ckmc", "仓库名称", 100),
        column("zsl", "库存数量").quantity(),
        column("je", "库存总成本").currency(),
        column("cgs", "进货数量").quantity().sum(),
        column("cgj", "进货总金额").currency().sum(),
        column("xss", "销售数量").quantity().sum(),
        column("xsj", "销售总金额").currency().sum(),
        column("xsl", "销售利润").currency(),
    });
    m_model = new QueryModel(this);
    m_grid->setModel(m_model);
    m_pages->addTab(m_grid, QStringLiteral("表格显示"));

    auto *chartPage = new QWidget(this);
    auto *chartLayout = new QVBoxLayout(chartPage);
    auto *choice = new QHBoxLayout;
    choice->addWidget(new QLabel(QStringLiteral("统计内容："), chartPage));
    m_statistic = new QComboBox(chartPage);
    m_statistic->setObjectName(QStringLiteral("ComboBox2"));
    // drawChart() casts the current index of this combo to StockCostStatistic, so these items must
    // stay in the same order as that enum.
    m_statistic->addItems({QStringLiteral("库存成本"), QStringLiteral("库存数量"), QStringLiteral("销售利润")});
    choice->addWidget(m_statistic);
    choice->addStretch(1);
    chartLayout->addLayout(choice);
    // The chart is created without a parent; QChartView takes ownership of the chart passed to it.
    m_chart = new QChart;
    auto *view = new QChartView(m_chart, chartPage);
    view->setObjectName(QStringLiteral("DBChart1"));
    view->setRenderHint(QPainter::Antialiasing);
    chartLayout->addWidget(view, 1);
    m_pages->addTab(chartPage, QStringLiteral("图表显示"));
    body()->addWidget(m_pages, 1);

    // Binds the window's query action to query(), matching the "查询(F2)" caption.
    addQuery(this, [this] { query(); });
    // Enter walks from the start year and month to the end year and month, then to the warehouse;
    // Enter on the warehouse combo runs the query instead of moving on.
    enter()->setNext(m_years[0], m_months[0]);
    enter()->setNext(m_months[0], m_years[1]);
    enter()->setNext(m_years[1], m_months[1]);
    enter()->setNext(m_months[1], m_warehouse);
    enter()->setAction(m_warehouse->comboBox(), [this] { query(); });
    connect(run, &QPushButton::clicked, this, &StockCostWindow::query);
    // A new statistic only redraws the chart from the kept result, under a busy cursor.
    connect(m_statistic, &QComboBox::currentIndexChanged, this, [this] {
        BusyCursor busy;
        drawChart();
    });
    connect(print, &QToolButton::clicked, this, &StockCostWindow::print);
    connect(leave, &QToolButton::clicked, this, &QDialog::reject);
    centreOnScreen(this);
}

// Defaults to January through today's month of today's year; for example, a date in May gives 1月
// to 5月.
void StockCostWindow::prepare(const QDate &today)
{
    m_years[0]->setValue(today.year());
    m_months[0]->setValue(1);
    m_years[1]->setValue(today.year());
    m_months[1]->setValue(today.month());
    ReportChoices::fillWarehouses(m_warehouse, context().db());
}

// The range is read from the four spin boxes on each call, so drawChart() and print() see the
// fields as they stand now.
MonthRange StockCostWindow::range() const
{
    return {m_years[0]->value(), m_months[0]->value(), m_years[1]->value(), m_months[1]->value()};
}

void StockCostWindow::query()
{
    // The range is taken once so that the run and the conditions lambdas report the same months.
    const MonthRange r = range();
    runQuery({.run =
                  [this, r] {
                      m_result = StockCost::months(context().db(), r, ReportChoices::chosen(m_warehouse));
                      QList<QVariantList> rows;
                      for (const StockCostMonth &m : m_result)
                          rows.append({m.month, m.warehouse, m.quantity.toDouble(), m.value.toDouble(),
                                       m.purchased.toDouble(), m.purchaseAmount.toDouble(), m.sold.toDouble(),
                                       m.salesAmount.toDouble(), m.profit.toDouble()});
                      m_model->setRows(Fields, rows);
                      // The flag is set before drawChart(), which otherwise returns at once, and
                      // it is set even when no month came back.
                      m_queried = true;
                      drawChart();
                      // Returning false on an empty result lets runQuery show the empty-result
                      // box.
                      return !m_result.isEmpty();
                  },
              .conditions =
                  [this, r] {
                      return QStringList{QStringLiteral("统计月份：%1年%2月 至 %3年%4月")
                                             .arg(r.fromYear)
                                             .arg(r.fromMonth)
                                             .arg(r.toYear)
                                             .arg(r.toMonth),
                                         QStringLiteral("仓库名称：") + m_warehouse->text()};
                  }});
}

void StockCostWindow::drawChart()
{
    if (!m_queried)
        return;
    // For example, index 1 ("库存数量") selects the quantity statistic.
    const auto statistic = StockCostStatistic(m_statistic->currentIndex());
    QList<ChartPoint> points;
    for (const StockCostBar &bar : StockCost::bars(m_result, range(), statistic))
        points.append({bar.label, bar.value.toDouble()});
    // The chart is redrawn before the empty check, so an empty result still replaces the old bars;
    // only the axis title is skipped then.
    ReportChart::bars(m_chart, points, 11, QStringLiteral("库存成本统计"), ReportChart::Marks::Values);
    if (points.isEmpty())
        return;
    // Quantity gets no unit, while the cost and profit statistics are labelled in 元.
    ReportChart::valueAxisTitle(m_chart, m_statistic->currentText(),
                                statistic == StockCostStatistic::Quantity ? QString() : QStringLiteral("元"));
}

void StockCostWindow::print()
{
    if (!m_queried)
        return;
    const MonthRange r = range();
    // The print uses the "kccb" template, and the preview offers the report files.
    ReportListPrint p{.templateName = QStringLiteral("kccb"),
                      .title = QStringLiteral("库存成本统计"),
                      .period = {},
                      .variables = {},
                      .options = {.files = ReportPreview::ReportFiles::Offered}};
    // rq1 and rq2 carry the ends of the range as text, and dysj carries the moment of printing.
    p.variables.insert(QStringLiteral("rq1"), r.fromText());
    p.variables.insert(QStringLiteral("rq2"), r.toText());
    p.variables.insert(QStringLiteral("dysj"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    p.preview(this, context().folder(), *m_grid);
}

} // namespace lcjxc
