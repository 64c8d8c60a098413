/*
 * Builds and runs the running-account dialog for one partner kind: a documents page listing a
 * partner's documents with a line grid for the selected one, followed by goods pages and a summary
 * page. Every list load goes through load(), which keeps the query in m_read so reloadList, pay
 * and printList can rerun or test it; showPartner, query, showAllPartners and applyFilter differ
 * only in the query they store and whether the debt line shows. Start dates are read from a
 * per-kind ini section, and query writes the documents page's start back. Goods and summary pages
 * run their first query only when first shown.
 */
#include "runningaccountwindow.h"

#include "app/accounts/accountgoodspage.h"
#include "app/accounts/accountsummarypage.h"
#include "app/accounts/paymentvoucherwindow.h"
#include "app/accounts/rowcolors.h"
#include "app/accounts/runningaccountactions.h"
#include "app/common/busycursor.h"
#include "app/common/datagrid.h"
#include "app/common/dateedit.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/pagedquerymodel.h"
#include "app/common/querymodel.h"
#include "app/common/reportlistprint.h"
#include "app/common/shortcuts.h"
#include "app/common/windowparts.h"
#include "app/documents/documentpartner.h"
#include "app/stock/twochoicedialog.h"
#include "engine/accounts/partnerdocuments.h"
#include "engine/accounts/partners.h"
#include "engine/db/database.h"
#include "engine/shell/context.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

bool isSupplier(PartnerKind kind) { return kind == PartnerKind::Supplier; }

// Settings group per partner kind; startDates reads its keys and query writes the sy key under it.
QString iniSection(PartnerKind kind) { return isSupplier(kind) ? QStringLiteral("ghswlzw") : QStringLiteral("khwlzw"); }

// The start dates of the window's pages as sysint.ini keeps them: one that
// cannot be read sends every page back to the first day of the month.
QMap<QString, QDate> startDates(QSettings &ini, PartnerKind kind, const QDate &today)
{
    // Only the supplier window has a gh key, read for its supply page; every other goods page
    // takes xs.
    const QStringList keys = isSupplier(kind) ? QStringList{"sy", "xs", "zw", "gh"} : QStringList{"sy", "xs", "zw"};
    QMap<QString, QDate> dates;
    bool readable = true;
    for (const QString &key : keys) {
        const QString stored = ini.value(iniSection(kind) + QLatin1Char('/') + key).toString();
        // A missing key takes the default start; a stored text readStart cannot parse gives no
        // value and marks the whole set unreadable. For example, sy parsed but xs unreadable
        // resets sy, xs and zw alike to defaultStart(today).
        const auto date = stored.isEmpty() ? std::optional<QDate>(RunningAccounts::defaultStart(today))
                                           : RunningAccounts::readStart(stored);
        readable = readable && date.has_value();
        dates.insert(key, date.value_or(QDate()));
    }
    if (!readable) {
        for (auto it = dates.begin(); it != dates.end(); ++it)
            it.value() = RunningAccounts::defaultStart(today);
    }
    return dates;
}

// The object name lets other code find the action; run executes in receiver's context and the
// connection ends when receiver is destroyed.
QAction *addEntry(QMenu *menu, const char *name, const QString &text, QObject *receiver, std::function<void()> run)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    QObject::connect(action, &QAction::triggered, receiver, std::move(run));
    return action;
}

} // namespace

