/*
 * Builds the three pages of the finance hub: expense and income totals per type with their rows,
 * cash and bank accounts with one account's journal, and fixed-asset movements with a totals line.
 * Each page lays out a tool panel, a period row and one or two grids, loads them in enter() and
 * reads them again after its dialogs. The selected upper row decides what the lower list loads. A
 * per-page open flag, taken from the query's success, gates the detail view and some of the
 * prints.
 */
#include "financehubpages.h"

#include "app/accounts/cashaccountwindows.h"
#include "app/accounts/financedialogs.h"
#include "app/common/datagrid.h"
#include "app/common/pagedquerymodel.h"
#include "app/common/periodfields.h"
#include "app/common/recordlistwindow.h"
#include "app/common/reportlistprint.h"
#include "app/common/windowparts.h"
#include "engine/accounts/cashjournal.h"
#include "engine/accounts/financebookings.h"
#include "engine/shell/context.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

namespace lcjxc {

namespace {

// A page's tool panel: its picture buttons, then what the page adds.
QHBoxLayout *toolPanel(QWidget *page, QBoxLayout *layout)
{
    // The framed panel is added to the page layout here. The row inside it is returned, so the
    // page's buttons land inside the frame.
    auto *panel = new QFrame(page);
    panel->setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(panel);
    return row;
}

QToolButton *tool(QWidget *page, QBoxLayout *row, const char *name, const char *text, QStyle::StandardPixmap picture)
{
    // Button texts are passed as UTF-8 char literals and converted here; the picture comes from
    // the page's style.
    return addToolButton(page, row, name, QString::fromUtf8(text), page->style()->standardIcon(picture));
}

// The caption bar over a lower list.
QLabel *captionBar(QWidget *page, const char *name, const QString &text)
{
    // The bar is not put into any layout here; the caller adds it where the list goes.
    auto *bar = new QLabel(text, page);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setAlignment(Qt::AlignCenter);
    bar->setStyleSheet(QStringLiteral("background-color: #d6e2f0; font-weight: bold; padding: 3px;"));
    return bar;
}

// The row of a page's period, to which the page adds its buttons.
QHBoxLayout *rangeRow(ReportPeriod *range)
{
    // The row is created without a parent. It is owned only once the caller puts it into another
    // layout, and every caller does so right after adding its buttons.
    auto *row = new QHBoxLayout;
    row->addWidget(range);
    return row;
}

QAction *menuEntry(QMenu *menu, const char *name, const QString &text, QObject *receiver, std::function<void()> run)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    // The receiver is the connection's context object, so the lambda stops being called once the
    // receiver is destroyed.
    QObject::connect(action, &QAction::triggered, receiver, std::move(run));
    return action;
}

} // namespace

// --- ExpenseIncomePage ----------------------------------------------------------------------

