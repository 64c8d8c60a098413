/*
 * Sales statistics on three tabs: a line list with a table and a chart view, a summary by
 * supplier, and a summary by customer. Each tab has its own ReportPeriod and CategoryPicker, kept
 * in arrays indexed by LinesPage, SuppliersPage and CustomersPage. Five PagedQueryModels hold the
 * lines, the two summaries and the lines behind the current summary row. Moving the current
 * summary row reloads the matching lines model. The supplier and customer pages share one
 * m_partnerId, which pageChanged resets to 0, along with every category picker, when the tab
 * changes. Queries run through runQuery so an empty result shows the condition box. The chart is
 * redrawn only for a period other than the one last drawn.
 */
#include "goodssalesstatisticswindow.h"

#include "app/common/datagrid.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/pagedquerymodel.h"
#include "app/common/reportpreview.h"
#include "app/common/windowparts.h"
#include "app/documents/documentpartner.h"
#include "app/reports/categorypicker.h"
#include "app/reports/goodssalesfilterdialog.h"
#include "app/common/reportchart.h"
#include "app/reports/reportfields.h"
#include "app/common/reportlistprint.h"
#include "app/reports/reporttoolbar.h"
#include "app/reports/singlegoodsanalysiswindow.h"
#include "app/common/busycursor.h"
#include "engine/reports/documentreprint.h"
#include "engine/shell/context.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// The lines behind a summary row, on the supplier and customer pages.
QList<GridColumn> summaryLineColumns()
{
    return {GridColumn("djh", "单据号", 110).count(QStringLiteral("记录数：#")),
            GridColumn("kdrq", "销售日期"),
            GridColumn("spid", "商品编号"),
            GridColumn("spmc", "商品名称", 120),
            GridColumn("dj", "单价").currency(),
            GridColumn("sl", "数量", 60).quantity().sum(),
            GridColumn("zje", "总金额").currency().sum(),
            GridColumn("lr", "利润").currency().sum(),
            GridColumn("lrl", "利润率(%)", 70).amount(),
            GridColumn("dw", "单位", 50),
            GridColumn("ggxh", "规格型号"),
            GridColumn("ys", "颜色", 50),
            GridColumn("ck", "仓库"),
            GridColumn("jbr", "经办人", 60),
            GridColumn("ywf", "客户名称", 100)};
}

// Builds a named DataGrid with its columns and model; both summary pages use it for their summary
// and lines grids.
DataGrid *grid(QWidget *parent, const char *name, const QList<GridColumn> &columns, PagedQueryModel *model)
{
    auto *g = new DataGrid(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setColumns(columns);
    g->setModel(model);
    return g;
}

// Holds the name of the summary row whose lines are shown below it; the load functions clear it
// whenever they reload the summary.
QLabel *redCaption(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(QStringLiteral("color: red;"));
    return label;
}

// page indexes the three-entry table, so only 0, 1 and 2 are valid. The constructor passes
// LinesPage, SuppliersPage and CustomersPage through the page builders.
CategoryPickerNames categoryNames(int page)
{
    static const CategoryPickerNames names[] = {
        {.field = "Edit2", .panel = "Panel2", .tree = "TreeView1", .take = "Button3", .leave = "Button4"},
        {.field = "Edit4", .panel = "Panel4", .tree = "TreeView2", .take = "Button7", .leave = "Button8"},
        {.field = "Edit6", .panel = "Panel6", .tree = "TreeView3", .take = "Button9", .leave = "Button10"},
    };
    return names[page];
}

} // namespace

