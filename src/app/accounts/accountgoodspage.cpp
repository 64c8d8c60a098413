/*
 * Builds one goods page of a running-account window in three variants: supply, sales and
 * consumption. The page's constructor sets up the period, the partner lookup, two grids over paged
 * models, and on the consumption page a third grid of the current goods' lines. query() and the
 * partner panel both end in run(), which reads the summary and the journal for one partner id and
 * remembers that id for showGoodsLines(). The summary/journal choice only swaps which grids are
 * visible. print() and advancedQuery() work on whatever run() last loaded.
 */
#include "accountgoodspage.h"

#include "app/accounts/accountgoodsquerydialog.h"
#include "app/common/busycursor.h"
#include "app/common/datagrid.h"
#include "app/common/dateedit.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/pagedquerymodel.h"
#include "app/common/querymodel.h"
#include "app/common/reportlistprint.h"
#include "app/common/windowparts.h"
#include "app/documents/documentpartner.h"
#include "engine/shell/context.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

using Page = AccountGoodsPages::Page;

// Columns of the per-goods summary; the page decides the captions, the profit columns and whether
// stock is totalled.
QList<GridColumn> summaryColumns(Page page)
{
    // Sales and consumption both get the "销售" captions; only supply uses the plain ones.
    const bool sales = page != Page::Supply;
    QList<GridColumn> columns{GridColumn("spid", "商品编号", 80), GridColumn("spmc", "商品名称", 120).count("品种合计：#"),
                              GridColumn("dw", "单位", 40),
                              GridColumn("sl", sales ? "销售数量" : "数量", 70).quantity().sum(),
                              GridColumn("je", sales ? "销售总金额" : "总金额").amount().sum()};
    // Profit and margin appear only on the sales page, so a consumption summary has neither.
    if (page == Page::Sales)
        columns << GridColumn("lr", "利润").amount().sum() << GridColumn("lrl", "毛利率(%)", 70).amount();
    // The stock quantity is totalled in the footer on supply and sales but not on consumption.
    GridColumn stock = GridColumn("kc", "库存数量", 70).quantity();
    if (page != Page::Consumption)
        stock.sum();
    columns << stock << GridColumn("ggxh", "规格型号") << GridColumn("ys", "颜色", 50)
            << GridColumn("sccs", "生产厂商", 100) << GridColumn("bz", "备注", 100);
    return columns;
}

// Columns of the journal rows; unlike the summary, consumption shares the sales layout here,
// including profit.
QList<GridColumn> detailColumns(Page page)
{
    // Any page but supply gets the sale-date caption, the profit pair and "客户名称" as the partner
    // caption.
    const bool profit = page != Page::Supply;
    QList<GridColumn> columns{GridColumn("djh", "单据号", 110).count("记录数：#"),
                              GridColumn("kdrq", profit ? "销售日期" : "开单日期", 80), GridColumn("spid", "商品编号", 80),
                              GridColumn("spmc", "商品名称", 120), GridColumn("dj", "单价").amount(),
                              GridColumn("sl", "数量", 60).quantity().sum(), GridColumn("zje", "总金额").amount().sum()};
    if (profit)
        columns << GridColumn("lr", "利润").amount().sum() << GridColumn("lrl", "利润率(%)", 70).amount();
    columns << GridColumn("dw", "单位", 40) << GridColumn("ggxh", "规格型号") << GridColumn("ys", "颜色", 50)
            << GridColumn("ck", "仓库", 70) << GridColumn("jbr", "经办人", 60)
            << GridColumn("ywf", profit ? "客户名称" : "供货商名称", 100);
    return columns;
}

// The controls' names, unique in the window: the supply page and the
// consumption page (each the first goods page of its window) share theirs.
struct PageNames
{
    const char *exit, *print, *advanced, *from, *to, *caption, *field, *listButton, *panel, *panelCaption, *search,
        *panelGrid, *take, *leave, *modify, *query, *summaryChoice, *detailChoice, *summary, *detail;
};

