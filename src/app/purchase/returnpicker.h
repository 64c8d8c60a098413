#pragma once

#include "app/documents/goodspicker.h"

namespace lcjxc {

class Context;

// PurchaseReturnPicker "增加商品（采购退货）": the goods picker of the purchase
// return, a GoodsPicker of the purchase return kind. It opens on the goods
// of the return's supplier's saved receipts (a search lists every goods),
// stages each with its return price and quantity through the item dialog,
// which shows the supplier's receipts and returns of the goods (with
// `xtcs.ct` set a goods without such history is refused), and confirms the
// staged rows into pending lines of the return. Staging lowers the goods
// total.
//
// Controls: Edit1 search, Button1 "加入所选商品(F8)", PageControl1 with the
// pages "商品清单" (dxDBGrid1) and "商品列表" (T1, dxDBGrid4); dxDBGrid2 the
// staged list; Button2 "修改(F3)", Button3 "删除(Del)", Button4 "确定(F5)",
// Button5 "取消(F4)". F2 goes to the search field.
class PurchaseReturnPicker : public GoodsPicker
{
    Q_OBJECT
public:
    explicit PurchaseReturnPicker(Context &context, QWidget *parent = nullptr);

    // The return the goods are picked for: its number and its supplier (0
    // when none: the first list then holds every goods ever received).
    void setReturn(const QString &number, qint64 supplierId);

private:
    static GoodsPickerSetup setup(Context &context, const PurchaseReturnPicker *self);

    qint64 m_supplierId = 0;
};

} // namespace lcjxc
