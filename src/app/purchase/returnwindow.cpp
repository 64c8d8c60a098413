#include "returnwindow.h"

#include "app/common/datagrid.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/numberedit.h"
#include "app/common/popupnotice.h"
#include "app/common/reportpreview.h"
#include "app/common/rightscheck.h"
#include "app/common/shortcuts.h"
#include "app/common/textlimits.h"
#include "app/common/windowparts.h"
#include "app/documents/documentheader.h"
#include "app/documents/documentlines.h"
#include "app/documents/documentpartner.h"
#include "app/documents/documentpayment.h"
#include "app/purchase/returnpicker.h"
#include "engine/documents/documentdefaults.h"
#include "engine/documents/documentsave.h"
#include "engine/documents/numbering.h"
#include "engine/documents/openlines.h"
#include "engine/purchase/receiptprint.h"
#include "engine/purchase/receiptsave.h"
#include "engine/purchase/returnfill.h"
#include "engine/purchase/returnsave.h"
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
constexpr DocumentKind Kind = DocumentKind::PurchaseReturn;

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
    .listButton = "Button7",
    .panel = {.panel = "Panel2",
              .list = {.caption = "Label10", .search = "Edit7", .grid = "dxDBGrid1", .take = "Button9",
                       .leave = "Button10", .modify = "Button12"}},
};

const PartnerStripNames StripNames{.strip = "Panel3", .caption = "Label17", .due = "Label14", .paid = "Label15",
                                   .open = "Label16", .details = "SpeedButton1"};

const DocumentHeaderNames HeaderNames{.number = "Label5", .warehouse = "Edit3", .warehouseList = "ComboBox2",
                                      .date = "Edit4", .datePicker = "DateTimePicker1"};

const DocumentPaymentNames RefundNames{
    .payable = "dxCurrencyEdit1",
    .paid = "dxCurrencyEdit2",
    .chooser = {.chooser = "GroupBox2", .caption = "Label20", .accounts = "ComboBox1", .close = "SpeedButton2",
                .ok = "Button13", .cancel = "Button14"},
};

} // namespace

PurchaseReturnWindow::PurchaseReturnWindow(Context &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("Fcgth"));
    setWindowTitle(QStringLiteral("采购退货"));
    buildParts();
    buildLayout();
    buildMenus();
    connectParts();
    connectKeys();
    m_lines->setButtonsShown(false);
}

PurchaseReturnWindow::~PurchaseReturnWindow() = default;

void PurchaseReturnWindow::buildParts()
{
    m_supplier = new DocumentPartner(m_context, PartnerKind::Supplier, SupplierNames, this);
    m_header = new DocumentHeader(m_context, HeaderNames, this);
    m_supplier->addStrip(StripNames);
    m_pickButton = addPushButton(this, nullptr, "Button3", QStringLiteral("添加退货商品(F2)"));
    m_editButton = addPushButton(this, nullptr, "Button4", QStringLiteral("修改商品(F3)"));
    m_deleteButton = addPushButton(this, nullptr, "Button5", QStringLiteral("删除商品(F4)"));
    m_printButton = addPushButton(this, nullptr, "Button6", QStringLiteral("打印单据(F8)"));
    m_supplierButton = addPushButton(this, nullptr, "Button8", QStringLiteral("供货商信息"));
    m_supplierButton->hide();
    // The whole-receipt return goes through the purchase query, which comes
    // with its own window; until then the button stays disabled.
    m_wholeButton = addPushButton(this, nullptr, "Button11", QStringLiteral("整单退货(F7)"));
    m_wholeButton->setEnabled(false);
    m_lines = new DocumentLines(m_context, Kind, "DBGridEh1", QStringLiteral("zje"), this);
    m_lines->setLineButtons({m_editButton, m_deleteButton, m_printButton});
    m_lines->setItemLayout(GoodsItemDialog::Layout::PurchaseReturnLine);
    m_payment = new DocumentPayment(m_context, RefundNames, QStringLiteral("同时请选择收款帐户"), this);
    m_handler = new HandlerField(m_context, QStringLiteral("cgth"), "Edit5", "ComboBox3", this);
    m_remark = new QLineEdit(this);
    m_remark->setObjectName(QStringLiteral("Edit1"));
    limitLength({{m_remark, ReturnSave::remarkField()}});
    m_save = addPushButton(this, nullptr, "Button1", QStringLiteral("保存(F5)"));
    m_leave = addPushButton(this, nullptr, "Button2", QStringLiteral("退出(F6)"));
    m_supplier->setNextField(m_header->warehouse());
    m_lines->setFocusAfterEdit(m_remark);
}

