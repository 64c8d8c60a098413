/*
 * Shows lendings on three tabs: the lending lines, totals per customer and totals per goods. Each
 * tab has a toolbar, a period, a condition row, a list grid and a detail grid, each grid fed by
 * its own QueryModel. Clicking a list row loads that row's detail; switching tabs, editing the
 * customer field or running a new query clears the details. Tabs 1 and 2 share the CustomerTab
 * picker logic, and all loads run LendingQuery calls through load(), which reports failures. The
 * lines tab also opens the new-lending, return and conversion windows and reloads its list, while
 * printing and document viewing read whatever the models currently hold.
 */
#include "lendingquerywindow.h"

#include "app/common/datagrid.h"
#include "app/common/dateedit.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/common/reportpreview.h"
#include "app/common/shortcuts.h"
#include "app/common/rightscheck.h"
#include "app/common/windowparts.h"
#include "app/documents/documentpartner.h"
#include "app/sales/lendingfilterdialog.h"
#include "app/sales/openers.h"
#include "engine/errors.h"
#include "engine/report/reportdataset.h"
#include "engine/shell/context.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

// The customer field of tab 1 or 2 with its picker panel, its "查询全部客户"
// box and its "查询(F2)" button.
struct LendingQueryWindow::CustomerTab
{
    // Which tab this picker serves; the connected lambdas copy it to route their calls.
    Tab tab;
    DocumentPartner *partner = nullptr;
    // When ticked, the tab's list covers all customers rather than the one in the field.
    QCheckBox *all = nullptr;
    QPushButton *query = nullptr;
};

namespace {

// The field name is ASCII and is read as Latin-1; the caption is a UTF-8 literal and is read as
// UTF-8.
GridColumn text(const char *field, const char *caption, int width = 80)
{
    return GridColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width);
}

// The lending lines of the tab-2 and tab-3 details, after their first column.
QList<GridColumn> detailLineColumns()
{
    return {
        text("jhid", "单据号", 110).count(QStringLiteral("记录数：#")),
        text("rq", "借货日期", 80),
        text("spid", "商品编号", 80),
        text("spmc", "商品名称", 120),
        text("dj", "单价", 70).amount(),
        text("hhsl", "数量", 60).quantity().sum(),
        text("je", "总金额", 80).amount().sum(),
        text("ckmc", "出货仓库", 80),
        text("ygmc", "经办人", 60),
        text("czy", "操作员", 60),
        text("bz", "备注", 120),
    };
}

// Columns are set before the model is attached.
DataGrid *addGrid(QWidget *owner, const char *name, QueryModel *model, const QList<GridColumn> &columns)
{
    auto *grid = new DataGrid(owner);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setColumns(columns);
    grid->setModel(model);
    return grid;
}

DateEdit *addDate(QWidget *owner, QHBoxLayout *row, const char *name)
{
    auto *date = new DateEdit(owner);
    date->setObjectName(QString::fromLatin1(name));
    row->addWidget(date);
    return date;
}

// The menu is the connection's context object, so the handler lives only as long as the menu does.
QAction *addMenuEntry(QMenu *menu, const char *name, const QString &caption, const std::function<void()> &run)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    QObject::connect(action, &QAction::triggered, menu, run);
    return action;
}

// A column of a printed list: the model's field, the heading, the format.
struct Printed
{
    const char *field;
    const char *heading;
    report::Format format = report::Format::Text;
};

// A loaded model with no rows counts the same as one never loaded; printing, viewing and the line
// actions do nothing in either case.
bool isOpenWithRows(const QueryModel *model) { return model->isLoaded() && model->rowCount() > 0; }

} // namespace

// The tabs must be added in the order of the Tab values, because tabChanged, filter,
// documentPrintout and keyPressed cast currentIndex() to Tab.
LendingQueryWindow::LendingQueryWindow(Context &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("Fjhcx"));
    setWindowTitle(QStringLiteral("客户借货查询"));
    m_lines = new QueryModel(this);
    m_lineDetail = new QueryModel(this);
    m_customers = new QueryModel(this);
    m_customerDetail = new QueryModel(this);
    m_goods = new QueryModel(this);
    m_goodsDetail = new QueryModel(this);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->addTab(buildLinesTab(), QStringLiteral("借货列表"));
    m_pages->addTab(buildCustomersTab(), QStringLiteral("按客户显示"));
    m_pages->addTab(buildGoodsTab(), QStringLiteral("按商品显示"));
    connect(m_pages, &QTabWidget::currentChanged, this, [this] { tabChanged(); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);

    // The four keys are handled window-wide, and keyPressed() decides by the current tab what each
    // one does.
    for (int key : {Qt::Key_F2, Qt::Key_F4, Qt::Key_F5, Qt::Key_F9})
        addShortcut(this, key, [this, key] { keyPressed(key); });

    resize(980, 620);
    centreOnScreen(this);
}