GoodsSalesStatisticsWindow::GoodsSalesStatisticsWindow(Context &context, QWidget *parent)
    : ReportWindow(context, QStringLiteral("商品销售统计报表"), parent)
{
    setObjectName(QStringLiteral("Fxstj"));
    resize(792, 513);

    QToolButton *filter = toolBar()->addButton("SpeedButton2", QStringLiteral("过滤"), QStyle::SP_FileDialogDetailedView);
    QToolButton *view = toolBar()->addButton("SpeedButton4", QStringLiteral("查看单据"), QStyle::SP_FileDialogContentsView);
    QToolButton *analyse = toolBar()->addButton("SpeedButton6", QStringLiteral("单品分析"), QStyle::SP_FileDialogInfoView);
    QToolButton *printButton = toolBar()->addButton("SpeedButton7", QStringLiteral("打印"), QStyle::SP_DialogSaveButton);
    QToolButton *leave = toolBar()->addButton("SpeedButton1", QStringLiteral("退出"), QStyle::SP_DialogCloseButton);

    // The models exist before the pages are built, because each builder hands them to its grids.
    m_lines = new PagedQueryModel(this);
    m_suppliers = new PagedQueryModel(this);
    m_supplierLines = new PagedQueryModel(this);
    m_customers = new PagedQueryModel(this);
    m_customerLines = new PagedQueryModel(this);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // The tabs are added in the order of LinesPage, SuppliersPage and CustomersPage. widget(),
    // currentIndex() and the switches use those constants as tab indices, so the order must stay.
    m_pages->addTab(buildLinesPage(), QStringLiteral("商品销售统计表"));
    m_pages->addTab(buildSuppliersPage(), QStringLiteral("按供货商统计"));
    m_pages->addTab(buildCustomersPage(), QStringLiteral("按客户统计"));
    body()->addWidget(m_pages, 1);

    // Each page widget gets its own query function, so the query that runs follows the page shown.
    addQuery(m_pages->widget(LinesPage), [this] { queryLines(); });
    addQuery(m_pages->widget(SuppliersPage), [this] { querySuppliers(); });
    addQuery(m_pages->widget(CustomersPage), [this] { queryCustomers(); });
    // Connected after the tabs exist: adding the first tab to a QTabWidget emits currentChanged,
    // which would otherwise run pageChanged during construction.
    connect(m_pages, &QTabWidget::currentChanged, this, &GoodsSalesStatisticsWindow::pageChanged);

    connect(filter, &QToolButton::clicked, this, &GoodsSalesStatisticsWindow::openFilter);
    connect(view, &QToolButton::clicked, this, &GoodsSalesStatisticsWindow::viewDocument);
    connect(analyse, &QToolButton::clicked, this, &GoodsSalesStatisticsWindow::analyseGoods);
    connect(printButton, &QToolButton::clicked, this, &GoodsSalesStatisticsWindow::print);
    connect(leave, &QToolButton::clicked, this, &QDialog::reject);
    centreOnScreen(this);
}

