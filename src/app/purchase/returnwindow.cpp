/*
 * Configures the shared return document window for purchase returns. returnSetup starts from the
 * purchase document setup and overrides its kind, number kind, captions, control names and menu
 * names; the constructor adds the hidden supplier button, the running account and the query
 * hookups. The remaining members are overrides the base class calls: makePicker gives the picker
 * the current number and supplier, returnShown turns the entered fields into a PurchaseReturn, and
 * checkHeader and saveDocument pass that record to ReturnSave, with saveDocument turning its
 * result into the base's SaveResult.
 */
#include "returnwindow.h"

#include "app/common/messages.h"
#include "app/common/numberedit.h"
#include "app/common/rightscheck.h"
#include "app/common/shortcuts.h"
#include "app/common/entermovesfocus.h"
#include "app/common/windowparts.h"
#include "app/documents/documentlines.h"
#include "app/documents/documentlists.h"
#include "app/purchase/purchasequerywindow.h"
#include "app/purchase/purchaselists.h"
#include "app/purchase/purchasesetup.h"
#include "app/purchase/returnpicker.h"
#include "engine/documents/documentsave.h"
#include "engine/purchase/receiptsave.h"
#include "engine/purchase/returnfill.h"
#include "engine/purchase/returnsave.h"
#include "engine/shell/context.h"

#include <QPushButton>

namespace lcjxc {

namespace {

PartnerDocumentSetup returnSetup()
{
    // Only the fields set below differ from the purchase defaults.
    PartnerDocumentSetup s = purchaseDocumentSetup();
    s.kind = DocumentKind::PurchaseReturn;
    s.numberKind = NumberKind::CT;
    s.handlerSection = QStringLiteral("cgth");
    s.printTemplate = QStringLiteral("rmcgth");
    s.windowName = "Fcgth";
    s.title = QStringLiteral("采购退货");
    s.numberCaptionName = "Label18";
    s.partner.panel.list.caption = "Label10";
    s.partner.panel.list.modify = "Button12";
    s.warehouseCaption.text = QStringLiteral("退货仓库：");
    s.dateCaption.text = QStringLiteral("退货日期：");
    // A fresh payment setup replaces the inherited one, so any payment field not set here keeps
    // its default value.
    DocumentPaymentSetup payment;
    payment.accountCaption = QStringLiteral("同时请选择收款帐户");
    payment.payableCaption.text = QStringLiteral("应退金额：");
    payment.paidCaption.text = QStringLiteral("实退金额：");
    s.payment = payment;
    s.remarkCaption.name = "Label6";
    s.remarkField = ReturnSave::remarkField();
    s.lineLayout = GoodsItemDialog::Layout::PurchaseReturnLine;
    s.pickButton.text = QStringLiteral("添加退货商品(F2)");
    // C++ designated initializers must follow the member declaration order of the menus type.
    s.menus = {.print = {"PopupMenu3", "N10", "N11"},
               .partnerMenu = "PopupMenu1",
               .details = "N1",
               .lines = {"PopupMenu2", "N3", "N4", "N5", "N6", "N7", "N8"},
               .partnerSub = "N9",
               .partnerSubDetails = "N12",
               .partnerSubAccount = "N13"};
    // The three later entries are addressed by index 0 to 2.
    s.laterEntries[0].name = "N2";
    s.laterEntries[1].name = "N14";
    s.laterEntries[2].name = "N15";
    return s;
}

} // namespace

PurchaseReturnWindow::PurchaseReturnWindow(Context &context, QWidget *parent)
    : ReturnDocumentWindow(context, returnSetup(), Rights::cggl_cgth, parent)
{
    QPushButton *supplierButton = addPushButton(this, nullptr, "Button8", QStringLiteral("供货商信息"));
    // Hidden before being added to the bar, so it never shows unless something unhides it.
    supplierButton->hide();
    addBarButton(supplierButton, BarPlace::End);
    enableRunningAccount(true);
    enableQueries({Rights::cggl_cgthcx_jh, Rights::cggl_cgthcx_th,
                   QStringLiteral("\"采购单据查询\"已经打开,请先关闭\"采购退货\"窗口再查看！"), "N14", "N15"},
                  new PurchaseReturnHistoryPage(context), QStringLiteral("采购退货"));
}

PurchaseReturnHistoryPage *PurchaseReturnWindow::history() const
{
    // The cast depends on the page given to enableQueries in the constructor being a
    // PurchaseReturnHistoryPage.
    return static_cast<PurchaseReturnHistoryPage *>(historyPage());
}

std::unique_ptr<DocumentQueryWindow> PurchaseReturnWindow::newQueryWindow()
{
    return std::make_unique<PurchaseQueryWindow>(context(), this);
}

// Only the lines are re-read; the amounts are left unchanged.
void PurchaseReturnWindow::renumbered() { lines()->reload(); }

// --- Goods ------------------------------------------------------------------

std::unique_ptr<GoodsPicker> PurchaseReturnWindow::makePicker()
{
    auto picker = std::make_unique<PurchaseReturnPicker>(context(), this);
    // The number and supplier are copied when the picker is made, so a later change of supplier
    // does not reach a picker that already exists.
    picker->setReturn(number(), partnerId());
    return picker;
}

// --- Save -------------------------------------------------------------------

PurchaseReturn PurchaseReturnWindow::returnShown() const
{
    const DocumentEntry e = entered();
    PurchaseReturn r = purchaseDocument<PurchaseReturn>(e);
    // The amount due and the refund come from the entered payable and paid fields.
    r.due = e.payable;
    r.refund = e.paid;
    return r;
}

void PurchaseReturnWindow::checkHeader() { ReturnSave::checkHeader(context().db(), returnShown()); }

SaveResult PurchaseReturnWindow::saveDocument(const SaveQuestions &questions)
{
    const ReturnSaveResult r = ReturnSave::save(context().db(), context().session(), returnShown(), questions.confirm);
    SaveResult result;
    // Every outcome other than Saved maps to Declined.
    result.outcome = r.outcome == ReturnSaveResult::Saved ? SaveResult::Saved : SaveResult::Declined;
    result.number = r.number;
    result.partnerId = r.supplierId;
    return result;
}


} // namespace lcjxc
