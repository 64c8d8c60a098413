#pragma once

#include "app/documents/returndocumentwindow.h"

namespace lcjxc {

class PurchaseReturnHistoryPage;
struct PurchaseReturn;

// PurchaseReturnWindow "采购退货": the purchase return ("CT"), goods sent
// back to one supplier out of one warehouse. The operator picks the
// supplier, warehouse, date and handler, adds goods through the return
// picker PurchaseReturnPicker (F2) or from a saved receipt (the purchase
// query fills the window), keeps them as pending lines under the number
// shown, and saves (F5), prints (F8) or closes (F6) the return. Entering,
// changing and saving a return needs the right `cggl` 2; removing lines does
// not, so pending lines can always be cleared.
//
// Controls: Label5 number; Edit2 supplier (Button7 lists all); Edit3 /
// ComboBox2 warehouse; Edit4 / DateTimePicker1 date; Panel3 the supplier
// account strip (Label14 to Label16, SpeedButton1 "详细信息"); Button3
// "添加退货商品(F2)", Button4 "修改商品(F3)", Button5 "删除商品(F4)",
// Button6 "打印单据(F8)", Button11 "整单退货(F7)", Button8 "供货商信息"
// (hidden); DBGridEh1 the lines; dxCurrencyEdit1 the amount due back
// (read-only), dxCurrencyEdit2 the refund; Edit5 / ComboBox3 handler; Edit1
// remark; Button1 "保存(F5)", Button2 "退出(F6)"; Panel2 the supplier
// search panel (Edit7, dxDBGrid1, Button9 "确定(F5)", Button10 "退出(F4)",
// Button12 "修改(F9)"); GroupBox2 the refund account chooser (ComboBox1,
// SpeedButton2 "X", Button13 "确定", Button14 "取消"). Menus: PopupMenu1 the
// supplier's, PopupMenu2 the lines', PopupMenu3 the print menu.
class PurchaseReturnWindow : public ReturnDocumentWindow
{
    Q_OBJECT
public:
    explicit PurchaseReturnWindow(Context &context, QWidget *parent = nullptr);

    // Where the window was opened from: cgthFromWlzw is
    // openedFromRunningAccount(), cgthFromCgjth openedFromQuery() (the
    // purchase query). A saved receipt comes back through
    // returnWholeDocument() and returnDocumentLine() (jhsp.id). F7 and the
    // supplier menu's "进货信息查询" open the purchase query
    // (wholeDocumentFromQuery(), documentQuery(), right `cggl` 4 for the
    // latter); "退货信息查询" (returnQuery()) the second page "退货查询"
    // (history()).
    PurchaseReturnHistoryPage *history() const;

protected:
    SaveResult saveDocument(const SaveQuestions &questions) override;
    void checkHeader() override;
    std::unique_ptr<GoodsPicker> makePicker() override;
    // A new date is not a change of the lines: the amounts stay as they are.
    void renumbered() override;
    std::unique_ptr<DocumentQueryWindow> newQueryWindow() override;

private:
    PurchaseReturn returnShown() const;
};

} // namespace lcjxc