// The two CustomerTab structs are plain heap objects with no Qt parent, so they are deleted here;
// the widgets they point to belong to the window.
LendingQueryWindow::~LendingQueryWindow()
{
    delete m_lineTab;
    delete m_customerTab;
}

// Index 0 gives the tab 1 names and any other index gives the tab 2 names. The lambdas below keep
// a reference to `tab`, so it must live as long as the window; m_lineTab and m_customerTab do,
// until the destructor.
QWidget *LendingQueryWindow::buildCustomerPicker(CustomerTab &tab, int index)
{
    // Tab 1 and tab 2 differ only in their control names.
    const bool first = index == 0;
    const DocumentPartnerNames names{
        .caption = first ? "Label3" : "Label7",
        .field = first ? "Edit1" : "Edit2",
        .listButton = first ? "Button1" : "Button10",
        .panel = {.panel = first ? "Panel3" : "Panel6",
                  .list = {.grid = first ? "dxDBGrid2" : "dxDBGrid5",
                           .take = first ? "Button3" : "Button7",
                           .leave = first ? "Button4" : "Button8",
                           .modify = first ? "Button5" : "Button9"}}};
    tab.partner = new DocumentPartner(m_context, PartnerKind::Customer, names, this);
    PartnerPanel *panel = tab.partner->panel();
    // The panel holds the list, its buttons and "查询全部客户"; the field above
    // it is the search.
    PartnerSearchList *list = panel->list();
    list->hideSearch();
    // The box is placed in the panel, so it is shown and hidden together with the customer list.
    tab.all = new QCheckBox(QStringLiteral("查询全部客户"), panel);
    tab.all->setObjectName(QString::fromLatin1(first ? "CheckBox1" : "CheckBox2"));
    panel->layout()->addWidget(tab.all);

    QLineEdit *field = tab.partner->field();
    const Tab which = tab.tab;
    // Leaving the list empties the field and returns the focus to it for a new search.
    connect(list, &PartnerSearchList::leaveClicked, this, [field] {
        field->clear();
        field->setFocus(Qt::OtherFocusReason);
    });
    // Typing or opening the list means the field no longer stands for all customers, so the box is
    // unticked and the old detail is dropped.
    connect(field, &QLineEdit::textEdited, this, [this, which, &tab] {
        closeDetail(which);
        tab.all->setChecked(false);
    });
    connect(tab.partner->listButton(), &QToolButton::clicked, this, [this, which, &tab] {
        closeDetail(which);
        tab.all->setChecked(false);
    });
    // Taking a customer from the list loads the tab's list by that customer's id.
    connect(panel, &PartnerPanel::taken, this,
            [this, which](const PartnerRow &customer) { customerTaken(which, customer.id, customer.name); });
    connect(tab.all, &QCheckBox::clicked, this, [this, which] { allCustomersClicked(which); });

    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tab.partner->caption());
    layout->addLayout(tab.partner->fieldRow(), 1);
    tab.query = addPushButton(this, layout, first ? "Button2" : "Button6", QStringLiteral("查询(F2)"));
    connect(tab.query, &QPushButton::clicked, this, [this, which] { queryByCustomer(which); });
    return row;
}

// When names.menu[0] is null, the print button prints the line list directly. Otherwise it pops up
// a menu with two entries, the list and its detail, and each lambda keeps its own copy of the list
// kind. The `extra` hook inserts its buttons between "查看单据" and "高级查询".
void LendingQueryWindow::addTools(QHBoxLayout *bar, const ToolNames &names)
{
    QToolButton *leave = addToolButton(this, bar, names.leave, QStringLiteral("退出"));
    QToolButton *print = addToolButton(this, bar, names.print, QStringLiteral("打印"));
    QToolButton *view = addToolButton(this, bar, names.view, QStringLiteral("查看单据"));
    connect(leave, &QToolButton::clicked, this, &QDialog::close);
    connect(view, &QToolButton::clicked, this, [this] { viewDocument(); });
    if (names.menu[0]) {
        // Tabs 2 and 3 print their list or its detail.
        auto *menu = new QMenu(print);
        for (int i = 0; i < 2; ++i) {
            const PrintedList list = names.printed[i];
            addMenuEntry(menu, names.menu[i], QString::fromUtf8(names.menuCaption[i]), [this, list] { printList(list); });
        }
        print->setMenu(menu);
        print->setPopupMode(QToolButton::InstantPopup);
    } else {
        connect(print, &QToolButton::clicked, this, [this] { printList(PrintedList::Lines); });
    }
    if (names.extra)
        names.extra(bar);
    QToolButton *filter = addToolButton(this, bar, names.filter, QStringLiteral("高级查询"));
    // `this->` is needed because the local button named `filter` hides the member function.
    connect(filter, &QToolButton::clicked, this, [this] { this->filter(); });
    bar->addStretch();
}

