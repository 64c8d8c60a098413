#pragma once

#include "app/documents/goodspicker.h"

namespace lcjxc {

class Context;

// LendingPicker "增加借货商品": the goods picker of a new lending, a
// GoodsPicker of the lending kind. The operator finds goods by text (Edit1)
// or by category (T1), stages each with its quantity through the item
// dialog in its lending form (price hidden; a quantity above the goods
// total is refused or asked about by `xtcs.xs`), adjusts the staged list
// (dxDBGrid2) and confirms; the confirm turns the operator's staged rows of
// the lending kind into pending lines of the lending, dated as the window.
// A staged row keeps the goods' sale price as its price.
//
// Controls: Edit1 search, Button1 "加入所选商品(F8)", PageControl1 with the
// pages "商品清单" (dxDBGrid1) and "商品列表" (T1, dxDBGrid4); dxDBGrid2 the
// staged list; Button2 "修改(F3)", Button3 "删除(Del)", Button4 "确定(F5)",
// Button5 "取消(F4)"; F2 goes to the search field.
//
//   LendingPicker picker(context, this);
//   picker.setDocument(number, 0, date);
//   picker.exec();
class LendingPicker : public GoodsPicker
{
    Q_OBJECT
public:
    explicit LendingPicker(Context &context, QWidget *parent = nullptr);

private:
    static GoodsPickerSetup setup();
};

} // namespace lcjxc
