/*
 * Builds the goods sales ranking window: a filter row of period, warehouse and goods text, a grid
 * of ranked rows, and a chart page holding a bar chart and a pie chart. rank() loads the rows of
 * GoodsSales::ranking into m_ranking and then calls redrawChart(), which rebuilds both charts from
 * that model, so the charts follow the grid's last load. The radio buttons only flip the stacked
 * view between the two charts already drawn, while the content list redraws both. The grid's menu
 * hands the current row's spid to the purchase or return reference list, and print() previews the
 * grid.
 */
#include "salesrankingwindow.h"

#include "app/common/busycursor.h"
#include "app/common/choicefield.h"
#include "app/common/datagrid.h"
#include "app/common/entermovesfocus.h"
#include "app/common/pagedquerymodel.h"
#include "app/common/windowparts.h"
#include "app/purchase/openers.h"
#include "app/common/reportchart.h"
#include "app/reports/reportfields.h"
#include "app/common/reportlistprint.h"
#include "app/reports/reporttoolbar.h"
#include "engine/purchase/referencelists.h"
#include "engine/reports/goodssales.h"
#include "engine/shell/context.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// The fields "显示内容：" charts, in the order of its entries.
const char *const ContentFields[] = {"xse", "xssl", "lr", "lrl"};

} // namespace

SalesRankingWindow::SalesRankingWindow(Context &context, QWidget *parent)
    : ReportWindow(context, QStringLiteral("商品销售排行"), parent)
{
    setObjectName(QStringLiteral("Fxsph"));
    resize(776, 555);

    QToolButton *printButton = toolBar()->addButton("SpeedButton2", QStringLiteral("打印"), QStyle::SP_DialogSaveButton);
    QToolButton *purchases = toolBar()->addButton("SpeedButton3", QStringLiteral("进货参考"), QStyle::SP_FileDialogListView);
    QToolButton *returns = toolBar()->addButton("SpeedButton4", QStringLiteral("退货参考"), QStyle::SP_FileDialogBack);
    QToolButton *leave = toolBar()->addButton("SpeedButton1", QStringLiteral("退出"), QStyle::SP_DialogCloseButton);

    auto *row = new QHBoxLayout;
    m_period = new ReportPeriod(QStringLiteral("查询日期："), "DateTimePicker1", "DateTimePicker2", this);
    row->addWidget(m_period);
    row->addWidget(new QLabel(QStringLiteral("仓库："), this));
    m_warehouse = new ChoiceField(ChoiceField::List, this);
    m_warehouse->setObjectName(QStringLiteral("ComboBox1"));
    ReportChoices::fillWarehouses(m_warehouse, context.db());
    row->addWidget(m_warehouse);
    row->addWidget(new QLabel(QStringLiteral("商品名称："), this));
    m_goods = new QLineEdit(this);
    m_goods->setObjectName(QStringLiteral("Edit1"));
    m_goods->setPlaceholderText(QStringLiteral("输入商品名称、编号或简码"));
    row->addWidget(m_goods, 1);
    QPushButton *query = addPushButton(this, row, "Button1", QStringLiteral("查询(F2)"));
    body()->addLayout(row);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_ranking = new PagedQueryModel(this);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("dxDBGrid1"));
    m_grid->setColumns({GridColumn("spid", "商品编号"), GridColumn("spmc", "商品名称", 140).count(QStringLiteral("品种合计：#")),
                        GridColumn("ghsmc", "供货商名称", 120), GridColumn("xssl", "销售数量").quantity().sum(),
                        GridColumn("xse", "总销售额").currency().sum(), GridColumn("lr", "利润").currency().sum(),
                        GridColumn("lrl", "毛利率(%)").amount()});
    m_grid->setModel(m_ranking);
    auto *menu = new QMenu(m_grid);
    menu->addAction(QStringLiteral("添加到进货参考中"), this, &SalesRankingWindow::addToPurchaseReference)
        ->setObjectName(QStringLiteral("N1"));
    menu->addAction(QStringLiteral("添加到退货参考中"), this, &SalesRankingWindow::addToReturnReference)
        ->setObjectName(QStringLiteral("N2"));
    m_grid->setContextMenu(menu);
    m_pages->addTab(m_grid, QStringLiteral("表格显示"));

    auto *chartPage = new QWidget(this);
    auto *chartLayout = new QVBoxLayout(chartPage);
    auto *choices = new QHBoxLayout;
    m_bars = new QRadioButton(QStringLiteral("柱状显示"), chartPage);
    m_bars->setObjectName(QStringLiteral("RadioButton1"));
    m_bars->setChecked(true);
    m_pie = new QRadioButton(QStringLiteral("饼状显示"), chartPage);
    m_pie->setObjectName(QStringLiteral("RadioButton2"));
    choices->addWidget(m_bars);
    choices->addWidget(m_pie);
    choices->addWidget(new QLabel(QStringLiteral("显示内容："), chartPage));
    m_content = new QComboBox(chartPage);
    m_content->setObjectName(QStringLiteral("ComboBox2"));
    m_content->addItems({QStringLiteral("总销售额"), QStringLiteral("销售数量"), QStringLiteral("销售利润"),
                         QStringLiteral("销售利润率")});
    choices->addWidget(m_content);
    choices->addStretch();
    chartLayout->addLayout(choices);
    m_charts = new QStackedWidget(chartPage);
    m_barChart = new QChart;
    m_pieChart = new QChart;
    auto *barView = new QChartView(m_barChart, m_charts);
    barView->setObjectName(QStringLiteral("Chart1"));
    auto *pieView = new QChartView(m_pieChart, m_charts);
    pieView->setObjectName(QStringLiteral("Chart2"));
    m_charts->addWidget(barView);
    m_charts->addWidget(pieView);
    chartLayout->addWidget(m_charts, 1);
    m_pages->addTab(chartPage, QStringLiteral("图表显示"));
    body()->addWidget(m_pages, 1);
    // Draws both charts once from the still empty model so the chart page shows titled charts
    // before any query; it must follow the creation of m_content and both charts.
    redrawChart();

    // The window's query hook, Enter in the goods field and the button all call rank() with its
    // default, so each of them reports an empty result.
    addQuery(this, [this] { rank(); });
    enter()->setAction(m_goods, [this] { rank(); });
    connect(query, &QPushButton::clicked, this, [this] { rank(); });
    // Index 0 is the bar view and 1 the pie view, the order of the addWidget calls above;
    // showsBars() relies on the same order.
    connect(m_bars, &QRadioButton::toggled, this, [this](bool bars) { m_charts->setCurrentIndex(bars ? 0 : 1); });
    // Both charts are recomputed from the model on every change of the content, hence the busy
    // cursor.
    connect(m_content, &QComboBox::currentIndexChanged, this, [this] {
        BusyCursor busy;
        redrawChart();
    });
    connect(printButton, &QToolButton::clicked, this, &SalesRankingWindow::print);
    connect(purchases, &QToolButton::clicked, this,
            [this] { openPurchaseReference(this, this->context(), ReferenceList::Purchase); });
    connect(returns, &QToolButton::clicked, this,
            [this] { openPurchaseReference(this, this->context(), ReferenceList::Return); });
    connect(leave, &QToolButton::clicked, this, &QDialog::reject);
    m_goods->setFocus();
    centreOnScreen(this);
}

