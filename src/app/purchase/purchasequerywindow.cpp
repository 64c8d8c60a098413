#include "purchasequerywindow.h"

#include "app/purchase/purchaselists.h"
#include "app/purchase/returnwindow.h"

namespace lcjxc {

namespace {

const DocumentListNames QueryNames{
    .from = "DateTimePicker1", .to = "DateTimePicker2", .search = "Edit1", .query = "Button1",
    .documents = "dxDBGrid1", .lines = "dxDBGrid2", .summary = "dxDBGrid10", .goodsLines = "dxDBGrid3",
    .detail = "dxDBGrid9", .number = "Label4", .partner = "Label6", .goodsName = "Label13",
    .searchCaption = "按供货商/单据号查询：", .goodsLinesCaption = "商品采购明细：",
};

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
