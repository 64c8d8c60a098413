/*
 * Runs the two-tab salesman sales statistics window. On the first tab, a query by period and
 * salesman lists the documents, and clicking a document loads its lines. The "查询" dialog adds
 * customer, warehouse and kind conditions. For sales or returns it also fills a goods summary
 * (with the documents of the chosen goods) and a journal, which the three radio buttons switch
 * between. The second tab rebuilds per-salesman performance for its period and shows it as a grid
 * with per-customer amounts, or as a bar chart. m_kind links applyFilter to showGoodsDocuments,
 * and m_loading keeps showLines quiet while documents reload.
 */
#include "salesmansalesstatisticswindow.h"

#include "app/accounts/rowcolors.h"
#include "app/common/captionlabels.h"
#include "app/common/busycursor.h"
#include "app/common/datagrid.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/pagedquerymodel.h"
#include "app/common/reportpreview.h"
#include "app/common/windowparts.h"
#include "app/reports/purchasefilterdialog.h"
#include "app/reports/salesmansalesfilterdialog.h"
#include "app/common/reportchart.h"
#include "app/reports/reportfields.h"
#include "app/common/reportlistprint.h"
#include "app/reports/reporttoolbar.h"
#include "engine/errors.h"
#include "engine/shell/context.h"

#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// The all-staff caption passed to SalesmanList::fill for both salesman lists.
const QString AllStaff = QStringLiteral("所有员工");

// Makes an auto-raised tool button with its text under a standard style icon, names it and appends
// it to the row. The caller connects the returned button.
QToolButton *pageButton(QWidget *owner, QBoxLayout *row, const char *name, const QString &text,
                        QStyle::StandardPixmap icon)
{
    auto *b = new QToolButton(owner);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setIcon(owner->style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    row->addWidget(b);
    return b;
}

} // namespace

SalesmanSalesStatisticsWindow::SalesmanSalesStatisticsWindow(Context &context, QWidget *parent)
    : ReportWindow(context, QStringLiteral("业务员销售统计"), parent)
{
    setObjectName(QStringLiteral("Fygxs"));
    resize(800, 540);
    // The shared toolbar is hidden because each page builds its own tool row.
    toolBar()->hide();
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->addTab(buildDocumentsPage(), QStringLiteral("业务员销售明细"));
    m_pages->addTab(buildPerformancePage(), QStringLiteral("业务业绩统计"));
    body()->addWidget(m_pages, 1);
    // If the salesmen can't be read, the message is shown and the lists keep whatever fill added
    // before the failure.
    try {
        SalesmanList::fill(m_salesman, context.db(), AllStaff);
        SalesmanList::fill(m_performanceSalesman, context.db(), AllStaff);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    // Only switching to the performance tab (index 1) reacts, and it queries again on every
    // switch.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page != 1)
            return;
        // Entering the page copies page 1's period and salesman.
        m_performancePeriod->setPeriod(m_period->period());
        // Copying by index works because both lists are filled by the same call with the same
        // caption, so their entries line up.
        m_performanceSalesman->setCurrentIndex(m_salesman->currentIndex());
        performanceStatistics();
    });
    centreOnScreen(this);
}

