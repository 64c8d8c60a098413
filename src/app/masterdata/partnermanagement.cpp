/*
 * Implements the supplier and customer management window. It has a search box with a pop-up result
 * list, a card with the chosen partner's details and account, and three tabs: documents with their
 * lines, remark with contact log, and contracts. choosePartner is the central step. It fills the
 * card and the first two tabs and sets m_partnerId, which the remark, contact and contract actions
 * check, most through requirePartner, before they act. The contracts tab is filled only when it
 * becomes current with a partner chosen. After openRunningAccount returns, documents and contacts
 * are reloaded. The texts in which the two kinds differ come from textsOf.
 */
#include "partnermanagement.h"

#include "app/common/busycursor.h"
#include "app/common/datagrid.h"
#include "app/common/itemlistview.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/common/reportpreview.h"
#include "app/common/rightscheck.h"
#include "app/common/runningaccountopener.h"
#include "app/common/shortcuts.h"
#include "app/common/textlimits.h"
#include "app/common/windowparts.h"
#include "app/masterdata/contractdialogs.h"
#include "app/masterdata/managementparts.h"
#include "app/masterdata/openers.h"
#include "engine/accounts/contactlog.h"
#include "engine/accounts/partnercontracts.h"
#include "engine/accounts/partnerdocuments.h"
#include "engine/accounts/partners.h"
#include "engine/reports/documentreprint.h"
#include "engine/shell/context.h"

#include <QActionGroup>
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// The texts in which the twins differ.
struct Texts
{
    // textsOf fills these members by position. A new text must go at the same place in this list
    // and in both braced lists in textsOf.
    QString caption, noun, supplyTab, documentsGroup, due, paid, dueCaption, paidCaption, accountButton, cardGroup,
        ahead, addressCaption;
};

Texts textsOf(PartnerKind kind)
{
    // The supplier texts speak of payables and 我方预支. The customer texts speak of receivables and
    // 客户预存, which becomes the caption of a negative difference.
    if (kind == PartnerKind::Supplier)
        return {"供货商管理", "供货商", "供货商供货情况", "采购/退货/付款记录", "应付金额", "实付金额", "我方应付：",
                "我方实付：", "供货商帐务", "供货商信息", "我方预支", "供货商地址："};
    return {"客户管理", "客户", "客户销售情况", "销售/退货/付款记录", "应收金额", "实收金额", "应收金额：",
            "实收金额：", "客户帐务", "客户信息", "客户预存", "客户地址："};
}

} // namespace

QMenu *addViewMenu(QMenu *menu, ItemListView *list)
{
    // Adds a 查看 submenu with one checkable action per list style. The action group is exclusive by
    // default, so one style is checked at a time. The list's current style starts checked.
    QMenu *view = menu->addMenu(QStringLiteral("查看"));
    auto *group = new QActionGroup(view);
    const QList<std::pair<QString, ItemListView::Style>> styles{{QStringLiteral("大图标"), ItemListView::Style::LargeIcon},
                                                               {QStringLiteral("小图标"), ItemListView::Style::SmallIcon},
                                                               {QStringLiteral("列表"), ItemListView::Style::List},
                                                               {QStringLiteral("详细资料"), ItemListView::Style::Details}};
    for (const auto &[text, style] : styles) {
        QAction *a = view->addAction(text);
        a->setCheckable(true);
        a->setChecked(list->style() == style);
        group->addAction(a);
        // The list is the connection's context, so the action stops changing the style once the
        // list is destroyed.
        QObject::connect(a, &QAction::triggered, list, [list, style] { list->setStyle(style); });
    }
    return view;
}

