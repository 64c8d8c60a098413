#include "receiptwindow.h"

#include "app/common/choicefield.h"
#include "app/common/datagrid.h"
#include "app/common/dateedit.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/numberedit.h"
#include "app/common/popupnotice.h"
#include "app/common/querymodel.h"
#include "app/common/reportpreview.h"
#include "app/common/rightscheck.h"
#include "app/common/shortcuts.h"
#include "app/masterdata/goodsdialog.h"
#include "app/documents/goodsitemdialog.h"
#include "app/masterdata/partnerdetails.h"
#include "app/masterdata/partnerdialog.h"
#include "app/masterdata/partnermodel.h"
#include "app/purchase/differencedialog.h"
#include "app/purchase/itempicker.h"
#include "engine/accounts/cashjournal.h"
#include "engine/accounts/partners.h"
#include "engine/masterdata/warehouses.h"
#include "engine/purchase/purchasepicker.h"
#include "engine/purchase/receiptlines.h"
#include "engine/purchase/receiptprint.h"
#include "engine/purchase/receiptsave.h"
#include "engine/shell/context.h"
#include "engine/documents/numbering.h"
#include "engine/stock/itementry.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/pendinglines.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

const QString DeleteQuestion = QStringLiteral("是否要删除该商品信息?");
const QString CloseQuestion = QStringLiteral("当前单据还未保存是否保存?");
const QString NewSupplierQuestion = QStringLiteral("供货商不存在,是否新增该供货商?");
const QString HandlerSection = QStringLiteral("cgjh");

QLabel *caption(const QString &text, QWidget *parent, const char *name = nullptr)
{
    auto *l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}

QPushButton *button(const char *name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QString yuan(Money amount) { return amount.toString(2) + QStringLiteral("元"); }

} // namespace

PurchaseReceiptWindow::PurchaseReceiptWindow(Context &context, QWidget *parent)
    : QDialog(parent), m_context(context), m_account(CashJournal::CashAccount)
{
    setObjectName(QStringLiteral("Fcgjh"));
    setWindowTitle(QStringLiteral("采购进货"));
    buildWindow();
    buildSupplierPanel();
    buildAccountChooser();
    connectKeys();
    setLineButtonsShown(false);
    m_strip->hide();
    connect(qApp, &QApplication::focusChanged, this, &PurchaseReceiptWindow::onFocusChanged);
}