void PurchaseReturnWindow::buildLayout()
{
    auto *header = new QGridLayout;
    header->addWidget(m_supplier->caption(), 0, 0);
    header->addLayout(m_supplier->fieldRow(), 0, 1);
    header->addWidget(caption(QStringLiteral("退货仓库："), this, "Label3"), 0, 2);
    header->addWidget(m_header->warehouse(), 0, 3);
    header->addWidget(caption(QStringLiteral("退货日期："), this, "Label4"), 0, 4);
    header->addWidget(m_header->dateField(), 0, 5);
    header->setColumnStretch(1, 3);
    header->setColumnStretch(3, 2);
    header->setColumnStretch(5, 2);

    auto *bar = new QHBoxLayout;
    for (QPushButton *b : {m_pickButton, m_editButton, m_deleteButton, m_printButton, m_wholeButton, m_supplierButton})
        bar->addWidget(b);
    bar->addStretch();

    auto *footer = new QGridLayout;
    footer->addWidget(caption(QStringLiteral("应退金额："), this, "Label7"), 0, 0);
    footer->addWidget(m_payment->payableEdit(), 0, 1);
    footer->addWidget(caption(QStringLiteral("实退金额："), this, "Label8"), 0, 2);
    footer->addWidget(m_payment->paidEdit(), 0, 3);
    footer->addWidget(caption(QStringLiteral("经办人："), this, "Label9"), 0, 4);
    footer->addWidget(m_handler, 0, 5);
    footer->addWidget(caption(QStringLiteral("备    注："), this, "Label6"), 1, 0);
    footer->addWidget(m_remark, 1, 1, 1, 5);
    auto *saveRow = new QHBoxLayout;
    saveRow->addStretch();
    saveRow->addWidget(m_save);
    saveRow->addWidget(m_leave);
    footer->addLayout(saveRow, 2, 0, 1, 6);

    auto *layout = new QVBoxLayout(this);
    m_header->addTitle(layout, QStringLiteral("采购退货"), "Label1", "Label18");
    layout->addLayout(header);
    layout->addWidget(m_supplier->strip());
    layout->addLayout(bar);
    layout->addWidget(m_lines->grid(), 1);
    layout->addLayout(footer);
    resize(820, 560);
}