// Order matters: RunningAccountActions looks up SpeedButton2–4 and PopupMenu1 by name, so it comes
// after buildDocumentsPage, and readStartDates comes after buildOtherPages because it sets those
// pages' periods.
RunningAccountWindow::RunningAccountWindow(Context &context, PartnerKind kind, QWidget *parent)
    : QDialog(parent), m_context(context), m_kind(kind)
{
    setObjectName(isSupplier(kind) ? QStringLiteral("Fwlzw") : QStringLiteral("Fkhwlzw"));
    setWindowTitle(isSupplier(kind) ? QStringLiteral("往来帐务(供货商)") : QStringLiteral("往来帐务(客户)"));
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    buildDocumentsPage();
    new RunningAccountActions(*this);
    buildOtherPages();
    readStartDates();

    addShortcut(this, Qt::Key_F2, [this] { pageQuery(); });
    // These keys go to the partner search of the current page; see pageKey.
    for (int key : {Qt::Key_F5, Qt::Key_F4, Qt::Key_F9})
        addShortcut(this, key, [this, key] { pageKey(key); });
    connect(m_pages, &QTabWidget::currentChanged, this, &RunningAccountWindow::pageShown);
    resize(792, isSupplier(kind) ? 527 : 513);
    centreOnScreen(this);
    m_field->setFocus();
}

RunningAccountWindow::~RunningAccountWindow() = default;

// Text written into the partner field when every partner is listed; query treats it like an empty
// field.
QString RunningAccountWindow::allText() const
{
    return isSupplier(m_kind) ? QStringLiteral("全部供货商") : QStringLiteral("全部客户");
}