PurchaseReceiptWindow::~PurchaseReceiptWindow()
{
    // Children losing the focus while they go must not reach this window.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void PurchaseReceiptWindow::buildWindow()
{
    auto *title = caption(QStringLiteral("采购进货"), this, "Label1");
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    title->setFont(big);
    m_numberLabel = caption(QString(), this, "Label5");

    // Header.
    m_supplierCaption = caption(QStringLiteral("供货商："), this, "Label2");
    m_supplierCaption->setCursor(Qt::PointingHandCursor);
    m_supplierCaption->installEventFilter(this);
    m_supplier = new QLineEdit(this);
    m_supplier->setObjectName(QStringLiteral("Edit2"));
    m_supplier->setToolTip(QStringLiteral("输入编号,名称,拼音简码,联系人,联系电话,联系地址查询"));
    m_allSuppliers = new QToolButton(this);
    m_allSuppliers->setObjectName(QStringLiteral("SpeedButton5"));
    m_allSuppliers->setText(QStringLiteral("…"));
    m_allSuppliers->setFocusPolicy(Qt::NoFocus);
    m_warehouse = new ChoiceField(ChoiceField::List, this);
    m_warehouse->setObjectName(QStringLiteral("Edit3"));
    m_warehouse->comboBox()->setObjectName(QStringLiteral("ComboBox2"));
    m_dateField = new ChoiceField(ChoiceField::Date, this);
    m_dateField->setObjectName(QStringLiteral("Edit4"));
    m_dateField->datePicker()->setObjectName(QStringLiteral("DateTimePicker1"));
    m_dateField->flatEdit()->setReadOnly(true);

    auto *header = new QGridLayout;
    header->addWidget(m_supplierCaption, 0, 0);
    auto *supplierRow = new QHBoxLayout;
    supplierRow->setSpacing(0);
    supplierRow->addWidget(m_supplier, 1);
    supplierRow->addWidget(m_allSuppliers);
    header->addLayout(supplierRow, 0, 1);
    header->addWidget(caption(QStringLiteral("收货仓库："), this, "Label3"), 0, 2);
    header->addWidget(m_warehouse, 0, 3);
    header->addWidget(caption(QStringLiteral("收货日期："), this, "Label4"), 0, 4);
    header->addWidget(m_dateField, 0, 5);
    header->setColumnStretch(1, 3);
    header->setColumnStretch(3, 2);
    header->setColumnStretch(5, 2);

    // Supplier account strip.
    m_strip = new QFrame(this);
    m_strip->setObjectName(QStringLiteral("Panel4"));
    m_strip->setFrameShape(QFrame::StyledPanel);
    m_due = caption(QString(), m_strip, "Label21");
    m_paidSoFar = caption(QString(), m_strip, "Label22");
    m_open = caption(QString(), m_strip, "Label23");
    m_details = button("SpeedButton10", QStringLiteral("详细信息"), m_strip);
    auto *strip = new QHBoxLayout(m_strip);
    strip->setContentsMargins(6, 2, 6, 2);
    strip->addWidget(caption(QStringLiteral("供货商帐目"), m_strip, "Label20"));
    strip->addSpacing(12);
    strip->addWidget(m_due);
    strip->addWidget(m_paidSoFar);
    strip->addWidget(m_open);
    strip->addStretch();
    strip->addWidget(m_details);

    // Buttons over the lines.
    m_pickButton = button("SpeedButton1", QStringLiteral("老商品添加(F2)"), this);
    m_pickButton->setToolTip(QStringLiteral("添加库存中已有的商品"));
    m_newGoodsButton = button("SpeedButton2", QStringLiteral("新商品添加(F9)"), this);
    m_newGoodsButton->setToolTip(QStringLiteral("添加库存中没有的商品"));
    m_editButton = button("SpeedButton3", QStringLiteral("修改商品(F3)"), this);
    m_deleteButton = button("SpeedButton4", QStringLiteral("删除商品(F4)"), this);
    m_printButton = button("SpeedButton6", QStringLiteral("打印单据(F8)"), this);
    auto *bar = new QHBoxLayout;
    for (QPushButton *b : {m_pickButton, m_newGoodsButton, m_editButton, m_deleteButton, m_printButton})
        bar->addWidget(b);
    bar->addStretch();

    // Lines.
    m_lines = new QueryModel(this);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setColumns({
        GridColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 160).count(QStringLiteral("共#种商品")),
        GridColumn(QStringLiteral("dw"), QStringLiteral("单位"), 50),
        GridColumn(QStringLiteral("ggxh"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("ys"), QStringLiteral("颜色"), 50),
        GridColumn(QStringLiteral("dj"), QStringLiteral("单价"), 70).amount(),
        GridColumn(QStringLiteral("sl"), QStringLiteral("数量"), 60).quantity().sum(),
        GridColumn(QStringLiteral("zje"), QStringLiteral("总金额"), 90).amount().sum(),
    });
    m_grid->setModel(m_lines);
    m_grid->rememberWidths(&m_context.ini());

    // Footer.
    m_payable = new MoneyEdit(this);
    m_payable->setObjectName(QStringLiteral("dxCurrencyEdit1"));
    m_payable->setDisplayPattern(QStringLiteral("￥,0.00"));
    m_payable->setReadOnly(true);
    m_paid = new MoneyEdit(this);
    m_paid->setObjectName(QStringLiteral("dxCurrencyEdit2"));
    m_paid->setDisplayPattern(QStringLiteral("￥,0.00"));
    m_paid->installEventFilter(this);
    m_handler = new ChoiceField(ChoiceField::List, this);
    m_handler->setObjectName(QStringLiteral("Edit5"));
    m_handler->comboBox()->setObjectName(QStringLiteral("ComboBox3"));
    m_supplierNumberCaption = caption(QStringLiteral("原始单号："), this, "Label18");
    m_supplierNumber = new QLineEdit(this);
    m_supplierNumber->setObjectName(QStringLiteral("Edit6"));
    m_remark = new QLineEdit(this);
    m_remark->setObjectName(QStringLiteral("Edit7"));
    m_save = button("Button1", QStringLiteral("保存(F5)"), this);
    m_leave = button("Button2", QStringLiteral("退出(F6)"), this);

    auto *footer = new QGridLayout;
    footer->addWidget(caption(QStringLiteral("应付金额："), this, "Label14"), 0, 0);
    footer->addWidget(m_payable, 0, 1);
    footer->addWidget(caption(QStringLiteral("实付金额："), this, "Label15"), 0, 2);
    footer->addWidget(m_paid, 0, 3);
    footer->addWidget(caption(QStringLiteral("经办人："), this, "Label16"), 0, 4);
    footer->addWidget(m_handler, 0, 5);
    footer->addWidget(m_supplierNumberCaption, 1, 0);
    footer->addWidget(m_supplierNumber, 1, 1);
    footer->addWidget(caption(QStringLiteral("备    注："), this, "Label17"), 1, 2);
    footer->addWidget(m_remark, 1, 3, 1, 3);
    auto *saveRow = new QHBoxLayout;
    saveRow->addStretch();
    saveRow->addWidget(m_save);
    saveRow->addWidget(m_leave);
    footer->addLayout(saveRow, 2, 0, 1, 6);

    auto *top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(title);
    top->addStretch();
    auto *numberRow = new QHBoxLayout;
    numberRow->addStretch();
    numberRow->addWidget(caption(QStringLiteral("单号："), this, "Label6"));
    numberRow->addWidget(m_numberLabel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(numberRow);
    layout->addLayout(header);
    layout->addWidget(m_strip);
    layout->addLayout(bar);
    layout->addWidget(m_grid, 1);
    layout->addLayout(footer);
    resize(820, 560);

    // Menus.
    m_printMenu = new QMenu(this);
    m_printMenu->setObjectName(QStringLiteral("PopupMenu2"));
    QAction *print = m_printMenu->addAction(QStringLiteral("打印单据"));
    print->setObjectName(QStringLiteral("N21"));
    QAction *preview = m_printMenu->addAction(QStringLiteral("预览单据"));
    preview->setObjectName(QStringLiteral("N22"));
    connect(print, &QAction::triggered, this, &PurchaseReceiptWindow::printReceipt);
    connect(preview, &QAction::triggered, this, &PurchaseReceiptWindow::previewReceipt);

    // The supplier menu: the running account and the purchase and return
    // queries come with their own windows; until then they stay disabled.
    m_supplierMenu = new QMenu(this);
    m_supplierMenu->setObjectName(QStringLiteral("PopupMenu3"));
    QAction *details = m_supplierMenu->addAction(QStringLiteral("供货商详细信息"));
    details->setObjectName(QStringLiteral("N31"));
    QAction *account = m_supplierMenu->addAction(QStringLiteral("供货商往来帐务"));
    account->setObjectName(QStringLiteral("N32"));
    account->setEnabled(false);
    QAction *receipts = m_supplierMenu->addAction(QStringLiteral("进货信息查询"));
    receipts->setObjectName(QStringLiteral("N33"));
    receipts->setEnabled(false);
    QAction *returns = m_supplierMenu->addAction(QStringLiteral("退货信息查询"));
    returns->setObjectName(QStringLiteral("N34"));
    returns->setEnabled(false);
    connect(details, &QAction::triggered, this, &PurchaseReceiptWindow::supplierDetails);
    connect(m_details, &QPushButton::clicked, this, [this] {
        m_supplierMenu->popup(m_details->mapToGlobal(QPoint(0, m_details->height())));
    });

    m_gridMenu = new QMenu(this);
    m_gridMenu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *add = m_gridMenu->addAction(QStringLiteral("增加商品"));
    add->setObjectName(QStringLiteral("N1"));
    QAction *edit = m_gridMenu->addAction(QStringLiteral("修改商品"));
    edit->setObjectName(QStringLiteral("N2"));
    QAction *remove = m_gridMenu->addAction(QStringLiteral("删除商品"));
    remove->setObjectName(QStringLiteral("N3"));
    QMenu *printSub = m_gridMenu->addMenu(QStringLiteral("打印单据"));
    printSub->menuAction()->setObjectName(QStringLiteral("N4"));
    printSub->addAction(QStringLiteral("打印单据"), this, &PurchaseReceiptWindow::printReceipt)->setObjectName(QStringLiteral("N5"));
    printSub->addAction(QStringLiteral("预览单据"), this, &PurchaseReceiptWindow::previewReceipt)->setObjectName(QStringLiteral("N6"));
    QMenu *supplierSub = m_gridMenu->addMenu(QStringLiteral("供货商信息"));
    supplierSub->menuAction()->setObjectName(QStringLiteral("N7"));
    supplierSub->addAction(QStringLiteral("供货商详细信息"), this, &PurchaseReceiptWindow::supplierDetails)
        ->setObjectName(QStringLiteral("N8"));
    QAction *gridAccount = supplierSub->addAction(QStringLiteral("供货商往来帐务"));
    gridAccount->setObjectName(QStringLiteral("N9"));
    gridAccount->setEnabled(false);
    connect(add, &QAction::triggered, this, &PurchaseReceiptWindow::openPicker);
    connect(edit, &QAction::triggered, this, &PurchaseReceiptWindow::editLine);
    connect(remove, &QAction::triggered, this, &PurchaseReceiptWindow::deleteLine);
    connect(m_gridMenu, &QMenu::aboutToShow, this, [this, edit, remove, printSub, supplierSub] {
        edit->setEnabled(m_editButton->isVisible());
        remove->setEnabled(m_deleteButton->isVisible());
        printSub->menuAction()->setEnabled(m_printButton->isVisible());
        supplierSub->menuAction()->setEnabled(m_strip->isVisible());
    });
    m_grid->setContextMenu(m_gridMenu);

    connect(m_pickButton, &QPushButton::clicked, this, &PurchaseReceiptWindow::openPicker);
    connect(m_newGoodsButton, &QPushButton::clicked, this, &PurchaseReceiptWindow::addNewGoods);
    connect(m_editButton, &QPushButton::clicked, this, &PurchaseReceiptWindow::editLine);
    connect(m_deleteButton, &QPushButton::clicked, this, &PurchaseReceiptWindow::deleteLine);
    connect(m_printButton, &QPushButton::clicked, this, &PurchaseReceiptWindow::showPrintMenu);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_leave, &QPushButton::clicked, this, &PurchaseReceiptWindow::close);
    connect(m_grid, &DataGrid::doubleClicked, this, [this](int row) {
        if (m_lines->rowCount() == 0)
            openPicker();
        else if (row >= 0)
            editLine();
    });
    connect(m_payable, &NumberEdit::valueChanged, this, [this](Money v) { m_paid->setValue(v); });
    connect(m_supplier, &QLineEdit::textEdited, this, &PurchaseReceiptWindow::searchSuppliers);
    m_supplier->installEventFilter(this);
    connect(m_allSuppliers, &QToolButton::clicked, this, &PurchaseReceiptWindow::listAllSuppliers);
    connect(m_dateField, &ChoiceField::dateChosen, this, &PurchaseReceiptWindow::changeDate);
    connect(m_handler, &ChoiceField::chosen, this, &PurchaseReceiptWindow::chooseHandler);
    connect(m_handler, &ChoiceField::editingStarted, this, &PurchaseReceiptWindow::hideAccountChooser);
}

void PurchaseReceiptWindow::buildSupplierPanel()
{
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("Panel3"));
    m_panel->setFrameShape(QFrame::Box);
    m_panel->setAutoFillBackground(true);
    m_suppliers = new QueryModel(this);
    m_panelGrid = new DataGrid(m_panel);
    m_panelGrid->setObjectName(QStringLiteral("dxDBGrid1"));
    m_panelGrid->setColumns({
        GridColumn(QStringLiteral("id"), QStringLiteral("编号"), 50),
        GridColumn(QStringLiteral("ghsmc"), QStringLiteral("供货商名称"), 160),
        GridColumn(QStringLiteral("lxr"), QStringLiteral("联系人"), 70),
        GridColumn(QStringLiteral("lxdh"), QStringLiteral("联系电话"), 100),
        GridColumn(QStringLiteral("lxdz"), QStringLiteral("联系地址"), 160),
    });
    m_panelGrid->setFooterVisible(false);
    m_panelGrid->setModel(m_suppliers);
    m_panelSearch = new QLineEdit(m_panel);
    m_panelSearch->setObjectName(QStringLiteral("Edit1"));
    m_panelSearch->installEventFilter(this);
    QPushButton *take = button("Button3", QStringLiteral("确定(F5)"), m_panel);
    QPushButton *leave = button("Button4", QStringLiteral("退出(F4)"), m_panel);
    QPushButton *add = button("Button5", QStringLiteral("新增供货商(F8)"), m_panel);
    QPushButton *modify = button("Button6", QStringLiteral("修改(F9)"), m_panel);

    auto *layout = new QVBoxLayout(m_panel);
    layout->addWidget(m_panelGrid, 1);
    auto *row = new QHBoxLayout;
    row->addWidget(caption(QStringLiteral("查找供货商(F2)："), m_panel, "Label30"));
    row->addWidget(m_panelSearch, 1);
    row->addWidget(add);
    row->addWidget(modify);
    row->addWidget(take);
    row->addWidget(leave);
    layout->addLayout(row);
    m_panel->hide();

    connect(m_panelSearch, &QLineEdit::textEdited, this, [this](const QString &text) {
        Partners partners(m_context.db(), PartnerKind::Supplier);
        fillPartnerModel(m_suppliers, PartnerKind::Supplier, partners.pick(text));
    });
    connect(m_panelGrid, &DataGrid::rowActivated, this, [this](int) { takeSupplier(); });
    connect(take, &QPushButton::clicked, this, &PurchaseReceiptWindow::takeSupplier);
    connect(leave, &QPushButton::clicked, this, &PurchaseReceiptWindow::hideSupplierPanel);
    connect(add, &QPushButton::clicked, this, &PurchaseReceiptWindow::newSupplier);
    connect(modify, &QPushButton::clicked, this, &PurchaseReceiptWindow::modifySupplier);
}

