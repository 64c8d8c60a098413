#include "receiptwindow.h"

#include "app/common/datagrid.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/numberedit.h"
#include "app/common/popupnotice.h"
#include "app/common/querymodel.h"
#include "app/common/reportpreview.h"
#include "app/common/rightscheck.h"
#include "app/common/shortcuts.h"
#include "app/common/windowparts.h"
#include "app/documents/documentheader.h"
#include "app/documents/documentlines.h"
#include "app/documents/documentpartner.h"
#include "app/documents/documentpayment.h"
#include "app/common/textlimits.h"
#include "app/masterdata/goodsdialog.h"
#include "app/purchase/differencedialog.h"
#include "app/purchase/itempicker.h"
#include "app/purchase/purchaselineentry.h"
#include "engine/documents/documentdefaults.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/numbering.h"
#include "engine/documents/openlines.h"
#include "engine/purchase/receiptprint.h"
#include "engine/purchase/receiptsave.h"
#include "engine/shell/context.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

const QString CloseQuestion = QStringLiteral("当前单据还未保存是否保存?");

QLabel *caption(const QString &text, QWidget *parent, const char *name)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QAction *menuEntry(QMenu *menu, const QString &text, const char *name, bool enabled = true)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    a->setEnabled(enabled);
    return a;
}

const DocumentPartnerNames SupplierNames{
    .caption = "Label2",
    .field = "Edit2",
    .listButton = "SpeedButton5",
    .panel = {.panel = "Panel3",
              .list = {.caption = "Label30", .search = "Edit1", .grid = "dxDBGrid1", .take = "Button3",
                       .leave = "Button4", .add = "Button5", .modify = "Button6"}},
};

const PartnerStripNames StripNames{.strip = "Panel4", .caption = "Label20", .due = "Label21", .paid = "Label22",
                                   .open = "Label23", .details = "SpeedButton10"};

const DocumentHeaderNames HeaderNames{.number = "Label5", .warehouse = "Edit3", .warehouseList = "ComboBox2",
                                      .date = "Edit4", .datePicker = "DateTimePicker1"};

const DocumentPaymentNames PaymentNames{
    .payable = "dxCurrencyEdit1",
    .paid = "dxCurrencyEdit2",
    .chooser = {.chooser = "Panel5", .caption = "Label31", .accounts = "ComboBox1", .close = "SpeedButton11",
                .ok = "Button7", .cancel = "Button8"},
};

} // namespace

PurchaseReceiptWindow::PurchaseReceiptWindow(Context &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("Fcgjh"));
    setWindowTitle(QStringLiteral("采购进货"));
    buildParts();
    buildLayout();
    buildMenus();
    connectParts();
    connectKeys();
    m_lines->setButtonsShown(false);
}

PurchaseReceiptWindow::~PurchaseReceiptWindow() = default;

void PurchaseReceiptWindow::buildParts()
{
    m_supplier = new DocumentPartner(m_context, PartnerKind::Supplier, SupplierNames, this);
    m_header = new DocumentHeader(m_context, HeaderNames, this);
    m_supplier->addStrip(StripNames);
    m_pickButton = addPushButton(this, nullptr, "SpeedButton1", QStringLiteral("老商品添加(F2)"));
    m_pickButton->setToolTip(QStringLiteral("添加库存中已有的商品"));
    m_newGoodsButton = addPushButton(this, nullptr, "SpeedButton2", QStringLiteral("新商品添加(F9)"));
    m_newGoodsButton->setToolTip(QStringLiteral("添加库存中没有的商品"));
    m_editButton = addPushButton(this, nullptr, "SpeedButton3", QStringLiteral("修改商品(F3)"));
    m_deleteButton = addPushButton(this, nullptr, "SpeedButton4", QStringLiteral("删除商品(F4)"));
    m_printButton = addPushButton(this, nullptr, "SpeedButton6", QStringLiteral("打印单据(F8)"));
    m_lines = new DocumentLines(m_context, DocumentKind::PurchaseReceipt, "DBGridEh1", QStringLiteral("zje"), this);
    m_lines->setLineButtons({m_editButton, m_deleteButton, m_printButton});
    m_payment = new DocumentPayment(m_context, PaymentNames, QStringLiteral("同时请选择付款帐户"), this);
    m_handler = new HandlerField(m_context, QStringLiteral("cgjh"), "Edit5", "ComboBox3", this);
    m_supplierNumberCaption = caption(QStringLiteral("原始单号："), this, "Label18");
    m_supplierNumber = new QLineEdit(this);
    m_supplierNumber->setObjectName(QStringLiteral("Edit6"));
    m_remark = new QLineEdit(this);
    m_remark->setObjectName(QStringLiteral("Edit7"));
    limitLength({{m_supplierNumber, ReceiptSave::fields().supplierNumber}, {m_remark, ReceiptSave::fields().remark}});
    m_save = addPushButton(this, nullptr, "Button1", QStringLiteral("保存(F5)"));
    m_leave = addPushButton(this, nullptr, "Button2", QStringLiteral("退出(F6)"));
    m_supplier->setNextField(m_header->warehouse());
    m_lines->setFocusAfterEdit(m_remark);
}