QWidget *GoodsSalesStatisticsWindow::buildLinesPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *row = new QHBoxLayout;
    // This period is written into m_periods, which showFirstList and lineConditions read by the
    // same index.
    m_periods[LinesPage] = new ReportPeriod(QStringLiteral("查询日期："), "DateTimePicker1", "DateTimePicker2", page);
    row->addWidget(m_periods[LinesPage]);
    row->addWidget(new QLabel(QStringLiteral("商品名称或编号："), page));
    m_goods = new QLineEdit(page);
    m_goods->setObjectName(QStringLiteral("Edit1"));
    m_goods->setPlaceholderText(QStringLiteral("可以输入名称，编号，拼音简码点回车查询"));
    row->addWidget(m_goods, 1);
    row->addWidget(new QLabel(QStringLiteral("商品类别："), page));
    m_categories[LinesPage] = new CategoryPicker(context().db(), categoryNames(LinesPage), this);
    row->addWidget(m_categories[LinesPage]->field());
    QPushButton *query = addPushButton(page, row, "Button1", QStringLiteral("查询(F2)"));
    layout->addLayout(row);

    auto *views = new QTabWidget(page);
    views->setObjectName(QStringLiteral("PageControl2"));
    // Kept so chartListShown can tell whether the chart tab is the one showing.
    m_lineViews = views;
    m_lineGrid = grid(page, "dxDBGrid1",
                      {GridColumn("xsid", "单据号", 110), GridColumn("xsrq", "开单日期"), GridColumn("spid", "商品编号"),
                       GridColumn("spmc", "商品名称", 120).count(QStringLiteral("共#条记录")),
                       GridColumn("ghsmc", "供货商名称", 100), GridColumn("dw", "单位", 50), GridColumn("dj", "销售单价").currency(),
                       GridColumn("sl", "销售数量", 60).quantity().sum(), GridColumn("zhje", "总金额").currency().sum(),
                       GridColumn("lr", "利润").currency().sum(), GridColumn("cb", "毛利率(%)", 70).amount(),
                       GridColumn("ygmc", "经办人", 60), GridColumn("ckmc", "仓库名称"), GridColumn("khmc", "客户名称", 100),
                       GridColumn("ggxh", "规格型号"), GridColumn("ys", "颜色", 50)},
                      m_lines);
    // Rows are coloured by the sign of sl: a positive value is a sale and a negative one a return.
    m_lineGrid->view()->setToolTip(QStringLiteral("销售数量正数为销售，负数为退货"));
    colorRowsBySign(m_lineGrid, [this](int row) { return m_lines->money(row, QStringLiteral("sl")); });
    // The menu reaches the same two actions as the tool bar, for the current line of this grid.
    auto *menu = new QMenu(m_lineGrid);
    menu->addAction(QStringLiteral("单品分析"), this, &GoodsSalesStatisticsWindow::analyseGoods);
    menu->addAction(QStringLiteral("查看单据"), this, &GoodsSalesStatisticsWindow::viewDocument);
    m_lineGrid->setContextMenu(menu);
    views->addTab(m_lineGrid, QStringLiteral("表格显示"));
    // The QChart has no parent here; the QChartView takes ownership of it.
    m_chart = new QChart;
    auto *chartView = new QChartView(m_chart, page);
    chartView->setObjectName(QStringLiteral("Chart1"));
    views->addTab(chartView, QStringLiteral("图表显示"));
    m_chartView = chartView;
    layout->addWidget(views, 1);
    // Switching to the chart tab draws the chart only when it is not yet drawn for the listed
    // period.
    connect(views, &QTabWidget::currentChanged, this, &GoodsSalesStatisticsWindow::chartListShown);

    m_periods[LinesPage]->routeEnter(enter(), m_goods);
    enter()->setAction(m_goods, [this] { queryLines(); });
    connect(query, &QPushButton::clicked, this, &GoodsSalesStatisticsWindow::queryLines);
    // Taking a category reruns the lines query at once with the new category.
    connect(m_categories[LinesPage], &CategoryPicker::taken, this, &GoodsSalesStatisticsWindow::queryLines);
    // A double click on a line opens the single goods analysis, not the document.
    connect(m_lineGrid, &DataGrid::doubleClicked, this, &GoodsSalesStatisticsWindow::analyseGoods);
    return page;
}