void PurchaseReceiptWindow::buildAccountChooser()
{
    m_chooser = new QFrame(this);
    m_chooser->setObjectName(QStringLiteral("Panel5"));
    m_chooser->setFrameShape(QFrame::Box);
    m_chooser->setAutoFillBackground(true);
    m_accounts = new QComboBox(m_chooser);
    m_accounts->setObjectName(QStringLiteral("ComboBox1"));
    auto *x = new QToolButton(m_chooser);
    x->setObjectName(QStringLiteral("SpeedButton11"));
    x->setText(QStringLiteral("X"));
    QPushButton *ok = button("Button7", QStringLiteral("确定"), m_chooser);
    QPushButton *cancel = button("Button8", QStringLiteral("取消"), m_chooser);
    // Reached with the keyboard only.
    ok->setFixedSize(1, 1);
    cancel->setFixedSize(1, 1);
    auto *layout = new QHBoxLayout(m_chooser);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(caption(QStringLiteral("同时请选择付款帐户"), m_chooser, "Label31"));
    layout->addWidget(m_accounts, 1);
    layout->addWidget(x);
    layout->addWidget(ok);
    layout->addWidget(cancel);
    m_chooser->hide();

    connect(m_accounts, &QComboBox::activated, this, [this](int) { m_account = m_accounts->currentText(); });
    connect(ok, &QPushButton::clicked, this, &PurchaseReceiptWindow::takeAccount);
    connect(cancel, &QPushButton::clicked, this, &PurchaseReceiptWindow::hideAccountChooser);
    connect(x, &QToolButton::clicked, this, &PurchaseReceiptWindow::hideAccountChooser);
}