ExpenseIncomePage::ExpenseIncomePage(Context &context, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("TabSheet1"));
    m_range = new ReportPeriod(QStringLiteral("查询日期："), "DateTimePicker1", "DateTimePicker2", this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QHBoxLayout *panel = toolPanel(this, layout);
    using Direction = ExpenseJournal::Direction;
    // Both add buttons go through addEntry with no type, so the dialog picks its own first type.
    connect(tool(this, panel, "SpeedButton5", "增加费用", QStyle::SP_FileDialogNewFolder), &QToolButton::clicked, this,
            [this] { addEntry(Direction::Expense); });
    connect(tool(this, panel, "SpeedButton6", "增加收入", QStyle::SP_FileDialogNewFolder), &QToolButton::clicked, this,
            [this] { addEntry(Direction::Income); });
    connect(tool(this, panel, "SpeedButton7", "打印", QStyle::SP_FileIcon), &QToolButton::clicked, this,
            &ExpenseIncomePage::print);
    connect(tool(this, panel, "SpeedButton8", "退出", QStyle::SP_DialogCloseButton), &QToolButton::clicked, this,
            &ExpenseIncomePage::closeRequested);
    // The period row, with its "查询" button, sits inside the tool panel after a 20-pixel gap. The
    // stretch that follows keeps everything to the left.
    QHBoxLayout *range = rangeRow(m_range);
    connect(addPushButton(this, range, "Button1", QStringLiteral("查询")), &QPushButton::clicked, this,
            [this] { showSummary(); });
    panel->addSpacing(20);
    panel->addLayout(range);
    panel->addStretch();

    m_summary = new PagedQueryModel(this);
    m_summaryGrid = new DataGrid(this);
    m_summaryGrid->setObjectName(QStringLiteral("dxDBGrid1"));
    // Only the total column is marked as an amount and summed. The "sc" column holds the kind word
    // that selectedKind reads.
    m_summaryGrid->setColumns({GridColumn(QStringLiteral("lx"), QStringLiteral("类型名称"), 160),
                               GridColumn(QStringLiteral("zje"), QStringLiteral("总金额"), 110).amount().sum(),
                               GridColumn(QStringLiteral("sc"), QStringLiteral("费用/收入"), 80),
                               GridColumn(QStringLiteral("bz"), QStringLiteral("附加说明"), 220)});
    m_summaryGrid->setModel(m_summary);
    // Every grid on the three pages stores its widths under the same "Fcw" key.
    m_summaryGrid->rememberWidths(&context.ini(), QStringLiteral("Fcw"));
    layout->addWidget(m_summaryGrid, 1);
    // A single click on the summary view loads the detail. showDetail reads the current row
    // itself, so no row is passed along.
    connect(m_summaryGrid->view(), &QTableView::clicked, this, [this] { showDetail(); });

    m_summaryMenu = new QMenu(this);
    m_summaryMenu->setObjectName(QStringLiteral("PopupMenu1"));
    using Filter = FinanceHub::KindFilter;
    menuEntry(m_summaryMenu, "N1", QStringLiteral("只显示费用"), this, [this] { showSummary(Filter::Expenses); });
    menuEntry(m_summaryMenu, "N2", QStringLiteral("只显示收入"), this, [this] { showSummary(Filter::Income); });
    menuEntry(m_summaryMenu, "N3", QStringLiteral("显示所有"), this, [this] { showSummary(Filter::All); });
    m_summaryMenu->addSeparator();
    // Kept as a member because its text is rewritten each time the menu opens.
    m_addAction = m_summaryMenu->addAction(QStringLiteral("增加"));
    m_addAction->setObjectName(QStringLiteral("N4"));
    connect(m_addAction, &QAction::triggered, this, &ExpenseIncomePage::addOfSelectedKind);
    connect(m_summaryMenu, &QMenu::aboutToShow, this,
            [this] { m_addAction->setText(QStringLiteral("增加") + selectedKind()); });
    m_summaryGrid->setContextMenu(m_summaryMenu);

    // The initial caption stays until showDetail replaces it with the clicked type.
    m_caption = captionBar(this, "Label1", QStringLiteral("费用及收入明细"));
    layout->addWidget(m_caption);
    m_detail = new PagedQueryModel(this);
    m_detailGrid = new DataGrid(this);
    m_detailGrid->setObjectName(QStringLiteral("dxDBGrid2"));
    m_detailGrid->setColumns({GridColumn(QStringLiteral("rq"), QStringLiteral("日期"), 90),
                              GridColumn(QStringLiteral("je"), QStringLiteral("金额"), 100).amount().sum(),
                              GridColumn(QStringLiteral("ygmc"), QStringLiteral("经办人"), 80),
                              GridColumn(QStringLiteral("czy"), QStringLiteral("操作员"), 80),
                              GridColumn(QStringLiteral("bz"), QStringLiteral("备注"), 240)});
    m_detailGrid->setModel(m_detail);
    m_detailGrid->rememberWidths(&context.ini(), QStringLiteral("Fcw"));
    layout->addWidget(m_detailGrid, 1);
    auto *detailMenu = new QMenu(this);
    detailMenu->setObjectName(QStringLiteral("PopupMenu2"));
    menuEntry(detailMenu, "N5", QStringLiteral("查看单据"), this, [this] { viewEntry(); });
    m_detailGrid->setContextMenu(detailMenu);
    // The menu entry and a double click take the same path, so both obey viewEntry's checks.
    connect(m_detailGrid, &DataGrid::doubleClicked, this, [this] { viewEntry(); });
}

// Only sets the period fields. Nothing is queried until enter() or "查询".
void ExpenseIncomePage::setRange(const QDate &from, const QDate &to) { m_range->setPeriod({from, to}); }

// The detail is emptied and its flag cleared, so viewEntry does nothing until a summary row is
// clicked again.
void ExpenseIncomePage::enter()
{
    showSummary();
    m_detail->clear();
    m_detailOpen = false;
}