// Each tab owns one pair in m_dates: index 2*tab is the start date and 2*tab+1 the end date. For
// the goods tab, value 2, these are indices 4 and 5 (DateTimePicker5 and 6).
void LendingQueryWindow::addPeriod(QHBoxLayout *row, Tab tab)
{
    static const char *const names[] = {"DateTimePicker1", "DateTimePicker2", "DateTimePicker3",
                                        "DateTimePicker4", "DateTimePicker5", "DateTimePicker6"};
    row->addWidget(new QLabel(QStringLiteral("查询时间：")));
    m_dates[2 * tab] = addDate(this, row, names[2 * tab]);
    row->addWidget(new QLabel(QStringLiteral("至")));
    m_dates[2 * tab + 1] = addDate(this, row, names[2 * tab + 1]);
}

QWidget *LendingQueryWindow::assemble(QHBoxLayout *bar, QHBoxLayout *conditions, DataGrid *list,
                                      const QString &detailTitle, QLabel *caption, DataGrid *detail,
                                      const std::function<void(int)> &rowClicked)
{
    auto *page = new QWidget;
    // The grid's currentSourceRow() is passed, rather than the clicked view index, so row numbers
    // index the model even when the view is sorted.
    connect(list->view(), &QTableView::clicked, this, [list, rowClicked] { rowClicked(list->currentSourceRow()); });
    auto *captionRow = new QHBoxLayout;
    captionRow->addWidget(new QLabel(detailTitle));
    captionRow->addWidget(caption, 1);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(bar);
    layout->addLayout(conditions);
    layout->addWidget(list, 3);
    layout->addLayout(captionRow);
    // The list and the detail stretch 3:2 vertically.
    layout->addWidget(detail, 2);
    return page;
}

QLabel *LendingQueryWindow::addCaption(const char *name)
{
    auto *caption = new QLabel(this);
    caption->setObjectName(QString::fromLatin1(name));
    return caption;
}

QWidget *LendingQueryWindow::buildLinesTab()
{
    auto *bar = new QHBoxLayout;
    ToolNames tools{.leave = "SpeedButton1", .print = "SpeedButton2", .view = "SpeedButton3", .filter = "SpeedButton7"};
    tools.extra = [this](QHBoxLayout *row) {
        connect(addToolButton(this, row, "SpeedButton4", QStringLiteral("客户借货")), &QToolButton::clicked, this,
                &LendingQueryWindow::newLending);
        connect(addToolButton(this, row, "SpeedButton5", QStringLiteral("客户还货")), &QToolButton::clicked, this,
                [this] { settleCurrentLine(Settlement::Return); });
        connect(addToolButton(this, row, "SpeedButton6", QStringLiteral("借转销售")), &QToolButton::clicked, this,
                [this] { settleCurrentLine(Settlement::Conversion); });
    };
    addTools(bar, tools);

    auto *conditions = new QHBoxLayout;
    addPeriod(conditions, LinesTab);
    // tab.tab must be set before buildCustomerPicker, because the picker's lambdas copy it.
    m_lineTab = new CustomerTab{LinesTab};
    conditions->addWidget(buildCustomerPicker(*m_lineTab, 0), 1);

    m_lineGrid = addGrid(this, "dxDBGrid1", m_lines,
                         {
                             text("khmc", "客户名称", 110).count(QStringLiteral("记录数：#")),
                             text("rq", "借出日期", 80),
                             text("jhid", "单据号", 110),
                             text("spid", "商品编号", 80),
                             text("spmc", "商品名称", 120),
                             text("jj", "单价", 70).amount(),
                             text("sl", "借出数量", 70).quantity().sum(),
                             text("je", "总金额", 80).amount().sum(),
                             text("ckmc", "出货仓库", 80),
                             text("ygmc", "经办人", 60),
                             text("czy", "操作员", 60),
                             text("bz", "备注", 120),
                         });
    auto *popup = new QMenu(m_lineGrid);
    QAction *giveBack = addMenuEntry(popup, "N1", QStringLiteral("还货"), [this] { settleCurrentLine(Settlement::Return); });
    QAction *sell = addMenuEntry(popup, "N2", QStringLiteral("销售"), [this] { settleCurrentLine(Settlement::Conversion); });
    // Return and sale are enabled only when the current line still has a nonzero sl; the same
    // check guards settleCurrentLine().
    connect(popup, &QMenu::aboutToShow, this, [this, giveBack, sell] {
        const bool open = currentLineIsOpen();
        giveBack->setEnabled(open);
        sell->setEnabled(open);
    });
    m_lineGrid->setContextMenu(popup);

    m_lineCaption = addCaption("Label11");
    m_lineDetailGrid = addGrid(this, "dxDBGrid3", m_lineDetail,
                               {
                                   text("jhid", "单据号", 110).count(QStringLiteral("记录数：#")),
                                   text("rq", "还货日期", 80),
                                   text("spid", "商品编号", 80),
                                   text("spmc", "商品名称", 120),
                                   text("dw", "单位", 40),
                                   text("dj", "单价", 70).amount(),
                                   text("hhsl", "数量", 60).quantity().sum(),
                                   text("je", "总金额", 80).amount().sum(),
                                   text("ygmc", "经办人", 60),
                                   text("czy", "操作员", 60),
                                   text("bz", "备注", 120),
                               });
    // A row click shows the returns of that line's customer and goods.
    return assemble(bar, conditions, m_lineGrid, QStringLiteral("商品还货明细："), m_lineCaption, m_lineDetailGrid,
                    [this](int row) { showLineDetail(row); });
}