void PurchaseReceiptWindow::connectKeys()
{
    addShortcut(this, Qt::Key_F2, this, &PurchaseReceiptWindow::openPicker);
    addShortcut(this, Qt::Key_F3, this, &PurchaseReceiptWindow::editLine);
    addShortcut(this, Qt::Key_F4, [this] {
        if (isSupplierPanelShown())
            hideSupplierPanel();
        else
            deleteLine();
    });
    addShortcut(this, Qt::Key_F5, [this] {
        if (isSupplierPanelShown())
            takeSupplier();
        else
            save();
    });
    addShortcut(this, Qt::Key_F6, [this] { close(); });
    addShortcut(this, Qt::Key_F8, [this] {
        if (isSupplierPanelShown())
            newSupplier();
        else
            showPrintMenu();
    });
    addShortcut(this, Qt::Key_F9, [this] {
        if (isSupplierPanelShown())
            modifySupplier();
        else
            addNewGoods();
    });

    auto *enter = new EnterMovesFocus(this);
    enter->exclude(m_supplier);
    enter->exclude(m_panelSearch);
    enter->setNext(m_warehouse, m_dateField);
    enter->setAction(m_dateField, [this] {
        if (lineCount() == 0)
            openPicker();
        else
            focusPaid();
    });
    enter->setNext(m_payable, m_paid);
    enter->setAction(m_paid, [this] {
        if (m_chooser->isVisible())
            m_accounts->setFocus(Qt::OtherFocusReason);
        else
            m_handler->setFocus(Qt::OtherFocusReason);
    });
    enter->setAction(m_accounts, [this] {
        m_account = m_accounts->currentText();
        m_handler->setFocus(Qt::OtherFocusReason);
    });
    enter->setAction(m_handler, [this] {
        if (m_supplierNumber->isVisible())
            m_supplierNumber->setFocus(Qt::OtherFocusReason);
        else
            m_remark->setFocus(Qt::OtherFocusReason);
    });
    enter->setNext(m_supplierNumber, m_remark);
    enter->setAction(m_remark, [this] { save(); });
}

