#pragma once

#include "app/documents/returndocumentwindow.h"

namespace lcjxc {

struct CustomerReturn;

// CustomerReturnWindow "顾客退货": the customer return ("XT"), goods a
// customer brings back into one warehouse and the money refunded: the sale
// with the signs turned. The operator picks the customer, warehouse, date
// and handler, adds goods through the return picker CustomerReturnPicker
// (F2) or from a saved sale (the sales query and the customer running
// account fill the window), keeps them as pending lines under the number
// shown (their goods totals already raised), and saves (F5), prints (F8) or
// closes (F6) the return. Entering, changing and saving a return needs the
// right `xsgl` 2; removing lines does not, so pending lines can always be
// cleared. One return window exists at a time (current()).
//
// Controls: Label5 number; Edit2 customer (Button7 lists all); Edit3 /
// ComboBox2 warehouse; Edit4 / DateTimePicker1 date; Panel3 the customer
// account strip (Label14 to Label16, SpeedButton1 "详细信息"); Button3
// "添加退货商品(F2)", Button11 "整单退货(F7)", Button4 "修改商品(F3)",
// Button5 "删除商品(F4)", Button6 "打印单据(F8)"; DBGridEh1 the lines;
// dxCurrencyEdit1 the amount to refund (read-only), dxCurrencyEdit2 the
// amount refunded; Edit5 / ComboBox3 handler; Edit1 remark; Button1
// "确定(F5)", Button2 "退出(F6)"; Panel2 the customer search panel (Edit7,
// dxDBGrid1, Button9 "确定(F5)", Button10 "退出(F4)", Button12 "修改(F9)");
// GroupBox2 the refund account chooser (ComboBox1, SpeedButton2 "X",
// Button13 "确定", Button14 "取消"). Menus: PopupMenu1 the customer's,
// PopupMenu2 the lines', PopupMenu3 the print menu.
class CustomerReturnWindow : public ReturnDocumentWindow
{
    Q_OBJECT
public:
    explicit CustomerReturnWindow(Context &context, QWidget *parent = nullptr);
    ~CustomerReturnWindow() override;

    // The return window open now, if any.
    static CustomerReturnWindow *current();

    // Where the window was opened from: xsthFromKhwlzw is
    // openedFromRunningAccount(), xsthFromXsthcx openedFromQuery() (the
    // sales query). A saved sale comes back through returnWholeDocument()
    // and returnDocumentLine() (lsxssp.id). F7 "整单退货(F7)" opens the sales
    // query on every sale of the period (wholeDocumentFromQuery()), the
    // customer menu's "销售信息查询" on the customer's sales (documentQuery(),
    // right `xsgl` 4, refused while this window was opened by a sales
    // query); "退货信息查询" (returnQuery()) shows the second page "退货查询"
    // (historyPage(), a CustomerReturnHistoryPage) on the customer's returns.

protected:
    SaveResult saveDocument(const SaveQuestions &questions) override;
    void checkHeader() override;
    std::unique_ptr<GoodsPicker> makePicker() override;
    std::unique_ptr<DocumentQueryWindow> newQueryWindow() override;

private:
    CustomerReturn returnShown() const;
};

} // namespace lcjxc