QWidget *LendingQueryWindow::buildCustomersTab()
{
    auto *bar = new QHBoxLayout;
    addTools(bar, {.leave = "SpeedButton8",
                   .print = "SpeedButton10",
                   .view = "SpeedButton9",
                   .filter = "SpeedButton11",
                   .menu = {"N3", "N4"},
                   .menuCaption = {"客户借货列表", "客户借货明细"},
                   .printed = {PrintedList::Customers, PrintedList::CustomerDetail}});

    auto *conditions = new QHBoxLayout;
    addPeriod(conditions, CustomersTab);
    m_customerTab = new CustomerTab{CustomersTab};
    conditions->addWidget(buildCustomerPicker(*m_customerTab, 1), 1);

    m_customerGrid = addGrid(this, "dxDBGrid4", m_customers,
                             {
                                 text("khmc", "客户名称", 140).count(QStringLiteral("客户数：#")),
                                 text("lxr", "联系人", 80),
                                 text("zsl", "借货数量", 80).quantity().sum(),
                                 text("zje", "借货金额", 90).amount().sum(),
                                 text("lwje", "往来金额", 90).amount().sum(),
                             });
    m_customerCaption = addCaption("Label13");
    m_customerDetailGrid = addGrid(this, "dxDBGrid6", m_customerDetail, detailLineColumns());
    // A row click shows the lending lines of that row's customer.
    return assemble(bar, conditions, m_customerGrid, QStringLiteral("客户借货明细："), m_customerCaption,
                    m_customerDetailGrid, [this](int row) { showListDetail(CustomersTab, row); });
}

QWidget *LendingQueryWindow::buildGoodsTab()
{
    auto *bar = new QHBoxLayout;
    addTools(bar, {.leave = "SpeedButton12",
                   .print = "SpeedButton14",
                   .view = "SpeedButton13",
                   .filter = "SpeedButton15",
                   .menu = {"N5", "N6"},
                   .menuCaption = {"商品借货列表", "商品借货明细"},
                   .printed = {PrintedList::Goods, PrintedList::GoodsDetail}});

    auto *conditions = new QHBoxLayout;
    addPeriod(conditions, GoodsTab);
    conditions->addWidget(new QLabel(QStringLiteral("商品名称或编号：")));
    m_goodsText = new QLineEdit(this);
    m_goodsText->setObjectName(QStringLiteral("Edit3"));
    conditions->addWidget(m_goodsText, 1);
    QPushButton *query = addPushButton(this, conditions, "Button11", QStringLiteral("查询(F2)"));
    connect(query, &QPushButton::clicked, this, [this] { queryGoods(); });
    connect(m_goodsText, &QLineEdit::returnPressed, this, [this] { queryGoods(); });

    m_goodsGrid = addGrid(this, "dxDBGrid7", m_goods,
                          {
                              text("id", "商品编号", 90),
                              text("spmc", "商品名称", 140),
                              text("dw", "单位", 40),
                              text("ggxh", "规格", 80),
                              text("ys", "颜色", 50),
                              text("js", "借货数量", 80).quantity().sum(),
                          });
    m_goodsCaption = addCaption("Label15");
    QList<GridColumn> detail = detailLineColumns();
    // The row count moves to the prepended customer column, so the jhid column loses its footer.
    detail.first().footer = {};
    detail.prepend(text("khmc", "客户名称", 110).count(QStringLiteral("记录数：#")));
    m_goodsDetailGrid = addGrid(this, "dxDBGrid8", m_goodsDetail, detail);
    return assemble(bar, conditions, m_goodsGrid, QStringLiteral("商品借货明细："), m_goodsCaption, m_goodsDetailGrid,
                    [this](int row) { showListDetail(GoodsTab, row); });
}

