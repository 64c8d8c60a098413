/*
 * Builds the purchase receipt window on the shared partner document window. receiptSetup() starts
 * from the common purchase setup and names the receipt's controls, captions and payment chooser;
 * the constructor then adds what that setup has no field for. Goods come in two ways: through the
 * purchase item picker, which gets the current number, supplier and warehouse, or through the
 * goods dialog followed by the line dialog, whose line is staged and committed at once. Saving,
 * the header check and the short-payment question all go through ReceiptSave, using a receipt
 * rebuilt from what the window shows at that moment.
 */
#include "receiptwindow.h"


#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/common/rightscheck.h"
#include "app/common/windowparts.h"
#include "app/masterdata/goodsdialog.h"
#include "app/documents/differencedialog.h"
#include "app/documents/documentopener.h"
#include "app/documents/documentlines.h"
#include "app/purchase/itempicker.h"
#include "app/purchase/purchasesetup.h"
#include "app/purchase/purchaselineentry.h"
#include "app/purchase/purchasequerywindow.h"
#include "app/purchase/purchaselists.h"
#include "app/purchase/returnwindow.h"
#include "engine/documents/documentsave.h"
#include "engine/documents/itemstaging.h"
#include "engine/purchase/receiptsave.h"
#include "engine/shell/context.h"

#include <QPushButton>

