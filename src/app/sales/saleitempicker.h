#pragma once

#include "app/documents/goodspicker.h"

namespace lcjxc {

class Context;

// SaleItemPicker "增加商品（商品销售）": the goods picker of the sale, a
// GoodsPicker of the sale kind. The operator finds goods by text (edit1), by
// category (T1) or among the recent purchases, stages each with its price,
// discount rate and quantity through the item dialog (preset sale price,
// editable while `xtcs.xgdj` is set; the quantity checked against the goods
// total; the customer's earlier sales of the goods), adjusts the staged list
// (dxDBGrid2) and confirms; the confirm turns the operator's staged rows of
// the sale kind into pending lines of the sale. The staged price is rate ×
// price and the amount quantity × rate × price, each rounded to cents.
//
// Controls: edit1 search, Button1 "加入所选商品(F8)", CheckBox1 warehouse
// option, PageControl1 with the pages "商品清单" (dxDBGrid1), "商品列表" (T1,
// dxDBGrid4) and "最近进货" (dxDBGrid3); dxDBGrid2 the staged list; Button2
// "修改(F3)", Button3 "删除(Del)", Button4 "确定(F5)", Button5 "取消(F4)";
// F2 goes to the search field.
//
//   SaleItemPicker picker(context, this);
//   picker.setSale(number, customerName, warehouseId);
//   picker.exec();
class SaleItemPicker : public GoodsPicker
{
    Q_OBJECT
public:
    explicit SaleItemPicker(Context &context, QWidget *parent = nullptr);

    // The sale the goods are picked for: its number, the customer field's
    // text (the customer of that exact name gives the sales history; none
    // when no customer has it) and its warehouse (0 when none is chosen).
    void setSale(const QString &number, const QString &customerName, int warehouseId);

    // The customer whose sales the item dialog lists (0: none).
    qint64 historyCustomer() const { return m_customerId; }

    // The first columns of the goods list the sales-side pickers share:
    // number, name, unit, model and colour.
    static QList<GridColumn> goodsTextColumns();

    // What the sales pickers share: the control names and keys, the goods
    // and category pages and the staged list.
    static GoodsPickerSetup salesSetup(DocumentKind kind, const QString &name, const QString &caption);
    // The customer of exactly the trimmed `name`; 0 when there is none (a
    // failed look-up is shown on `parent`).
    static qint64 customerNamed(Context &context, QWidget *parent, const QString &name);

private:
    static GoodsPickerSetup setup(Context &context, const SaleItemPicker *self);

    qint64 m_customerId = 0;
};

} // namespace lcjxc