// Supply and consumption both map to `first`, which only works because each is the first goods
// page of its own window.
const PageNames &namesOf(Page page)
{
    static const PageNames first{"SpeedButton11", "SpeedButton12", "SpeedButton13", "DateTimePicker3",
                                 "DateTimePicker4", "Label21", "Edit4", "SpeedButton14", "Panel3", "Label22",
                                 "Edit5", "dxDBGrid6", "Button12", "Button13", "Button14", "Button11",
                                 "RadioButton1", "RadioButton2", "dxDBGrid4", "dxDBGrid5"};
    static const PageNames sales{"SpeedButton21", "SpeedButton22", "SpeedButton23", "DateTimePicker5",
                                 "DateTimePicker6", "Label31", "Edit6", "SpeedButton24", "Panel4", "Label32",
                                 "Edit7", "dxDBGrid9", "Button22", "Button23", "Button24", "Button21",
                                 "RadioButton3", "RadioButton4", "dxDBGrid7", "dxDBGrid8"};
    return page == Page::Sales ? sales : first;
}

QString caption(Page page)
{
    return page == Page::Supply  ? QStringLiteral("供货商供货情况表")
           : page == Page::Sales ? QStringLiteral("供货商商品销售情况表")
                                 : QStringLiteral("客户消费情况表");
}

} // namespace