void RunningAccountWindow::buildDocumentsPage()
{
    const bool supplier = isSupplier(m_kind);
    auto *page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("TabSheet1"));
    m_pages->addTab(page, supplier ? QStringLiteral("供货商所有单据") : QStringLiteral("客户所有单据"));
    auto *layout = new QVBoxLayout(page);

    auto *bar = new QHBoxLayout;
    layout->addLayout(bar);
    m_payButton = addToolButton(this, bar, "SpeedButton1", supplier ? QStringLiteral("我方付款") : QStringLiteral("收款"));
    connect(m_payButton, &QToolButton::clicked, this, &RunningAccountWindow::pay);
    // Viewing, deleting and returning a document: RunningAccountActions.
    for (const auto &[name, text] : {std::pair{"SpeedButton2", "查看单据"}, std::pair{"SpeedButton3", "删除单据"},
                                     std::pair{"SpeedButton4", "整单退货"}})
        addToolButton(this, bar, name, QString::fromUtf8(text));
    QToolButton *filterButton = addToolButton(this, bar, "SpeedButton5", QStringLiteral("单据过滤"));
    connect(addToolButton(this, bar, "SpeedButton6", QStringLiteral("打印")), &QToolButton::clicked, this,
            &RunningAccountWindow::printList);
    connect(addToolButton(this, bar, "SpeedButton7", QStringLiteral("退出")), &QToolButton::clicked, this,
            &QDialog::reject);
    bar->addStretch();

    auto *conditions = new QHBoxLayout;
    layout->addLayout(conditions);
    conditions->addWidget(new QLabel(QStringLiteral("往来时间："), page));
    m_from = new DateEdit(page);
    m_from->setObjectName(QStringLiteral("DateTimePicker1"));
    conditions->addWidget(m_from);
    conditions->addWidget(new QLabel(QStringLiteral("至"), page));
    // The end date starts at today; the start date is set afterwards by readStartDates.
    m_to = new DateEdit(QDate::currentDate(), page);
    m_to->setObjectName(QStringLiteral("DateTimePicker2"));
    conditions->addWidget(m_to);

    const DocumentPartnerNames names{
        .caption = "Label1", .field = "Edit1", .listButton = "SpeedButton8",
        .panel = {.panel = "Panel2",
                  .list = {.caption = "Label3", .search = "Edit3", .grid = "dxDBGrid3", .take = "Button2",
                           .leave = "Button3", .modify = "Button1"}}};
    m_partner = new DocumentPartner(m_context, m_kind, names, this);
    m_partner->caption()->setText(supplier ? QStringLiteral("供货商名称：") : QStringLiteral("客户名称："));
    m_field = m_partner->field();
    m_field->setPlaceholderText(QStringLiteral("输入编号,名称,拼音简码,联系人,联系电话,联系地址查询"));
    conditions->addWidget(m_partner->caption());
    conditions->addLayout(m_partner->fieldRow());
    auto *queryButton = addPushButton(this, conditions, "Button10", QStringLiteral("查询(F2)"));
    connect(queryButton, &QPushButton::clicked, this, &RunningAccountWindow::query);

    m_all = new QCheckBox(supplier ? QStringLiteral("查询全部供货商") : QStringLiteral("查询全部客户"), m_partner->panel());
    m_all->setObjectName(QStringLiteral("CheckBox1"));
    m_all->setStyleSheet(QStringLiteral("color: red;"));
    if (auto *panelLayout = qobject_cast<QBoxLayout *>(m_partner->panel()->layout()))
        panelLayout->insertWidget(0, m_all);
    connect(m_all, &QCheckBox::toggled, this, &RunningAccountWindow::allBoxToggled);
    // Typing clears the all-partners box with its signals blocked, so allBoxToggled does not run
    // and the shown list stays until the next query.
    connect(m_field, &QLineEdit::textEdited, this, [this] {
        const QSignalBlocker block(m_all);
        m_all->setChecked(false);
    });
    // Taking a partner from the panel loads that partner's documents by id.
    connect(m_partner->panel(), &PartnerPanel::taken, this,
            [this](const PartnerRow &p) { showPartner(p.id, p.name); });

    auto *group = new QGroupBox(QStringLiteral("往来帐务列表"), page);
    layout->addWidget(group, 1);
    auto *groupLayout = new QVBoxLayout(group);
    m_rows = new PagedQueryModel(this);
    m_list = new DataGrid(group);
    m_list->setObjectName(QStringLiteral("dxDBGrid1"));
    const QString partnerField = supplier ? QStringLiteral("ghsmc") : QStringLiteral("khmc");
    // The money columns sum; showDebt later reads the yf and sf totals from the model.
    m_list->setColumns({GridColumn(partnerField, supplier ? "供货商名称" : "客户名称", 110).count("单据合计：#"),
                        GridColumn("rq", "日期", 80), GridColumn("id", "单号", 110), GridColumn("zy", "内容摘要", 90),
                        GridColumn("yf", supplier ? "应付金额" : "应收金额").amount().sum(),
                        GridColumn("sf", supplier ? "实付金额" : "实收金额").amount().sum(),
                        GridColumn("qkje", "欠款金额").amount().sum(), GridColumn("yhje", "优惠金额").amount().sum(),
                        GridColumn("ygmc", "经办人", 60), GridColumn("czy", "操作员", 60),
                        GridColumn("bz", "备注", 140)});
    m_list->setModel(m_rows);
    const PartnerKind kind = m_kind;
    // Each row is coloured from its document number alone, by partner kind.
    m_list->setRowColorizer(
        [this, kind](int row) { return documentRowColor(kind, m_rows->text(row, QStringLiteral("id"))); });
    groupLayout->addWidget(m_list, 2);
    // Both a current-row change and an activation refresh the line grid for that row.
    connect(m_list, &DataGrid::currentRowChanged, this, [this] { showLines(); });
    connect(m_list, &DataGrid::rowActivated, this, [this] { showLines(); });

    // Hidden until showDebt shows it; printList reads its text, which is empty whenever the line
    // is hidden.
    m_debt = new QLineEdit(group);
    m_debt->setObjectName(QStringLiteral("Edit2"));
    m_debt->setReadOnly(true);
    m_debt->setEnabled(false);
    m_debt->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    m_debt->hide();
    groupLayout->addWidget(m_debt);

    auto *caption = new QHBoxLayout;
    groupLayout->addLayout(caption);
    caption->addWidget(new QLabel(QStringLiteral("单据的详细信息："), group));
    m_lineNumber = new QLabel(group);
    m_lineNumber->setObjectName(QStringLiteral("Label10"));
    m_linePartner = new QLabel(group);
    m_linePartner->setObjectName(QStringLiteral("Label12"));
    for (QLabel *label : {m_lineNumber, m_linePartner}) {
        label->setStyleSheet(QStringLiteral("color: red;"));
        label->hide();
        caption->addWidget(label);
    }
    caption->addStretch();
    m_lines = new QueryModel(this);
    m_lineGrid = new DataGrid(group);
    m_lineGrid->setObjectName(QStringLiteral("dxDBGrid2"));
    m_lineGrid->setColumns({GridColumn("spid", "商品编号", 80), GridColumn("spmc", "商品名称", 120).count("品种合计：#"),
                            GridColumn("dw", "单位", 50), GridColumn("dj", "单价").amount(),
                            GridColumn("sl", "数量", 60).quantity().sum(), GridColumn("zje", "总金额").amount().sum(),
                            GridColumn("ggxh", "规格型号", 80), GridColumn("ys", "颜色", 60)});
    m_lineGrid->setModel(m_lines);
    groupLayout->addWidget(m_lineGrid, 1);

    buildMenus(filterButton);

    // Only the supplier window moves focus with Enter from the start date to the end date and then
    // to the partner field.
    if (supplier) {
        auto *enter = new EnterMovesFocus(this);
        enter->setNext(m_from, m_to);
        enter->setNext(m_to, m_field);
        enter->exclude(m_field);
    }
}