QWidget *GoodsSalesStatisticsWindow::buildSuppliersPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *row = new QHBoxLayout;
    m_periods[SuppliersPage] = new ReportPeriod(QStringLiteral("查询日期："), "DateTimePicker3", "DateTimePicker4", page);
    row->addWidget(m_periods[SuppliersPage]);
    // The supplier's search panel is named for this page; addPartnerSearch below hooks it into the
    // window.
    m_supplier = new DocumentPartner(context(), PartnerKind::Supplier,
                                     {.caption = "Label12", .field = "Edit3", .listButton = "SpeedButton9",
                                      .panel = {.panel = "Panel3",
                                                .list = {.grid = "dxDBGrid6", .take = "Button11", .leave = "Button12"}}},
                                     this);
    m_supplier->caption()->setText(QStringLiteral("供货商名称："));
    m_supplier->field()->setPlaceholderText(QStringLiteral("输入编号,名称,拼音简码,联系人,联系电话,联系地址查询"));
    row->addWidget(m_supplier->caption());
    row->addLayout(m_supplier->fieldRow(), 1);
    m_allSuppliers = new QCheckBox(QStringLiteral("查询全部供货商"), page);
    m_allSuppliers->setObjectName(QStringLiteral("CheckBox1"));
    m_allSuppliers->setStyleSheet(QStringLiteral("color: red;"));
    row->addWidget(m_allSuppliers);
    row->addWidget(new QLabel(QStringLiteral("商品类别："), page));
    m_categories[SuppliersPage] = new CategoryPicker(context().db(), categoryNames(SuppliersPage), this);
    row->addWidget(m_categories[SuppliersPage]->field());
    QPushButton *query = addPushButton(page, row, "Button6", QStringLiteral("查询(F2)"));
    layout->addLayout(row);

    m_supplierGrid = grid(page, "dxDBGrid4",
                          {GridColumn("ghsmc", "供货商名称", 120).count(QStringLiteral("供货商数：#")),
                           GridColumn("cgsl", "进货数量").quantity().sum(), GridColumn("cgje", "进货金额").currency().sum(),
                           GridColumn("xssl", "销售数量").quantity().sum(), GridColumn("xsje", "销售金额").currency().sum(),
                           GridColumn("xsbl", "销售完成比率(%)", 100).amount(), GridColumn("lr", "销售利润").currency().sum(),
                           GridColumn("lrl", "毛利率(%)", 70).amount()},
                          m_suppliers);
    layout->addWidget(m_supplierGrid, 1);
    auto *caption = new QHBoxLayout;
    caption->addWidget(new QLabel(QStringLiteral("供货商商品销售明细："), page));
    m_supplierName = redCaption(page, "Label13");
    caption->addWidget(m_supplierName, 1);
    layout->addLayout(caption);
    m_supplierLineGrid = grid(page, "dxDBGrid5", summaryLineColumns(), m_supplierLines);
    layout->addWidget(m_supplierLineGrid, 1);

    m_periods[SuppliersPage]->routeEnter(enter(), m_supplier->field());
    addPartnerSearch(m_supplier);
    // A supplier taken from the panel becomes the summary's partner id, the checkbox is unticked,
    // and the summary loads for that supplier only.
    connect(m_supplier->panel(), &PartnerPanel::taken, this, [this](const PartnerRow &p) {
        m_partnerId = p.id;
        m_allSuppliers->setChecked(false);
        loadSuppliers();
    });
    // Typing a name unticks the box. The blocker keeps the box's state signals quiet while that
    // happens.
    connect(m_supplier->field(), &QLineEdit::textEdited, this, [this] {
        const QSignalBlocker quiet(m_allSuppliers);
        m_allSuppliers->setChecked(false);
    });
    // The box acts as a one-shot button. It sets partner 0 with 全部供货商 in the field, hides the
    // panel and loads every supplier. It then unticks itself quietly, so the next click works the
    // same way.
    connect(m_allSuppliers, &QCheckBox::clicked, this, [this] {
        m_partnerId = 0;
        m_supplier->setPartner(0, QStringLiteral("全部供货商"));
        m_supplier->panel()->hidePanel();
        loadSuppliers();
        const QSignalBlocker quiet(m_allSuppliers);
        m_allSuppliers->setChecked(false);
    });
    connect(query, &QPushButton::clicked, this, &GoodsSalesStatisticsWindow::querySuppliers);
    connect(m_categories[SuppliersPage], &CategoryPicker::taken, this, &GoodsSalesStatisticsWindow::querySuppliers);
    // Moving the current summary row reloads the lines grid below it for that supplier.
    connect(m_supplierGrid, &DataGrid::currentRowChanged, this, &GoodsSalesStatisticsWindow::showSupplierLines);
    return page;
}