AccountGoodsPage::AccountGoodsPage(Context &context, Page page, QWidget *parent)
    : QWidget(parent), m_context(context), m_page(page)
{
    // Supply and consumption both take "TabSheet2" because they sit in different windows; sales is
    // "TabSheet3".
    setObjectName(page == Page::Supply ? QStringLiteral("TabSheet2")
                  : page == Page::Sales ? QStringLiteral("TabSheet3")
                                        : QStringLiteral("TabSheet2"));
    setWindowTitle(caption(page));
    const PageNames &n = namesOf(page);
    auto *layout = new QVBoxLayout(this);

    auto *bar = new QHBoxLayout;
    layout->addLayout(bar);
    connect(addToolButton(this, bar, n.exit, QStringLiteral("退出")), &QToolButton::clicked, this,
            &AccountGoodsPage::exitRequested);
    connect(addToolButton(this, bar, n.print, QStringLiteral("打印")), &QToolButton::clicked, this,
            &AccountGoodsPage::print);
    connect(addToolButton(this, bar, n.advanced, QStringLiteral("高级查询")), &QToolButton::clicked, this,
            &AccountGoodsPage::advancedQuery);
    bar->addStretch();

    auto *conditions = new QHBoxLayout;
    layout->addLayout(conditions);
    conditions->addWidget(new QLabel(QStringLiteral("查询时间："), this));
    // The start date comes from RunningAccounts::defaultStart for today, and the end is today;
    // query() stores the start date actually used.
    m_from = new DateEdit(RunningAccounts::defaultStart(QDate::currentDate()), this);
    m_from->setObjectName(QString::fromLatin1(n.from));
    conditions->addWidget(m_from);
    conditions->addWidget(new QLabel(QStringLiteral("至"), this));
    m_to = new DateEdit(QDate::currentDate(), this);
    m_to->setObjectName(QString::fromLatin1(n.to));
    conditions->addWidget(m_to);

    const DocumentPartnerNames names{
        .caption = n.caption, .field = n.field, .listButton = n.listButton,
        .panel = {.panel = n.panel,
                  .list = {.caption = n.panelCaption, .search = n.search, .grid = n.panelGrid, .take = n.take,
                           .leave = n.leave, .modify = n.modify}}};
    // Supply and sales look up suppliers; only consumption looks up customers.
    const PartnerKind kind = supplierSide() ? PartnerKind::Supplier : PartnerKind::Customer;
    m_partner = new DocumentPartner(m_context, kind, names, this);
    m_partner->caption()->setText(supplierSide() ? QStringLiteral("供货商名称：") : QStringLiteral("客户名称："));
    conditions->addWidget(m_partner->caption());
    conditions->addLayout(m_partner->fieldRow());
    connect(addPushButton(this, conditions, n.query,
                          supplierSide() ? QStringLiteral("查找(F2)") : QStringLiteral("查询(F2)")),
            &QPushButton::clicked, this, &AccountGoodsPage::query);
    // Picking a partner in the panel runs at once with that partner's id, skipping the by-name
    // lookup that query() does.
    connect(m_partner->panel(), &PartnerPanel::taken, this, [this](const PartnerRow &p) {
        m_partner->setPartner(p.id, p.name);
        // Taken from the panel: the supply page tells an empty result, the
        // other pages show empty lists.
        run(p.id, {}, m_page == Page::Supply);
        // Focus goes back to the name field with its text selected, so the next name typed
        // replaces it.
        m_partner->field()->setFocus();
        m_partner->field()->selectAll();
    });

    auto *choice = new QGroupBox(this);
    auto *choiceLayout = new QHBoxLayout(choice);
    m_summaryChoice = new QRadioButton(QStringLiteral("汇总表"), choice);
    m_summaryChoice->setObjectName(QString::fromLatin1(n.summaryChoice));
    auto *detailChoice = new QRadioButton(QStringLiteral("流水表"), choice);
    detailChoice->setObjectName(QString::fromLatin1(n.detailChoice));
    choiceLayout->addWidget(m_summaryChoice);
    choiceLayout->addWidget(detailChoice);
    conditions->addWidget(choice);
    conditions->addStretch();
    m_summaryChoice->setChecked(true);
    // Only the summary button is connected: when "流水表" is chosen, the summary button toggles off
    // and sends false, which shows the journal grid.
    connect(m_summaryChoice, &QRadioButton::toggled, this, &AccountGoodsPage::showSummary);

    m_summaryRows = new PagedQueryModel(this);
    m_summary = new DataGrid(this);
    m_summary->setObjectName(QString::fromLatin1(n.summary));
    m_summary->setColumns(summaryColumns(page));
    m_summary->setModel(m_summaryRows);
    // Stretch factors 2 (summary), 1 (lines box) and 3 (journal); the summary and the journal are
    // never visible together.
    layout->addWidget(m_summary, 2);

    // m_linesBox, m_linesGoods, m_lines and m_linesGrid exist only on this page; elsewhere they
    // stay null, and showGoodsLines() and run() test for that.
    if (page == Page::Consumption) {
        m_linesBox = new QWidget(this);
        auto *linesLayout = new QVBoxLayout(m_linesBox);
        linesLayout->setContentsMargins(0, 0, 0, 0);
        auto *captionRow = new QHBoxLayout;
        captionRow->addWidget(new QLabel(QStringLiteral("商品销售明细："), m_linesBox));
        m_linesGoods = new QLabel(m_linesBox);
        m_linesGoods->setObjectName(QStringLiteral("Label23"));
        m_linesGoods->setStyleSheet(QStringLiteral("color: red;"));
        captionRow->addWidget(m_linesGoods);
        captionRow->addStretch();
        linesLayout->addLayout(captionRow);
        m_lines = new QueryModel(this);
        m_linesGrid = new DataGrid(m_linesBox);
        m_linesGrid->setObjectName(QStringLiteral("dxDBGrid12"));
        m_linesGrid->setColumns({GridColumn("ywf", "客户名称", 100), GridColumn("djh", "单据号", 110).count("单据合计：#"),
                                 GridColumn("kdrq", "开单日期", 80), GridColumn("dw", "单位", 40),
                                 GridColumn("dj", "单价").amount(), GridColumn("sl", "数量", 60).quantity().sum(),
                                 GridColumn("zje", "总金额").amount().sum(), GridColumn("ggxh", "规格型号"),
                                 GridColumn("ys", "颜色", 50)});
        m_linesGrid->setModel(m_lines);
        linesLayout->addWidget(m_linesGrid);
        layout->addWidget(m_linesBox, 1);
        // Moving in the summary reloads the lines below it for the goods now current.
        connect(m_summary, &DataGrid::currentRowChanged, this, [this] { showGoodsLines(); });
    }

    m_detailRows = new PagedQueryModel(this);
    m_detail = new DataGrid(this);
    m_detail->setObjectName(QString::fromLatin1(n.detail));
    m_detail->setColumns(detailColumns(page));
    m_detail->setModel(m_detailRows);
    layout->addWidget(m_detail, 3);
    // Sets the starting visibility to match the checked summary button, hiding the journal grid.
    showSummary(true);

    // Sales pages get no Enter-to-next-field chain; on the others Enter moves from the start date
    // to the end date and then to the partner name.
    if (page != Page::Sales) {
        auto *enter = new EnterMovesFocus(this);
        enter->setNext(m_from, m_to);
        enter->setNext(m_to, m_partner->field());
        m_partner->keepEnter(enter);
    }
}

