#include "receiptwindow.h"

#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/common/rightscheck.h"
#include "app/common/windowparts.h"
#include "app/documents/differencedialog.h"
#include "app/masterdata/goodsdialog.h"
#include "app/purchase/itempicker.h"
#include "app/purchase/purchaselineentry.h"
#include "engine/documents/itemstaging.h"
#include "engine/purchase/receiptprint.h"
#include "engine/purchase/receiptsave.h"
#include "engine/shell/context.h"

#include <QPushButton>

namespace lcjxc {

namespace {

PartnerDocumentSetup receiptSetup()
{
    PartnerDocumentSetup s;
    s.kind = DocumentKind::PurchaseReceipt;
    s.numberKind = NumberKind::CJ;
    s.counter = StaffCounter::Purchases;
    s.handlerSection = QStringLiteral("cgjh");
    s.printTemplate = ReceiptPrint::TemplateName;
    s.confirmation = ReceiptSave::Confirmation;
    s.windowName = "Fcgjh";
    s.title = QStringLiteral("采购进货");
    s.titleName = "Label1";
    s.numberCaptionName = "Label6";
    s.partnerKind = PartnerKind::Supplier;
    s.partner = {.caption = "Label2",
                 .field = "Edit2",
                 .listButton = "SpeedButton5",
                 .panel = {.panel = "Panel3",
                           .list = {.caption = "Label30", .search = "Edit1", .grid = "dxDBGrid1", .take = "Button3",
                                    .leave = "Button4", .add = "Button5", .modify = "Button6"}}};
    s.strip = {.strip = "Panel4", .caption = "Label20", .due = "Label21", .paid = "Label22", .open = "Label23",
               .details = "SpeedButton10"};
    s.header = {.number = "Label5", .warehouse = "Edit3", .warehouseList = "ComboBox2", .date = "Edit4",
                .datePicker = "DateTimePicker1"};
    s.warehouseCaption = {"Label3", QStringLiteral("收货仓库：")};
    s.dateCaption = {"Label4", QStringLiteral("收货日期：")};
    s.payment = {.payable = "dxCurrencyEdit1",
                 .paid = "dxCurrencyEdit2",
                 .chooser = {.chooser = "Panel5", .caption = "Label31", .accounts = "ComboBox1",
                             .close = "SpeedButton11", .ok = "Button7", .cancel = "Button8"}};
    s.accountCaption = QStringLiteral("同时请选择付款帐户");
    s.payableCaption = {"Label14", QStringLiteral("应付金额：")};
    s.paidCaption = {"Label15", QStringLiteral("实付金额：")};
    s.handlerCaption = {"Label16", QStringLiteral("经办人：")};
    s.handler = "Edit5";
    s.handlerList = "ComboBox3";
    s.referenceCaption = {"Label18", QStringLiteral("原始单号：")};
    s.reference = "Edit6";
    s.remarkCaption = {"Label17", QStringLiteral("备    注：")};
    s.remark = "Edit7";
    s.referenceField = ReceiptSave::fields().supplierNumber;
    s.remarkField = ReceiptSave::fields().remark;
    s.lineGrid = "DBGridEh1";
    s.amountField = QStringLiteral("zje");
    s.lineLayout = GoodsItemDialog::Layout::PurchaseLine;
    s.pickButton = {"SpeedButton1", QStringLiteral("老商品添加(F2)")};
    s.editButton = {"SpeedButton3", QStringLiteral("修改商品(F3)")};
    s.deleteButton = {"SpeedButton4", QStringLiteral("删除商品(F4)")};
    s.printButton = {"SpeedButton6", QStringLiteral("打印单据(F8)")};
    s.saveButton = {"Button1", QStringLiteral("保存(F5)")};
    s.leaveButton = {"Button2", QStringLiteral("退出(F6)")};
    s.printMenu = "PopupMenu2";
    s.partnerMenu = "PopupMenu3";
    s.gridMenu = "PopupMenu1";
    s.partnerDetails = QStringLiteral("供货商详细信息");
    s.laterEntries = {{QStringLiteral("供货商往来帐务"), QStringLiteral("供货商往来帐务窗口尚未提供")},
                      {QStringLiteral("进货信息查询"), QStringLiteral("进货查询窗口尚未提供")},
                      {QStringLiteral("退货信息查询"), QStringLiteral("进货查询窗口尚未提供")}};
    s.partnerSubmenu = QStringLiteral("供货商信息");
    return s;
}

} // namespace

PurchaseReceiptWindow::PurchaseReceiptWindow(Context &context, QWidget *parent)
    : PartnerDocumentWindow(context, receiptSetup(), parent)
{
    pickButton()->setToolTip(QStringLiteral("添加库存中已有的商品"));
    m_newGoodsButton = addPushButton(this, nullptr, "SpeedButton2", QStringLiteral("新商品添加(F9)"));
    m_newGoodsButton->setToolTip(QStringLiteral("添加库存中没有的商品"));
    addBarButton(m_newGoodsButton);
    connect(m_newGoodsButton, &QPushButton::clicked, this, &PurchaseReceiptWindow::addNewGoods);
}

std::unique_ptr<GoodsPicker> PurchaseReceiptWindow::makePicker()
{
    auto picker = std::make_unique<PurchaseItemPicker>(context(), this);
    picker->setReceipt(number(), supplierId(), warehouseId());
    return picker;
}

void PurchaseReceiptWindow::addNewGoods()
{
    if (!ensureRight(this, context(), Rights::qtcz_spxx))
        return;
    GoodsDialog goodsDialog(context(), this);
    goodsDialog.prepareAdd(GoodsDialog::Caller::Purchase);
    if (goodsDialog.exec() != QDialog::Accepted)
        return;
    // The new goods is the one the dialog saved, by its number.
    QueryModel goods;
    if (!readPurchaseGoods(this, context().db(), goodsDialog.savedGoodsId(), goods))
        return;
    const std::optional<StagedItem> item = askPurchaseLine(context(), this, goods, 0, supplierId());
    if (!item) {
        pickButton()->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        ItemStaging staging(context().db(), context().session().czyName, DocumentKind::PurchaseReceipt);
        const QList<qint64> ids = staging.stageAndCommit(*item, number());
        linesCommitted(ids, staging.committedNumber());
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    payment()->focusPaid();
}

PurchaseReceipt PurchaseReceiptWindow::receipt() const
{
    const DocumentEntry e = entered();
    PurchaseReceipt r;
    r.number = e.number;
    r.lineIds = e.lineIds;
    r.supplierName = e.partnerName;
    r.warehouseName = e.warehouseName;
    r.warehouseId = e.warehouseId;
    r.handlerName = e.handlerName;
    r.handlerId = e.handlerId;
    r.date = e.date;
    r.payable = e.payable;
    r.paid = e.paid;
    r.remark = e.remark;
    r.supplierNumberShown = e.referenceShown;
    r.supplierNumber = e.reference;
    r.account = e.account;
    return r;
}

SaveResult PurchaseReceiptWindow::saveDocument(const SaveQuestions &questions)
{
    return ReceiptSave::save(context().db(), context().session(), receipt(), questions);
}

void PurchaseReceiptWindow::checkHeader() { ReceiptSave::checkHeader(context().db(), receipt()); }

ShortPayment PurchaseReceiptWindow::askShortPayment(Money difference)
{
    const QString d = ReceiptSave::differenceText(difference);
    return PaymentDifferenceDialog::ask(this, QStringLiteral("采购进货的实付金额小于应付金额，"),
                                        QStringLiteral("该单据我方欠款") + d + QStringLiteral("元"),
                                        QStringLiteral("该单据对我方优惠") + d + QStringLiteral("元"));
}

} // namespace lcjxc