QWidget *GoodsSalesStatisticsWindow::buildCustomersPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *row = new QHBoxLayout;
    m_periods[CustomersPage] = new ReportPeriod(QStringLiteral("查询日期："), "DateTimePicker5", "DateTimePicker6", page);
    row->addWidget(m_periods[CustomersPage]);
    m_customer = new DocumentPartner(context(), PartnerKind::Customer,
                                     {.caption = "Label14", .field = "Edit5", .listButton = "SpeedButton10",
                                      .panel = {.panel = "Panel5",
                                                .list = {.grid = "dxDBGrid7", .take = "Button13", .leave = "Button14"}}},
                                     this);
    m_customer->caption()->setText(QStringLiteral("客户名称："));
    m_customer->field()->setPlaceholderText(QStringLiteral("输入编号,名称,拼音简码,联系人,联系电话,联系地址查询"));
    row->addWidget(m_customer->caption());
    row->addLayout(m_customer->fieldRow(), 1);
    m_allCustomers = new QCheckBox(QStringLiteral("查询全部客户"), page);
    m_allCustomers->setObjectName(QStringLiteral("CheckBox2"));
    m_allCustomers->setStyleSheet(QStringLiteral("color: red;"));
    row->addWidget(m_allCustomers);
    row->addWidget(new QLabel(QStringLiteral("商品类别："), page));
    m_categories[CustomersPage] = new CategoryPicker(context().db(), categoryNames(CustomersPage), this);
    row->addWidget(m_categories[CustomersPage]->field());
    QPushButton *query = addPushButton(page, row, "Button2", QStringLiteral("查询(F2)"));
    layout->addLayout(row);

    m_customerGrid = grid(page, "dxDBGrid2",
                          {GridColumn("khmc", "客户名称", 120).count(QStringLiteral("客户数：#")),
                           GridColumn("sl", "销售数量").quantity().sum(), GridColumn("zje", "销售金额").currency().sum(),
                           GridColumn("lr", "销售利润").currency().sum(), GridColumn("lrl", "毛利率(%)", 70).amount()},
                          m_customers);
    layout->addWidget(m_customerGrid, 1);
    auto *caption = new QHBoxLayout;
    caption->addWidget(new QLabel(QStringLiteral("客户销售商品明细："), page));
    m_customerName = redCaption(page, "Label15");
    caption->addWidget(m_customerName, 1);
    layout->addLayout(caption);
    m_customerLineGrid = grid(page, "dxDBGrid3", summaryLineColumns(), m_customerLines);
    layout->addWidget(m_customerLineGrid, 1);

    m_periods[CustomersPage]->routeEnter(enter(), m_customer->field());
    addPartnerSearch(m_customer);
    // Mirrors the supplier page: a taken customer becomes the partner id and the summary loads for
    // it alone.
    connect(m_customer->panel(), &PartnerPanel::taken, this, [this](const PartnerRow &p) {
        m_partnerId = p.id;
        m_allCustomers->setChecked(false);
        loadCustomers();
    });
    connect(m_customer->field(), &QLineEdit::textEdited, this, [this] {
        const QSignalBlocker quiet(m_allCustomers);
        m_allCustomers->setChecked(false);
    });
    // Same one-shot use as the supplier box, with 全部客户 as the field text.
    connect(m_allCustomers, &QCheckBox::clicked, this, [this] {
        m_partnerId = 0;
        m_customer->setPartner(0, QStringLiteral("全部客户"));
        m_customer->panel()->hidePanel();
        loadCustomers();
        const QSignalBlocker quiet(m_allCustomers);
        m_allCustomers->setChecked(false);
    });
    connect(query, &QPushButton::clicked, this, &GoodsSalesStatisticsWindow::queryCustomers);
    connect(m_categories[CustomersPage], &CategoryPicker::taken, this, &GoodsSalesStatisticsWindow::queryCustomers);
    // Moving the current customer row reloads the lines below for that customer.
    connect(m_customerGrid, &DataGrid::currentRowChanged, this, &GoodsSalesStatisticsWindow::showCustomerLines);
    return page;
}

// Sets one period on all three pages and loads every line of it without runQuery, so no
// empty-result box appears. m_listPeriod records the period, and the chart is drawn only if the
// chart tab is already showing.
void GoodsSalesStatisticsWindow::showFirstList(const ListPeriod &period)
{
    for (ReportPeriod *p : m_periods)
        p->setPeriod(period);
    Database &db = context().db();
    m_lines->load(db, GoodsSales::lines(db, {.period = period}));
    m_listPeriod = period;
    chartListShown();
}

// The lines page's conditions, shared by queryLines and filterLines so both read the same period,
// category and goods text.
ReportConditions GoodsSalesStatisticsWindow::lineConditions() const
{
    return {.period = m_periods[LinesPage]->period(),
            .categoryId = m_categories[LinesPage]->categoryId(),
            .goodsText = m_goods->text()};
}