void PurchaseReceiptWindow::buildLayout()
{
    auto *header = new QGridLayout;
    header->addWidget(m_supplier->caption(), 0, 0);
    header->addLayout(m_supplier->fieldRow(), 0, 1);
    header->addWidget(caption(QStringLiteral("收货仓库："), this, "Label3"), 0, 2);
    header->addWidget(m_header->warehouse(), 0, 3);
    header->addWidget(caption(QStringLiteral("收货日期："), this, "Label4"), 0, 4);
    header->addWidget(m_header->dateField(), 0, 5);
    header->setColumnStretch(1, 3);
    header->setColumnStretch(3, 2);
    header->setColumnStretch(5, 2);

    auto *bar = new QHBoxLayout;
    for (QPushButton *b : {m_pickButton, m_newGoodsButton, m_editButton, m_deleteButton, m_printButton})
        bar->addWidget(b);
    bar->addStretch();

    auto *footer = new QGridLayout;
    footer->addWidget(caption(QStringLiteral("应付金额："), this, "Label14"), 0, 0);
    footer->addWidget(m_payment->payableEdit(), 0, 1);
    footer->addWidget(caption(QStringLiteral("实付金额："), this, "Label15"), 0, 2);
    footer->addWidget(m_payment->paidEdit(), 0, 3);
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

    auto *layout = new QVBoxLayout(this);
    m_header->addTitle(layout, QStringLiteral("采购进货"), "Label1", "Label6");
    layout->addLayout(header);
    layout->addWidget(m_supplier->strip());
    layout->addLayout(bar);
    layout->addWidget(m_lines->grid(), 1);
    layout->addLayout(footer);
    resize(820, 560);
}

void PurchaseReceiptWindow::buildMenus()
{
    m_printMenu = new QMenu(this);
    m_printMenu->setObjectName(QStringLiteral("PopupMenu2"));
    connect(menuEntry(m_printMenu, QStringLiteral("打印单据"), "N21"), &QAction::triggered, this,
            &PurchaseReceiptWindow::printReceipt);
    connect(menuEntry(m_printMenu, QStringLiteral("预览单据"), "N22"), &QAction::triggered, this,
            &PurchaseReceiptWindow::previewReceipt);

    // The supplier menu: the running account and the purchase and return
    // queries come with their own windows; until then they stay disabled.
    m_supplierMenu = new QMenu(this);
    m_supplierMenu->setObjectName(QStringLiteral("PopupMenu3"));
    connect(menuEntry(m_supplierMenu, QStringLiteral("供货商详细信息"), "N31"), &QAction::triggered, this,
            &PurchaseReceiptWindow::supplierDetails);
    menuEntry(m_supplierMenu, QStringLiteral("供货商往来帐务"), "N32", false);
    menuEntry(m_supplierMenu, QStringLiteral("进货信息查询"), "N33", false);
    menuEntry(m_supplierMenu, QStringLiteral("退货信息查询"), "N34", false);
    m_supplier->strip()->setMenu(m_supplierMenu);

    m_lines->grid()->setContextMenu(buildGridMenu());
}

