/*
 * Sets up the purchase query window. The constructor gives DocumentQueryWindow the receipts
 * source, the grid names, the return kind, the name and the caption. newReturnWindow supplies the
 * prepared purchase return window that a return started here opens in.
 */
#include "purchasequerywindow.h"

#include "app/purchase/purchaselists.h"
#include "app/purchase/returnwindow.h"

namespace lcjxc {

namespace {

const DocumentListNames QueryNames =
    queryWindowNames("dxDBGrid10", "dxDBGrid3", "dxDBGrid9", "按供货商/单据号查询：", "商品采购明细：");

} // namespace

PurchaseQueryWindow::PurchaseQueryWindow(Context &context, QWidget *parent)
    : DocumentQueryWindow(context, purchaseListSource(PurchaseJournal::Receipts), QueryNames,
                          DocumentKind::PurchaseReturn, "Fcgjth", QStringLiteral("采购单据查询"), parent)
{
}

std::unique_ptr<ReturnDocumentWindow> PurchaseQueryWindow::newReturnWindow()
{
    return preparedReturnWindow<PurchaseReturnWindow>(this, context(), Rights::cggl_cgth);
}

} // namespace lcjxc
