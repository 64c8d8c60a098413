#pragma once

#include "app/documents/documentlists.h"
#include "app/documents/returnhistorypage.h"
#include "engine/purchase/purchasequery.h"

namespace lcjxc {

// The purchase side of the document lists: saved receipts or returns read
// through PurchaseQuery, the supplier's columns and the purchase reports
// ("采购进货单据表" ... "商品采购退货明细表"), the conditions dialog
// "Fcgjthcz". Receipts sort by supplier, every row on the list's colour.
DocumentListSource purchaseListSource(PurchaseJournal kind);

// The purchase return window's second page "退货查询" (DateTimePicker2,
// DateTimePicker3, Edit6, Button15 "查询(F2)", RadioButton3 / RadioButton1 /
// RadioButton2, dxDBGrid2 over dxDBGrid3 with Label19, Label26, dxDBGrid10
// over dxDBGrid4 with Label27, dxDBGrid9; the lists' menu N16 "打印").
class PurchaseReturnHistoryPage : public ReturnHistoryPage
{
    Q_OBJECT
public:
    explicit PurchaseReturnHistoryPage(Context &context, QWidget *parent = nullptr);
};

} // namespace lcjxc