QMenu *PurchaseReceiptWindow::buildGridMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *add = menuEntry(menu, QStringLiteral("增加商品"), "N1");
    QAction *edit = menuEntry(menu, QStringLiteral("修改商品"), "N2");
    QAction *remove = menuEntry(menu, QStringLiteral("删除商品"), "N3");
    QMenu *printSub = menu->addMenu(QStringLiteral("打印单据"));
    printSub->menuAction()->setObjectName(QStringLiteral("N4"));
    connect(menuEntry(printSub, QStringLiteral("打印单据"), "N5"), &QAction::triggered, this,
            &PurchaseReceiptWindow::printReceipt);
    connect(menuEntry(printSub, QStringLiteral("预览单据"), "N6"), &QAction::triggered, this,
            &PurchaseReceiptWindow::previewReceipt);
    QMenu *supplierSub = menu->addMenu(QStringLiteral("供货商信息"));
    supplierSub->menuAction()->setObjectName(QStringLiteral("N7"));
    connect(menuEntry(supplierSub, QStringLiteral("供货商详细信息"), "N8"), &QAction::triggered, this,
            &PurchaseReceiptWindow::supplierDetails);
    menuEntry(supplierSub, QStringLiteral("供货商往来帐务"), "N9", false);
    connect(add, &QAction::triggered, this, &PurchaseReceiptWindow::openPicker);
    connect(edit, &QAction::triggered, this, &PurchaseReceiptWindow::editLine);
    connect(remove, &QAction::triggered, this, &PurchaseReceiptWindow::deleteLine);
    connect(menu, &QMenu::aboutToShow, this, [this, edit, remove, printSub, supplierSub] {
        edit->setEnabled(m_editButton->isVisible());
        remove->setEnabled(m_deleteButton->isVisible());
        printSub->menuAction()->setEnabled(m_printButton->isVisible());
        supplierSub->menuAction()->setEnabled(m_supplier->strip()->isVisible());
    });
    return menu;
}

void PurchaseReceiptWindow::connectParts()
{
    Database &db = m_context.db();
    m_lines->setRows([this, &db] { return OpenLines::select(db, DocumentKind::PurchaseReceipt, m_context.session().czyName, number(), m_ownLines); });
    m_header->setRenumber([this, &db](const QDate &date) {
        return OpenLines::renumber(db, DocumentKind::PurchaseReceipt, m_context.session(), number(), date, lineIds());
    });
    connect(m_header, &DocumentHeader::renumbered, this, [this] {
        m_lines->reload();
        showTotal();
    });
    connect(m_handler, &ChoiceField::editingStarted, m_payment->chooser(),
            &PaymentAccountChooser::hideChooser);
    connect(m_lines, &DocumentLines::changed, this, &PurchaseReceiptWindow::showTotal);
    connect(m_lines, &DocumentLines::emptyListActivated, this, &PurchaseReceiptWindow::openPicker);
    connect(m_pickButton, &QPushButton::clicked, this, &PurchaseReceiptWindow::openPicker);
    connect(m_newGoodsButton, &QPushButton::clicked, this, &PurchaseReceiptWindow::addNewGoods);
    connect(m_editButton, &QPushButton::clicked, this, &PurchaseReceiptWindow::editLine);
    connect(m_deleteButton, &QPushButton::clicked, this, &PurchaseReceiptWindow::deleteLine);
    connect(m_printButton, &QPushButton::clicked, this, &PurchaseReceiptWindow::showPrintMenu);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_leave, &QPushButton::clicked, this, &PurchaseReceiptWindow::close);
}

void PurchaseReceiptWindow::connectKeys()
{
    addShortcut(this, Qt::Key_F2, this, &PurchaseReceiptWindow::openPicker);
    addShortcut(this, Qt::Key_F3, this, &PurchaseReceiptWindow::editLine);
    addShortcut(this, Qt::Key_F6, [this] { close(); });
    // F4, F5, F8 and F9 belong to the supplier search panel while it is shown.
    m_supplier->addKeys(this, {{Qt::Key_F4, [this] { deleteLine(); }},
                               {Qt::Key_F5, [this] { save(); }},
                               {Qt::Key_F8, [this] { showPrintMenu(); }},
                               {Qt::Key_F9, [this] { addNewGoods(); }}});

    auto *enter = new EnterMovesFocus(this);
    m_supplier->keepEnter(enter);
    enter->setNext(m_header->warehouse(), m_header->dateField());
    enter->setAction(m_header->dateField(), [this] {
        if (lineCount() == 0)
            openPicker();
        else
            m_payment->focusPaid();
    });
    m_payment->routeEnter(enter, m_handler);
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
    m_header->setNumber(DocumentNumbering::next(db, NumberKind::CJ, today, m_context.session().czyCode));
    m_supplier->takeDefault();
    m_header->fillWarehouses();
    QList<ChoiceField::Choice> staff;
    for (const DocumentDefaults::Choice &c : DocumentDefaults::handlers(db, StaffCounter::Purchases))
        staff.append({c.name, c.id});
    m_handler->fill(staff, [&db](qint64 id) -> std::optional<ChoiceField::Choice> {
        if (const auto h = DocumentDefaults::handler(db, id))
            return ChoiceField::Choice{h->name, h->id};
        return std::nullopt;
    });
    m_header->setDate(today);
    m_ownLines = OpenLines::ids(db, DocumentKind::PurchaseReceipt, m_context.session().czyName, number());
    reloadLines();
    // Lines left under the number from an earlier visit count in the payable.
    showTotal();

    m_asksSupplierNumber = DocumentDefaults::asksReferenceNumber(db);
    m_supplierNumberCaption->setVisible(m_asksSupplierNumber);
    m_supplierNumber->setVisible(m_asksSupplierNumber);
}