void PurchaseReceiptWindow::prepare()
{
    Database &db = m_context.db();
    const QDate today = QDate::currentDate();
    m_number = DocumentNumbering::next(m_context.db(), NumberKind::CJ, today, m_context.session().czyCode);
    m_numberLabel->setText(m_number);

    Partners suppliers(db, PartnerKind::Supplier);
    if (const auto general = suppliers.defaultPartner())
        setSupplier(general->id, general->name);
    else
        setSupplier(0, QString());

    QList<ChoiceField::Choice> warehouses;
    for (const Warehouse &w : Warehouses::all(db))
        warehouses.append({w.ckmc, w.id});
    m_warehouse->setChoices(warehouses);
    if (const auto w = Warehouses::defaultWarehouse(db))
        m_warehouse->setCurrent(w->ckmc, w->id);

    QList<ChoiceField::Choice> staff;
    for (const ReceiptDefaults::Choice &c : ReceiptDefaults::handlers(db))
        staff.append({c.name, c.id});
    m_handler->setChoices(staff);

    m_date = today;
    m_dateField->setDate(today);
    m_ownLines = ReceiptLines::ids(db, m_context.session().czyName, m_number);
    reloadLines();
    // Lines left under the number from an earlier visit count in the payable.
    setPayable(linesTotal());

    const QVariant remembered = m_context.ini().value(HandlerSection + QStringLiteral("/jbr_id"));
    if (remembered.isValid() && !remembered.toString().isEmpty()) {
        if (const auto h = ReceiptDefaults::handler(db, remembered.toLongLong()))
            m_handler->setCurrent(h->name, h->id);
    }

    m_asksSupplierNumber = ReceiptDefaults::asksSupplierNumber(db);
    m_supplierNumberCaption->setVisible(m_asksSupplierNumber);
    m_supplierNumber->setVisible(m_asksSupplierNumber);
}

int PurchaseReceiptWindow::warehouseId() const { return m_warehouse->currentId().toInt(); }

qint64 PurchaseReceiptWindow::handlerId() const { return m_handler->currentId().toLongLong(); }

int PurchaseReceiptWindow::lineCount() const { return m_lines->rowCount(); }

QList<qint64> PurchaseReceiptWindow::lineIds() const
{
    QList<qint64> ids;
    for (int r = 0; r < m_lines->rowCount(); ++r)
        ids << m_lines->integer(r, QStringLiteral("id"));
    return ids;
}

bool PurchaseReceiptWindow::isSupplierPanelShown() const { return m_panel->isVisible(); }

void PurchaseReceiptWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center() - QPoint(0, 40));
    }
}

void PurchaseReceiptWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placeSupplierPanel();
}