// All six dates are set to `today` and the lines tab comes forward. m_lines is cleared here
// because closeLists() keeps it.
void LendingQueryWindow::prepare(const QDate &today)
{
    for (DateEdit *date : m_dates)
        date->setDate(today);
    m_pages->setCurrentIndex(LinesTab);
    m_lines->clear();
    closeLists();
}

// Reads the tab's date pair as laid out by addPeriod.
LendingPeriod LendingQueryWindow::period(Tab tab) const
{
    return {m_dates[2 * tab]->date(), m_dates[2 * tab + 1]->date()};
}

QString LendingQueryWindow::dateText(const QDate &date) const
{
    return Messages::shortDate(date);
}

void LendingQueryWindow::closeDetail(Tab tab)
{
    switch (tab) {
    case LinesTab:
        m_lineDetail->clear();
        m_lineCaption->clear();
        break;
    case CustomersTab:
        m_customerDetail->clear();
        m_customerCaption->clear();
        break;
    case GoodsTab:
        m_goodsDetail->clear();
        m_goodsCaption->clear();
        break;
    }
}

// Clears every detail and the customer and goods lists, but keeps the line list.
void LendingQueryWindow::closeLists()
{
    for (Tab tab : {LinesTab, CustomersTab, GoodsTab})
        closeDetail(tab);
    m_customers->clear();
    m_goods->clear();
}

void LendingQueryWindow::tabChanged()
{
    // The line list stays; the other lists and every detail close.
    closeLists();
}

// Returns false when the query failed; queryOrTell has already told the operator. `run` is
// captured by reference, so the load must finish inside this call.
bool LendingQueryWindow::load(QueryModel *model, const std::function<QSqlQuery()> &run)
{
    return queryOrTell(this, [&] { model->load(run); });
}

// The no-records message shows the tab's period and the condition as typed, for example "客户名称："
// followed by the field text.
void LendingQueryWindow::reportEmpty(Tab tab, const QString &caption, const QString &text)
{
    const LendingPeriod p = period(tab);
    Messages::noRecords(this, {Messages::periodCondition(QStringLiteral("查询时间："), p.from, p.to), caption + text});
}

// Loads only when the box is ticked; all-customer loads on tab 1 fill the lines and on tab 2 the
// totals. Either way the field is set to id 0 and "全部客户" and the panel hides, so unticking leaves
// the previous list in place.
void LendingQueryWindow::allCustomersClicked(Tab tab)
{
    CustomerTab &c = tab == LinesTab ? *m_lineTab : *m_customerTab;
    closeDetail(tab);
    if (c.all->isChecked()) {
        Database &db = m_context.db();
        const LendingPeriod p = period(tab);
        if (tab == LinesTab)
            load(m_lines, [&db, p] { return LendingQuery::linesOfAllCustomers(db, p); });
        else
            load(m_customers, [&db, p] { return LendingQuery::allCustomerTotals(db, p); });
    }
    c.partner->setPartner(0, QStringLiteral("全部客户"));
    c.partner->panel()->hidePanel();
}

// Loads by id, which is why the name goes unused. Focus and selection return to the field, so the
// next typing replaces the name, and the box is unticked.
void LendingQueryWindow::customerTaken(Tab tab, qint64 id, const QString &name)
{
    Q_UNUSED(name);
    CustomerTab &c = tab == LinesTab ? *m_lineTab : *m_customerTab;
    closeDetail(tab);
    Database &db = m_context.db();
    const LendingPeriod p = period(tab);
    if (tab == LinesTab)
        load(m_lines, [&db, p, id] { return LendingQuery::linesOfCustomer(db, p, id); });
    else
        load(m_customers, [&db, p, id] { return LendingQuery::customerTotals(db, p, id); });
    c.partner->field()->setFocus(Qt::OtherFocusReason);
    c.partner->field()->selectAll();
    c.all->setChecked(false);
}

void LendingQueryWindow::queryLines() { queryByCustomer(LinesTab); }

void LendingQueryWindow::queryCustomers() { queryByCustomer(CustomersTab); }