PartnerManagementWindow::PartnerManagementWindow(Context &context, PartnerKind kind, QWidget *parent)
    : QDialog(parent), m_context(context), m_kind(kind)
{
    // The texts are computed once here; noun() computes them again when needed later.
    const Texts t = textsOf(kind);
    const bool supplier = kind == PartnerKind::Supplier;
    setObjectName(supplier ? QStringLiteral("TFghsgl") : QStringLiteral("TFkhgl"));
    setWindowTitle(t.caption);
    resize(860, 620);
    auto *layout = new QVBoxLayout(this);

    // Top panel.
    auto *top = new QFrame(this);
    top->setObjectName(QStringLiteral("Panel1"));
    auto *topRow = new QHBoxLayout(top);
    topRow->addWidget(namedLabel(top, "Label1", QStringLiteral("输入") + t.noun + QStringLiteral("名称或编号：")));
    m_search = new QLineEdit(top);
    m_search->setObjectName(QStringLiteral("Edit1"));
    m_search->setToolTip(QStringLiteral("可以输入") + t.noun + QStringLiteral("名称，编号，简码，联系人，联系电话，联系地址查询"));
    topRow->addWidget(m_search, 1);
    // 查询 asks the pop-up to list all partners instead of searching the typed text.
    QPushButton *all = addPushButton(top, topRow, "Button1", QStringLiteral("查询"));
    QPushButton *list = addPushButton(top, topRow, "Button8", t.caption);
    QPushButton *account = addPushButton(top, topRow, "Button9", t.accountButton);
    connect(account, &QPushButton::clicked, this, &PartnerManagementWindow::openAccount);
    QPushButton *quit = addPushButton(top, topRow, "Button10", QStringLiteral("退出"));
    layout->addWidget(top);
    connect(all, &QPushButton::clicked, this, &PartnerManagementWindow::listAll);
    connect(list, &QPushButton::clicked, this, &PartnerManagementWindow::openPartnerList);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);

    // Pop-up panel of the search.
    const auto find = [&db = context.db(), kind](const QString &text) {
        QList<QVariantList> rows;
        for (const PartnerRow &r : Partners(db, kind).pick(text))
            rows << QVariantList{r.id, r.name, r.contact, r.phone, r.address};
        return rows;
    };
    m_popup = new SearchPopup(m_search,
                              {GridColumn("id", "编号", 50), GridColumn("name", t.noun + QStringLiteral("名称"), 160),
                               GridColumn("lxr", "联系人", 80), GridColumn("lxdh", "联系电话", 100),
                               GridColumn("lxdz", "联系地址", 180)},
                              {"id", "name", "lxr", "lxdh", "lxdz"}, find, QStringLiteral("退出"), this);
    layout->addWidget(m_popup);
    // Choosing a pop-up row reads its id column and passes it to choosePartner.
    connect(m_popup, &SearchPopup::chosen, this,
            [this](int row) { choosePartner(m_popup->model()->integer(row, "id")); });

    // The card.
    auto *card = new QGroupBox(t.cardGroup, this);
    auto *cardGrid = new QGridLayout(card);
    m_name = namedLabel(card, "Label3");
    m_contact = namedLabel(card, "Label5");
    m_address = namedLabel(card, "Label7");
    m_phone = namedLabel(card, "Label9");
    m_due = namedLabel(card, "Label11");
    m_paid = namedLabel(card, "Label13");
    m_differenceCaption = namedLabel(card, "Label19", QStringLiteral("相差金额："));
    m_difference = namedLabel(card, "Label20");
    cardGrid->addWidget(new QLabel(t.noun + QStringLiteral("名称："), card), 0, 0);
    cardGrid->addWidget(m_name, 0, 1);
    cardGrid->addWidget(new QLabel(QStringLiteral("联 系 人："), card), 0, 2);
    cardGrid->addWidget(m_contact, 0, 3);
    cardGrid->addWidget(new QLabel(t.addressCaption, card), 1, 0);
    cardGrid->addWidget(m_address, 1, 1);
    cardGrid->addWidget(new QLabel(QStringLiteral("联系电话："), card), 1, 2);
    cardGrid->addWidget(m_phone, 1, 3);
    cardGrid->addWidget(new QLabel(t.dueCaption, card), 2, 0);
    cardGrid->addWidget(m_due, 2, 1);
    cardGrid->addWidget(new QLabel(t.paidCaption, card), 2, 2);
    cardGrid->addWidget(m_paid, 2, 3);
    cardGrid->addWidget(m_differenceCaption, 3, 0);
    cardGrid->addWidget(m_difference, 3, 1);
    m_accountLink = new QToolButton(card);
    m_accountLink->setObjectName(QStringLiteral("SpeedButton1"));
    m_accountLink->setText(QStringLiteral("查看帐务情况"));
    connect(m_accountLink, &QToolButton::clicked, this, &PartnerManagementWindow::openAccount);
    // The link stays hidden until choosePartner shows it, so the account can only be opened for a
    // chosen partner.
    m_accountLink->hide();
    cardGrid->addWidget(m_accountLink, 3, 3);
    layout->addWidget(card);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(m_tabs, 1);

    // Documents and their lines.
    auto *supply = new QWidget(m_tabs);
    auto *supplyLayout = new QVBoxLayout(supply);
    auto *docsGroup = new QGroupBox(t.documentsGroup, supply);
    new QVBoxLayout(docsGroup); // the documents grid goes into it
    m_documentsModel = new QueryModel(this);
    // The grid counts documents in its footer and sums both amount columns. Its callbacks reprint
    // the current document and show the lines of a row.
    m_documents = addDocumentsGrid(
        docsGroup,
        {GridColumn("id", "单据号", 130).count("记录数：#"), GridColumn("ckmc", "仓库名称", 90),
         GridColumn("yfje", t.due, 90).amount().sum(), GridColumn("sfje", t.paid, 90).amount().sum(),
         GridColumn("ygmc", "经办人", 70), GridColumn("lx", "单据类型", 80)},
        m_documentsModel, "N1", [this] { showDocument(); }, [this](int row) { showLines(row); });
    // Documents take three parts of the height and their lines take two.
    supplyLayout->addWidget(docsGroup, 3);
    m_lines = new DocumentLinesGroup(supply);
    supplyLayout->addWidget(m_lines, 2);
    m_tabs->addTab(supply, t.supplyTab);

    // Remark and contact log.
    auto *notes = new QWidget(m_tabs);
    auto *notesLayout = new QVBoxLayout(notes);
    // The remark is capped at the partner table's remark size, and its button saves through
    // saveRemark.
    m_remark = addRemarkGroup(notes, notesLayout, Partners(context.db(), kind).fields().remark, "Button4",
                              [this] { saveRemark(); });
    auto *logGroup = new QGroupBox(QStringLiteral("联系记录"), notes);
    auto *logLayout = new QVBoxLayout(logGroup);
    m_contacts = new DataGrid(logGroup);
    m_contacts->setObjectName(QStringLiteral("dxDBGrid4"));
    m_contactsModel = new QueryModel(this);
    m_contacts->setColumns({GridColumn("rq", "联系时间", 90), GridColumn("nr", "联系内容", 360),
                            GridColumn("ygmc", "经办人", 80)});
    m_contacts->setModel(m_contactsModel);
    // The log's tooltip shows the full content of the current row and is cleared when no row is
    // current.
    connect(m_contacts, &DataGrid::currentRowChanged, this, [this](int row) {
        m_contacts->view()->setToolTip(row >= 0 ? m_contactsModel->text(row, "nr") : QString());
    });
    connect(m_contacts, &DataGrid::rowActivated, this, &PartnerManagementWindow::modifyContact);
    logLayout->addWidget(m_contacts);
    addLogButtons(logGroup, logLayout, {"Button5", "Button6", "Button7"},
                  {[this] { addContact(); }, [this] { modifyContact(); }, [this] { deleteContact(); }});
    notesLayout->addWidget(logGroup, 2);
    m_tabs->addTab(notes, QStringLiteral("备注/联系记录"));

    // Contracts.
    auto *contractsPage = new QWidget(m_tabs);
    auto *contractsLayout = new QHBoxLayout(contractsPage);
    auto *contractsGroup = new QGroupBox(QStringLiteral("合同信息"), contractsPage);
    auto *contractsGroupLayout = new QVBoxLayout(contractsGroup);
    m_contracts = new ItemListView(contractsGroup);
    m_contracts->setObjectName(QStringLiteral("ListView1"));
    m_contracts->setColumns({QStringLiteral("合同名称"), QStringLiteral("加入时间"), QStringLiteral("经办人")});
    contractsGroupLayout->addWidget(m_contracts);
    contractsLayout->addWidget(contractsGroup, 1);
    auto *side = new QVBoxLayout;
    side->addWidget(namedLabel(contractsPage, "Label14", QStringLiteral("合同管理目录")));
    m_contractName = namedLabel(contractsPage, "Label16");
    m_contractDate = namedLabel(contractsPage, "Label17");
    m_contractHandler = namedLabel(contractsPage, "Label18");
    side->addWidget(m_contractName);
    side->addWidget(m_contractDate);
    side->addWidget(m_contractHandler);
    // Clicking this link pops up the contract menu below the label, 145 pixels lower than its
    // bottom-left corner.
    auto *start = namedLabel(contractsPage, "Label21", QStringLiteral("<a href=\"menu\">点击开始</a>"));
    side->addWidget(start);
    side->addStretch();
    contractsLayout->addLayout(side);
    m_tabs->addTab(contractsPage, QStringLiteral("合同管理"));

    m_contractMenu = new QMenu(this);
    m_contractMenu->setObjectName(QStringLiteral("PopupMenu2"));
    addViewMenu(m_contractMenu, m_contracts);
    m_contractMenu->addSeparator();
    QAction *addContractAction = m_contractMenu->addAction(QStringLiteral("增加合同"));
    addContractAction->setObjectName(QStringLiteral("N8"));
    QAction *modifyContractAction = m_contractMenu->addAction(QStringLiteral("修改合同"));
    modifyContractAction->setObjectName(QStringLiteral("N9"));
    QAction *deleteContractAction = m_contractMenu->addAction(QStringLiteral("删除合同"));
    deleteContractAction->setObjectName(QStringLiteral("N10"));
    connect(addContractAction, &QAction::triggered, this, &PartnerManagementWindow::addContract);
    connect(modifyContractAction, &QAction::triggered, this, &PartnerManagementWindow::modifyContract);
    connect(deleteContractAction, &QAction::triggered, this, &PartnerManagementWindow::deleteContract);
    // Modify and delete are re-enabled each time the menu opens, and only while a contract is
    // selected.
    connect(m_contractMenu, &QMenu::aboutToShow, this, [this, modifyContractAction, deleteContractAction] {
        const bool selected = m_contracts->currentRow() >= 0;
        modifyContractAction->setEnabled(selected);
        deleteContractAction->setEnabled(selected);
    });
    connect(m_contracts, &ItemListView::contextMenuRequested, this, [this](const QPoint &pos) { m_contractMenu->popup(pos); });
    connect(start, &QLabel::linkActivated, this, [this, start] {
        m_contractMenu->popup(start->mapToGlobal(start->rect().bottomLeft() + QPoint(0, 145)));
    });
    connect(m_contracts, &ItemListView::currentChanged, this, &PartnerManagementWindow::contractSelected);
    // Activating a contract opens it by the id stored as the item's value; a negative row is
    // ignored.
    connect(m_contracts, &ItemListView::activated, this, [this](int row) {
        if (row >= 0)
            ContractActions::open(m_context, m_kind, m_contracts->value(row).toLongLong());
    });
    connect(m_contracts, &ItemListView::deletePressed, this, &PartnerManagementWindow::deleteContract);

    // The first tab is made current before tabChanged is connected, so construction does not clear
    // or load contracts.
    m_tabs->setCurrentIndex(0);
    connect(m_tabs, &QTabWidget::currentChanged, this, &PartnerManagementWindow::tabChanged);
    centreOnScreen(this);
    m_search->setFocus();
}