void GoodsSalesStatisticsWindow::queryLines()
{
    Database &db = context().db();
    runQuery({.run =
                  [this, &db] {
                      const ReportConditions conditions = lineConditions();
                      m_lines->load(db, GoodsSales::lines(db, conditions));
                      m_listPeriod = conditions.period;
                      // The chart is drawn on every query, whether shown or not. Afterwards
                      // m_chartPeriod equals m_listPeriod, so chartListShown does no second draw.
                      drawChart(conditions.period);
                      return m_lines->totalCount() > 0;
                  },
              .conditions =
                  [this] {
                      return QStringList{m_periods[LinesPage]->conditionLine(),
                                         QStringLiteral("商品名称或编号：") + m_goods->text()};
                  },
              .goodsText = m_goods});
}

// Records the period before drawing, then turns each category's sales amount into one bar point.
// The title carries the period's from and to dates in short form.
void GoodsSalesStatisticsWindow::drawChart(const ListPeriod &p)
{
    m_chartPeriod = p;
    QList<ChartPoint> points;
    for (const CategorySales &c : GoodsSales::categorySales(context().db(), p))
        points.append({c.name, c.amount.toDouble()});
    ReportChart::bars(m_chart, points, 11,
                      QStringLiteral("销售情况(") + Messages::shortDate(p.from) + QStringLiteral("至") +
                          Messages::shortDate(p.to) + QLatin1Char(')'));
}

void GoodsSalesStatisticsWindow::chartListShown()
{
    // Nothing is drawn unless the chart tab is current and some list has been loaded, so
    // m_listPeriod is set.
    if (m_lineViews->currentWidget() != m_chartView || !m_listPeriod)
        return;
    // Skips the draw when the chart already shows the list's period. For example, a query over one
    // month draws the chart, and switching table, chart, table, chart afterwards draws nothing
    // more.
    if (m_chartPeriod && m_chartPeriod->from == m_listPeriod->from && m_chartPeriod->to == m_listPeriod->to)
        return;
    BusyCursor busy;
    runOrTell(this, [this] { drawChart(*m_listPeriod); });
}

// Combines the lines page's conditions with the dialog's filter. It uses no runQuery, so an empty
// result shows no box, and the chart follows lazily through chartListShown.
void GoodsSalesStatisticsWindow::filterLines(const GoodsSalesFilter &filter)
{
    Database &db = context().db();
    BusyCursor busy;
    const ReportConditions conditions = lineConditions();
    m_lines->load(db, GoodsSales::filteredLines(db, conditions, filter));
    m_listPeriod = conditions.period;
    chartListShown();
}

void GoodsSalesStatisticsWindow::openFilter()
{
    // The dialog lives on the stack for this call only; cancelling leaves the list as it was.
    GoodsSalesFilterDialog dialog(context(), this);
    if (dialog.exec() == QDialog::Accepted)
        filterLines(dialog.filter());
}

// The partner field names all partners, one partner by its exact name, or
// none: then the empty-result box and the summary keeps its rows.
void GoodsSalesStatisticsWindow::querySuppliers()
{
    // An empty field or 全部供货商 means every supplier: partner 0, with the field reset to that text.
    const QString name = m_supplier->field()->text().trimmed();
    if (name.isEmpty() || name == QStringLiteral("全部供货商")) {
        m_partnerId = 0;
        m_supplier->setPartner(0, QStringLiteral("全部供货商"));
        loadSuppliers();
        return;
    }
    // Any other text must match one supplier's name exactly to give its id.
    if (const std::optional<qint64> id = GoodsSales::supplierId(context().db(), name)) {
        m_partnerId = *id;
        loadSuppliers();
        return;
    }
    m_supplierName->clear();
    Messages::noRecords(this, {m_periods[SuppliersPage]->conditionLine(),
                               QStringLiteral("借货商名称：") + m_supplier->field()->text()});
}