void PurchaseReturnWindow::buildMenus()
{
    m_printMenu = new QMenu(this);
    m_printMenu->setObjectName(QStringLiteral("PopupMenu3"));
    connect(menuEntry(m_printMenu, QStringLiteral("打印单据"), "N10"), &QAction::triggered, this,
            &PurchaseReturnWindow::printReturn);
    connect(menuEntry(m_printMenu, QStringLiteral("预览单据"), "N11"), &QAction::triggered, this,
            &PurchaseReturnWindow::previewReturn);

    // The supplier menu: the running account and the purchase and return
    // queries come with their own windows; until then they stay disabled.
    m_supplierMenu = new QMenu(this);
    m_supplierMenu->setObjectName(QStringLiteral("PopupMenu1"));
    connect(menuEntry(m_supplierMenu, QStringLiteral("供货商详细信息"), "N1"), &QAction::triggered, this,
            &PurchaseReturnWindow::supplierDetails);
    menuEntry(m_supplierMenu, QStringLiteral("供货商往来帐务"), "N2", false);
    menuEntry(m_supplierMenu, QStringLiteral("进货信息查询"), "N14", false);
    menuEntry(m_supplierMenu, QStringLiteral("退货信息查询"), "N15", false);
    m_supplier->strip()->setMenu(m_supplierMenu);

    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu2"));
    QAction *add = menuEntry(menu, QStringLiteral("增加商品"), "N3");
    QAction *edit = menuEntry(menu, QStringLiteral("修改商品"), "N4");
    QAction *remove = menuEntry(menu, QStringLiteral("删除商品"), "N5");
    QMenu *printSub = menu->addMenu(QStringLiteral("打印单据"));
    printSub->menuAction()->setObjectName(QStringLiteral("N6"));
    connect(menuEntry(printSub, QStringLiteral("打印单据"), "N7"), &QAction::triggered, this,
            &PurchaseReturnWindow::printReturn);
    connect(menuEntry(printSub, QStringLiteral("预览单据"), "N8"), &QAction::triggered, this,
            &PurchaseReturnWindow::previewReturn);
    QMenu *supplierSub = menu->addMenu(QStringLiteral("供货商信息"));
    supplierSub->menuAction()->setObjectName(QStringLiteral("N9"));
    connect(menuEntry(supplierSub, QStringLiteral("供货商详细信息"), "N12"), &QAction::triggered, this,
            &PurchaseReturnWindow::supplierDetails);
    menuEntry(supplierSub, QStringLiteral("供货商往来帐务"), "N13", false);
    connect(add, &QAction::triggered, this, &PurchaseReturnWindow::openPicker);
    connect(edit, &QAction::triggered, this, &PurchaseReturnWindow::editLine);
    connect(remove, &QAction::triggered, this, &PurchaseReturnWindow::deleteLine);
    connect(menu, &QMenu::aboutToShow, this, [this, edit, remove, printSub, supplierSub] {
        edit->setEnabled(m_editButton->isVisible());
        remove->setEnabled(m_deleteButton->isVisible());
        printSub->menuAction()->setEnabled(m_printButton->isVisible());
        supplierSub->menuAction()->setEnabled(m_supplier->strip()->isVisible());
    });
    m_lines->grid()->setContextMenu(menu);
}

void PurchaseReturnWindow::connectParts()
{
    Database &db = m_context.db();
    m_lines->setRows([this, &db] { return OpenLines::select(db, Kind, m_context.session().czyName, number(), m_ownLines); });
    m_header->setRenumber([this, &db](const QDate &date) {
        return OpenLines::renumber(db, Kind, m_context.session(), number(), date, lineIds());
    });
    // A new date moves the lines to a new number; the amounts stay as they are.
    connect(m_header, &DocumentHeader::renumbered, m_lines, &DocumentLines::reload);
    connect(m_handler, &ChoiceField::editingStarted, m_payment->chooser(), &PaymentAccountChooser::hideChooser);
    connect(m_lines, &DocumentLines::changed, this, [this] {
        showTotal();
        m_lines->setButtonsShown(lineCount() > 0);
    });
    connect(m_lines, &DocumentLines::emptyListActivated, this, &PurchaseReturnWindow::openPicker);
    connect(m_pickButton, &QPushButton::clicked, this, &PurchaseReturnWindow::openPicker);
    connect(m_editButton, &QPushButton::clicked, this, &PurchaseReturnWindow::editLine);
    connect(m_deleteButton, &QPushButton::clicked, this, &PurchaseReturnWindow::deleteLine);
    connect(m_printButton, &QPushButton::clicked, this, &PurchaseReturnWindow::showPrintMenu);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_leave, &QPushButton::clicked, this, &PurchaseReturnWindow::close);
}

void PurchaseReturnWindow::connectKeys()
{
    addShortcut(this, Qt::Key_F2, this, &PurchaseReturnWindow::openPicker);
    addShortcut(this, Qt::Key_F3, this, &PurchaseReturnWindow::editLine);
    addShortcut(this, Qt::Key_F6, [this] { close(); });
    addShortcut(this, Qt::Key_F8, this, &PurchaseReturnWindow::showPrintMenu);
    // F4 and F5 belong to the supplier search panel while it is shown; F9
    // always changes the supplier chosen there.
    m_supplier->addKeys(this, {{Qt::Key_F4, [this] { deleteLine(); }},
                               {Qt::Key_F5, [this] { save(); }},
                               {Qt::Key_F9, [this] { m_supplier->panel()->modifyPartner(); }}});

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
    enter->setNext(m_handler, m_remark);
    enter->setAction(m_remark, [this] { save(); });
}