void PurchaseReceiptWindow::reloadLines()
{
    Database &db = m_context.db();
    const QString op = m_context.session().czyName;
    const QString number = m_number;
    const QList<qint64> own = m_ownLines;
    try {
        m_lines->load([&db, op, number, own] { return ReceiptLines::select(db, op, number, own); });
        // Lines saved or removed elsewhere meanwhile are no longer this window's.
        m_ownLines = lineIds();
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

Money PurchaseReceiptWindow::linesTotal()
{
    Money total;
    for (int r = 0; r < m_lines->rowCount(); ++r) {
        const auto sum = Money::checkedSum(total, m_lines->money(r, QStringLiteral("zje")));
        if (!sum) {
            Messages::info(this, Money::OutOfRange);
            return {};
        }
        total = *sum;
    }
    return total;
}

void PurchaseReceiptWindow::setPayable(Money payable)
{
    m_payable->setValue(payable);
    // Every change of the payable is copied into the paid amount.
    m_paid->setValue(payable);
}

void PurchaseReceiptWindow::setLineButtonsShown(bool shown)
{
    m_editButton->setVisible(shown);
    m_deleteButton->setVisible(shown);
    m_printButton->setVisible(shown);
}

void PurchaseReceiptWindow::focusPaid()
{
    m_paid->setFocus(Qt::OtherFocusReason);
    m_paid->selectAll();
}

// --- Goods ------------------------------------------------------------------

void PurchaseReceiptWindow::openPicker()
{
    PurchaseItemPicker picker(m_context, this);
    picker.setReceipt(m_number, m_supplierId, warehouseId());
    picker.exec();
    m_ownLines += picker.committedLineIds();
    m_number = picker.committedNumber();
    m_numberLabel->setText(m_number);
    reloadLines();
    if (picker.confirmed()) {
        setPayable(linesTotal());
        setLineButtonsShown(true);
    }
    if (lineCount() > 0)
        focusPaid();
    else
        m_pickButton->setFocus(Qt::OtherFocusReason);
}

void PurchaseReceiptWindow::addNewGoods()
{
    if (!ensureRight(this, m_context, Rights::qtcz_spxx))
        return;
    Database &db = m_context.db();
    GoodsDialog goodsDialog(m_context, this);
    goodsDialog.prepareAdd(GoodsDialog::Caller::Purchase);
    if (goodsDialog.exec() != QDialog::Accepted)
        return;
    // The new goods is the one the dialog saved, by its number.
    const QString id = goodsDialog.savedGoodsId();
    QueryModel goods;
    try {
        goods.load([&db, id] { return PurchasePicker::one(db, id); });
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    if (goods.rowCount() == 0)
        return;

    GoodsItemDialog dlg(m_context, this);
    dlg.applyLayout(GoodsItemDialog::Layout::PurchaseLine);
    dlg.setGoods(ItemEntryGoods::fromRow(goods, 0));
    dlg.setPrice(goods.money(0, QStringLiteral("jj")).rounded(2));
    dlg.setPriceHint(QStringLiteral("上次进价："),
                     QStringLiteral("￥") + goods.money(0, QStringLiteral("scjj")).toString(2) + QStringLiteral("元"));
    dlg.setQuantityText(QStringLiteral("1"));
    try {
        dlg.setHistory(ItemHistory::supplierReceipts(db, int(m_supplierId), id), QStringLiteral("进货该商品记录"));
    } catch (const EngineError &) {
    }
    if (dlg.exec() != QDialog::Accepted) {
        m_pickButton->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        ItemStaging staging(db, m_context.session().czyName, DocumentKind::PurchaseReceipt);
        m_ownLines += staging.stageAndCommit(StagedItem::priced(id, dlg.price(), dlg.quantity()), m_number);
        m_number = staging.committedNumber();
        m_numberLabel->setText(m_number);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    reloadLines();
    setPayable(linesTotal());
    setLineButtonsShown(true);
    focusPaid();
}

void PurchaseReceiptWindow::editLine()
{
    const int row = m_grid->currentSourceRow();
    if (lineCount() == 0 || row < 0)
        return;
    GoodsItemDialog dlg(m_context, this);
    dlg.applyLayout(GoodsItemDialog::Layout::PurchaseLine);
    dlg.setCaptionSuffix(QString());
    ItemEntryGoods g;
    g.id = m_lines->text(row, QStringLiteral("spid"));
    g.name = m_lines->text(row, QStringLiteral("spmc"));
    g.unit = m_lines->text(row, QStringLiteral("dw"));
    g.model = m_lines->text(row, QStringLiteral("ggxh"));
    g.colour = m_lines->text(row, QStringLiteral("ys"));
    g.maker = m_lines->text(row, QStringLiteral("sccs"));
    g.remark = m_lines->text(row, QStringLiteral("bz"));
    g.stock = m_lines->money(row, QStringLiteral("kc"));
    dlg.setGoods(g);
    dlg.setPrice(m_lines->money(row, QStringLiteral("dj")));
    dlg.setQuantityText(m_lines->money(row, QStringLiteral("sl")).toPlain());
    if (dlg.exec() == QDialog::Accepted) {
        PendingLine line;
        line.id = m_lines->integer(row, QStringLiteral("id"));
        line.goodsId = g.id;
        line.price = dlg.price();
        line.quantity = dlg.quantity();
        line.amount = line.quantity * line.price;
        try {
            PendingLines(m_context.db(), DocumentKind::PurchaseReceipt, m_context.session().czyName).change(line);
            reloadLines();
            m_grid->selectSourceRow(m_lines->findRow(QStringLiteral("id"), line.id));
            setPayable(linesTotal());
        } catch (const EngineError &e) {
            Messages::info(this, e.message());
        }
    }
    m_remark->setFocus(Qt::OtherFocusReason);
}

void PurchaseReceiptWindow::deleteLine()
{
    const int row = m_grid->currentSourceRow();
    if (lineCount() == 0 || row < 0)
        return;
    if (!Messages::question(this, DeleteQuestion))
        return;
    try {
        PendingLines(m_context.db(), DocumentKind::PurchaseReceipt, m_context.session().czyName)
            .remove(m_lines->integer(row, QStringLiteral("id")));
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    reloadLines();
    if (lineCount() == 0)
        setLineButtonsShown(false);
    setPayable(linesTotal());
}

// --- Header -----------------------------------------------------------------

void PurchaseReceiptWindow::setSupplier(qint64 id, const QString &name)
{
    // setText does not count as typing: no search starts.
    m_supplier->setText(name);
    m_supplierId = id;
}

void PurchaseReceiptWindow::placeSupplierPanel()
{
    if (!m_panel)
        return;
    const QPoint below = m_supplier->mapTo(this, QPoint(0, m_supplier->height()));
    const int height = std::min(240, std::max(160, this->height() - below.y() - 80));
    m_panel->setGeometry(8, below.y() + 2, width() - 16, height);
}

void PurchaseReceiptWindow::showSupplierPanel()
{
    placeSupplierPanel();
    m_panel->show();
    m_panel->raise();
}

void PurchaseReceiptWindow::hideSupplierPanel()
{
    m_panel->hide();
}

void PurchaseReceiptWindow::searchSuppliers(const QString &text)
{
    try {
        Partners partners(m_context.db(), PartnerKind::Supplier);
        fillPartnerModel(m_suppliers, PartnerKind::Supplier, partners.pick(text));
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    showSupplierPanel();
}

void PurchaseReceiptWindow::listAllSuppliers()
{
    try {
        Partners partners(m_context.db(), PartnerKind::Supplier);
        fillPartnerModel(m_suppliers, PartnerKind::Supplier, partners.all());
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    showSupplierPanel();
    m_panelGrid->view()->setFocus(Qt::OtherFocusReason);
}

void PurchaseReceiptWindow::supplierFieldKey(int key)
{
    Q_UNUSED(key);
    if (!isSupplierPanelShown()) {
        listAllSuppliers();
        return;
    }
    searchSuppliers(m_supplier->text());
    const int found = m_suppliers->rowCount();
    if (found == 1) {
        m_panelGrid->selectSourceRow(0);
        takeSupplier();
    } else if (found > 1 || m_supplier->text().trimmed().isEmpty()) {
        m_panelGrid->view()->setFocus(Qt::OtherFocusReason);
    } else if (Messages::question(this, NewSupplierQuestion)) {
        newSupplier();
    }
}

void PurchaseReceiptWindow::takeSupplier()
{
    const int row = m_panelGrid->currentSourceRow();
    if (!isSupplierPanelShown() || row < 0 || m_suppliers->rowCount() == 0)
        return;
    const qint64 id = m_suppliers->integer(row, QStringLiteral("id"));
    setSupplier(id, m_suppliers->text(row, QStringLiteral("ghsmc")));
    showAccount(id);
    hideSupplierPanel();
    m_suppliers->clear();
    m_warehouse->setFocus(Qt::OtherFocusReason);
}

void PurchaseReceiptWindow::showAccount(qint64 supplierId)
{
    if (supplierId == Partners::reservedId(PartnerKind::Supplier)) {
        m_strip->hide();
        return;
    }
    PartnerAccount a;
    try {
        a = Partners(m_context.db(), PartnerKind::Supplier).account(supplierId);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    m_due->setText(QStringLiteral("应付金额：") + yuan(a.due));
    m_paidSoFar->setText(QStringLiteral("实付金额：") + yuan(a.paid));
    const Money open = a.due - a.paid;
    m_open->setText(open.isNegative() ? QStringLiteral("我方预支：") + yuan(-open) : QStringLiteral("未付金额：") + yuan(open));
    m_strip->show();
}

void PurchaseReceiptWindow::newSupplier()
{
    if (!ensureRight(this, m_context, Rights::qtcz_ghsxx))
        return;
    SupplierDialog dlg(m_context, this);
    dlg.setAddMode(m_supplier->text().trimmed());
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The new supplier is the one the dialog inserted, by its id.
    const qint64 id = dlg.partnerId();
    try {
        if (const auto p = Partners(m_context.db(), PartnerKind::Supplier).find(id))
            setSupplier(p->id, p->name);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    hideSupplierPanel();
    m_warehouse->setFocus(Qt::OtherFocusReason);
}

void PurchaseReceiptWindow::modifySupplier()
{
    if (!isSupplierPanelShown())
        return;
    const int row = m_panelGrid->currentSourceRow();
    if (row < 0 || m_suppliers->rowCount() == 0)
        return;
    if (!ensureRight(this, m_context, Rights::qtcz_ghsxx))
        return;
    SupplierDialog dlg(m_context, this);
    // A supplier deleted at another workstation meanwhile opens nothing.
    if (!dlg.setModifyMode(m_suppliers->integer(row, QStringLiteral("id"))))
        return;
    dlg.setWindowTitle(QStringLiteral("修改供货商"));
    dlg.exec();
}

void PurchaseReceiptWindow::supplierDetails()
{
    if (m_supplierId <= 0)
        return;
    PartnerDetailsWindow card(m_context, this);
    card.showPartner(PartnerKind::Supplier, m_supplierId);
    card.exec();
}

void PurchaseReceiptWindow::changeDate(const QDate &date)
{
    if (!date.isValid() || date == m_date)
        return;
    try {
        m_number = ReceiptLines::renumber(m_context.db(), m_context.session(), m_number, date, lineIds());
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        m_dateField->setDate(m_date);
        return;
    }
    m_date = date;
    m_numberLabel->setText(m_number);
    reloadLines();
    setPayable(linesTotal());
}

void PurchaseReceiptWindow::chooseHandler(const QString &name, const QVariant &id)
{
    // The handler of the next receipt too.
    m_context.ini().setValue(HandlerSection + QStringLiteral("/jbr_id"), id.toString());
    m_context.ini().setValue(HandlerSection + QStringLiteral("/jbr_name"), name);
}

// --- Payment account ----------------------------------------------------------

void PurchaseReceiptWindow::enterPaid()
{
    m_paid->selectAll();
    if (m_chooser->isVisible())
        return;
    try {
        if (!CashJournal::switchedOn(m_context.db()))
            return;
        if (!m_accountsFilled) {
            m_accounts->clear();
            m_accounts->addItems(CashAccounts::names(m_context.db()));
            m_accounts->setCurrentIndex(0);
            m_accountsFilled = true;
        }
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    const QPoint below = m_paid->mapTo(this, QPoint(0, m_paid->height()));
    m_chooser->setGeometry(below.x(), below.y(), std::max(320, m_paid->width() * 2), m_chooser->sizeHint().height());
    m_chooser->show();
    m_chooser->raise();
}

void PurchaseReceiptWindow::hideAccountChooser() { m_chooser->hide(); }

void PurchaseReceiptWindow::takeAccount()
{
    if (!m_accounts->currentText().isEmpty())
        m_account = m_accounts->currentText();
    hideAccountChooser();
}

void PurchaseReceiptWindow::onFocusChanged(QWidget *, QWidget *now)
{
    if (!now || now->window() != this)
        return;
    if (m_panel->isVisible() && now != m_supplier && !m_panel->isAncestorOf(now))
        hideSupplierPanel();
    if (m_chooser->isVisible() && now != m_paid && !m_chooser->isAncestorOf(now))
        hideAccountChooser();
}

// --- Save -------------------------------------------------------------------

QWidget *PurchaseReceiptWindow::save()
{
    QWidget *field = nullptr;
    runSave(&field);
    return field;
}

PurchaseReceiptWindow::SaveOutcome PurchaseReceiptWindow::runSave(QWidget **field)
{
    PurchaseReceipt r;
    r.number = m_number;
    r.lineIds = lineIds();
    r.supplierName = m_supplier->text();
    r.warehouseName = m_warehouse->text();
    r.warehouseId = warehouseId();
    r.handlerName = m_handler->text();
    r.handlerId = handlerId();
    r.date = m_dateField->date();
    r.payable = m_payable->value();
    r.paid = m_paid->value();
    r.remark = m_remark->text();
    r.supplierNumberShown = m_asksSupplierNumber;
    r.supplierNumber = m_supplierNumber->text();
    r.account = m_account;

    ReceiptSaveQuestions questions;
    questions.shortPayment = [this](Money difference) { return PaymentDifferenceDialog::askPurchase(this, difference); };
    questions.confirm = [this] { return Messages::confirmSave(this, ReceiptSave::Confirmation); };

    ReceiptSaveResult result;
    try {
        result = ReceiptSave::save(m_context.db(), m_context.session(), r, questions);
    } catch (const ReceiptInputError &e) {
        Messages::info(this, e.message());
        QWidget *w = m_supplier;
        switch (e.field()) {
        case ReceiptField::Warehouse:
            w = m_warehouse;
            break;
        case ReceiptField::Handler:
            w = m_handler;
            break;
        case ReceiptField::Paid:
            w = m_paid;
            break;
        case ReceiptField::Supplier:
            break;
        }
        w->setFocus(Qt::OtherFocusReason);
        *field = w;
        return SaveOutcome::Refused;
    } catch (const LinesTakenError &e) {
        Messages::info(this, e.message());
        reloadLines();
        setPayable(linesTotal());
        setLineButtonsShown(lineCount() > 0);
        m_supplier->setFocus(Qt::OtherFocusReason);
        *field = m_supplier;
        return SaveOutcome::Refused;
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        // Another receipt may have taken the number meanwhile: the lines
        // move to the number the next save will get.
        try {
            const QString number = ReceiptLines::renumber(m_context.db(), m_context.session(), m_number, m_dateField->date(),
                                                          r.lineIds);
            m_number = number;
            m_numberLabel->setText(number);
            reloadLines();
        } catch (const EngineError &) {
        }
        m_supplier->setFocus(Qt::OtherFocusReason);
        *field = m_supplier;
        return SaveOutcome::Refused;
    }
    if (result.supplierId)
        m_supplierId = result.supplierId;
    switch (result.outcome) {
    case ReceiptSaveResult::Abandoned:
        return SaveOutcome::BrokenOff;
    case ReceiptSaveResult::Declined:
        // A discount chosen before is forgotten: the payable is the lines' total.
        setPayable(linesTotal());
        m_paid->show();
        focusPaid();
        return SaveOutcome::BrokenOff;
    case ReceiptSaveResult::Saved:
        break;
    }
    resetAfterSave();
    return SaveOutcome::Saved;
}

void PurchaseReceiptWindow::resetAfterSave()
{
    Database &db = m_context.db();
    const QDate today = QDate::currentDate();
    m_date = today;
    m_dateField->setDate(today);
    try {
        m_number = DocumentNumbering::next(m_context.db(), NumberKind::CJ, today, m_context.session().czyCode);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    m_numberLabel->setText(m_number);
    try {
        if (const auto general = Partners(db, PartnerKind::Supplier).defaultPartner())
            setSupplier(general->id, general->name);
        else
            setSupplier(0, QString());
        if (const auto w = Warehouses::defaultWarehouse(db))
            m_warehouse->setCurrent(w->ckmc, w->id);
        else
            m_warehouse->setCurrent(QString(), QVariant());
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    setPayable(Money());
    m_remark->clear();
    m_supplierNumber->clear();
    m_ownLines.clear();
    reloadLines();
    setLineButtonsShown(false);
    m_strip->hide();
    PopupNotice::show(this);
}

// --- Printing ---------------------------------------------------------------

std::optional<report::Report> PurchaseReceiptWindow::printout()
{
    PurchaseReceipt r;
    r.supplierName = m_supplier->text();
    r.warehouseName = m_warehouse->text();
    r.handlerName = m_handler->text();
    try {
        ReceiptSave::checkHeader(m_context.db(), r);
    } catch (const ReceiptInputError &e) {
        Messages::info(this, e.message());
        QWidget *w = e.field() == ReceiptField::Warehouse ? static_cast<QWidget *>(m_warehouse)
                     : e.field() == ReceiptField::Handler ? static_cast<QWidget *>(m_handler)
                                                          : m_supplier;
        w->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return std::nullopt;
    }
    ReceiptPrintout p;
    p.number = m_number;
    p.warehouseName = m_warehouse->text();
    p.dateText = m_dateField->text();
    p.remark = m_remark->text();
    p.payable = m_payable->value();
    p.paid = m_paid->value();
    p.handlerName = m_handler->text();
    p.operatorName = m_context.session().czyName;
    p.supplierName = m_supplier->text();
    p.lineIds = lineIds();
    try {
        return ReceiptPrint::build(m_context.db(), m_context.folder(), p);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return std::nullopt;
    }
}

void PurchaseReceiptWindow::previewReceipt()
{
    if (const auto report = printout())
        ReportPreview::preview(this, *report);
    reloadLines();
}

void PurchaseReceiptWindow::printReceipt()
{
    if (const auto report = printout())
        ReportPreview::printDirect(this, *report);
    reloadLines();
}

void PurchaseReceiptWindow::showPrintMenu()
{
    const QWidget *anchor = m_printButton->isVisible() ? static_cast<QWidget *>(m_printButton) : m_pickButton;
    m_printMenu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

// --- Closing and keys -------------------------------------------------------

void PurchaseReceiptWindow::reject()
{
    if (lineCount() > 0) {
        switch (Messages::closeQuestion(this, CloseQuestion)) {
        case QMessageBox::Yes: {
            QWidget *field = nullptr;
            // Closed only when saved: a save refused or broken off keeps the
            // window with its lines.
            if (runSave(&field) != SaveOutcome::Saved)
                return;
            break;
        }
        case QMessageBox::No:
            try {
                ReceiptLines::discard(m_context.db(), m_context.session().czyName, lineIds());
            } catch (const EngineError &e) {
                Messages::info(this, e.message());
                reloadLines();
                return;
            }
            break;
        default:
            return;
        }
    }
    QDialog::reject();
}

bool PurchaseReceiptWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_supplier && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            supplierFieldKey(key);
            return true;
        }
    } else if (watched == m_panelSearch && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Partners partners(m_context.db(), PartnerKind::Supplier);
            fillPartnerModel(m_suppliers, PartnerKind::Supplier, partners.pick(m_panelSearch->text()));
            if (m_suppliers->rowCount() == 1) {
                m_panelGrid->selectSourceRow(0);
                takeSupplier();
            } else if (m_suppliers->rowCount() > 1) {
                m_panelGrid->view()->setFocus(Qt::OtherFocusReason);
            } else {
                m_panelSearch->selectAll();
            }
            return true;
        }
    } else if (watched == m_supplierCaption && type == QEvent::MouseButtonRelease) {
        listAllSuppliers();
        return true;
    } else if (watched == m_paid) {
        if (type == QEvent::FocusIn || type == QEvent::MouseButtonDblClick) {
            QMetaObject::invokeMethod(this, &PurchaseReceiptWindow::enterPaid, Qt::QueuedConnection);
        } else if (type == QEvent::KeyPress && m_chooser->isVisible()) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                m_accounts->setFocus(Qt::OtherFocusReason);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace lcjxc