void ExpenseIncomePage::showSummary(FinanceHub::KindFilter filter)
{
    // The period is read from the fields at the moment of the call, not kept from an earlier
    // query.
    const ListPeriod period = m_range->period();
    queryOrTell(this, [&] { m_summary->load(m_context.db(), FinanceHub::expenseSummary(period.from, period.to, filter)); });
}

QString ExpenseIncomePage::selectedKind() const
{
    const int row = m_summaryGrid->currentSourceRow();
    // Trimmed so that the comparisons with ExpenseWord and IncomeWord in addOfSelectedKind and
    // viewEntry match even when the stored word carries padding.
    return row < 0 ? QString() : m_summary->text(row, QStringLiteral("sc")).trimmed();
}

void ExpenseIncomePage::showDetail()
{
    const int row = m_summaryGrid->currentSourceRow();
    // An empty summary, or no current row, leaves the detail and its caption as they were.
    if (row < 0)
        return;
    const QString type = m_summary->text(row, QStringLiteral("lx"));
    const ListPeriod period = m_range->period();
    // The flag takes queryOrTell's result, so a failed query leaves the detail closed for
    // viewEntry.
    m_detailOpen = queryOrTell(this, [&] { m_detail->load(m_context.db(), FinanceHub::expenseDetail(type, period.from, period.to)); });
    // The caption is set even when the query failed; for a type "工资" it reads "[工资]明细".
    m_caption->setText(QLatin1Char('[') + type + QStringLiteral("]明细"));
}

void ExpenseIncomePage::reloadSummary()
{
    // Goes through the model's reload, not showSummary, so the period fields and a filter are not
    // read again here.
    queryOrTell(this, [this] { m_summary->reload(); });
}

void ExpenseIncomePage::addEntry(ExpenseJournal::Direction direction, const QString &type)
{
    // The dialog's result is ignored, so the summary is read again even when nothing was booked.
    addExpenseOrIncome(this, m_context, direction, type);
    reloadSummary();
}

void ExpenseIncomePage::addOfSelectedKind()
{
    const int row = m_summaryGrid->currentSourceRow();
    if (row < 0)
        return;
    const QString kind = selectedKind();
    const QString type = m_summary->text(row, QStringLiteral("lx"));
    // Only the two known kind words open a dialog, each with the row's type preselected. Any other
    // kind leaves the entry without effect.
    if (kind == ExpenseJournal::ExpenseWord)
        addEntry(ExpenseJournal::Direction::Expense, type);
    else if (kind == ExpenseJournal::IncomeWord)
        addEntry(ExpenseJournal::Direction::Income, type);
}

void ExpenseIncomePage::viewEntry()
{
    // A closed detail or no current detail row ends here, even if the grid still shows old rows.
    const int row = m_detailGrid->currentSourceRow();
    if (!m_detailOpen || row < 0)
        return;
    // The kind comes from the row now selected in the summary, while the id comes from the detail
    // row.
    const QString kind = selectedKind();
    if (kind == ExpenseJournal::ExpenseWord || kind == ExpenseJournal::IncomeWord)
        reprintExpenseIncome(this, m_context, m_detail->integer(row, QStringLiteral("id")));
}

ReportListPrint ExpenseIncomePage::printSpec() const
{
    // The summary print carries the page's period; its rows come from the summary grid passed in
    // by printout and print.
    return {.templateName = QStringLiteral("cw_fysr"),
            .title = QStringLiteral("费用及支出统计表"),
            .period = m_range->period()};
}

report::Report ExpenseIncomePage::printout() const { return printSpec().build(m_context.folder(), *m_summaryGrid); }

void ExpenseIncomePage::print() { printSpec().preview(this, m_context.folder(), *m_summaryGrid); }

// --- CashBankPage ---------------------------------------------------------------------------

namespace {

// The order must match the values accountRow returns: id, group, name, balance, remark. setRows
// pairs them by position.
const QStringList AccountFields{QStringLiteral("id"), QStringLiteral("kmlb"), QStringLiteral("kmmc"),
                                QStringLiteral("zje"), QStringLiteral("bz")};

// The balance is handed to the model as a double.
QVariantList accountRow(const CashAccounts::Account &a) { return {a.id, a.group, a.name, a.balance.toDouble(), a.remark}; }

} // namespace