// The filter button's menu and the list menu's sub-menu carry the same six filters under different
// object names. The list menu's N2–N4 entries get no handlers here; RunningAccountActions connects
// them.
void RunningAccountWindow::buildMenus(QToolButton *filterButton)
{
    using F = RunningAccounts::Filter;
    const bool supplier = isSupplier(m_kind);
    const QString documents = supplier ? QStringLiteral("进货单") : QStringLiteral("销售单");
    // names must hold six object names, in the order the entries are added: all, documents,
    // returns, payments, then the two after the separator.
    const auto addFilters = [this, &documents](QMenu *menu, const char *const names[6], const QString &unpaid,
                                               const QString &discounted) {
        addEntry(menu, names[0], QStringLiteral("所有单据"), this, [this] { applyFilter(F::All); });
        addEntry(menu, names[1], documents, this, [this] { applyFilter(F::Documents); });
        addEntry(menu, names[2], QStringLiteral("退货单"), this, [this] { applyFilter(F::Returns); });
        addEntry(menu, names[3], QStringLiteral("付款单"), this, [this] { applyFilter(F::Payments); });
        menu->addSeparator();
        addEntry(menu, names[4], unpaid, this, [this] { applyFilter(F::Unpaid); });
        addEntry(menu, names[5], discounted, this, [this] { applyFilter(F::Discounted); });
    };

    auto *filterMenu = new QMenu(this);
    filterMenu->setObjectName(QStringLiteral("PopupMenu2"));
    static const char *const barNames[6] = {"N11", "N12", "N13", "N14", "N15", "N16"};
    addFilters(filterMenu, barNames, QStringLiteral("欠款单据查询"), QStringLiteral("优惠单据查询"));
    // Pops the filter menu just below the button's lower-left corner.
    connect(filterButton, &QToolButton::clicked, this, [this, filterMenu, filterButton] {
        filterMenu->popup(filterButton->mapToGlobal(QPoint(0, filterButton->height())));
    });

    auto *listMenu = new QMenu(this);
    listMenu->setObjectName(QStringLiteral("PopupMenu1"));
    addEntry(listMenu, "N1", supplier ? QStringLiteral("付款") : QStringLiteral("收款"), this, [this] { pay(); });
    for (const auto &[name, text] :
         {std::pair{"N2", "整单退货"}, std::pair{"N3", "删除单据"}, std::pair{"N4", "查看单据"}})
        listMenu->addAction(QString::fromUtf8(text))->setObjectName(QString::fromLatin1(name));
    listMenu->addSeparator();
    QMenu *sub = listMenu->addMenu(QStringLiteral("单据过滤"));
    sub->menuAction()->setObjectName(QStringLiteral("N5"));
    static const char *const listNames[6] = {"N6", "N7", "N8", "N9", "N17", "N18"};
    addFilters(sub, listNames, QStringLiteral("欠款单"), QStringLiteral("优惠单"));
    m_list->setContextMenu(listMenu);
}

