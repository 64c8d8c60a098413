/*
 * Implements the contract manager, a list drilling through three levels: the two partner kinds,
 * then the partners of one kind with their contract counts, then the contracts of one partner or
 * of a search. m_level, m_kind, m_partnerId and m_searchResult record what the list shows, and
 * every toolbar, menu and key action branches on them. Opening a row descends a level, back()
 * climbs one, and contract actions go through ContractActions. Partner actions check the kind's
 * right and use the partner dialog. Each refill blocks the list's signals, and the detail labels
 * are cleared or rewritten by itemSelected().
 */
#include "contractmanager.h"

#include "app/common/busycursor.h"
#include "app/common/entermovesfocus.h"
#include "app/common/itemlistview.h"
#include "app/common/messages.h"
#include "app/common/rightscheck.h"
#include "app/common/windowparts.h"
#include "app/masterdata/contractdialogs.h"
#include "app/masterdata/partnerdialog.h"
#include "app/masterdata/partnermanagement.h"
#include "engine/accounts/partnercontracts.h"
#include "engine/accounts/partners.h"
#include "engine/shell/context.h"

#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

QString nounOf(PartnerKind kind)
{
    // The noun of the kind, used in headings and in the messages of the partner actions.
    return kind == PartnerKind::Supplier ? QStringLiteral("供货商") : QStringLiteral("客户");
}

const Rights::Guard &partnerRight(PartnerKind kind)
{
    // The right that adding, modifying and deleting partners of this kind requires.
    return kind == PartnerKind::Supplier ? Rights::qtcz_ghsxx : Rights::qtcz_khxx;
}

} // namespace

ContractManagerWindow::ContractManagerWindow(Context &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("TFht"));
    setWindowTitle(QStringLiteral("合同管理"));
    resize(760, 520);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    QToolButton *add = addToolButton(this, bar, "SpeedButton1", QStringLiteral("增加"));
    QToolButton *modify = addToolButton(this, bar, "SpeedButton2", QStringLiteral("修改"));
    QToolButton *remove = addToolButton(this, bar, "SpeedButton3", QStringLiteral("删除"));
    QToolButton *find = addToolButton(this, bar, "SpeedButton4", QStringLiteral("查找"));
    QToolButton *back = addToolButton(this, bar, "SpeedButton6", QStringLiteral("后退"));
    QToolButton *quit = addToolButton(this, bar, "SpeedButton7", QStringLiteral("退出"));
    bar->addStretch();
    layout->addLayout(bar);
    connect(add, &QToolButton::clicked, this, &ContractManagerWindow::addItem);
    connect(modify, &QToolButton::clicked, this, &ContractManagerWindow::modifyItem);
    connect(remove, &QToolButton::clicked, this, &ContractManagerWindow::deleteItem);
    connect(find, &QToolButton::clicked, this, &ContractManagerWindow::toggleSearch);
    connect(back, &QToolButton::clicked, this, &ContractManagerWindow::back);
    // Closing goes through QDialog::reject.
    connect(quit, &QToolButton::clicked, this, &QDialog::reject);

    m_searchPanel = new QGroupBox(this);
    m_searchPanel->setObjectName(QStringLiteral("GroupBox1"));
    auto *searchLayout = new QHBoxLayout(m_searchPanel);
    searchLayout->addWidget(new QLabel(QStringLiteral("要查找的合同名称："), m_searchPanel));
    m_searchText = new QLineEdit(m_searchPanel);
    m_searchText->setObjectName(QStringLiteral("Edit1"));
    m_searchText->setToolTip(QStringLiteral("可以输入合同名称或名称简码"));
    searchLayout->addWidget(m_searchText, 1);
    searchLayout->addWidget(new QLabel(QStringLiteral("查找范围："), m_searchPanel));
    m_scope = new QComboBox(m_searchPanel);
    m_scope->setObjectName(QStringLiteral("ComboBox1"));
    // Index 0 searches customer contracts and index 1 supplier contracts; runSearch() maps them in
    // that order.
    m_scope->addItems({QStringLiteral("所有客户合同"), QStringLiteral("所有供货商合同")});
    searchLayout->addWidget(m_scope);
    QPushButton *start = addPushButton(m_searchPanel, searchLayout, "Button1", QStringLiteral("开始查找"));
    m_searchStatus = new QLabel(m_searchPanel);
    m_searchStatus->setObjectName(QStringLiteral("Label9"));
    searchLayout->addWidget(m_searchStatus);
    QPushButton *hide = addPushButton(m_searchPanel, searchLayout, "Button2", QStringLiteral("X"));
    // The search panel starts hidden; toggleSearch() shows it.
    m_searchPanel->hide();
    layout->addWidget(m_searchPanel);
    connect(start, &QPushButton::clicked, this, &ContractManagerWindow::runSearch);
    connect(hide, &QPushButton::clicked, m_searchPanel, &QWidget::hide);
    auto *enter = new EnterMovesFocus(this);
    enter->setNext(m_searchText, m_scope);

    auto *body = new QHBoxLayout;
    m_list = new ItemListView(this);
    m_list->setObjectName(QStringLiteral("ListView1"));
    body->addWidget(m_list, 1);
    auto *info = new QVBoxLayout;
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("Label4"));
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    m_itemCaption = new QLabel(this);
    m_itemCaption->setObjectName(QStringLiteral("Label5"));
    m_itemFigure = new QLabel(this);
    m_itemFigure->setObjectName(QStringLiteral("Label6"));
    m_itemHandler = new QLabel(this);
    m_itemHandler->setObjectName(QStringLiteral("Label7"));
    for (QLabel *l : {m_heading, m_itemCaption, m_itemFigure, m_itemHandler})
        info->addWidget(l);
    info->addStretch();
    body->addLayout(info);
    layout->addLayout(body, 1);

    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    addViewMenu(menu, m_list);
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("增加")), &QAction::triggered, this, &ContractManagerWindow::addItem);
    connect(menu->addAction(QStringLiteral("修改")), &QAction::triggered, this, &ContractManagerWindow::modifyItem);
    connect(menu->addAction(QStringLiteral("删除")), &QAction::triggered, this, &ContractManagerWindow::deleteItem);
    // The list reports the position for the pop-up menu, and the menu is shown there as given.
    connect(m_list, &ItemListView::contextMenuRequested, this, [menu](const QPoint &pos) { menu->popup(pos); });
    connect(m_list, &ItemListView::activated, this, &ContractManagerWindow::openItem);
    connect(m_list, &ItemListView::currentChanged, this, &ContractManagerWindow::itemSelected);
    connect(m_list, &ItemListView::deletePressed, this, &ContractManagerWindow::deleteItem);
    centreOnScreen(this);
}