CashBankPage::CashBankPage(Context &context, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("TabSheet2"));
    m_range = new ReportPeriod(QStringLiteral("查询日期："), "DateTimePicker3", "DateTimePicker4", this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QHBoxLayout *panel = toolPanel(this, layout);
    connect(tool(this, panel, "SpeedButton9", "出款", QStyle::SP_ArrowUp), &QToolButton::clicked, this,
            [this] { moveCash(false); });
    connect(tool(this, panel, "SpeedButton10", "进款", QStyle::SP_ArrowDown), &QToolButton::clicked, this,
            [this] { moveCash(true); });
    connect(tool(this, panel, "SpeedButton11", "期初建帐", QStyle::SP_FileDialogDetailedView), &QToolButton::clicked,
            this, &CashBankPage::editAccounts);
    connect(tool(this, panel, "SpeedButton12", "打印", QStyle::SP_FileIcon), &QToolButton::clicked, this,
            &CashBankPage::print);
    connect(tool(this, panel, "SpeedButton13", "退出", QStyle::SP_DialogCloseButton), &QToolButton::clicked, this,
            &CashBankPage::closeRequested);
    panel->addStretch();

    // A plain QueryModel filled from CashAccounts::list through setRows, unlike the paged SQL
    // models of the other lists.
    m_accounts = new QueryModel(this);
    m_accountGrid = new DataGrid(this);
    m_accountGrid->setObjectName(QStringLiteral("dxDBGrid3"));
    m_accountGrid->setColumns({GridColumn(QStringLiteral("kmmc"), QStringLiteral("科目名称"), 160),
                               GridColumn(QStringLiteral("zje"), QStringLiteral("累计余额"), 120).amount().sum(),
                               GridColumn(QStringLiteral("bz"), QStringLiteral("附加说明"), 240)});
    m_accountGrid->setModel(m_accounts);
    m_accountGrid->rememberWidths(&context.ini(), QStringLiteral("Fcw"));
    layout->addWidget(m_accountGrid, 1);
    // A click on an account loads its journal. "查询" calls the same method, so it too needs a
    // selected account.
    connect(m_accountGrid->view(), &QTableView::clicked, this, [this] { showJournal(); });

    auto *journalPanel = new QFrame(this);
    journalPanel->setFrameShape(QFrame::StyledPanel);
    auto *journalRow = new QHBoxLayout(journalPanel);
    journalRow->setContentsMargins(4, 2, 4, 2);
    m_title = new QLabel(journalPanel);
    m_title->setObjectName(QStringLiteral("Label3"));
    m_title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    m_title->setMinimumWidth(140);
    journalRow->addWidget(m_title);
    QHBoxLayout *range = rangeRow(m_range);
    connect(addPushButton(this, range, "Button2", QStringLiteral("查询")), &QPushButton::clicked, this,
            &CashBankPage::showJournal);
    connect(addPushButton(this, range, "Button3", QStringLiteral("打印明细")), &QPushButton::clicked, this,
            &CashBankPage::printJournal);
    journalRow->addLayout(range);
    journalRow->addStretch();
    layout->addWidget(journalPanel);

    m_journal = new PagedQueryModel(this);
    m_journalGrid = new DataGrid(this);
    m_journalGrid->setObjectName(QStringLiteral("dxDBGrid4"));
    m_journalGrid->setColumns({GridColumn(QStringLiteral("rq"), QStringLiteral("日期"), 90),
                               GridColumn(QStringLiteral("did"), QStringLiteral("单据号"), 120),
                               GridColumn(QStringLiteral("dlx"), QStringLiteral("单据类型"), 100),
                               GridColumn(QStringLiteral("je"), QStringLiteral("金额"), 100).amount().sum(),
                               GridColumn(QStringLiteral("jbr"), QStringLiteral("经办人"), 70),
                               GridColumn(QStringLiteral("gkmc"), QStringLiteral("供货商/客户"), 130),
                               GridColumn(QStringLiteral("bz"), QStringLiteral("备注"), 160)});
    m_journalGrid->setModel(m_journal);
    m_journalGrid->rememberWidths(&context.ini(), QStringLiteral("Fcw"));
    layout->addWidget(m_journalGrid, 1);
}

void CashBankPage::setRange(const QDate &from, const QDate &to) { m_range->setPeriod({from, to}); }