// An empty field ticks the box and falls back to the all-customers load, after which the field
// reads "全部客户". Otherwise the field text is sent as an exact name. In both paths an empty result
// is reported with the field text.
void LendingQueryWindow::queryByCustomer(Tab tab)
{
    CustomerTab &c = tab == LinesTab ? *m_lineTab : *m_customerTab;
    QueryModel *model = tab == LinesTab ? m_lines : m_customers;
    closeDetail(tab);
    if (c.partner->field()->text().isEmpty())
        c.all->setChecked(true);
    if (c.all->isChecked()) {
        allCustomersClicked(tab);
    } else {
        // The exact name: trimmed on tab 1, as typed on tab 2.
        Database &db = m_context.db();
        const LendingPeriod p = period(tab);
        const QString name = c.partner->field()->text();
        const bool loaded =
            tab == LinesTab ? load(model, [&db, p, name] { return LendingQuery::linesOfCustomerNamed(db, p, name); })
                            : load(model, [&db, p, name] { return LendingQuery::customerTotalsNamed(db, p, name); });
        // A failed load has already been reported, so no empty-result message follows.
        if (!loaded)
            return;
    }
    if (model->rowCount() == 0)
        reportEmpty(tab, QStringLiteral("客户名称："), c.partner->field()->text());
}

// The field is set to the given name with id 0 and the box is unticked, so queryLines() runs the
// exact-name path on tab 1.
void LendingQueryWindow::queryLinesOfCustomer(const QString &name)
{
    m_lineTab->partner->setPartner(0, name);
    m_lineTab->all->setChecked(false);
    queryLines();
}

// Needs the xsgl_spxs right. A failed reload is reported, but the new-lending window still opens.
void LendingQueryWindow::newLending()
{
    closeDetail(LinesTab);
    if (!ensureRight(this, m_context, Rights::xsgl_spxs))
        return;
    // The line list as it stands now, before the window takes over.
    if (m_lines->isLoaded()) {
        try {
            m_lines->reload();
        } catch (const EngineError &e) {
            Messages::info(this, e.message());
        }
    }
    openLending(this, m_context);
}

// Sends the trimmed goods text, while the empty-result message shows the text as typed.
void LendingQueryWindow::queryGoods()
{
    closeDetail(GoodsTab);
    Database &db = m_context.db();
    const LendingPeriod p = period(GoodsTab);
    const QString text = m_goodsText->text().trimmed();
    if (!load(m_goods, [&db, p, text] { return LendingQuery::goodsTotals(db, p, text); }))
        return;
    if (m_goods->rowCount() == 0)
        reportEmpty(GoodsTab, QStringLiteral("商品名称或编号："), m_goodsText->text());
}

// Ignores clicks outside the loaded rows. The detail holds the settlements in the tab's period for
// the row's customer id (khid) and goods id (spid), and the caption reads as customer, "：", goods
// name.
void LendingQueryWindow::showLineDetail(int row)
{
    if (row < 0 || row >= m_lines->rowCount())
        return;
    m_lineCaption->setText(m_lines->text(row, QStringLiteral("khmc")) + QStringLiteral("：")
                           + m_lines->text(row, QStringLiteral("spmc")));
    Database &db = m_context.db();
    const LendingPeriod p = period(LinesTab);
    const qint64 customer = m_lines->integer(row, QStringLiteral("khid"));
    const QString goods = m_lines->text(row, QStringLiteral("spid"));
    load(m_lineDetail, [&db, p, customer, goods] { return LendingQuery::settlements(db, p, customer, goods); });
}

// On tab 2 the key is the customer name (khmc); on tab 3 it is the goods id (id), while the
// caption shows the goods name (spmc).
void LendingQueryWindow::showListDetail(Tab tab, int row)
{
    // Tab 2: the lines of the customer of the row; tab 3: of the goods.
    const bool customers = tab == CustomersTab;
    const QueryModel *list = customers ? m_customers : m_goods;
    if (row < 0 || row >= list->rowCount())
        return;
    (customers ? m_customerCaption : m_goodsCaption)
        ->setText(list->text(row, customers ? QStringLiteral("khmc") : QStringLiteral("spmc")));
    Database &db = m_context.db();
    const LendingPeriod p = period(tab);
    const QString key = list->text(row, customers ? QStringLiteral("khmc") : QStringLiteral("id"));
    load(customers ? m_customerDetail : m_goodsDetail, [&db, p, key, customers] {
        return customers ? LendingQuery::linesOfCustomerDetail(db, p, key) : LendingQuery::linesOfGoodsDetail(db, p, key);
    });
}

