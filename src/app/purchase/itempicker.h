#pragma once

#include "app/documents/goodspicker.h"

namespace lcjxc {

class Context;

// PurchaseItemPicker "增加商品（采购进货）": the goods picker of the purchase
// receipt, a GoodsPicker of the purchase receipt kind. The operator finds
// goods by text (Edit1), by category (TreeView1) or among the recent
// purchases, stages each with its price and quantity through the item dialog
// (reference price, last purchase price and the supplier's receipts of the
// goods), adjusts the staged list (dxDBGrid4) and confirms; the confirm turns
// the operator's staged rows of the purchase kind into pending lines of the
// receipt.
//
// Controls: Edit1 search, Button3 "加入所选商品(F8)", CheckBox1 warehouse
// option, PageControl1 with the pages "商品清单" (dxDBGrid1), "商品列表"
// (TreeView1, dxDBGrid2) and "最近进货" (dxDBGrid3); dxDBGrid4 the staged
// list; Button1 "确定(F5)", Button2 "取消(F4)", Button4 "修改(F2)", Button5
// "删除(Del)"; SpeedButton1 "添加新商品". F3 goes to the search field, F9
// enters a new goods.
//
//   PurchaseItemPicker picker(context, this);
//   picker.setReceipt(number, supplierId, warehouseId);
//   picker.exec();
//   if (picker.confirmed()) ...            // the lines are pending under committedNumber()
class PurchaseItemPicker : public GoodsPicker
{
    Q_OBJECT
public:
    explicit PurchaseItemPicker(Context &context, QWidget *parent = nullptr);

    // The receipt the goods are picked for: its number, its supplier (0 when
    // none: the history in the item dialog is then empty) and its warehouse
    // (the warehouse option's warehouse; 0 when none is chosen).
    void setReceipt(const QString &number, qint64 supplierId, int warehouseId);

private:
    static GoodsPickerSetup setup(Context &context, const PurchaseItemPicker *self);

    qint64 m_supplierId = 0;
};

} // namespace lcjxc