// The supplier window gets supply and sales goods pages, the customer window one consumption page;
// the summary page is always last. Any page's exit request closes the dialog through reject.
void RunningAccountWindow::buildOtherPages()
{
    const auto exit = [this] { reject(); };
    const QList<AccountGoodsPages::Page> goods =
        isSupplier(m_kind) ? QList{AccountGoodsPages::Page::Supply, AccountGoodsPages::Page::Sales}
                           : QList{AccountGoodsPages::Page::Consumption};
    for (AccountGoodsPages::Page page : goods) {
        auto *p = new AccountGoodsPage(m_context, page, m_pages);
        connect(p, &AccountGoodsPage::exitRequested, this, exit);
        m_pages->addTab(p, p->windowTitle());
        m_goodsPages << p;
    }
    m_summaryPage = new AccountSummaryPage(m_context, m_kind, m_pages);
    connect(m_summaryPage, &AccountSummaryPage::exitRequested, this, exit);
    m_pages->addTab(m_summaryPage, m_summaryPage->windowTitle());
}

// sy sets the documents page's start, gh or xs each goods page's start and zw the summary page's
// start; every page's period ends today.
void RunningAccountWindow::readStartDates()
{
    const QMap<QString, QDate> dates = startDates(m_context.ini(), m_kind, QDate::currentDate());
    m_from->setDate(dates.value(QStringLiteral("sy")));
    const QDate today = QDate::currentDate();
    for (AccountGoodsPage *page : std::as_const(m_goodsPages)) {
        const QString key = page->page() == AccountGoodsPages::Page::Supply ? QStringLiteral("gh") : QStringLiteral("xs");
        page->setPeriod({dates.value(key), today});
    }
    m_summaryPage->setPeriod({dates.value(QStringLiteral("zw")), today});
}

// Acts only on a page's first showing: a summary page that has not run takes the documents page's
// period, replacing its zw start; a goods page that has not run is entered with that period and
// the current row's partner name, or an empty name when nothing has been loaded or no row is
// current.
void RunningAccountWindow::pageShown(int index)
{
    QWidget *shown = m_pages->widget(index);
    if (shown == m_summaryPage) {
        if (!m_summaryPage->hasRun())
            m_summaryPage->setPeriod(period());
        return;
    }
    for (AccountGoodsPage *page : std::as_const(m_goodsPages)) {
        if (page != shown || page->hasRun())
            continue;
        const int row = m_list->currentSourceRow();
        const QString partnerColumn = isSupplier(m_kind) ? QStringLiteral("ghsmc") : QStringLiteral("khmc");
        page->enter(period(), m_read && row >= 0 ? m_rows->text(row, partnerColumn) : QString());
    }
}

// F2 runs the query of whichever page is current.
void RunningAccountWindow::pageQuery()
{
    QWidget *current = m_pages->currentWidget();
    if (current == m_pages->widget(0))
        query();
    else if (current == m_summaryPage)
        m_summaryPage->query();
    else if (auto *page = qobject_cast<AccountGoodsPage *>(current))
        page->query();
}

// The page's partner search gets the key first; only an F9 it leaves unhandled opens the panel's
// partner modification.
void RunningAccountWindow::pageKey(int key)
{
    QWidget *current = m_pages->currentWidget();
    DocumentPartner *partner = nullptr;
    if (current == m_pages->widget(0))
        partner = m_partner;
    else if (auto *page = qobject_cast<AccountGoodsPage *>(current))
        partner = page->partner();
    // The summary page gives these keys no meaning.
    if (!partner || partner->handleKey(key))
        return;
    if (key == Qt::Key_F9)
        partner->panel()->modifyPartner();
}