// Returns 0 when the list is not loaded, is empty or has no current row.
qint64 LendingQueryWindow::currentLineId() const
{
    if (!isOpenWithRows(m_lines))
        return 0;
    const int row = m_lineGrid->currentSourceRow();
    return row < 0 ? 0 : m_lines->integer(row, QStringLiteral("id"));
}

// A line counts as open only when its sl value is not zero.
bool LendingQueryWindow::currentLineIsOpen() const
{
    if (!isOpenWithRows(m_lines))
        return false;
    const int row = m_lineGrid->currentSourceRow();
    return row >= 0 && !m_lines->money(row, QStringLiteral("sl")).isZero();
}

// The id is read before the reload, while the current row still points at the clicked line. The
// list reloads before the window opens, and again only if that window reports a save.
void LendingQueryWindow::settleCurrentLine(Settlement settlement)
{
    closeDetail(LinesTab);
    if (!currentLineIsOpen())
        return;
    const qint64 id = currentLineId();
    // The list as it stands now; the window reads its line from the database.
    m_lines->reload();
    const bool saved = settlement == Settlement::Return ? openLendingReturn(this, m_context, id)
                                                        : openLendingConversion(this, m_context, id);
    if (saved)
        m_lines->reload();
}

// The dialog starts from the current tab's period, and a failed prepare() or a cancel leaves
// everything unchanged. Afterwards the customer field shows the dialog's text with id 0; the goods
// tab has no customer field. The filter's period is copied back into the tab's dates, so prints
// and details use it.
void LendingQueryWindow::filter()
{
    const Tab tab = Tab(m_pages->currentIndex());
    closeDetail(tab);
    const LendingFilterDialog::Kind kind = tab == LinesTab       ? LendingFilterDialog::Kind::Lines
                                           : tab == CustomersTab ? LendingFilterDialog::Kind::Customers
                                                                 : LendingFilterDialog::Kind::Goods;
    LendingFilterDialog dialog(m_context, kind, this);
    const LendingPeriod p = period(tab);
    if (!dialog.prepare(p.from, p.to) || dialog.exec() != QDialog::Accepted)
        return;
    const LendingFilter f = dialog.filter();
    Database &db = m_context.db();
    switch (tab) {
    case LinesTab:
        load(m_lines, [&db, f] { return LendingQuery::filteredLines(db, f); });
        m_lineTab->partner->setPartner(0, dialog.customerText());
        break;
    case CustomersTab:
        load(m_customers, [&db, f] { return LendingQuery::filteredCustomerTotals(db, f); });
        m_customerTab->partner->setPartner(0, dialog.customerText());
        break;
    case GoodsTab:
        load(m_goods, [&db, f] { return LendingQuery::filteredGoodsTotals(db, f); });
        break;
    }
    m_dates[2 * tab]->setDate(f.period.from);
    m_dates[2 * tab + 1]->setDate(f.period.to);
}