void PurchaseReturnWindow::prepare()
{
    Database &db = m_context.db();
    const QDate today = QDate::currentDate();
    m_header->setNumber(DocumentNumbering::next(db, NumberKind::CT, today, m_context.session().czyCode));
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
    m_ownLines = OpenLines::ids(db, Kind, m_context.session().czyName, number());
    reloadLines();
    // Lines left under the number from an earlier visit count in the amount.
    showTotal();
    m_lines->setButtonsShown(lineCount() > 0);
}

QString PurchaseReturnWindow::number() const { return m_header->number(); }

qint64 PurchaseReturnWindow::supplierId() const { return m_supplier->id(); }

int PurchaseReturnWindow::warehouseId() const { return m_header->warehouseId(); }

qint64 PurchaseReturnWindow::handlerId() const { return m_handler->handlerId(); }

QString PurchaseReturnWindow::refundAccount() const { return m_payment->account(); }

Money PurchaseReturnWindow::due() const { return m_payment->payable(); }

Money PurchaseReturnWindow::refund() const { return m_payment->paid(); }

int PurchaseReturnWindow::lineCount() const { return m_lines->count(); }

QList<qint64> PurchaseReturnWindow::lineIds() const { return m_lines->ids(); }

void PurchaseReturnWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center() - QPoint(0, 40));
    }
}

void PurchaseReturnWindow::showTotal() { m_payment->setPayable(m_lines->total()); }

void PurchaseReturnWindow::supplierDetails() { m_supplier->showDetails(); }

void PurchaseReturnWindow::reloadLines()
{
    m_lines->reload();
    // Lines saved or removed elsewhere meanwhile are no longer this window's.
    m_ownLines = lineIds();
}

// --- Goods ------------------------------------------------------------------

void PurchaseReturnWindow::openPicker()
{
    if (!ensureRight(this, m_context, Rights::cggl_cgth))
        return;
    PurchaseReturnPicker picker(m_context, this);
    picker.setReturn(number(), supplierId());
    picker.exec();
    m_ownLines += picker.committedLineIds();
    m_header->setNumber(picker.committedNumber());
    reloadLines();
    if (picker.confirmed()) {
        showTotal();
        m_lines->setButtonsShown(true);
    }
    if (lineCount() > 0)
        m_payment->focusPaid();
    else
        m_pickButton->setFocus(Qt::OtherFocusReason);
}

void PurchaseReturnWindow::editLine()
{
    if (lineCount() == 0 || !ensureRight(this, m_context, Rights::cggl_cgth))
        return;
    m_lines->editLine();
}

void PurchaseReturnWindow::deleteLine() { m_lines->deleteLine(); }

void PurchaseReturnWindow::takeFill(const ReturnFilled &filled)
{
    m_supplier->setPartner(filled.supplierId, filled.supplierName);
    m_header->warehouse()->setCurrent(filled.warehouseName, filled.warehouseId);
    if (!filled.handlerName.isEmpty())
        m_handler->setCurrent(filled.handlerName, filled.handlerId);
    m_ownLines += filled.lineIds;
    reloadLines();
    m_lines->setButtonsShown(lineCount() > 0);
    m_payment->setPayable(filled.due);
    m_payment->paidEdit()->setValue(filled.refund);
    m_payment->focusPaid();
}

bool PurchaseReturnWindow::returnWholeReceipt(const QString &receiptNumber)
{
    try {
        takeFill(ReturnFill::wholeReceipt(m_context.db(), m_context.session(),
                                          {number(), supplierId(), warehouseId()}, receiptNumber));
    } catch (const ReturnFillRefused &e) {
        Messages::info(this, e.message(), e.title());
        if (e.message() == ReturnFill::EmptyFirst)
            m_save->setFocus(Qt::OtherFocusReason);
        return false;
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return false;
    }
    return true;
}

bool PurchaseReturnWindow::returnReceiptLine(qint64 receiptLineId)
{
    try {
        takeFill(ReturnFill::receiptLine(m_context.db(), m_context.session(),
                                         {number(), supplierId(), warehouseId()}, receiptLineId));
    } catch (const ReturnFillRefused &e) {
        Messages::info(this, e.message(), e.title());
        return false;
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return false;
    }
    return true;
}

// --- Save -------------------------------------------------------------------

