#pragma once

#include "app/documents/returndocumentwindow.h"

class QTabWidget;

#include <functional>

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
    // returnWholeDocument() and returnDocumentLine() (jhsp.id).

    // The second page "退货查询".
    PurchaseReturnHistoryPage *history() const { return m_history; }
    bool isHistoryShown() const;
    void showHistory(bool shown);

    // F7 "整单退货(F7)": the purchase query on every receipt of its period,
    // taking its return into this window; refused while this return has
    // lines or this window was opened by a purchase query.
    void wholeReceiptFromQuery();
    // The supplier menu's "进货信息查询": the purchase query on the receipts
    // of this window's supplier, taking its return into this window.
    void receiptQuery();
    // The supplier menu's "退货信息查询": the history page on the returns of
    // this window's supplier.
    void returnQuery();

protected:
    SaveResult saveDocument(const SaveQuestions &questions) override;
    void checkHeader() override;
    std::unique_ptr<GoodsPicker> makePicker() override;
    // A new date is not a change of the lines: the amounts stay as they are.
    void renumbered() override;

private:
    void addHistoryPage();
    // The purchase query in return mode on the receipts matching `text`.
    void openPurchaseQuery(const QString &text);
    PurchaseReturn returnShown() const;

    QTabWidget *m_pages = nullptr;
    PurchaseReturnHistoryPage *m_history = nullptr;
};

} // namespace lcjxc