// Clears the lines grid and its caption first, so they never show a row of the earlier summary. It
// then loads the summary for the period, category and m_partnerId, where 0 means all suppliers.
// showSupplierLines fills the lines for whatever row is current afterwards.
void GoodsSalesStatisticsWindow::loadSuppliers()
{
    Database &db = context().db();
    runQuery({.run =
                  [this, &db] {
                      m_supplierLines->clear();
                      m_supplierName->clear();
                      m_suppliers->load(db, GoodsSales::supplierSummary(db, m_periods[SuppliersPage]->period(),
                                                                        m_categories[SuppliersPage]->categoryId(),
                                                                        m_partnerId));
                      showSupplierLines();
                      return m_suppliers->totalCount() > 0;
                  },
              .conditions =
                  [this] {
                      return QStringList{m_periods[SuppliersPage]->conditionLine(),
                                         QStringLiteral("借货商名称：") + m_supplier->field()->text()};
                  }});
}

// Returns when there is no current row or the row lies outside the loaded rows. The lines are read
// by the supplier's name taken from the summary row, not by id.
void GoodsSalesStatisticsWindow::showSupplierLines()
{
    const int row = m_supplierGrid->currentSourceRow();
    if (row < 0 || row >= m_suppliers->rowCount())
        return;
    Database &db = context().db();
    const QString name = m_suppliers->text(row, QStringLiteral("ghsmc"));
    m_supplierLines->load(db, GoodsSales::supplierLines(db, m_periods[SuppliersPage]->period(),
                                                        m_categories[SuppliersPage]->categoryId(), name));
    m_supplierName->setText(name);
}

void GoodsSalesStatisticsWindow::queryCustomers()
{
    // An empty field or 全部客户 means every customer; other text must match one customer name
    // exactly.
    const QString name = m_customer->field()->text().trimmed();
    if (name.isEmpty() || name == QStringLiteral("全部客户")) {
        m_partnerId = 0;
        m_customer->setPartner(0, QStringLiteral("全部客户"));
        loadCustomers();
        return;
    }
    if (const std::optional<qint64> id = GoodsSales::customerId(context().db(), name)) {
        m_partnerId = *id;
        loadCustomers();
        return;
    }
    m_customerName->clear();
    Messages::noRecords(this, {m_periods[CustomersPage]->conditionLine(),
                               QStringLiteral("客户名称：") + m_customer->field()->text()});
}

// Same order as loadSuppliers: clear the lines and caption, load the customer summary with partner
// 0 for all, then fill the lines of the current row.
void GoodsSalesStatisticsWindow::loadCustomers()
{
    Database &db = context().db();
    runQuery({.run =
                  [this, &db] {
                      m_customerLines->clear();
                      m_customerName->clear();
                      m_customers->load(db, GoodsSales::customerSummary(db, m_periods[CustomersPage]->period(),
                                                                        m_categories[CustomersPage]->categoryId(),
                                                                        m_partnerId));
                      showCustomerLines();
                      return m_customers->totalCount() > 0;
                  },
              .conditions =
                  [this] {
                      return QStringList{m_periods[CustomersPage]->conditionLine(),
                                         QStringLiteral("客户名称：") + m_customer->field()->text()};
                  }});
}

// Lines are read by the customer name in khmc, under this page's own period and category.
void GoodsSalesStatisticsWindow::showCustomerLines()
{
    const int row = m_customerGrid->currentSourceRow();
    if (row < 0 || row >= m_customers->rowCount())
        return;
    Database &db = context().db();
    const QString name = m_customers->text(row, QStringLiteral("khmc"));
    m_customerLines->load(db, GoodsSales::customerLines(db, m_periods[CustomersPage]->period(),
                                                        m_categories[CustomersPage]->categoryId(), name));
    m_customerName->setText(name);
}

