#pragma once

#include "app/documents/documentlists.h"
#include "app/documents/returnhistorypage.h"
#include "engine/sales/salesquery.h"

namespace lcjxc {

// The sales side of the document lists: saved sales or customer returns
// read through SalesQuery, the customer's columns with the profit and its
// rate in the detail, the sales reports ("商品销售单据表" ... "商品销售退货明细表")
// with the print time, and the conditions dialog "Fxsthcz" (for sales it
// copies its period and customer text back; for returns it does not). The
// sales list sorts by number, "XS" rows on RGB(201, 208, 232) and others on
// RGB(211, 232, 207); the summary and the goods lines sort by unit. A sale
// prints again with its row's values, a return with the amounts its header
// stores (read by number, printed positive), whatever sign its row shows.
DocumentListSource salesListSource(SalesJournal kind);

// The customer return window's second page "退货查询" (DateTimePicker2,
// DateTimePicker3, Edit6, Button15 "查询(F2)", RadioButton3 / RadioButton1 /
// RadioButton2, dxDBGrid2 over dxDBGrid3 with Label19, Label26, dxDBGrid4
// over dxDBGrid7 with Label27, dxDBGrid8; the lists' menu N16 "打印").
class CustomerReturnHistoryPage : public ReturnHistoryPage
{
    Q_OBJECT
public:
    explicit CustomerReturnHistoryPage(Context &context, QWidget *parent = nullptr);
};

} // namespace lcjxc