// Taken from the pickers as they stand; start and end are not compared here.
RunningAccounts::Period RunningAccountWindow::period() const { return {m_from->date(), m_to->date()}; }

// Empty when the list has no current row; RunningAccountActions relies on this.
QString RunningAccountWindow::currentNumber() const
{
    const int row = m_list->currentSourceRow();
    return row < 0 ? QString() : m_rows->text(row, QStringLiteral("id"));
}

void RunningAccountWindow::setFieldText(const QString &text)
{
    // Written, not typed: no search.
    m_field->setText(text);
}

// fromDocument is kept for openedFromDocument, which blocks whole returns. ByName mode runs the
// normal query on the name, so an empty name lists every partner; any other mode loads the given
// partner's id directly.
void RunningAccountWindow::enter(const RunningAccountRequest &request)
{
    m_fromDocument = request.fromDocument;
    if (request.from)
        m_from->setDate(*request.from);
    if (request.mode == RunningAccountRequest::Mode::ByName) {
        setFieldText(request.partnerName);
        query();
        return;
    }
    showPartner(request.partnerId, request.partnerName);
}

// The stored query captured its dates when it was made, so later reloads repeat the same period
// even if the pickers have changed since.
void RunningAccountWindow::load(ListRead read, bool withDebt)
{
    BusyCursor busy;
    m_read = std::move(read);
    closeLines();
    m_rows->load(m_context.db(), m_read());
    showDebt(withDebt);
    m_partner->panel()->hidePanel();
    m_list->setFocus();
    if (m_rows->rowCount() > 0)
        m_list->selectSourceRow(0);
}

// Debt is total yf minus total sf over all loaded rows; for example 500 minus 320 gives 180,
// formatted by debtText for this kind.
void RunningAccountWindow::showDebt(bool shown)
{
    m_debt->setVisible(shown);
    m_debt->setText(shown ? RunningAccounts::debtText(m_kind, m_rows->total(QStringLiteral("yf")) -
                                                                    m_rows->total(QStringLiteral("sf")))
                          : QString());
}

void RunningAccountWindow::showPartner(qint64 id, const QString &name)
{
    setFieldText(name);
    m_partner->setPartner(id, name);
    Database &db = m_context.db();
    const PartnerKind kind = m_kind;
    const RunningAccounts::Period p = period();
    // db is captured by reference, so the stored query relies on the context's database living as
    // long as this window.
    load([&db, kind, id, p] { return RunningAccounts::ofPartner(db, kind, id, p); }, true);
}

// The start date is saved before querying, so the next window opens on it. An empty field or the
// all-partners text checks the box with signals blocked, so the list is loaded once, by
// showAllPartners, and not also by allBoxToggled.
void RunningAccountWindow::query()
{
    m_context.ini().setValue(iniSection(m_kind) + QStringLiteral("/sy"), m_from->date().toString(QStringLiteral("yyyy-MM-dd")));
    const QString text = m_field->text();
    if (text.isEmpty() || text == allText()) {
        const QSignalBlocker block(m_all);
        m_all->setChecked(true);
    }
    if (m_all->isChecked()) {
        showAllPartners();
    } else {
        Database &db = m_context.db();
        const PartnerKind kind = m_kind;
        const RunningAccounts::Period p = period();
        load([&db, kind, text, p] { return RunningAccounts::byName(db, kind, text, p); }, true);
    }
    // The message uses the field text after loading, which showAllPartners has replaced with the
    // all-partners text.
    if (m_rows->rowCount() == 0)
        Messages::info(this, RunningAccounts::emptyResultMessage(m_kind, period(), m_field->text()),
                       QStringLiteral("系统提示"));
}