void CashBankPage::enter()
{
    // The accounts are read again, and the journal is emptied and marked closed, so "打印明细" does
    // nothing until an account is chosen.
    reloadAccounts();
    m_journal->clear();
    m_journalOpen = false;
}

void CashBankPage::reloadAccounts()
{
    Database &db = m_context.db();
    // rowsOf maps each account through accountRow before the rows replace the model's contents.
    runOrTell(this, [&] { m_accounts->setRows(AccountFields, rowsOf(CashAccounts::list(db), accountRow)); });
}

QString CashBankPage::selectedAccount() const
{
    const int row = m_accountGrid->currentSourceRow();
    return row < 0 ? QString() : m_accounts->text(row, QStringLiteral("kmmc")).trimmed();
}

void CashBankPage::showJournal()
{
    // Without a current account row nothing is loaded, and the title keeps its old text.
    if (m_accountGrid->currentSourceRow() < 0)
        return;
    const QString account = selectedAccount();
    const ListPeriod period = m_range->period();
    m_journalOpen = queryOrTell(this, [&] { m_journal->load(m_context.db(), FinanceHub::accountJournal(account, period.from, period.to)); });
    // The account is kept even when the query failed. journalPrintSpec prints this name, not the
    // current selection.
    m_journalAccount = account;
    m_title->setText(account + QStringLiteral("明细"));
}

void CashBankPage::moveCash(bool payIn)
{
    // The accounts are read again whatever the dialog reports.
    moveCashOutOrIn(this, m_context, payIn);
    reloadAccounts();
}

void CashBankPage::editAccounts()
{
    {
        // The inner scope destroys the window at its closing brace, before the accounts are read
        // again.
        CashAccountListWindow window(m_context, this);
        window.exec();
    }
    reloadAccounts();
}

ReportListPrint CashBankPage::printSpec() const
{
    // No period is passed to this print.
    return {.templateName = QStringLiteral("cw_xjyh"), .title = QStringLiteral("现金及银行存款")};
}

report::Report CashBankPage::printout() const { return printSpec().build(m_context.folder(), *m_accountGrid); }

void CashBankPage::print() { printSpec().preview(this, m_context.folder(), *m_accountGrid); }

ReportListPrint CashBankPage::journalPrintSpec() const
{
    return {.templateName = QStringLiteral("cw_xjyhmx"),
            .title = QStringLiteral("现金银行明细"),
            .period = m_range->period(),
            .variables = {{QStringLiteral("zh"), m_journalAccount}}};
}

report::Report CashBankPage::journalPrintout() const
{
    return journalPrintSpec().build(m_context.folder(), *m_journalGrid);
}

void CashBankPage::printJournal()
{
    // Nothing is printed until showJournal has loaded a journal successfully.
    if (m_journalOpen)
        journalPrintSpec().preview(this, m_context.folder(), *m_journalGrid);
}

// --- FixedAssetPage -------------------------------------------------------------------------

