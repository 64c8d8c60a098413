#include "receiptwindow.h"

#include "app/common/datagrid.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/numberedit.h"
#include "app/common/querymodel.h"
#include "app/common/rightscheck.h"
#include "app/common/textlimits.h"
#include "app/common/windowparts.h"
#include "app/documents/documentlines.h"
#include "app/masterdata/goodsdialog.h"
#include "app/documents/differencedialog.h"
#include "app/purchase/itempicker.h"
#include "app/purchase/purchaselineentry.h"
#include "engine/documents/documentdefaults.h"
#include "engine/documents/documentsave.h"
#include "engine/documents/itemstaging.h"
#include "engine/purchase/receiptsave.h"
#include "engine/shell/context.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

PurchaseDocumentSetup receiptSetup()
{
    return {
        .kind = DocumentKind::PurchaseReceipt,
        .numberKind = NumberKind::CJ,
        .objectName = QStringLiteral("Fcgjh"),
        .caption = QStringLiteral("采购进货"),
        .supplier = {.caption = "Label2",
                     .field = "Edit2",
                     .listButton = "SpeedButton5",
                     .panel = {.panel = "Panel3",
                               .list = {.caption = "Label30", .search = "Edit1", .grid = "dxDBGrid1", .take = "Button3",
                                        .leave = "Button4", .add = "Button5", .modify = "Button6"}}},
        .strip = {.strip = "Panel4", .caption = "Label20", .due = "Label21", .paid = "Label22", .open = "Label23",
                  .details = "SpeedButton10"},
        .header = {.number = "Label5", .warehouse = "Edit3", .warehouseList = "ComboBox2", .date = "Edit4",
                   .datePicker = "DateTimePicker1"},
        .payment = {.payable = "dxCurrencyEdit1",
                    .paid = "dxCurrencyEdit2",
                    .chooser = {.chooser = "Panel5", .caption = "Label31", .accounts = "ComboBox1",
                                .close = "SpeedButton11", .ok = "Button7", .cancel = "Button8"}},
        .chooserCaption = QStringLiteral("同时请选择付款帐户"),
        .handlerSection = QStringLiteral("cgjh"),
        .handler = "Edit5",
        .handlerList = "ComboBox3",
        .remark = "Edit7",
        .remarkField = ReceiptSave::fields().remark,
        .pickButton = "SpeedButton1",
        .editButton = "SpeedButton3",
        .deleteButton = "SpeedButton4",
        .printButton = "SpeedButton6",
        .saveButton = "Button1",
        .leaveButton = "Button2",
        .pickCaption = QStringLiteral("老商品添加(F2)"),
        .menus = {.printMenu = "PopupMenu2", .print = "N21", .preview = "N22",
                  .supplierMenu = "PopupMenu3", .details = "N31", .account = "N32", .receipts = "N33", .returns = "N34",
                  .linesMenu = "PopupMenu1", .add = "N1", .edit = "N2", .remove = "N3", .printSub = "N4",
                  .printSubPrint = "N5", .printSubPreview = "N6", .supplierSub = "N7", .supplierSubDetails = "N8",
                  .supplierSubAccount = "N9"},
    };
}

} // namespace

PurchaseReceiptWindow::PurchaseReceiptWindow(Context &context, QWidget *parent)
    : PurchaseDocumentWindow(context, receiptSetup(), parent)
{
    m_pickButton->setToolTip(QStringLiteral("添加库存中已有的商品"));
    m_newGoodsButton = addPushButton(this, nullptr, "SpeedButton2", QStringLiteral("新商品添加(F9)"));
    m_newGoodsButton->setToolTip(QStringLiteral("添加库存中没有的商品"));
    m_supplierNumberCaption = caption(QStringLiteral("原始单号："), this, "Label18");
    m_supplierNumber = new QLineEdit(this);
    m_supplierNumber->setObjectName(QStringLiteral("Edit6"));
    limitLength({{m_supplierNumber, ReceiptSave::fields().supplierNumber}});
    buildLayout();
    connect(m_newGoodsButton, &QPushButton::clicked, this, &PurchaseReceiptWindow::addNewGoods);
    // F8 and F9 belong to the supplier search panel while it is shown.
    EnterMovesFocus *enter = connectKeys({{Qt::Key_F8, [this] { showPrintMenu(); }},
                                          {Qt::Key_F9, [this] { addNewGoods(); }}});
    enter->setNext(m_supplierNumber, m_remark);
}

void PurchaseReceiptWindow::buildLayout()
{
    layOut({.warehouse = QStringLiteral("收货仓库："), .date = QStringLiteral("收货日期："),
            .due = QStringLiteral("应付金额："), .paid = QStringLiteral("实付金额："), .warehouseName = "Label3",
            .dateName = "Label4", .dueName = "Label14", .paidName = "Label15", .handlerName = "Label16",
            .remarkName = "Label17", .numberName = "Label6"},
           {m_pickButton, m_newGoodsButton, m_editButton, m_deleteButton, m_printButton},
           {m_supplierNumberCaption, m_supplierNumber});
}

void PurchaseReceiptWindow::prepared()
{
    m_asksSupplierNumber = DocumentDefaults::asksReferenceNumber(m_context.db());
    m_supplierNumberCaption->setVisible(m_asksSupplierNumber);
    m_supplierNumber->setVisible(m_asksSupplierNumber);
}

void PurchaseReceiptWindow::resetMore() { m_supplierNumber->clear(); }

void PurchaseReceiptWindow::focusAfterHandler()
{
    if (m_supplierNumber->isVisible())
        m_supplierNumber->setFocus(Qt::OtherFocusReason);
    else
        m_remark->setFocus(Qt::OtherFocusReason);
}

// --- Goods ------------------------------------------------------------------

void PurchaseReceiptWindow::openPicker()
{
    PurchaseItemPicker picker(m_context, this);
    picker.setReceipt(number(), supplierId(), warehouseId());
    picker.exec();
    takePicked(picker);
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
    showTotal();
    m_lines->setButtonsShown(true);
    m_payment->focusPaid();
}

// --- Save -------------------------------------------------------------------

QWidget *PurchaseReceiptWindow::fieldOf(DocumentField field) const
{
    if (field == DocumentField::Reference)
        return m_supplierNumber;
    return PurchaseDocumentWindow::fieldOf(field);
}

PurchaseReceipt PurchaseReceiptWindow::receipt() const
{
    PurchaseReceipt r = shown<PurchaseReceipt>();
    r.payable = m_payment->payable();
    r.paid = m_payment->paid();
    r.supplierNumberShown = m_asksSupplierNumber;
    r.supplierNumber = m_supplierNumber->text();
    return r;
}

PurchaseReceiptWindow::SaveOutcome PurchaseReceiptWindow::runSave(QWidget **field)
{
    SaveQuestions questions;
    questions.shortPayment = [this](Money difference) {
        const QString d = ReceiptSave::differenceText(difference);
        return PaymentDifferenceDialog::ask(this, QStringLiteral("采购进货的实付金额小于应付金额，"),
                                            QStringLiteral("该单据我方欠款") + d + QStringLiteral("元"),
                                            QStringLiteral("该单据对我方优惠") + d + QStringLiteral("元"));
    };
    questions.confirm = [this] { return Messages::confirmSave(this, ReceiptSave::Confirmation); };
    SaveResult result;
    if (saveRefused([&] { result = ReceiptSave::save(m_context.db(), m_context.session(), receipt(), questions); },
                    field))
        return SaveOutcome::Refused;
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

} // namespace lcjxc
