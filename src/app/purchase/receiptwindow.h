#pragma once

#include "app/documents/partnerdocumentwindow.h"

namespace lcjxc {

struct PurchaseReceipt;

// PurchaseReceiptWindow "采购进货": the purchase receipt ("CJ"). The operator picks the
// supplier, warehouse, date and handler, adds goods through the picker PurchaseItemPicker
// (F2) or as new goods (F9), keeps them as pending lines under the number
// shown, and saves (F5), prints (F8) or closes (F6) the receipt. The window
// is built on PartnerDocumentWindow from the document kit
// (src/app/documents/): the supplier with its search panel and account
// strip, the header fields, the lines and the amounts with the payment
// account chooser.
//
// Controls: Label5 number; Edit2 supplier (SpeedButton5 lists all); Edit3 /
// ComboBox2 warehouse; Edit4 / DateTimePicker1 date; Panel4 the supplier
// account strip (Label21 to Label23, SpeedButton10 "详细信息"); the buttons
// SpeedButton1 "老商品添加(F2)", SpeedButton2 "新商品添加(F9)", SpeedButton3
// "修改商品(F3)", SpeedButton4 "删除商品(F4)", SpeedButton6 "打印单据(F8)";
// DBGridEh1 the lines; dxCurrencyEdit1 payable, dxCurrencyEdit2 paid; Edit5
// / ComboBox3 handler; Edit6 supplier's document number; Edit7 remark;
// Button1 "保存(F5)", Button2 "退出(F6)"; Panel3 the supplier search panel
// (dxDBGrid1, Edit1, Button3 "确定(F5)", Button4 "退出(F4)", Button5
// "新增供货商(F8)", Button6 "修改(F9)"); Panel5 the payment account chooser
// (ComboBox1, SpeedButton11 "X", Button7 "确定", Button8 "取消").
class PurchaseReceiptWindow : public PartnerDocumentWindow
{
    Q_OBJECT
public:
    explicit PurchaseReceiptWindow(Context &context, QWidget *parent = nullptr);

    // F9: new goods, then its line through the item dialog.
    void addNewGoods();
    // The supplier menu's "进货信息查询": the purchase query on this
    // supplier's receipts; "退货信息查询": a new purchase return on its
    // history page with this supplier's returns.
    void receiptQuery();
    void returnQuery();

protected:
    SaveResult saveDocument(const SaveQuestions &questions) override;
    void checkHeader() override;
    ShortPayment askShortPayment(Money difference) override;
    std::unique_ptr<GoodsPicker> makePicker() override;
    void keyF9() override { addNewGoods(); }

private:
    // The receipt as the window shows it.
    PurchaseReceipt receipt() const;
};

} // namespace lcjxc