RunningAccounts::Period AccountGoodsPage::period() const { return {m_from->date(), m_to->date()}; }

void AccountGoodsPage::setPeriod(const RunningAccounts::Period &period)
{
    m_from->setDate(period.from);
    m_to->setDate(period.to);
}

// With an empty partner name only the period is copied, and nothing is read.
void AccountGoodsPage::enter(const RunningAccounts::Period &period, const QString &partnerName)
{
    setPeriod(period);
    if (partnerName.isEmpty())
        return;
    m_partner->field()->setText(partnerName);
    query();
}

QString AccountGoodsPage::iniKey() const
{
    return m_page == Page::Supply  ? QStringLiteral("ghswlzw/gh")
           : m_page == Page::Sales ? QStringLiteral("ghswlzw/xs")
                                   : QStringLiteral("khwlzw/xs");
}

// Saves the start date under the page's key, resolves the typed name to an id, then runs.
void AccountGoodsPage::query()
{
    // The date is saved before the lookup, so it is kept even when the name cannot be resolved.
    m_context.ini().setValue(iniKey(), m_from->date().toString(QStringLiteral("yyyy-MM-dd")));
    const PartnerKind kind = supplierSide() ? PartnerKind::Supplier : PartnerKind::Customer;
    qint64 id = 0;
    // When runOrTell returns false the lists from the previous run stay as they were.
    if (!runOrTell(this, [&] { id = AccountGoodsPages::partnerByName(m_context.db(), kind, m_partner->field()->text()); }))
        return;
    // The sales page shows no empty-result box from this button; supply and consumption do.
    run(id, {}, m_page != Page::Sales);
}

// Reads the summary and the journal for one partner over the current period, with an optional
// goods text from the advanced dialog.
void AccountGoodsPage::run(qint64 partnerId, const QString &goodsText, bool message)
{
    BusyCursor busy;
    // m_run is set before the read, so hasRun() and print() treat a failed read as having run.
    m_run = true;
    m_partnerId = partnerId;
    const AccountGoodsPages::Conditions c{partnerId, m_from->date(), m_to->date(), goodsText};
    Database &db = m_context.db();
    const Page page = m_page;
    // The old lines and their goods name are cleared first, so an empty or failed read does not
    // leave lines of the previous partner showing.
    if (m_lines) {
        m_lines->clear();
        m_linesGoods->clear();
    }
    // Both models load inside one queryOrTell, and a false result stops here with no selection and
    // no message.
    const bool read = queryOrTell(this, [&] {
        m_summaryRows->load(db, AccountGoodsPages::summary(db, page, c));
        m_detailRows->load(db, AccountGoodsPages::detail(db, page, c));
    });
    if (!read)
        return;
    // With rows, the first one is made current and its lines are shown; the empty-result box is
    // only for a read that found nothing.
    if (m_summaryRows->rowCount() > 0) {
        m_summary->selectSourceRow(0);
        showGoodsLines();
        return;
    }
    if (!message)
        return;
    // The busy cursor is released before the modal box so the box is not shown under a wait
    // cursor.
    busy.release();
    Messages::info(this,
                   QStringLiteral("没有符合条件的记录，查询条件为：\r查询时间：%1 至 %2\r%3%4")
                       .arg(Messages::shortDate(c.from), Messages::shortDate(c.to),
                            supplierSide() ? QStringLiteral("供货商：") : QStringLiteral("客户名称："),
                            m_partner->field()->text()),
                   QStringLiteral("系统提示"));
}

