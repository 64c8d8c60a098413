#pragma once

#include "app/documents/goodspicker.h"

namespace lcjxc {

class Context;

// CustomerReturnPicker "增加商品（销售退货）": the goods picker of the customer
// return, a GoodsPicker of the customer return kind. It opens on the goods
// the return's customer bought in saved sales (a search or a category lists
// every goods), stages each with its return price and quantity through the
// item dialog, which shows the customer's sales and returns of the goods
// (with `xtcs.xt` set a goods without such history is refused), and confirms
// the staged rows into pending lines of the return. Staging raises the goods
// total; there is no stock check.
//
// Controls: Edit1 search, Button1 "加入所选商品(F8)", PageControl1 with the
// pages "商品清单" (dxDBGrid1) and "商品列表" (T1, dxDBGrid4); dxDBGrid2 the
// staged list; Button2 "修改(F3)", Button3 "删除(Del)", Button4 "确定(F5)",
// Button5 "取消(F4)". F2 goes to the search field.
//
//   CustomerReturnPicker picker(context, this);
//   picker.setReturn(number, customerName);
//   picker.exec();
class CustomerReturnPicker : public GoodsPicker
{
    Q_OBJECT
public:
    explicit CustomerReturnPicker(Context &context, QWidget *parent = nullptr);

    // The return the goods are picked for: its number and the customer
    // field's text. The customer of exactly that (trimmed) name gives the
    // first list, the history and the `xtcs.xt` rule; with none, the first
    // list holds every goods ever sold and, under `xt`, every goods is
    // refused.
    void setReturn(const QString &number, const QString &customerName);

    // The customer the picker works for (0: none).
    qint64 customer() const { return m_customerId; }

private:
    static GoodsPickerSetup setup(Context &context, const CustomerReturnPicker *self);

    qint64 m_customerId = 0;
};

} // namespace lcjxc