namespace lcjxc {

namespace {

// Only the receipt's kind, numbering, names and captions are set here; every field not assigned
// keeps the value from purchaseDocumentSetup().
PartnerDocumentSetup receiptSetup()
{
    PartnerDocumentSetup s = purchaseDocumentSetup();
    s.kind = DocumentKind::PurchaseReceipt;
    s.numberKind = NumberKind::CJ;
    s.handlerSection = QStringLiteral("cgjh");
    s.printTemplate = QStringLiteral("rmcgjh");
    s.windowName = "Fcgjh";
    s.title = QStringLiteral("采购进货");
    s.numberCaptionName = "Label6";
    s.partner = {.caption = "Label2",
                 .field = "Edit2",
                 .listButton = "SpeedButton5",
                 .panel = {.panel = "Panel3",
                           .list = {.caption = "Label30", .search = "Edit1", .grid = "dxDBGrid1", .take = "Button3",
                                    .leave = "Button4", .add = "Button5", .modify = "Button6"}}};
    s.strip = PartnerStripNames{.strip = "Panel4", .caption = "Label20", .due = "Label21", .paid = "Label22",
                                .open = "Label23", .details = "SpeedButton10"};
    s.warehouseCaption.text = QStringLiteral("收货仓库：");
    s.dateCaption.text = QStringLiteral("收货日期：");
    DocumentPaymentSetup payment;
    payment.names.chooser = {.chooser = "Panel5", .caption = "Label31", .accounts = "ComboBox1",
                             .close = "SpeedButton11", .ok = "Button7", .cancel = "Button8"};
    payment.accountCaption = QStringLiteral("同时请选择付款帐户");
    payment.payableCaption = {"Label14", QStringLiteral("应付金额：")};
    payment.paidCaption = {"Label15", QStringLiteral("实付金额：")};
    s.payment = payment;
    s.handlerCaption.name = "Label16";
    s.referenceCaption = {"Label18", QStringLiteral("原始单号：")};
    s.reference = "Edit6";
    s.remarkCaption.name = "Label17";
    s.remark = "Edit7";
    // The reference and remark edits are bound to the fields ReceiptSave declares for the
    // supplier's document number and the remark.
    s.referenceField = ReceiptSave::fields().supplierNumber;
    s.remarkField = ReceiptSave::fields().remark;
    s.pickButton = {"SpeedButton1", QStringLiteral("老商品添加(F2)")};
    s.editButton.name = "SpeedButton3";
    s.deleteButton.name = "SpeedButton4";
    s.printButton.name = "SpeedButton6";
    // Three later entries get their names here, but only N33 and N34 are given actions, in the
    // constructor.
    s.laterEntries[0].name = "N32";
    s.laterEntries[1].name = "N33";
    s.laterEntries[2].name = "N34";
    return s;
}

} // namespace

// The setup is complete before the base constructor runs. The body adds the F9 new-goods button to
// the bar, the running account and the actions of the supplier menu's two query entries.
PurchaseReceiptWindow::PurchaseReceiptWindow(Context &context, QWidget *parent)
    : PartnerDocumentWindow(context, receiptSetup(), parent)
{
    pickButton()->setToolTip(QStringLiteral("添加库存中已有的商品"));
    QPushButton *newGoods = addPushButton(this, nullptr, "SpeedButton2", QStringLiteral("新商品添加(F9)"));
    newGoods->setToolTip(QStringLiteral("添加库存中没有的商品"));
    addBarButton(newGoods);
    connect(newGoods, &QPushButton::clicked, this, &PurchaseReceiptWindow::addNewGoods);
    enableRunningAccount();
    enableLaterEntry(partnerMenu(), "N33", this, [this] { receiptQuery(); });
    enableLaterEntry(partnerMenu(), "N34", this, [this] { returnQuery(); });
}

// --- The purchase query and the return history --------------------------------

void PurchaseReceiptWindow::receiptQuery()
{
    // Both queries pass the right they need and the trimmed supplier name as the filter, then
    // reload the window's lines.
    openDocumentQuery<PurchaseQueryWindow>(this, context(), Rights::cggl_cgthcx_jh, partner()->name().trimmed());
    lines()->reload();
}

void PurchaseReceiptWindow::returnQuery()
{
    openReturnHistory<PurchaseReturnWindow>(this, context(), Rights::cggl_cgthcx_th, partner()->name().trimmed());
    lines()->reload();
}

// --- Goods ------------------------------------------------------------------

std::unique_ptr<GoodsPicker> PurchaseReceiptWindow::makePicker()
{
    // Number, supplier and warehouse are read once, when the picker is made, and handed to it
    // together.
    auto picker = std::make_unique<PurchaseItemPicker>(context(), this);
    picker->setReceipt(number(), partnerId(), warehouseId());
    return picker;
}

void PurchaseReceiptWindow::addNewGoods()
{
    // The steps run in order: right check, goods dialog in purchase mode, the saved goods read
    // back by its id, the line dialog, then staging. Any refusal or failure ends the method
    // without touching the lines.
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
    const std::optional<StagedItem> item = askPurchaseLine(context(), this, goods, 0, partnerId());
    // When the line dialog is cancelled, focus returns to the F2 button.
    if (!item) {
        pickButton()->setFocus(Qt::OtherFocusReason);
        return;
    }
    QList<qint64> ids;
    QString committedNumber;
    // Staging and commit happen in one call under the current number. On an EngineError only the
    // message is shown and linesCommitted is never reached. On success the new line ids and the
    // number the staging reports are passed on together.
    try {
        ItemStaging staging(context().db(), context().session().czyName, DocumentKind::PurchaseReceipt);
        ids = staging.stageAndCommit(*item, number());
        committedNumber = staging.committedNumber();
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    linesCommitted(ids, committedNumber);
    focusAfterLines();
}

// --- Save -------------------------------------------------------------------

PurchaseReceipt PurchaseReceiptWindow::receipt() const
{
    // The shared fields come from purchaseDocument(); only the amounts and the supplier's document
    // number, with its shown flag, are receipt-specific.
    const DocumentEntry e = entered();
    PurchaseReceipt r = purchaseDocument<PurchaseReceipt>(e);
    r.payable = e.payable;
    r.paid = e.paid;
    r.supplierNumberShown = e.referenceShown;
    r.supplierNumber = e.reference;
    return r;
}

// Each call rebuilds the receipt from the window, so the save sees the fields as they are now.
SaveResult PurchaseReceiptWindow::saveDocument(const SaveQuestions &questions)
{
    return ReceiptSave::save(context().db(), context().session(), receipt(), questions);
}

void PurchaseReceiptWindow::checkHeader() { ReceiptSave::checkHeader(context().db(), receipt()); }

ShortPayment PurchaseReceiptWindow::askShortPayment(Money difference)
{
    // The difference is formatted once and used in both answers: one records it as owed by us, the
    // other as a discount given to us.
    const QString d = ReceiptSave::differenceText(difference);
    return PaymentDifferenceDialog::ask(this, QStringLiteral("采购进货的实付金额小于应付金额，"),
                                        QStringLiteral("该单据我方欠款") + d + QStringLiteral("元"),
                                        QStringLiteral("该单据对我方优惠") + d + QStringLiteral("元"));
}

} // namespace lcjxc