// Gives no report when the chosen model is not loaded or is empty. The defaults describe the line
// list; each case overrides the model, tab, title, columns and sum. The two detail lists print
// like the line list, but with dj as the price and hhsl as the quantity.
std::optional<ListReport> LendingQueryWindow::listReport(PrintedList list) const
{
    const QueryModel *model = nullptr;
    Tab tab = LinesTab;
    QString title = QStringLiteral("客户借货统计");
    QList<Printed> columns;
    const char *sumField = "je";
    QString sumCaption = QStringLiteral("金额合计：");
    const Printed lineColumnsHead[] = {{"khmc", "客户名称"}, {"rq", "借出时间"}, {"jhid", "单据号"},
                                       {"spid", "商品编号"}, {"spmc", "商品名称"}};
    const Printed lineColumnsTail[] = {{"je", "总金额", report::Format::Money},
                                       {"ygmc", "经办人"},
                                       {"czy", "操作员"},
                                       {"bz", "备注"}};
    // Builds head + price + quantity + tail. For the line list this puts je at index 7, which
    // becomes the sum column.
    auto lineColumns = [&](const char *price, const char *quantity) {
        columns = QList<Printed>(std::begin(lineColumnsHead), std::end(lineColumnsHead));
        columns.append({price, "单价", report::Format::Money});
        columns.append({quantity, "借出数量", report::Format::Quantity});
        columns += QList<Printed>(std::begin(lineColumnsTail), std::end(lineColumnsTail));
    };
    switch (list) {
    case PrintedList::Lines:
        model = m_lines;
        lineColumns("jj", "sl");
        break;
    case PrintedList::Customers:
        model = m_customers;
        tab = CustomersTab;
        title = QStringLiteral("借货客户统计");
        columns = {{"khmc", "客户名称"},
                   {"zsl", "借出数量", report::Format::Quantity},
                   {"zje", "总金额", report::Format::Money},
                   {"lwje", "往来金额", report::Format::Money},
                   {"lxr", "联系人"}};
        sumField = "zje";
        break;
    case PrintedList::CustomerDetail:
    case PrintedList::GoodsDetail:
        tab = list == PrintedList::CustomerDetail ? CustomersTab : GoodsTab;
        model = list == PrintedList::CustomerDetail ? m_customerDetail : m_goodsDetail;
        lineColumns("dj", "hhsl");
        break;
    case PrintedList::Goods:
        model = m_goods;
        tab = GoodsTab;
        title = QStringLiteral("借货商品统计");
        columns = {{"id", "商品编号"},
                   {"spmc", "商品名称"},
                   {"dw", "单位"},
                   {"ggxh", "规格型号"},
                   {"ys", "颜色"},
                   {"js", "借货数量", report::Format::Quantity}};
        sumField = "js";
        sumCaption = QStringLiteral("数量合计：");
        break;
    }
    if (!isOpenWithRows(model))
        return std::nullopt;

    QList<ListReportColumn> printed;
    int sumColumn = 0;
    // sumColumn is the index of the sum field among the printed columns. For example, the customer
    // list (khmc, zsl, zje, …) puts the sum under column 2. The record count always goes under
    // column 0.
    for (const Printed &c : std::as_const(columns)) {
        const QString field = QString::fromLatin1(c.field);
        if (field == QLatin1String(sumField))
            sumColumn = int(printed.size());
        // The numbers and the totals line get room enough to stay on one line.
        const bool wide = field == QLatin1String(sumField) || field == QLatin1String("jhid");
        printed.append({field, QString::fromUtf8(c.heading), c.format, wide ? 130 : 80});
    }
    // The sum runs over every model row, not only the visible ones. The goods list formats it as a
    // quantity; every other list shows two decimals.
    Money sum;
    for (int r = 0; r < model->rowCount(); ++r)
        sum += model->money(r, QString::fromLatin1(sumField));
    const QString sumText = list == PrintedList::Goods ? report::formatValue(static_cast<QVariant>(sum), report::Format::Quantity)
                                                       : sum.toString(2);
    ListReport r = ListReport::fromModel(title, *model, printed,
                                         {{0, QStringLiteral("记录数：%1").arg(model->rowCount())},
                                          {sumColumn, sumCaption + sumText}});
    const LendingPeriod p = period(tab);
    // The note shows the period of the tab the printed list belongs to.
    r.setNote(QStringLiteral("统计日期：") + dateText(p.from) + QStringLiteral("至") + dateText(p.to));
    r.setPrintTime(QStringLiteral("打印时间："), QDateTime::currentDateTime());
    return r;
}

void LendingQueryWindow::printList(PrintedList list)
{
    if (const auto r = listReport(list))
        r->preview(this);
}

// Tab 1 reads the line list; tabs 2 and 3 read their detail list. With no current row, row 0 is
// used. Only numbers starting with "JH" give a printout, and build errors are reported.
std::optional<report::Report> LendingQueryWindow::documentPrintout()
{
    const Tab tab = Tab(m_pages->currentIndex());
    const QueryModel *model = tab == LinesTab ? m_lines : tab == CustomersTab ? m_customerDetail : m_goodsDetail;
    const DataGrid *grid = tab == LinesTab ? m_lineGrid : tab == CustomersTab ? m_customerDetailGrid : m_goodsDetailGrid;
    if (!isOpenWithRows(model))
        return std::nullopt;
    const int row = grid->currentSourceRow();
    const QString number = model->text(row < 0 ? 0 : row, QStringLiteral("jhid")).trimmed();
    if (!number.startsWith(QLatin1String("JH")))
        return std::nullopt;
    try {
        return LendingPrint::build(m_context.db(), m_context.folder(), number);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return std::nullopt;
    }
}

void LendingQueryWindow::viewDocument()
{
    if (const auto r = documentPrintout())
        ReportPreview::preview(this, *r);
}

// On the goods tab only F2 does anything, running the goods query. On tabs 1 and 2, F2 clicks the
// tab's query button and the other keys go to the customer picker.
void LendingQueryWindow::keyPressed(int key)
{
    const Tab tab = Tab(m_pages->currentIndex());
    if (tab == GoodsTab) {
        if (key == Qt::Key_F2)
            queryGoods();
        return;
    }
    CustomerTab &c = tab == LinesTab ? *m_lineTab : *m_customerTab;
    if (key == Qt::Key_F2) {
        c.query->click();
        return;
    }
    c.partner->handleKey(key);
}

} // namespace lcjxc