QString PurchaseReceiptWindow::number() const { return m_header->number(); }

qint64 PurchaseReceiptWindow::supplierId() const { return m_supplier->id(); }

int PurchaseReceiptWindow::warehouseId() const { return m_header->warehouseId(); }

qint64 PurchaseReceiptWindow::handlerId() const { return m_handler->handlerId(); }

QString PurchaseReceiptWindow::paymentAccount() const { return m_payment->account(); }

int PurchaseReceiptWindow::lineCount() const { return m_lines->count(); }

QList<qint64> PurchaseReceiptWindow::lineIds() const { return m_lines->ids(); }

bool PurchaseReceiptWindow::isSupplierPanelShown() const { return m_supplier->panel()->isShown(); }

void PurchaseReceiptWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center() - QPoint(0, 40));
    }
}

void PurchaseReceiptWindow::showTotal() { m_payment->setPayable(m_lines->total()); }

void PurchaseReceiptWindow::supplierDetails() { m_supplier->showDetails(); }

void PurchaseReceiptWindow::reloadLines()
{
    m_lines->reload();
    // Lines saved or removed elsewhere meanwhile are no longer this window's.
    m_ownLines = lineIds();
}

// --- Goods ------------------------------------------------------------------

void PurchaseReceiptWindow::linesAdded()
{
    showTotal();
    m_lines->setButtonsShown(true);
}

void PurchaseReceiptWindow::openPicker()
{
    PurchaseItemPicker picker(m_context, this);
    picker.setReceipt(number(), supplierId(), warehouseId());
    picker.exec();
    m_ownLines += picker.committedLineIds();
    m_header->setNumber(picker.committedNumber());
    reloadLines();
    if (picker.confirmed())
        linesAdded();
    if (lineCount() > 0)
        m_payment->focusPaid();
    else
        m_pickButton->setFocus(Qt::OtherFocusReason);
}