// A new page starts from every category and every partner (the partner
// fields keep their text and find it again by name), and shows its query
// again when it had run.
void GoodsSalesStatisticsWindow::pageChanged()
{
    // All three pickers are reset and their panels hidden, not only the page left.
    for (CategoryPicker *c : m_categories) {
        c->reset();
        c->hidePanel();
    }
    // The shared partner id goes back to 0; querySuppliers and queryCustomers find the id again
    // from the field's text.
    m_partnerId = 0;
    m_supplier->panel()->hidePanel();
    m_customer->panel()->hidePanel();
    switch (m_pages->currentIndex()) {
    case LinesPage:
        if (m_lines->isPaged())
            queryLines();
        break;
    case SuppliersPage:
        if (m_suppliers->isPaged())
            querySuppliers();
        break;
    case CustomersPage:
        if (m_customers->isPaged())
            queryCustomers();
        break;
    }
}

std::optional<report::Report> GoodsSalesStatisticsWindow::documentPrintout() const
{
    const int row = m_lineGrid->currentSourceRow();
    if (row < 0 || row >= m_lines->rowCount())
        return std::nullopt;
    const QString number = m_lines->text(row, QStringLiteral("xsid")).trimmed();
    // Only sales and customer returns are printed from here.
    if (!number.startsWith(QLatin1String("XS")) && !number.startsWith(QLatin1String("XT")))
        return std::nullopt;
    // The form's date, warehouse, handler and partner come from the line's own fields. The
    // customer name in khmc is the partner.
    ReprintForm form;
    form.dateText = m_lines->text(row, QStringLiteral("xsrq"));
    form.warehouseName = m_lines->text(row, QStringLiteral("ckmc"));
    form.handlerName = m_lines->text(row, QStringLiteral("ygmc"));
    form.partnerName = m_lines->text(row, QStringLiteral("khmc"));
    return DocumentReprint::build(context().db(), context().folder(), number, form);
}

void GoodsSalesStatisticsWindow::viewDocument()
{
    if (m_lineGrid->currentSourceRow() < 0)
        return;
    ReportPreview::previewBuilt(this, [this] { return documentPrintout(); });
}

// The goods id, goods name and supplier name of the current line open the analysis. The window is
// built and its table filled under the busy cursor, and the cursor is restored before the modal
// exec. unique_ptr destroys the window when exec returns.
void GoodsSalesStatisticsWindow::analyseGoods()
{
    const int row = m_lineGrid->currentSourceRow();
    if (row < 0 || row >= m_lines->rowCount())
        return;
    std::unique_ptr<SingleGoodsAnalysisWindow> window;
    {
        BusyCursor busy;
        window = std::make_unique<SingleGoodsAnalysisWindow>(context(), m_lines->text(row, QStringLiteral("spid")),
                                                             m_lines->text(row, QStringLiteral("spmc")),
                                                             m_lines->text(row, QStringLiteral("ghsmc")), this);
        window->fillTable();
    }
    window->exec();
}

void GoodsSalesStatisticsWindow::print()
{
    // One default set of preview options is shared by all three pages.
    const ReportPreview::Options options;
    // Each page previews its own grid with its own template and period. The supplier and customer
    // pages preview nothing while their summary is empty.
    switch (m_pages->currentIndex()) {
    case LinesPage:
        ReportListPrint{.templateName = QStringLiteral("xstj_list"),
                        .title = QStringLiteral("销售统计报表"),
                        .period = m_periods[LinesPage]->period(),
                        .variables = {},
                        .options = options}
            .preview(this, context().folder(), *m_lineGrid);
        break;
    case SuppliersPage:
        if (m_suppliers->rowCount() == 0)
            return;
        ReportListPrint{.templateName = QStringLiteral("xstj_ghs"),
                        .title = QStringLiteral("供货商商品销售利润统计报表"),
                        .period = m_periods[SuppliersPage]->period(),
                        .variables = {},
                        .options = options}
            .preview(this, context().folder(), *m_supplierGrid);
        break;
    case CustomersPage:
        if (m_customers->rowCount() == 0)
            return;
        ReportListPrint{.templateName = QStringLiteral("xstj_kh"),
                        .title = QStringLiteral("客户销售利润统计报表"),
                        .period = m_periods[CustomersPage]->period(),
                        .variables = {},
                        .options = options}
            .preview(this, context().folder(), *m_customerGrid);
        break;
    }
}

} // namespace lcjxc