void RunningAccountWindow::showAllPartners()
{
    Database &db = m_context.db();
    const PartnerKind kind = m_kind;
    const RunningAccounts::Period p = period();
    load([&db, kind, p] { return RunningAccounts::allPartners(db, kind, p); }, true);
    setFieldText(allText());
}

// Unchecking leaves the current list as it is; either way the partner panel is hidden.
void RunningAccountWindow::allBoxToggled(bool checked)
{
    if (checked)
        showAllPartners();
    m_partner->panel()->hidePanel();
}

// An empty field checks the box without blocking signals, so allBoxToggled first loads every
// partner and the filtered query then loads again with an empty name. Only the All filter shows
// the debt line; the tab caption changes only when filterCaption returns text, otherwise it keeps
// whatever caption it already had.
void RunningAccountWindow::applyFilter(RunningAccounts::Filter filter)
{
    if (m_field->text().isEmpty())
        m_all->setChecked(true);
    const QString text = m_all->isChecked() ? QString() : m_field->text();
    Database &db = m_context.db();
    const PartnerKind kind = m_kind;
    const RunningAccounts::Period p = period();
    load([&db, kind, filter, text, p] { return RunningAccounts::filtered(db, kind, filter, text, p); },
         filter == RunningAccounts::Filter::All);
    const QString caption = RunningAccounts::filterCaption(m_kind, filter);
    if (!caption.isEmpty())
        m_pages->setTabText(0, caption);
}

// Does nothing before the first load. Reruns the stored query, keeping the debt line's visibility,
// but unlike load it leaves the partner panel and focus alone.
void RunningAccountWindow::reloadList()
{
    if (!m_read)
        return;
    const bool withDebt = m_debt->isVisible();
    closeLines();
    m_rows->load(m_context.db(), m_read());
    showDebt(withDebt);
    if (m_rows->rowCount() > 0)
        m_list->selectSourceRow(0);
}

// Empties the line grid and hides its two captions; every list load calls it first so no stale
// lines remain.
void RunningAccountWindow::closeLines()
{
    m_lines->clear();
    m_lineNumber->hide();
    m_linePartner->hide();
}

// Lines are cleared first, so a document that hasLines rejects leaves the grid empty and the
// captions hidden.
void RunningAccountWindow::showLines()
{
    const int row = m_list->currentSourceRow();
    if (row < 0)
        return;
    closeLines();
    const QString number = m_rows->text(row, QStringLiteral("id"));
    if (!PartnerDocuments::hasLines(m_kind, number))
        return;
    Database &db = m_context.db();
    const PartnerKind kind = m_kind;
    m_lines->load([&db, kind, number] { return PartnerDocuments::lines(db, kind, number); });
    m_lineNumber->setText(number);
    m_linePartner->setText(m_rows->text(row, isSupplier(m_kind) ? QStringLiteral("ghsmc") : QStringLiteral("khmc")));
    m_lineNumber->show();
    m_linePartner->show();
}