// Builds the first tab: the tool row, the query row and a stack of three views. Index 0 is
// documents with lines, 1 is the goods summary with its documents, and 2 is the journal. showView
// and print rely on this order.
QWidget *SalesmanSalesStatisticsWindow::buildDocumentsPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto *layout = new QVBoxLayout(page);
    auto *tools = new QHBoxLayout;
    QToolButton *find = pageButton(page, tools, "SpeedButton1", QStringLiteral("查询"), QStyle::SP_FileDialogDetailedView);
    QToolButton *view = pageButton(page, tools, "SpeedButton2", QStringLiteral("查看单据"), QStyle::SP_FileDialogContentsView);
    QToolButton *printButton = pageButton(page, tools, "SpeedButton3", QStringLiteral("打印"), QStyle::SP_DialogSaveButton);
    QToolButton *leave = pageButton(page, tools, "SpeedButton4", QStringLiteral("退出"), QStyle::SP_DialogCloseButton);
    tools->addStretch();
    layout->addLayout(tools);

    auto *row = new QHBoxLayout;
    m_period = new ReportPeriod(QStringLiteral("查询日期："), "DateTimePicker1", "DateTimePicker2", page);
    row->addWidget(m_period);
    row->addWidget(new QLabel(QStringLiteral("业务员名称："), page));
    m_salesman = new QComboBox(page);
    m_salesman->setObjectName(QStringLiteral("ComboBox1"));
    m_salesman->setMinimumWidth(110);
    row->addWidget(m_salesman);
    m_run = addPushButton(page, row, "Button1", QStringLiteral("查询(F2)"));
    m_kindPanel = new QWidget(page);
    m_kindPanel->setObjectName(QStringLiteral("Panel3"));
    auto *kinds = new QHBoxLayout(m_kindPanel);
    kinds->setContentsMargins(0, 0, 0, 0);
    auto *group = new QButtonGroup(m_kindPanel);
    // The radio ids 0 to 2 match the stack indexes, so idClicked can pass the id straight to
    // showView.
    const char *viewNames[] = {"RadioButton1", "RadioButton2", "RadioButton3"};
    const QString viewCaptions[] = {QStringLiteral("单据表"), QStringLiteral("汇总表"), QStringLiteral("明细表")};
    for (int i = 0; i < 3; ++i) {
        m_views[i] = new QRadioButton(viewCaptions[i], m_kindPanel);
        m_views[i]->setObjectName(QString::fromLatin1(viewNames[i]));
        group->addButton(m_views[i], i);
        kinds->addWidget(m_views[i]);
    }
    m_views[0]->setChecked(true);
    // The view radios stay hidden until applyFilter fills the summary and journal for sales or
    // returns.
    m_kindPanel->hide();
    row->addWidget(m_kindPanel);
    row->addStretch();
    layout->addLayout(row);

    m_viewStack = new QStackedWidget(page);
    layout->addWidget(m_viewStack, 1);

    // 单据表
    auto *documentsView = new QWidget(page);
    auto *dv = new QVBoxLayout(documentsView);
    dv->setContentsMargins(0, 0, 0, 0);
    m_documents = new PagedQueryModel(this);
    // Paging failures of the documents list are reported in a message box.
    connect(m_documents, &PagedQueryModel::pageFailed, this,
            [this](const QString &message) { Messages::info(this, message); });
    m_documentGrid = new DataGrid(documentsView);
    m_documentGrid->setObjectName(QStringLiteral("dxDBGrid1"));
    m_documentGrid->setColumns({GridColumn("id", "单据号", 110).count(QStringLiteral("单据合计：#")),
                                GridColumn("xsrq", "开单日期"), GridColumn("ygmc", "业务员", 60), GridColumn("ckmc", "仓库名称"),
                                GridColumn("lx", "单据说明"), GridColumn("yfje", "应收金额").currency().sum(),
                                GridColumn("sfje", "实收金额").currency().sum(), GridColumn("lr", "利润").currency().sum(),
                                GridColumn("cb", "毛利率(%)", 70).amount(), GridColumn("czy", "操作员", 60),
                                GridColumn("khmc", "客户名称", 100), GridColumn("bz", "备注", 120)});
    m_documentGrid->setModel(m_documents);
    // Each document row is coloured from its number through documentRowColor, with the customer
    // kind.
    m_documentGrid->setRowColorizer(
        [this](int r) { return documentRowColor(PartnerKind::Customer, m_documents->text(r, QStringLiteral("id"))); });
    dv->addWidget(m_documentGrid, 3);
    auto *caption = new QHBoxLayout;
    caption->addWidget(new QLabel(QStringLiteral("单据的详细信息："), documentsView));
    m_number = redLabel(documentsView, "Label3");
    m_salesmanName = redLabel(documentsView, "Label4");
    m_customer = redLabel(documentsView, "Label5");
    for (QLabel *l : {m_number, m_salesmanName, m_customer})
        caption->addWidget(l);
    caption->addStretch();
    dv->addLayout(caption);
    m_lines = new QueryModel(this);
    m_lineGrid = new DataGrid(documentsView);
    m_lineGrid->setObjectName(QStringLiteral("dxDBGrid2"));
    m_lineGrid->setColumns({GridColumn("spid", "商品编号"), GridColumn("spmc", "商品名称", 140).count(QStringLiteral("品种合计：#")),
                            GridColumn("dw", "单位", 50), GridColumn("dj", "单价").currency(),
                            GridColumn("sl", "数量", 60).quantity().sum(), GridColumn("zhje", "总金额").currency().sum(),
                            GridColumn("ggxh", "规格型号"), GridColumn("ys", "颜色", 50)});
    m_lineGrid->setModel(m_lines);
    dv->addWidget(m_lineGrid, 2);
    m_viewStack->addWidget(documentsView);

    // 汇总表
    auto *summaryView = new QWidget(page);
    auto *sv = new QVBoxLayout(summaryView);
    sv->setContentsMargins(0, 0, 0, 0);
    m_summary = new PagedQueryModel(this);
    m_summaryGrid = new DataGrid(summaryView);
    m_summaryGrid->setObjectName(QStringLiteral("dxDBGrid5"));
    m_summaryGrid->setColumns({GridColumn("spid", "商品编号"), GridColumn("spmc", "商品名称", 140).count(QStringLiteral("品种合计：#")),
                               GridColumn("dw", "单位", 50), GridColumn("sl", "销售数量", 70).quantity().sum(),
                               GridColumn("je", "销售总金额").currency().sum(), GridColumn("lr", "利润").currency(),
                               GridColumn("kc", "库存数量", 70).quantity(), GridColumn("ggxh", "规格型号"),
                               GridColumn("ys", "颜色", 50), GridColumn("sccs", "生产厂商", 100), GridColumn("bz", "备注", 100)});
    m_summaryGrid->setModel(m_summary);
    sv->addWidget(m_summaryGrid, 3);
    auto *goodsCaption = new QHBoxLayout;
    goodsCaption->addWidget(new QLabel(QStringLiteral("商品销售明细："), summaryView));
    m_goodsName = redLabel(summaryView, "Label7");
    goodsCaption->addWidget(m_goodsName);
    goodsCaption->addStretch();
    sv->addLayout(goodsCaption);
    m_goodsDocuments = new PagedQueryModel(this);
    m_goodsDocumentGrid = new DataGrid(summaryView);
    m_goodsDocumentGrid->setObjectName(QStringLiteral("dxDBGrid6"));
    m_goodsDocumentGrid->setColumns({GridColumn("djh", "单据号", 110).count(QStringLiteral("单据合计：#")),
                                     GridColumn("kdrq", "开单日期"), GridColumn("dw", "单位", 50), GridColumn("dj", "单价").currency(),
                                     GridColumn("sl", "数量", 60).quantity().sum(), GridColumn("zje", "总金额").currency().sum(),
                                     GridColumn("lr", "利润").currency(), GridColumn("ggxh", "规格型号"), GridColumn("ys", "颜色", 50),
                                     GridColumn("ywf", "客户名称", 100)});
    m_goodsDocumentGrid->setModel(m_goodsDocuments);
    sv->addWidget(m_goodsDocumentGrid, 2);
    m_viewStack->addWidget(summaryView);

    // 明细表
    m_journal = new PagedQueryModel(this);
    m_journalGrid = new DataGrid(page);
    m_journalGrid->setObjectName(QStringLiteral("dxDBGrid4"));
    m_journalGrid->setColumns({GridColumn("djh", "单据号", 110).count(QStringLiteral("记录数：#")), GridColumn("kdrq", "销售日期"),
                               GridColumn("spid", "商品编号"), GridColumn("spmc", "商品名称", 120), GridColumn("dj", "单价").currency(),
                               GridColumn("sl", "数量", 60).quantity().sum(), GridColumn("zje", "总金额").currency().sum(),
                               GridColumn("lr", "利润").currency().sum(), GridColumn("lrl", "利润率(%)", 70).amount(),
                               GridColumn("ywf", "客户名称", 100), GridColumn("dw", "单位", 50), GridColumn("ggxh", "规格型号"),
                               GridColumn("ys", "颜色", 50), GridColumn("ck", "仓库"), GridColumn("jbr", "经办人", 60)});
    m_journalGrid->setModel(m_journal);
    m_viewStack->addWidget(m_journalGrid);

    // Enter in the period moves to the salesman list, and Enter there runs statistics.
    m_period->routeEnter(enter(), m_salesman);
    enter()->setAction(m_salesman, [this] { statistics(); });
    connect(m_run, &QPushButton::clicked, this, &SalesmanSalesStatisticsWindow::statistics);
    connect(group, &QButtonGroup::idClicked, this, &SalesmanSalesStatisticsWindow::showView);
    // The grid's current source row is used, so the row passed is a model row and not the view's
    // position.
    connect(m_documentGrid->view(), &QTableView::clicked, this,
            [this] { showLines(m_documentGrid->currentSourceRow()); });
    connect(m_summaryGrid->view(), &QTableView::clicked, this,
            [this] { showGoodsDocuments(m_summaryGrid->currentSourceRow()); });
    connect(find, &QToolButton::clicked, this, &SalesmanSalesStatisticsWindow::openFilter);
    connect(view, &QToolButton::clicked, this, &SalesmanSalesStatisticsWindow::viewDocument);
    // Only a double click on a row (r >= 0) opens the preview.
    connect(m_documentGrid, &DataGrid::doubleClicked, this, [this](int r) {
        if (r >= 0)
            viewDocument();
    });
    connect(printButton, &QToolButton::clicked, this, &SalesmanSalesStatisticsWindow::print);
    // "退出" closes the window through QDialog::reject.
    connect(leave, &QToolButton::clicked, this, &QDialog::reject);
    return page;
}