bool SalesRankingWindow::showsBars() const { return m_charts->currentIndex() == 0; }

// One lambda does the work for both paths; it returns whether any row came back, which runQuery
// receives together with the condition lines and the goods field.
void SalesRankingWindow::rank(bool tellEmpty)
{
    Database &db = context().db();
    const auto run = [this, &db] {
        const ReportConditions c{.period = m_period->period(),
                                 .warehouse = ReportChoices::chosen(m_warehouse),
                                 .goodsText = m_goods->text()};
        ListRows rows = GoodsSales::ranking(db, c);
        // The model's fields and rows are replaced together, and the charts are redrawn right
        // after so they never show an older ranking.
        m_ranking->setRows(rows.fields, rows.rows);
        redrawChart();
        return !rows.rows.isEmpty();
    };
    // With tellEmpty false the result of run() is dropped, so an empty ranking simply shows an
    // empty grid and empty charts.
    if (!tellEmpty) {
        BusyCursor busy;
        run();
        return;
    }
    runQuery({.run = run,
              .conditions =
                  [this] {
                      return QStringList{m_period->conditionLine(), QStringLiteral("仓库：") + m_warehouse->text(),
                                         QStringLiteral("商品名称：") + m_goods->text()};
                  },
              .goodsText = m_goods});
}

void SalesRankingWindow::redrawChart()
{
    // currentIndex() is -1 while the list has no current entry; std::max turns that into 0, "xse".
    // The index maps onto ContentFields by position, e.g. 2 "销售利润" gives "lr", so a new list entry
    // needs a field here too.
    const QString value = QString::fromLatin1(ContentFields[std::max(0, m_content->currentIndex())]);
    // Labels come from spmc and values from the chosen field, for at most ChartRows rows of the
    // model in its current order.
    const QList<ChartPoint> points = ReportChart::points(*m_ranking, QStringLiteral("spmc"), value, ChartRows);
    const QString title = QStringLiteral("商品销售排行");
    ReportChart::bars(m_barChart, points, 12, title, ReportChart::Marks::Values);
    ReportChart::pie(m_pieChart, points, 12, title);
    // Only the bar chart has axes; its value axis takes the list's text, e.g. "销售数量".
    for (QAbstractAxis *axis : m_barChart->axes(Qt::Vertical))
        axis->setTitleText(m_content->currentText());
}

void SalesRankingWindow::addToReference(bool returns)
{
    // currentSourceRow() can be negative with no current row, and the bound check guards against a
    // row past the model; either case adds nothing.
    const int row = m_grid->currentSourceRow();
    if (row < 0 || row >= m_ranking->rowCount())
        return;
    openReferenceQuantity(this, context(), m_ranking->text(row, QStringLiteral("spid")),
                          returns ? ReferenceList::Return : ReferenceList::Purchase);
}

void SalesRankingWindow::addToPurchaseReference() { addToReference(false); }

void SalesRankingWindow::addToReturnReference() { addToReference(true); }

void SalesRankingWindow::print()
{
    // An empty ranking opens no preview.
    if (m_ranking->rowCount() == 0)
        return;
    // The template receives the warehouse text as "ck" beside the period and the grid's rows.
    ReportListPrint{.templateName = QStringLiteral("xsph"),
                    .title = QStringLiteral("商品销售排行统计"),
                    .period = m_period->period(),
                    .variables = {{QStringLiteral("ck"), m_warehouse->text()}},
                    .options = {}}
        .preview(this, context().folder(), *m_grid);
}

} // namespace lcjxc
