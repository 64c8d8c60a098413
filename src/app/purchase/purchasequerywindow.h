#pragma once

#include "app/documents/documentquerywindow.h"

namespace lcjxc {

// PurchaseQueryWindow "采购单据查询": saved purchase receipts of a period by a
// search text, the lines of the selected receipt, the goods bought in the
// period with their receipt lines, the line detail, a receipt printed
// again, the three lists printed, and a purchase return started from a
// whole receipt ("整单退货") or one of its lines ("退货").
//
// Opened by the main window (a new return window takes each return), or by
// a purchase return window, which passes a ReturnLink: the return then goes
// into that window and this one closes.
//
// Controls: those of DocumentQueryWindow; the lists' names DateTimePicker1,
// DateTimePicker2, Edit1, Button1 "查询(F2)", RadioButton3 / RadioButton1 /
// RadioButton2, Paneldj with dxDBGrid1 over dxDBGrid2 and Label4, Label6,
// Panelhz with dxDBGrid10 over dxDBGrid3 and Label13, dxDBGrid9.
class PurchaseQueryWindow : public DocumentQueryWindow
{
    Q_OBJECT
public:
    explicit PurchaseQueryWindow(Context &context, QWidget *parent = nullptr);

protected:
    std::unique_ptr<ReturnDocumentWindow> newReturnWindow() override;
};

} // namespace lcjxc