// Builds the second tab. Its stack holds the tables at index 0 and the chart at index 1, with the
// same query row pattern as the first tab.
QWidget *SalesmanSalesStatisticsWindow::buildPerformancePage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet2"));
    auto *layout = new QVBoxLayout(page);
    auto *tools = new QHBoxLayout;
    QToolButton *detail = pageButton(page, tools, "SpeedButton5", QStringLiteral("查看明细"), QStyle::SP_FileDialogDetailedView);
    QToolButton *printButton = pageButton(page, tools, "SpeedButton6", QStringLiteral("打印"), QStyle::SP_DialogSaveButton);
    QToolButton *leave = pageButton(page, tools, "SpeedButton7", QStringLiteral("退出"), QStyle::SP_DialogCloseButton);
    tools->addStretch();
    layout->addLayout(tools);

    auto *row = new QHBoxLayout;
    m_performancePeriod = new ReportPeriod(QStringLiteral("查询日期："), "DateTimePicker3", "DateTimePicker4", page);
    row->addWidget(m_performancePeriod);
    row->addWidget(new QLabel(QStringLiteral("业务员名称："), page));
    m_performanceSalesman = new QComboBox(page);
    m_performanceSalesman->setObjectName(QStringLiteral("ComboBox2"));
    m_performanceSalesman->setMinimumWidth(110);
    row->addWidget(m_performanceSalesman);
    QPushButton *run = addPushButton(page, row, "Button2", QStringLiteral("查询"));
    // The two radios share a parent, so they exclude each other. Only the toggle of tableShown is
    // connected.
    auto *tableShown = new QRadioButton(QStringLiteral("表格显示"), page);
    tableShown->setObjectName(QStringLiteral("RadioButton4"));
    tableShown->setChecked(true);
    auto *chartShown = new QRadioButton(QStringLiteral("图表显示"), page);
    chartShown->setObjectName(QStringLiteral("RadioButton5"));
    row->addWidget(tableShown);
    row->addWidget(chartShown);
    row->addStretch();
    layout->addLayout(row);

    m_performanceStack = new QStackedWidget(page);
    layout->addWidget(m_performanceStack, 1);
    auto *tables = new QWidget(page);
    auto *tv = new QVBoxLayout(tables);
    tv->setContentsMargins(0, 0, 0, 0);
    m_performance = new PagedQueryModel(this);
    m_performanceGrid = new DataGrid(tables);
    m_performanceGrid->setObjectName(QStringLiteral("dxDBGrid3"));
    m_performanceGrid->setColumns({GridColumn("ygmc", "业务员名称", 100), GridColumn("xsje", "销售金额", 100).currency().sum(),
                                   GridColumn("thje", "退货金额", 100).currency().sum(),
                                   GridColumn("zje", "合计金额", 100).currency().sum(),
                                   GridColumn("shje", "已回收金额", 100).currency().sum(),
                                   GridColumn("wje", "未回收金额", 100).currency().sum()});
    // Column 0 has no band caption, columns 1 to 3 fall under "销售商品往来金额" and columns 4 to 5 under
    // "结帐金额".
    m_performanceGrid->setBands({{QString(), 0, 0},
                                 {QStringLiteral("销售商品往来金额"), 1, 3},
                                 {QStringLiteral("结帐金额"), 4, 5}});
    m_performanceGrid->setModel(m_performance);
    tv->addWidget(m_performanceGrid, 3);
    auto *caption = new QHBoxLayout;
    caption->addWidget(new QLabel(QStringLiteral("各客户业务金额明细："), tables));
    m_performanceName = redLabel(tables, "Label9");
    caption->addWidget(m_performanceName);
    caption->addStretch();
    tv->addLayout(caption);
    m_customers = new PagedQueryModel(this);
    m_customerGrid = new DataGrid(tables);
    m_customerGrid->setObjectName(QStringLiteral("dxDBGrid7"));
    m_customerGrid->setColumns({GridColumn("khmc", "客户名称", 140).count(QStringLiteral("客户合计：#")),
                                GridColumn("yfje", "销售合计金额", 100).currency().sum(),
                                GridColumn("sfje", "已回收金额", 100).currency().sum(),
                                GridColumn("zce", "未回收金额", 100).currency().sum()});
    m_customerGrid->setModel(m_customers);
    tv->addWidget(m_customerGrid, 2);
    m_performanceStack->addWidget(tables);
    // The chart is made without a parent. QChartView takes ownership of it on construction.
    m_chart = new QChart;
    m_chartView = new QChartView(m_chart, page);
    m_chartView->setObjectName(QStringLiteral("Chart1"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_performanceStack->addWidget(m_chartView);
    m_chart->setTitle(QStringLiteral("员工销售额分析"));

    m_performancePeriod->routeEnter(enter(), m_performanceSalesman);
    enter()->setAction(m_performanceSalesman, [this] { performanceStatistics(); });
    connect(run, &QPushButton::clicked, this, &SalesmanSalesStatisticsWindow::performanceStatistics);
    connect(tableShown, &QRadioButton::toggled, this, [this, tables](bool shown) {
        // When tableShown goes off, the chart view is shown.
        m_performanceStack->setCurrentWidget(shown ? tables : static_cast<QWidget *>(m_chartView));
    });
    connect(m_performanceGrid->view(), &QTableView::clicked, this,
            [this] { showCustomers(m_performanceGrid->currentSourceRow()); });
    connect(m_performanceGrid, &DataGrid::doubleClicked, this, [this](int r) {
        if (r >= 0)
            performanceDetail();
    });
    connect(detail, &QToolButton::clicked, this, &SalesmanSalesStatisticsWindow::performanceDetail);
    connect(printButton, &QToolButton::clicked, this, &SalesmanSalesStatisticsWindow::printPerformance);
    connect(leave, &QToolButton::clicked, this, &QDialog::reject);
    return page;
}

// Sets the same period on both tabs.
void SalesmanSalesStatisticsWindow::showPeriod(const ListPeriod &period)
{
    m_period->setPeriod(period);
    m_performancePeriod->setPeriod(period);
}

// findText returns -1 for a name that isn't listed, so both lists are then left with no entry
// chosen.
void SalesmanSalesStatisticsWindow::chooseSalesman(const QString &name)
{
    for (QComboBox *list : {m_salesman, m_performanceSalesman})
        list->setCurrentIndex(list->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// The base filter of the first tab holds only the period and the chosen salesman. The other
// conditions keep their defaults.
SalesmanSalesFilter SalesmanSalesStatisticsWindow::pageFilter() const
{
    SalesmanSalesFilter filter;
    filter.period = m_period->period();
    filter.salesman = SalesmanList::chosen(m_salesman);
    return filter;
}

// Clears the detail first, so a failed or empty load leaves no stale lines. While the model loads,
// m_loading makes showLines ignore selection changes. Afterwards the first row is selected and its
// lines are shown explicitly. The result is whether queryOrTell read without error.
bool SalesmanSalesStatisticsWindow::load(const SalesmanSalesFilter &filter)
{
    clearLines();
    Database &db = context().db();
    m_loading = true;
    const bool read = queryOrTell(this, [&] { m_documents->load(db, SalesmanStatistics::documents(db, filter)); });
    m_loading = false;
    if (read && m_documents->rowCount() > 0) {
        m_documentGrid->selectSourceRow(0);
        showLines(0);
    }
    return read;
}

void SalesmanSalesStatisticsWindow::clearLines()
{
    m_number->clear();
    m_salesmanName->clear();
    m_customer->clear();
    m_lines->clear();
}

// Returns to the documents view and checks its radio, so the radio, the stack and print agree.
void SalesmanSalesStatisticsWindow::hideKindPanel()
{
    m_kindPanel->hide();
    m_views[0]->setChecked(true);
    showView(0);
}

// Lists the opening documents for the page's period and salesman. When that fails or finds
// nothing, the goods views are emptied.
void SalesmanSalesStatisticsWindow::openingList()
{
    SalesmanSalesFilter filter = pageFilter();
    filter.opening = true;
    BusyCursor busy;
    if (!load(filter) || m_documents->rowCount() == 0) {
        m_summary->clear();
        m_goodsDocuments->clear();
        m_journal->clear();
    }
}

// A plain query fills only the documents, so the view panel is hidden first. The run counts as a
// find only when the load succeeded and at least one document came back. The condition lines are
// the period and the salesman's name.
void SalesmanSalesStatisticsWindow::statistics()
{
    hideKindPanel();
    const SalesmanSalesFilter filter = pageFilter();
    runQuery({.run = [&] { return load(filter) && m_documents->rowCount() > 0; },
              .conditions = [&] {
                  return QStringList{m_period->conditionLine(), QStringLiteral("业务员名称：") + m_salesman->currentText()};
              },
              .goodsText = nullptr});
}

// Every detail view is cleared before the dialog, so goods data from an earlier filter doesn't
// stay beside the new list. The dialog lives in an optional so the busy cursor covers only its
// construction and not exec.
void SalesmanSalesStatisticsWindow::openFilter()
{
    std::optional<SalesmanSalesFilterDialog> dialog;
    {
        BusyCursor busy;
        clearLines();
        m_goodsName->clear();
        m_summary->clear();
        m_goodsDocuments->clear();
        m_journal->clear();
        dialog.emplace(context(), this);
    }
    if (dialog->exec() != QDialog::Accepted)
        return;
    applyFilter(dialog->customer(), dialog->warehouse(), dialog->kind());
}

// Lists the documents under all of the dialog's conditions. Only sales or returns go on to fill
// the summary and journal and show the view panel. Any other kind hides the panel if it is shown.
void SalesmanSalesStatisticsWindow::applyFilter(const std::optional<QString> &customer,
                                                const std::optional<QString> &warehouse, SalesBusiness kind)
{
    BusyCursor busy;
    SalesmanSalesFilter filter = pageFilter();
    filter.customer = customer;
    filter.warehouse = warehouse;
    filter.kind = kind;
    if (!load(filter))
        return;
    if (kind != SalesBusiness::Sales && kind != SalesBusiness::Returns) {
        if (m_kindPanel->isVisible())
            hideKindPanel();
        return;
    }
    // Kept in m_kind because showGoodsDocuments reads it later, when a summary row is clicked.
    m_kind = kind == SalesBusiness::Sales ? SalesJournal::Sales : SalesJournal::Returns;
    SalesmanGoodsFilter goods;
    goods.period = filter.period;
    goods.salesman = filter.salesman;
    // With no customer condition, the goods filter gets an empty text.
    goods.customerText = customer.value_or(QString());
    goods.warehouse = warehouse;
    goods.kind = m_kind;
    Database &db = context().db();
    // The summary and the journal load in one call, so a failure in the summary also skips the
    // journal.
    queryOrTell(this, [&] {
        m_summary->load(db, SalesmanStatistics::goodsSummary(db, goods));
        m_journal->load(db, SalesmanStatistics::journalLines(db, goods));
    });
    // For example, with three summary rows, row 0 is selected and its documents are loaded at
    // once.
    if (m_summary->rowCount() > 0) {
        m_summaryGrid->selectSourceRow(0);
        showGoodsDocuments(0);
    }
    m_kindPanel->show();
}

// Does nothing during a load, for a negative row or on an empty list. The number, salesman and
// customer are set before the hasLines check, so a document without lines still shows them.
void SalesmanSalesStatisticsWindow::showLines(int row)
{
    if (m_loading || row < 0 || m_documents->rowCount() == 0)
        return;
    const QString number = m_documents->text(row, QStringLiteral("id")).trimmed();
    m_number->setText(number);
    m_salesmanName->setText(m_documents->text(row, QStringLiteral("ygmc")));
    m_customer->setText(m_documents->text(row, QStringLiteral("khmc")));
    // SalesmanStatistics::hasLines judges by the number alone. When it is false the line grid is
    // emptied.
    if (!SalesmanStatistics::hasLines(number)) {
        m_lines->clear();
        return;
    }
    Database &db = context().db();
    queryOrTell(this, [&] { m_lines->load([&db, number] { return SalesmanStatistics::documentLines(db, number); }); });
}

// Reads m_kind from the last applyFilter, and the period and salesman from the first tab's widgets
// as they are now. The dialog's customer and warehouse are not passed.
void SalesmanSalesStatisticsWindow::showGoodsDocuments(int row)
{
    if (row < 0 || m_summary->rowCount() == 0)
        return;
    const QString goodsId = m_summary->text(row, QStringLiteral("spid"));
    m_goodsName->setText(m_summary->text(row, QStringLiteral("spmc")));
    Database &db = context().db();
    const SalesmanChoice salesman = SalesmanList::chosen(m_salesman);
    queryOrTell(this, [&] {
        m_goodsDocuments->load(
            db, SalesmanStatistics::goodsDocuments(db, m_kind, goodsId, m_period->period(), salesman));
    });
}

void SalesmanSalesStatisticsWindow::showView(int view)
{
    m_viewStack->setCurrentIndex(view);
}

// The excel flag both offers report files and enables Excel export. The salesman's text goes in as
// the variable jbr. Only the documents grid groups by ygmc.
void SalesmanSalesStatisticsWindow::previewList(const DataGrid &grid, const QString &templateName, const QString &title,
                                                bool excel)
{
    ReportPreview::Options options;
    options.files = excel ? ReportPreview::ReportFiles::Offered : ReportPreview::ReportFiles::NotOffered;
    options.excelExport = excel;
    ReportListPrint listPrint{.templateName = templateName,
                              .title = title,
                              .period = m_period->period(),
                              .variables = {{QStringLiteral("jbr"), m_salesman->currentText()}},
                              .options = options,
                              // The documents list groups its rows by salesman.
                              .groupBy = &grid == m_documentGrid ? QStringLiteral("ygmc") : QString()};
    listPrint.preview(this, context().folder(), grid);
}

// Prints the view shown, only when it has rows. With "所有员工" chosen, the documents title reads
// "(所有员工)销售明细单据表". The journal preview offers no Excel export.
void SalesmanSalesStatisticsWindow::print()
{
    const QString jbr = QStringLiteral("(%1)").arg(m_salesman->currentText());
    switch (m_viewStack->currentIndex()) {
    case 0:
        if (m_documents->rowCount() > 0)
            previewList(*m_documentGrid, QStringLiteral("ygxs_dj"), jbr + QStringLiteral("销售明细单据表"), true);
        break;
    case 1:
        if (m_summary->rowCount() > 0)
            previewList(*m_summaryGrid, QStringLiteral("ygxs_hz"), jbr + QStringLiteral("商品销售汇总表"), true);
        break;
    default:
        if (m_journal->rowCount() > 0)
            previewList(*m_journalGrid, QStringLiteral("ygxs_mx"), jbr + QStringLiteral("商品销售明细表"), false);
        break;
    }
}

// Gives nullopt when no row is current or when SalesmanStatistics::printable rejects the number.
// Otherwise the reprint form is built from the row's fields and passed to DocumentReprint::build.
std::optional<report::Report> SalesmanSalesStatisticsWindow::documentPrintout() const
{
    const int row = m_documents->rowCount() > 0 ? m_documentGrid->currentSourceRow() : -1;
    if (row < 0)
        return std::nullopt;
    const QString number = m_documents->text(row, QStringLiteral("id")).trimmed();
    if (!SalesmanStatistics::printable(number))
        return std::nullopt;
    const ReprintForm form = SalesmanStatistics::reprintForm(
        {number, m_documents->text(row, QStringLiteral("xsrq")), m_documents->text(row, QStringLiteral("bz")),
         m_documents->text(row, QStringLiteral("czy")), m_documents->text(row, QStringLiteral("khmc")),
         m_documents->money(row, QStringLiteral("yfje")), m_documents->money(row, QStringLiteral("sfje"))});
    return DocumentReprint::build(context().db(), context().folder(), number, form);
}

void SalesmanSalesStatisticsWindow::viewDocument()
{
    // Needs a current row. The printout is built inside previewBuilt through the callback.
    if (m_documents->rowCount() == 0 || m_documentGrid->currentSourceRow() < 0)
        return;
    ReportPreview::previewBuilt(this, [this] { return documentPrintout(); });
}

// Clears the per-customer detail first. Then it rebuilds the performance data for the operator and
// period, and a std::exception there empties the grid and chart and shows "统计失败！". Only after a
// rebuild does it query the chosen salesman's rows and redraw. The first row is then selected and
// its customers are loaded.
void SalesmanSalesStatisticsWindow::performanceStatistics()
{
    BusyCursor busy;
    Database &db = context().db();
    // The operator name is passed to both the rebuild and the query, so each operator reads the
    // rows built under their own name.
    const QString operatorName = context().session().czyName;
    m_performanceName->clear();
    m_customers->clear();
    try {
        SalesmanStatistics::rebuildPerformance(db, operatorName, m_performancePeriod->period(), m_rebuildHook);
    } catch (const std::exception &) {
        m_performance->clear();
        redrawChart();
        Messages::info(this, QStringLiteral("统计失败！"));
        return;
    }
    const SalesmanChoice salesman = SalesmanList::chosen(m_performanceSalesman);
    queryOrTell(this, [&] { m_performance->load(db, SalesmanStatistics::performance(db, operatorName, salesman)); });
    redrawChart();
    if (m_performance->rowCount() > 0) {
        m_performanceGrid->selectSourceRow(0);
        showCustomers(0);
    }
}

// fetchAll loads every page first, so rowCount covers all salesmen. Each row gives one bar,
// labelled with ygmc and sized by xsje.
void SalesmanSalesStatisticsWindow::redrawChart()
{
    m_performance->fetchAll();
    QList<ChartPoint> points;
    for (int r = 0; r < m_performance->rowCount(); ++r)
        points.append({m_performance->text(r, QStringLiteral("ygmc")),
                       m_performance->money(r, QStringLiteral("xsje")).toDouble()});
    ReportChart::bars(m_chart, points, 11, QStringLiteral("员工销售额分析"), ReportChart::Marks::Values);
}

// The staff id comes from the ygid column, which is read from the model though the grid shows no
// such column. The period is the one on the performance tab.
void SalesmanSalesStatisticsWindow::showCustomers(int row)
{
    if (row < 0 || m_performance->rowCount() == 0)
        return;
    m_performanceName->setText(m_performance->text(row, QStringLiteral("ygmc")));
    const qint64 staffId = m_performance->value(row, QStringLiteral("ygid")).toLongLong();
    Database &db = context().db();
    const ListPeriod period = m_performancePeriod->period();
    queryOrTell(this, [&] { m_customers->load(db, SalesmanStatistics::customersOf(db, staffId, period)); });
}

// Copies the performance period and the row's salesman name to the first tab. A name that isn't
// listed leaves no salesman chosen. Then it runs statistics there.
void SalesmanSalesStatisticsWindow::performanceDetail()
{
    const int row = m_performance->rowCount() > 0 ? m_performanceGrid->currentSourceRow() : -1;
    if (row < 0)
        return;
    const QString name = m_performance->text(row, QStringLiteral("ygmc"));
    m_period->setPeriod(m_performancePeriod->period());
    m_salesman->setCurrentIndex(m_salesman->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
    {
        // The tab widget's signals are blocked, so the switch emits no currentChanged.
        const QSignalBlocker blocker(m_pages);
        m_pages->setCurrentIndex(0);
    }
    statistics();
}

// Uses the performance tab's period and salesman, a fixed template and default options.
void SalesmanSalesStatisticsWindow::printPerformance()
{
    ReportListPrint listPrint{.templateName = QStringLiteral("ygxs_yj"),
                              .title = QStringLiteral("业务员业绩统计"),
                              .period = m_performancePeriod->period(),
                              .variables = {{QStringLiteral("jbr"), m_performanceSalesman->currentText()}},
                              .options = {}};
    listPrint.preview(this, context().folder(), *m_performanceGrid);
}

} // namespace lcjxc