// Loads the consumption lines for the goods in the summary's current row.
void AccountGoodsPage::showGoodsLines()
{
    if (!m_lines)
        return;
    const int row = m_summary->currentSourceRow();
    // No current row or an empty summary leaves the lines box as run() cleared it.
    if (row < 0 || m_summaryRows->rowCount() == 0)
        return;
    const QString goods = m_summaryRows->text(row, QStringLiteral("spid"));
    Database &db = m_context.db();
    // The lambda keeps copies of the partner id, goods id and period, and a reference to the
    // database, so it does not depend on the page's state changing later.
    const qint64 customer = m_partnerId;
    const RunningAccounts::Period p = period();
    queryOrTell(this, [&] {
        m_lines->load([&db, customer, goods, p] { return AccountGoodsPages::goodsLines(db, customer, goods, p.from, p.to); });
    });
    // The red label names the goods whose lines are shown.
    m_linesGoods->setText(m_summaryRows->text(row, QStringLiteral("spmc")));
}

// Only visibility changes; both models keep what the last run() loaded.
void AccountGoodsPage::showSummary(bool summary)
{
    m_summary->setVisible(summary);
    if (m_linesBox)
        m_linesBox->setVisible(summary);
    m_detail->setVisible(!summary);
}

// Opens the goods-condition dialog, whose callback runs the page with the goods text typed there.
void AccountGoodsPage::advancedQuery()
{
    // Only a blank partner field is refused here; the name is resolved to an id when the dialog's
    // query fires.
    const QString partner = m_partner->field()->text().trimmed();
    if (partner.isEmpty()) {
        Messages::info(this, supplierSide() ? QStringLiteral("请选择供货商") : QStringLiteral("请选择客户"),
                       QStringLiteral("系统提示"));
        return;
    }
    const QString periodText = Messages::shortDate(m_from->date()) + QStringLiteral(" 至 ") + Messages::shortDate(m_to->date());
    AccountGoodsQueryDialog dialog(m_page, periodText, m_partner->field()->text(),
                                   [this](const QString &goods) {
                                       // Consumption repeats query()'s steps: it saves the start
                                       // date, looks up a customer and shows the empty-result box.
                                       if (m_page == Page::Consumption) {
                                           // As "查询(F2)" with its setting and its message.
                                           m_context.ini().setValue(iniKey(), m_from->date().toString(QStringLiteral("yyyy-MM-dd")));
                                           const qint64 id = AccountGoodsPages::partnerByName(
                                               m_context.db(), PartnerKind::Customer, m_partner->field()->text());
                                           run(id, goods, true);
                                           return;
                                       }
                                       // Supply and sales look up a supplier and run without the
                                       // empty-result box.
                                       const qint64 id = AccountGoodsPages::partnerByName(
                                           m_context.db(), PartnerKind::Supplier, m_partner->field()->text());
                                       run(id, goods, false);
                                   },
                                   this);
    dialog.exec();
}

// Prints whichever list the choice buttons select, through a template picked by page and list.
void AccountGoodsPage::print()
{
    const bool summary = m_summaryChoice->isChecked();
    const DataGrid *grid = summary ? m_summary : m_detail;
    // Nothing is printed before the first run or when the chosen list is empty.
    if (!m_run || grid->model()->rowCount() == 0)
        return;
    const QString partner = m_partner->field()->text();
    ReportListPrint print;
    print.title = caption(m_page);
    print.period = {m_from->date(), m_to->date()};
    if (summary) {
        // Sales and consumption share the "rmghssp" summary template; variable c1 is "1" only for
        // sales, the one summary with profit columns.
        print.templateName = m_page == Page::Supply ? QStringLiteral("wlzw_ghhz") : QStringLiteral("rmghssp");
        print.variables.insert(QStringLiteral("ghs"), partner);
        // The customer's summary comes from the documents and has no profit.
        print.variables.insert(QStringLiteral("c1"), m_page == Page::Sales ? QStringLiteral("1") : QString());
    } else {
        print.templateName = m_page == Page::Supply  ? QStringLiteral("wlzw_ghls")
                             : m_page == Page::Sales ? QStringLiteral("wlzw_ghsxsls")
                                                     : QStringLiteral("khwlzw_xsls");
        // The journal templates name the partner "khmc" on consumption and "ghsmc" on the supplier
        // pages.
        print.variables.insert(m_page == Page::Consumption ? QStringLiteral("khmc") : QStringLiteral("ghsmc"), partner);
    }
    print.preview(this, m_context.folder(), *grid);
}

} // namespace lcjxc