QString ContractManagerWindow::noun() const
{
    return nounOf(m_kind);
}

void ContractManagerWindow::showKinds()
{
    // Both counts are read before the list is cleared, so a failed read leaves the current list
    // and level in place.
    try {
        Database &db = m_context.db();
        const int suppliers = Partners(db, PartnerKind::Supplier).all().size();
        const int customers = Partners(db, PartnerKind::Customer).all().size();
        // Blocks currentChanged while refilling, so itemSelected() never runs against the old
        // m_level with the new rows.
        const QSignalBlocker quiet(m_list);
        m_list->clear();
        m_list->setColumns({QStringLiteral("名称"), QStringLiteral("数目")});
        // The row values 0 and 1 mark the kinds; openItem() tells them apart by row: 0 is
        // suppliers, 1 is customers.
        m_list->addItem(QStringLiteral("供货商"), {QString::number(suppliers)}, 0);
        m_list->addItem(QStringLiteral("客户"), {QString::number(customers)}, 1);
        m_level = Level::Kinds;
        m_searchResult = false;
        m_heading->setText(QStringLiteral("供货商或客户"));
        m_itemCaption->clear();
        m_itemFigure->clear();
        m_itemHandler->clear();
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

void ContractManagerWindow::showPartners(PartnerKind kind)
{
    try {
        BusyCursor busy;
        Contracts contracts = PartnerContracts::of(m_context.db(), m_context.folder(), kind);
        const QSignalBlocker quiet(m_list);
        m_list->clear();
        m_list->setColumns({QStringLiteral("名称"), QStringLiteral("合同数目")});
        for (const PartnerRow &p : Partners(m_context.db(), kind).all())
            m_list->addItem(p.name, {QString::number(contracts.countOf(p.id))}, p.id);
        // The level and kind change only once the list has filled. A failure partway through
        // leaves a partly filled list under the previous level.
        m_kind = kind;
        m_level = Level::Partners;
        m_searchResult = false;
        m_heading->setText(nounOf(kind));
        m_itemCaption->clear();
        m_itemFigure->clear();
        m_itemHandler->clear();
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

// Shared by a partner's contracts and by search results. The callers set the heading,
// m_searchResult and, for a partner, m_partnerId.
void ContractManagerWindow::listContracts(PartnerKind kind, const QList<ContractRow> &rows)
{
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    m_list->setColumns({QStringLiteral("名称"), QStringLiteral("加入日期"), QStringLiteral("经办人")});
    // Each contract row holds the date and the handler's name, and its value is the contract id.
    for (const ContractRow &c : rows)
        m_list->addItem(c.name, {c.date, c.handlerName}, c.id);
    m_kind = kind;
    m_level = Level::Contracts;
    m_itemCaption->clear();
    m_itemFigure->clear();
    m_itemHandler->clear();
}

void ContractManagerWindow::showContracts(PartnerKind kind, qint64 partnerId)
{
    try {
        BusyCursor busy;
        const auto partner = Partners(m_context.db(), kind).find(partnerId);
        listContracts(kind, PartnerContracts::of(m_context.db(), m_context.folder(), kind).ofPartner(partnerId));
        m_partnerId = partnerId;
        m_searchResult = false;
        // A partner that is no longer found leaves the heading empty, but its contracts are still
        // listed.
        m_heading->setText(partner ? partner->name : QString());
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

void ContractManagerWindow::itemSelected(int row)
{
    if (row < 0)
        return;
    // The labels are filled from the list's own texts, so no database read is needed.
    m_itemCaption->setText(m_list->text(row, 0));
    m_itemHandler->clear();
    switch (m_level) {
    case Level::Kinds:
        m_itemFigure->setText(m_list->text(row, 0) + QStringLiteral("数目：") + m_list->text(row, 1));
        break;
    case Level::Partners:
        m_itemFigure->setText(QStringLiteral("合同数目：") + m_list->text(row, 1));
        // Choosing a partner also makes it the target of later contract additions.
        m_partnerId = m_list->value(row).toLongLong();
        break;
    case Level::Contracts:
        m_itemFigure->setText(QStringLiteral("加入日期：") + m_list->text(row, 1));
        m_itemHandler->setText(QStringLiteral("经办人：") + m_list->text(row, 2));
        break;
    }
}

void ContractManagerWindow::openItem(int row)
{
    if (row < 0)
        return;
    // Opening a contract hands its stored file to the desktop.
    switch (m_level) {
    case Level::Kinds:
        showPartners(row == 0 ? PartnerKind::Supplier : PartnerKind::Customer);
        break;
    case Level::Partners:
        showContracts(m_kind, m_list->value(row).toLongLong());
        break;
    case Level::Contracts:
        ContractActions::open(m_context, m_kind, m_list->value(row).toLongLong());
        break;
    }
}

void ContractManagerWindow::back()
{
    // After a search, back() shows the partners of the searched kind. At the kinds level it does
    // nothing.
    if (m_level == Level::Contracts)
        showPartners(m_kind);
    else if (m_level == Level::Partners)
        showKinds();
}

void ContractManagerWindow::addItem()
{
    // At the partners level, "增加" adds a partner instead of a contract. At the kinds level it does
    // nothing.
    if (m_level == Level::Partners) {
        addPartner();
        return;
    }
    if (m_level != Level::Contracts)
        return;
    if (m_searchResult) {
        // No partner was chosen for a search result.
        Messages::info(this, QStringLiteral("请先选择") + noun() + QStringLiteral("！"));
        return;
    }
    // The new contract is appended to the current list. m_partnerId was set by showContracts() or
    // by the last partner selected.
    if (const auto row = ContractActions::add(this, m_context, m_kind, m_partnerId)) {
        const QSignalBlocker quiet(m_list);
        m_list->addItem(row->name, {row->date, row->handlerName}, row->id);
    }
}

void ContractManagerWindow::modifyItem()
{
    const int row = m_list->currentRow();
    if (m_level == Level::Kinds || row < 0)
        return;
    if (m_level == Level::Partners) {
        modifyPartner(row);
        return;
    }
    // The row is updated from the changed contract, and the detail labels are redrawn to match.
    if (const auto changed = ContractActions::modify(this, m_context, m_kind, m_list->value(row).toLongLong())) {
        m_list->setText(row, 0, changed->name);
        m_list->setText(row, 1, changed->date);
        m_list->setText(row, 2, changed->handlerName);
        itemSelected(row);
    }
}

void ContractManagerWindow::deleteItem()
{
    if (m_level == Level::Kinds) {
        Messages::info(this,
                       QStringLiteral("请选择并打开\"供货商/客户\"列表或\"供货商合同/客户合同\"列表才能进行删除操作!"),
                       QStringLiteral("系统提示"));
        return;
    }
    const int row = m_list->currentRow();
    if (row < 0) {
        Messages::info(this, QStringLiteral("请先选择要删除的项!"), QStringLiteral("系统提示"));
        return;
    }
    if (m_level == Level::Partners) {
        deletePartner(row);
        return;
    }
    if (ContractActions::remove(this, m_context, m_kind, m_list->value(row).toLongLong()))
        m_list->removeItem(row);
}

void ContractManagerWindow::addPartner()
{
    if (!ensureRight(this, m_context, partnerRight(m_kind)))
        return;
    // runPartnerDialog returns the new partner's id, or 0 when nothing was saved.
    const qint64 id = runPartnerDialog(m_context, m_kind, 0, this);
    if (id == 0)
        return;
    try {
        if (const auto partner = Partners(m_context.db(), m_kind).find(id)) {
            const QSignalBlocker quiet(m_list);
            // A new partner has no contracts yet, so its count starts at "0" without a database
            // read.
            m_list->addItem(partner->name, {QStringLiteral("0")}, id);
        }
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

void ContractManagerWindow::modifyPartner(int row)
{
    if (!ensureRight(this, m_context, partnerRight(m_kind)))
        return;
    const qint64 id = m_list->value(row).toLongLong();
    // A result of 0 means the dialog saved nothing, so the row keeps its caption.
    if (runPartnerDialog(m_context, m_kind, id, this) == 0)
        return;
    try {
        if (const auto partner = Partners(m_context.db(), m_kind).find(id)) {
            m_list->setText(row, 0, partner->name);
            itemSelected(row);
        }
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

void ContractManagerWindow::deletePartner(int row)
{
    if (!ensureRight(this, m_context, partnerRight(m_kind)))
        return;
    const qint64 id = m_list->value(row).toLongLong();
    // The question comes before the reserved-partner check, so answering yes for the reserved
    // partner still ends in a refusal.
    if (!Messages::question(this, QStringLiteral("是否要删除该") + noun() + QStringLiteral("信息?")))
        return;
    if (id == Partners::reservedId(m_kind)) {
        Messages::info(this, QStringLiteral("普通") + noun() + QStringLiteral("为系统默认，不能删除！"));
        return;
    }
    try {
        // A partner with contracts needs a second confirmation. The count is read from the kind's
        // contract store.
        if (PartnerContracts::of(m_context.db(), m_context.folder(), m_kind).countOf(id) > 0
            && !Messages::question(this, QStringLiteral("该") + noun() + QStringLiteral("有合同存在,是否确定删除?")))
            return;
        BusyCursor busy;
        PartnerContracts::removePartner(m_context.db(), m_context.folder(), m_kind, id);
        // The busy cursor ends before the list row goes.
        busy.release();
        m_list->removeItem(row);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

void ContractManagerWindow::toggleSearch()
{
    // The same button both shows and hides the panel; when shown, the search text gets the focus.
    m_searchPanel->setVisible(!m_searchPanel->isVisible());
    if (m_searchPanel->isVisible())
        m_searchText->setFocus();
}

void ContractManagerWindow::runSearch()
{
    m_searchStatus->setText(QStringLiteral("正在查找..."));
    // repaint() draws the status at once, so it shows while the search blocks the event loop.
    m_searchStatus->repaint();
    try {
        BusyCursor busy;
        const PartnerKind kind = m_scope->currentIndex() == 1 ? PartnerKind::Supplier : PartnerKind::Customer;
        const QList<ContractRow> rows =
            PartnerContracts::of(m_context.db(), m_context.folder(), kind).search(m_searchText->text());
        listContracts(kind, rows);
        // Marks the list as a search result: its contracts may belong to several partners, so
        // addItem() refuses to add one.
        m_searchResult = true;
        m_heading->setText(QStringLiteral("查找结果"));
        m_searchStatus->setText(QStringLiteral("共查到") + QString::number(rows.size()) + QStringLiteral("个合同"));
    } catch (const EngineError &e) {
        // A failed search clears the status and keeps the previous list.
        m_searchStatus->clear();
        Messages::info(this, e.message());
    }
}

} // namespace lcjxc