void PurchaseReceiptWindow::addNewGoods()
{
    if (!ensureRight(this, m_context, Rights::qtcz_spxx))
        return;
    GoodsDialog goodsDialog(m_context, this);
    goodsDialog.prepareAdd(GoodsDialog::Caller::Purchase);
    if (goodsDialog.exec() != QDialog::Accepted)
        return;
    // The new goods is the one the dialog saved, by its number.
    QueryModel goods;
    if (!readPurchaseGoods(this, m_context.db(), goodsDialog.savedGoodsId(), goods))
        return;
    const std::optional<StagedItem> item = askPurchaseLine(m_context, this, goods, 0, supplierId());
    if (!item) {
        m_pickButton->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        ItemStaging staging(m_context.db(), m_context.session().czyName, DocumentKind::PurchaseReceipt);
        m_ownLines += staging.stageAndCommit(*item, number());
        m_header->setNumber(staging.committedNumber());
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    m_lines->reload();
    linesAdded();
    m_payment->focusPaid();
}

void PurchaseReceiptWindow::editLine() { m_lines->editLine(); }

void PurchaseReceiptWindow::deleteLine() { m_lines->deleteLine(); }

// --- Save -------------------------------------------------------------------

QWidget *PurchaseReceiptWindow::fieldOf(DocumentField field) const
{
    switch (field) {
    case DocumentField::Warehouse:
        return m_header->warehouse();
    case DocumentField::Handler:
        return m_handler;
    case DocumentField::Paid:
        return m_payment->paidEdit();
    case DocumentField::Remark:
        return m_remark;
    case DocumentField::Reference:
        return m_supplierNumber;
    case DocumentField::Partner:
        break;
    }
    return m_supplier->field();
}

PurchaseReceipt PurchaseReceiptWindow::receipt() const
{
    PurchaseReceipt r;
    r.number = number();
    r.lineIds = lineIds();
    r.supplierName = m_supplier->name();
    r.warehouseName = m_header->warehouse()->text();
    r.warehouseId = warehouseId();
    r.handlerName = m_handler->text();
    r.handlerId = handlerId();
    r.date = m_header->date();
    r.payable = m_payment->payable();
    r.paid = m_payment->paid();
    r.remark = m_remark->text();
    r.supplierNumberShown = m_asksSupplierNumber;
    r.supplierNumber = m_supplierNumber->text();
    r.account = m_payment->account();
    return r;
}

QWidget *PurchaseReceiptWindow::save()
{
    QWidget *field = nullptr;
    runSave(&field);
    return field;
}

PurchaseReceiptWindow::SaveOutcome PurchaseReceiptWindow::runSave(QWidget **field)
{
    const PurchaseReceipt r = receipt();
    SaveQuestions questions;
    questions.shortPayment = [this](Money difference) { return PaymentDifferenceDialog::askPurchase(this, difference); };
    questions.confirm = [this] { return Messages::confirmSave(this, ReceiptSave::Confirmation); };

    SaveResult result;
    try {
        result = ReceiptSave::save(m_context.db(), m_context.session(), r, questions);
    } catch (const DocumentInputError &e) {
        Messages::info(this, e.message());
        *field = fieldOf(e.field());
        (*field)->setFocus(Qt::OtherFocusReason);
        return SaveOutcome::Refused;
    } catch (const LinesTakenError &e) {
        Messages::info(this, e.message());
        reloadLines();
        showTotal();
        m_lines->setButtonsShown(lineCount() > 0);
        *field = m_supplier->field();
        (*field)->setFocus(Qt::OtherFocusReason);
        return SaveOutcome::Refused;
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        renumberAfterRefusal();
        *field = m_supplier->field();
        (*field)->setFocus(Qt::OtherFocusReason);
        return SaveOutcome::Refused;
    }
    if (result.partnerId)
        m_supplier->setId(result.partnerId);
    switch (result.outcome) {
    case SaveResult::Abandoned:
        return SaveOutcome::BrokenOff;
    case SaveResult::Declined:
        // A discount chosen before is forgotten: the payable is the lines' total.
        showTotal();
        m_payment->paidEdit()->show();
        m_payment->focusPaid();
        return SaveOutcome::BrokenOff;
    case SaveResult::Saved:
        break;
    }
    resetAfterSave();
    return SaveOutcome::Saved;
}

void PurchaseReceiptWindow::renumberAfterRefusal()
{
    // Another receipt may have taken the number meanwhile: the lines move to
    // the number the next save will get.
    try {
        m_header->setNumber(
            OpenLines::renumber(m_context.db(), DocumentKind::PurchaseReceipt, m_context.session(), number(), m_header->date(), lineIds()));
        m_lines->reload();
    } catch (const EngineError &) {
    }
}

void PurchaseReceiptWindow::resetAfterSave()
{
    const QDate today = QDate::currentDate();
    m_header->setDate(today);
    try {
        m_header->setNumber(
            DocumentNumbering::next(m_context.db(), NumberKind::CJ, today, m_context.session().czyCode));
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    try {
        m_supplier->takeDefault();
        m_header->takeDefaultWarehouse();
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    m_payment->setPayable(Money());
    m_remark->clear();
    m_supplierNumber->clear();
    m_ownLines.clear();
    reloadLines();
    m_lines->setButtonsShown(false);
    PopupNotice::show(this);
}

// --- Printing ---------------------------------------------------------------

std::optional<report::Report> PurchaseReceiptWindow::printout()
{
    const PurchaseReceipt r = receipt();
    try {
        ReceiptSave::checkHeader(m_context.db(), r);
    } catch (const DocumentInputError &e) {
        Messages::info(this, e.message());
        fieldOf(e.field())->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return std::nullopt;
    }
    ReceiptPrintout p;
    p.number = number();
    p.warehouseName = r.warehouseName;
    p.dateText = m_header->dateField()->text();
    p.remark = r.remark;
    p.payable = r.payable;
    p.paid = r.paid;
    p.handlerName = r.handlerName;
    p.operatorName = m_context.session().czyName;
    p.supplierName = r.supplierName;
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
    m_lines->reload();
}

void PurchaseReceiptWindow::printReceipt()
{
    if (const auto report = printout())
        ReportPreview::printDirect(this, *report);
    m_lines->reload();
}

void PurchaseReceiptWindow::showPrintMenu()
{
    const QWidget *anchor = m_printButton->isVisible() ? static_cast<QWidget *>(m_printButton) : m_pickButton;
    m_printMenu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

// --- Closing ----------------------------------------------------------------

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
                OpenLines::discard(m_context.db(), DocumentKind::PurchaseReceipt, m_context.session().czyName, lineIds());
            } catch (const EngineError &e) {
                Messages::info(this, e.message());
                m_lines->reload();
                return;
            }
            break;
        default:
            return;
        }
    }
    QDialog::reject();
}

} // namespace lcjxc