// Needs a loaded list. With no rows or no current row, the trimmed field text must find a partner
// by name or nothing opens; the voucher then starts on account with an empty amount. With a
// current row that canSettle allows and whose due differs from paid, the user chooses, and choice
// 1 settles this document for due minus paid, e.g. 500 minus 320 gives 180. Otherwise the voucher
// is on account for the list's total yf minus sf.
void RunningAccountWindow::pay()
{
    const bool supplier = isSupplier(m_kind);
    if (!m_read) {
        Messages::info(this, supplier ? QStringLiteral("请先选择供货商！") : QStringLiteral("请先选择客户！"));
        m_field->setFocus();
        return;
    }
    const QString partnerField = supplier ? QStringLiteral("ghsmc") : QStringLiteral("khmc");
    PaymentVoucherWindow voucher(m_context, m_kind, this);
    const int row = m_list->currentSourceRow();
    if (m_rows->rowCount() == 0 || row < 0) {
        const QString name = m_field->text().trimmed();
        if (!Partners(m_context.db(), m_kind).findByName(name))
            return;
        voucher.prepareOnAccount(name, Money());
    } else {
        const QString number = m_rows->text(row, QStringLiteral("id"));
        const Money due = m_rows->money(row, QStringLiteral("yf"));
        const Money paid = m_rows->money(row, QStringLiteral("sf"));
        bool settle = false;
        if (RunningAccounts::canSettle(m_kind, number) && due != paid) {
            TwoChoiceDialog choice(this);
            if (supplier) {
                choice.setWindowTitle(QStringLiteral("选择付款方式"));
                choice.setChoices(QStringLiteral("新增付款单"), QStringLiteral("为") + number + QStringLiteral("单据付款"));
            } else {
                choice.setChoices(QStringLiteral("新增收款单"), QStringLiteral("为") + number + QStringLiteral("单据付款"));
            }
            if (choice.exec() != QDialog::Accepted)
                return;
            settle = choice.chosen() == 1;
        }
        if (settle)
            voucher.prepareSettling(m_rows->text(row, partnerField), number, due - paid,
                                    m_rows->value(row, QStringLiteral("jbrid")).toLongLong());
        else
            voucher.prepareOnAccount(m_rows->text(row, partnerField),
                                     m_rows->total(QStringLiteral("yf")) - m_rows->total(QStringLiteral("sf")));
    }
    // Only an accepted voucher reloads, so the new payment shows up in the list.
    if (voucher.exec() == QDialog::Accepted)
        reloadList();
}

// Needs a loaded, non-empty list. With no current row the partner name comes from row 0; ghsmc
// gets the all-partners text when the box is checked, and ce gets the debt field's text, which is
// empty while the debt line is hidden.
void RunningAccountWindow::printList()
{
    const bool supplier = isSupplier(m_kind);
    if (!m_read || m_rows->rowCount() == 0) {
        Messages::info(this, supplier ? QStringLiteral("请先选择供货商！") : QStringLiteral("请先选择客户！"));
        m_field->setFocus();
        return;
    }
    const QString partnerField = supplier ? QStringLiteral("ghsmc") : QStringLiteral("khmc");
    const int row = qMax(0, m_list->currentSourceRow());
    ReportListPrint print{.templateName = supplier ? QStringLiteral("wlzw_list") : QStringLiteral("khwlzw_list"),
                          .title = windowTitle(),
                          .period = {m_from->date(), m_to->date()}};
    print.variables.insert(QStringLiteral("ghsmc"), m_all->isChecked()
                                                        ? (supplier ? QStringLiteral("所有供货商") : QStringLiteral("所有客户"))
                                                        : m_rows->text(row, partnerField));
    print.variables.insert(QStringLiteral("ce"), m_debt->text());
    print.preview(this, m_context.folder(), *m_list);
}

// Every way of closing the dialog ends here. The supplier window asks the engine to discard the
// summary rows kept under the operator's name; a failure is shown but does not keep the dialog
// open.
void RunningAccountWindow::done(int result)
{
    if (isSupplier(m_kind)) {
        try {
            RunningAccounts::discardSummaryRows(m_context.db(), m_context.session().czyName);
        } catch (const EngineError &e) {
            Messages::info(this, e.message());
        }
    }
    closeLines();
    QDialog::done(result);
}

// Fixes the partner kind, so everything that depends on it follows from this choice.
SupplierAccountWindow::SupplierAccountWindow(Context &context, QWidget *parent)
    : RunningAccountWindow(context, PartnerKind::Supplier, parent)
{
}

CustomerAccountWindow::CustomerAccountWindow(Context &context, QWidget *parent)
    : RunningAccountWindow(context, PartnerKind::Customer, parent)
{
}

} // namespace lcjxc