QWidget *PurchaseReturnWindow::fieldOf(DocumentField field) const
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
    case DocumentField::Partner:
    case DocumentField::Reference:
        break;
    }
    return m_supplier->field();
}

PurchaseReturn PurchaseReturnWindow::returnShown() const
{
    PurchaseReturn r;
    r.number = number();
    r.lineIds = lineIds();
    r.supplierName = m_supplier->name();
    r.warehouseName = m_header->warehouse()->text();
    r.warehouseId = warehouseId();
    r.handlerName = m_handler->text();
    r.handlerId = handlerId();
    r.date = m_header->date();
    r.due = m_payment->payable();
    r.refund = m_payment->paid();
    r.remark = m_remark->text();
    r.account = m_payment->account();
    return r;
}

QWidget *PurchaseReturnWindow::save()
{
    QWidget *field = nullptr;
    if (ensureRight(this, m_context, Rights::cggl_cgth))
        runSave(&field);
    return field;
}

PurchaseReturnWindow::SaveOutcome PurchaseReturnWindow::runSave(QWidget **field)
{
    ReturnSaveResult result;
    try {
        result = ReturnSave::save(m_context.db(), m_context.session(), returnShown(),
                                  [this] { return Messages::confirmSave(this, ReceiptSave::Confirmation); });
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
    if (result.supplierId)
        m_supplier->setId(result.supplierId);
    if (result.outcome == ReturnSaveResult::Declined) {
        // Both amounts stay: a return filled from a receipt keeps its amount.
        m_payment->focusPaid();
        return SaveOutcome::BrokenOff;
    }
    resetAfterSave();
    return SaveOutcome::Saved;
}

void PurchaseReturnWindow::renumberAfterRefusal()
{
    // Another return may have taken the number meanwhile: the lines move to
    // the number the next save will get.
    try {
        m_header->setNumber(
            OpenLines::renumber(m_context.db(), Kind, m_context.session(), number(), m_header->date(), lineIds()));
        m_lines->reload();
    } catch (const EngineError &) {
    }
}

void PurchaseReturnWindow::resetAfterSave()
{
    const QDate today = QDate::currentDate();
    m_header->setDate(today);
    try {
        m_header->setNumber(DocumentNumbering::next(m_context.db(), NumberKind::CT, today, m_context.session().czyCode));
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
    m_ownLines.clear();
    reloadLines();
    m_lines->setButtonsShown(false);
    PopupNotice::show(this);
}

// --- Printing ---------------------------------------------------------------

std::optional<report::Report> PurchaseReturnWindow::printout()
{
    const PurchaseReturn r = returnShown();
    try {
        ReturnSave::checkHeader(m_context.db(), r);
    } catch (const DocumentInputError &e) {
        Messages::info(this, e.message());
        fieldOf(e.field())->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return std::nullopt;
    }
    ReceiptPrintout p;
    p.kind = Kind;
    p.number = number();
    p.warehouseName = r.warehouseName;
    p.dateText = m_header->dateField()->text();
    p.remark = r.remark;
    p.payable = r.due;
    p.paid = r.refund;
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

void PurchaseReturnWindow::previewReturn()
{
    if (const auto report = printout())
        ReportPreview::preview(this, *report);
    m_lines->reload();
}

void PurchaseReturnWindow::printReturn()
{
    if (const auto report = printout())
        ReportPreview::printDirect(this, *report);
    m_lines->reload();
}

void PurchaseReturnWindow::showPrintMenu()
{
    const QWidget *anchor = m_printButton->isVisible() ? static_cast<QWidget *>(m_printButton) : m_pickButton;
    m_printMenu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

// --- Closing ----------------------------------------------------------------

void PurchaseReturnWindow::reject()
{
    if (lineCount() > 0) {
        switch (Messages::closeQuestion(this, CloseQuestion)) {
        case QMessageBox::Yes: {
            QWidget *field = nullptr;
            // Closed only when saved: a save refused or broken off keeps the
            // window with its lines.
            if (!ensureRight(this, m_context, Rights::cggl_cgth) || runSave(&field) != SaveOutcome::Saved)
                return;
            break;
        }
        case QMessageBox::No:
            try {
                OpenLines::discard(m_context.db(), Kind, m_context.session().czyName, lineIds());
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