FixedAssetPage::FixedAssetPage(Context &context, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("TabSheet3"));
    m_range = new ReportPeriod(QStringLiteral("查询日期："), "DateTimePicker5", "DateTimePicker6", this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QHBoxLayout *panel = toolPanel(this, layout);
    connect(tool(this, panel, "SpeedButton14", "资产增加", QStyle::SP_ArrowUp), &QToolButton::clicked, this,
            [this] { moveAssets(true); });
    connect(tool(this, panel, "SpeedButton15", "资产减少", QStyle::SP_ArrowDown), &QToolButton::clicked, this,
            [this] { moveAssets(false); });
    connect(tool(this, panel, "SpeedButton16", "期初建帐", QStyle::SP_FileDialogDetailedView), &QToolButton::clicked,
            this, &FixedAssetPage::setOpening);
    connect(tool(this, panel, "SpeedButton17", "打印", QStyle::SP_FileIcon), &QToolButton::clicked, this,
            &FixedAssetPage::print);
    connect(tool(this, panel, "SpeedButton18", "退出", QStyle::SP_DialogCloseButton), &QToolButton::clicked, this,
            &FixedAssetPage::closeRequested);
    m_totals = new QLabel(this);
    m_totals->setObjectName(QStringLiteral("Label5"));
    // The totals label gets its text only from updateTotals, so it stays empty until enter() or a
    // reload.
    m_totals->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    panel->addSpacing(20);
    panel->addWidget(m_totals);
    panel->addStretch();

    auto *listPanel = new QFrame(this);
    listPanel->setFrameShape(QFrame::StyledPanel);
    auto *listRow = new QHBoxLayout(listPanel);
    listRow->setContentsMargins(4, 2, 4, 2);
    auto *caption = new QLabel(QStringLiteral("固定资产明细"), listPanel);
    caption->setObjectName(QStringLiteral("Label6"));
    caption->setStyleSheet(QStringLiteral("font-weight: bold;"));
    listRow->addWidget(caption);
    QHBoxLayout *range = rangeRow(m_range);
    connect(addPushButton(this, range, "Button4", QStringLiteral("查询")), &QPushButton::clicked, this,
            [this] { showMovements(); });
    listRow->addLayout(range);
    listRow->addStretch();
    layout->addWidget(listPanel);

    m_movements = new PagedQueryModel(this);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("dxDBGrid5"));
    m_grid->setColumns({GridColumn(QStringLiteral("rq"), QStringLiteral("发生日期"), 90),
                        GridColumn(QStringLiteral("lx"), QStringLiteral("类型"), 90),
                        GridColumn(QStringLiteral("je"), QStringLiteral("金额"), 110).amount().sum(),
                        GridColumn(QStringLiteral("jbr"), QStringLiteral("经办人"), 80),
                        GridColumn(QStringLiteral("bz"), QStringLiteral("附加说明"), 240)});
    m_grid->setModel(m_movements);
    m_grid->rememberWidths(&context.ini(), QStringLiteral("Fcw"));
    layout->addWidget(m_grid, 1);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu3"));
    using Filter = FinanceHub::AssetFilter;
    // Each filter entry reloads the list and sets the open flag again, like "查询".
    menuEntry(m_menu, "N6", QStringLiteral("显示增加资产"), this, [this] { showMovements(Filter::Increases); });
    menuEntry(m_menu, "N7", QStringLiteral("显示减少资产"), this, [this] { showMovements(Filter::Decreases); });
    menuEntry(m_menu, "N8", QStringLiteral("显示所有"), this, [this] { showMovements(Filter::All); });
    m_grid->setContextMenu(m_menu);
}

void FixedAssetPage::setRange(const QDate &from, const QDate &to) { m_range->setPeriod({from, to}); }

// Both the list and the totals line are read again, in that order.
void FixedAssetPage::enter() { reloadAll(); }

void FixedAssetPage::showMovements(FinanceHub::AssetFilter filter)
{
    const ListPeriod period = m_range->period();
    // The flag follows the query's success, so a failed query disables print().
    m_listOpen = queryOrTell(this, [&] { m_movements->load(m_context.db(), FinanceHub::assetMovements(period.from, period.to, filter)); });
}

void FixedAssetPage::updateTotals()
{
    runOrTell(this, [this] {
        // fixedAssetsLine formats the result of fixedAssets into the red line. runOrTell reports a
        // failure instead of letting it pass.
        m_totals->setText(FinanceBookings::fixedAssetsLine(FinanceBookings::fixedAssets(m_context.db())));
    });
}

void FixedAssetPage::reloadAll()
{
    showMovements();
    updateTotals();
}

void FixedAssetPage::moveAssets(bool increase)
{
    // Unlike the cash and expense pages, this page reloads only when the dialog reports a write.
    if (moveFixedAssets(this, m_context, increase))
        reloadAll();
}

void FixedAssetPage::setOpening()
{
    // The same rule applies here: the list and totals are read again only when the opening was
    // saved.
    if (setFixedAssetOpening(this, m_context))
        reloadAll();
}

ReportListPrint FixedAssetPage::printSpec() const
{
    return {.templateName = QStringLiteral("cw_gdzc"),
            .title = QStringLiteral("固定资产明细"),
            .period = m_range->period(),
            .variables = {{QStringLiteral("zc"), m_totals->text()}}};
}

report::Report FixedAssetPage::printout() const { return printSpec().build(m_context.folder(), *m_grid); }

void FixedAssetPage::print()
{
    // Nothing is previewed while the list is closed, for example after a failed query.
    if (m_listOpen)
        printSpec().preview(this, m_context.folder(), *m_grid);
}

} // namespace lcjxc