QString PartnerManagementWindow::noun() const
{
    return textsOf(m_kind).noun;
}

bool PartnerManagementWindow::requirePartner()
{
    // m_partnerId is 0 until a partner is chosen. In that case the operator is asked to choose one
    // and focus returns to the search box.
    if (m_partnerId != 0)
        return true;
    Messages::info(this, QStringLiteral("请先选择") + noun() + QStringLiteral("！"));
    m_search->setFocus();
    return false;
}

void PartnerManagementWindow::search(const QString &text)
{
    m_popup->search(text);
}

void PartnerManagementWindow::listAll()
{
    m_popup->listAll();
}

void PartnerManagementWindow::choosePartner(qint64 id)
{
    // The busy cursor lasts for the whole call. An unknown id returns without any change and
    // without a message.
    try {
        BusyCursor busy;
        Partners partners(m_context.db(), m_kind);
        const auto row = partners.find(id);
        if (!row)
            return;
        m_tabs->setCurrentIndex(0);
        m_name->setText(row->name);
        m_contact->setText(row->contact);
        m_phone->setText(row->phone);
        m_address->setText(row->address);
        // m_partnerId is set only after the account figures have been read.
        const PartnerAccount account = partners.managementAccount(id);
        m_due->setText(yuanText(account.due));
        m_paid->setText(yuanText(account.paid));
        // A difference of zero or more is captioned 未付金额. A negative one takes the kind's caption
        // and shows a positive amount: -200 appears as 200 under 我方预支 for a supplier and under
        // 客户预存 for a customer.
        if (account.difference() >= Money()) {
            m_differenceCaption->setText(QStringLiteral("未付金额"));
            m_difference->setText(yuanText(account.difference()));
        } else {
            m_differenceCaption->setText(textsOf(m_kind).ahead);
            m_difference->setText(yuanText(-account.difference()));
        }
        m_partnerId = id;
        m_remark->setPlainText(row->remark);
        // The old lines are cleared because the documents about to load belong to the new partner.
        m_lines->clear();
        Database &db = m_context.db();
        const PartnerKind kind = m_kind;
        // The loader holds copies of kind and id, and the database by reference.
        m_documentsModel->load([&db, kind, id] { return PartnerDocuments::list(db, kind, id); });
        loadContacts();
        m_accountLink->show();
        // The pop-up closes and the search text is selected, so typing starts a new search at
        // once.
        m_popup->dismiss();
        m_search->setFocus();
        m_search->selectAll();
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

void PartnerManagementWindow::openAccount()
{
    // Without a chosen partner the account window is not opened.
    if (m_partnerId == 0)
        return;
    RunningAccountRequest request;
    request.kind = m_kind;
    request.mode = RunningAccountRequest::Mode::ByName;
    request.partnerId = m_partnerId;
    request.partnerName = m_name->text();
    // The running account opens by this partner's id and name. Afterwards the documents reload
    // with the opening row marked AsPaid, and the contacts reload.
    openRunningAccount(this, m_context, request);
    try {
        Database &db = m_context.db();
        const PartnerKind kind = m_kind;
        const qint64 id = m_partnerId;
        m_lines->clear();
        m_documentsModel->load([&db, kind, id] {
            return PartnerDocuments::list(db, kind, id, PartnerDocuments::OpeningRow::AsPaid);
        });
        loadContacts();
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

void PartnerManagementWindow::showLines(int row)
{
    // A negative row gives an empty number, which is still passed on so the lines group can show
    // nothing.
    const QString number = row >= 0 ? m_documentsModel->text(row, "id") : QString();
    Database &db = m_context.db();
    const PartnerKind kind = m_kind;
    std::function<QSqlQuery()> load;
    // A loader is given only when hasLines is true for this kind and number; otherwise showLines
    // gets an empty std::function.
    if (PartnerDocuments::hasLines(kind, number))
        load = [&db, kind, number] { return PartnerDocuments::lines(db, kind, number); };
    m_lines->showLines(number, load);
}

void PartnerManagementWindow::showDocument()
{
    const int row = m_documents->currentSourceRow();
    // No current document, either because no partner is chosen or because the list is empty, gives
    // one message for both cases.
    if (row < 0) {
        Messages::info(this, QStringLiteral("请先选择供货商或记录为空！"));
        m_search->setFocus();
        return;
    }
    const QString number = m_documentsModel->text(row, "id");
    // Goods documents print the partner shown here and the row's amounts; a
    // voucher prints its own amount, read by its number.
    ReprintForm form;
    // The handler always comes from the row. The partner name and amounts are filled in only for
    // documents with lines.
    form.handlerName = m_documentsModel->text(row, "ygmc");
    if (PartnerDocuments::hasLines(m_kind, number)) {
        form.partnerName = m_name->text();
        form.payable = m_documentsModel->money(row, "yfje");
        form.paid = m_documentsModel->money(row, "sfje");
    }
    ReportPreview::previewBuilt(this, [&]() -> std::optional<report::Report> {
        return DocumentReprint::build(m_context.db(), m_context.folder(), number, form);
    });
}

void PartnerManagementWindow::saveRemark()
{
    // The remark is saved only for a chosen partner, and success is confirmed with a message.
    if (!requirePartner())
        return;
    try {
        Partners(m_context.db(), m_kind).saveRemark(m_partnerId, m_remark->toPlainText());
        Messages::info(this, QStringLiteral("保存成功！"));
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

void PartnerManagementWindow::loadContacts()
{
    // Reloads the whole log of the current partner. The keys match the grid columns, and id is
    // kept for modify and delete.
    QList<QVariantList> rows;
    for (const ContactEntry &e : ContactLog(m_context.db(), m_kind).entries(m_partnerId))
        rows << QVariantList{e.id, e.date, e.text, e.handlerName};
    m_contactsModel->setRows({"id", "rq", "nr", "ygmc"}, rows);
}

void PartnerManagementWindow::addContact()
{
    // A new entry is written only after the dialog is accepted, and the log is then reloaded.
    if (!requirePartner())
        return;
    ContactDialog dialog(m_context, m_kind, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        ContactLog(m_context.db(), m_kind).add(m_partnerId, dialog.input());
        loadContacts();
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

void PartnerManagementWindow::modifyContact()
{
    if (!requirePartner())
        return;
    // Does nothing without a current log row. The dialog is prefilled from the row's date, content
    // and handler.
    const int row = m_contacts->currentSourceRow();
    if (row < 0)
        return;
    const qint64 id = m_contactsModel->integer(row, "id");
    ContactDialog dialog(m_context, m_kind, this);
    dialog.setEntry({id, m_contactsModel->text(row, "rq"), m_contactsModel->text(row, "nr"), 0,
                     m_contactsModel->text(row, "ygmc")});
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        // After saving, the log reloads and the edited entry is selected again by its id, since
        // its position may have changed.
        ContactLog(m_context.db(), m_kind).modify(id, dialog.input());
        loadContacts();
        m_contacts->selectSourceRow(m_contactsModel->findRow("id", id));
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

void PartnerManagementWindow::deleteContact()
{
    if (!requirePartner())
        return;
    const int row = m_contacts->currentSourceRow();
    if (row < 0)
        return;
    // Deletion asks for confirmation first, then removes the entry by the row's id and reloads.
    if (!Messages::question(this, QStringLiteral("是否要删除该联系记录信息?")))
        return;
    try {
        ContactLog(m_context.db(), m_kind).remove(m_contactsModel->integer(row, "id"));
        loadContacts();
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

void PartnerManagementWindow::tabChanged(int index)
{
    // Every tab switch clears the contract list and its side labels. Only the contracts tab, index
    // 2, is refilled, and only when a partner is chosen.
    m_contractName->clear();
    m_contractDate->clear();
    m_contractHandler->clear();
    m_contracts->clear();
    if (index == 2 && m_partnerId != 0)
        loadContracts();
}

void PartnerManagementWindow::loadContracts()
{
    // Signals are blocked so that filling the list does not fire currentChanged into
    // contractSelected.
    const QSignalBlocker quiet(m_contracts);
    m_contracts->clear();
    try {
        for (const ContractRow &c : PartnerContracts::of(m_context.db(), m_context.folder(), m_kind).ofPartner(m_partnerId))
            m_contracts->addItem(c.name, {c.date, c.handlerName}, c.id);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

void PartnerManagementWindow::contractSelected(int row)
{
    // No selection leaves the side labels as they are. Columns 0, 1 and 2 hold the name, date and
    // handler.
    if (row < 0)
        return;
    m_contractName->setText(m_contracts->text(row, 0));
    m_contractDate->setText(QStringLiteral("加入时间：") + m_contracts->text(row, 1));
    m_contractHandler->setText(QStringLiteral("经办人：") + m_contracts->text(row, 2));
}

void PartnerManagementWindow::addContract()
{
    // The returned contract is appended to the list with signals blocked, so the side labels are
    // not changed.
    if (!requirePartner())
        return;
    if (const auto row = ContractActions::add(this, m_context, m_kind, m_partnerId)) {
        const QSignalBlocker quiet(m_contracts);
        m_contracts->addItem(row->name, {row->date, row->handlerName}, row->id);
    }
}

void PartnerManagementWindow::modifyContract()
{
    const int item = m_contracts->currentRow();
    // Without a partner or a selected contract this returns without a message. Otherwise the item
    // is updated in place and the side labels are refreshed.
    if (m_partnerId == 0 || item < 0)
        return;
    if (const auto row = ContractActions::modify(this, m_context, m_kind, m_contracts->value(item).toLongLong())) {
        m_contracts->setText(item, 0, row->name);
        m_contracts->setText(item, 1, row->date);
        m_contracts->setText(item, 2, row->handlerName);
        contractSelected(item);
    }
}

void PartnerManagementWindow::deleteContract()
{
    const int item = m_contracts->currentRow();
    // requirePartner runs first and shows its message when no partner is chosen. The item is
    // removed from the list only when ContractActions::remove reports success.
    if (!requirePartner() || item < 0)
        return;
    if (ContractActions::remove(this, m_context, m_kind, m_contracts->value(item).toLongLong()))
        m_contracts->removeItem(item);
}

void PartnerManagementWindow::openPartnerList()
{
    // The partner list opens only when ensureRight confirms the operator's right for this kind,
    // qtcz_ghsxx or qtcz_khxx.
    if (m_kind == PartnerKind::Supplier) {
        if (ensureRight(this, m_context, Rights::qtcz_ghsxx))
            openSupplierList(this, m_context);
    } else if (ensureRight(this, m_context, Rights::qtcz_khxx)) {
        openCustomerList(this, m_context);
    }
}

} // namespace lcjxc
