#pragma once

#include "app/documents/partnerdocumentwindow.h"

namespace lcjxc {

class Context;

// The sale window's setup: the customer side's captions, control names and
// menus, which the customer return starts from.
PartnerDocumentSetup saleDocumentSetup();

// SaleWindow "商品销售": the sale ("XS"). The operator picks the customer,
// warehouse, date and handler, adds goods through the picker SaleItemPicker
// (F2), keeps them as pending lines under the number shown, and saves (F5),
// prints (F8) or closes (F6) the sale. The customer search panel, the
// customer's account strip and its menu are the kit's (DocumentPartner).
//
// Controls: Label5 number; Edit2 customer (Button7 lists all); Edit3 /
// ComboBox2 warehouse; Edit4 / DateTimePicker1 date; Panel3 the customer
// account strip (Label14 to Label16, SpeedButton1 "详细信息"); the buttons
// Button3 "添加商品(F2)", Button4 "修改商品(F3)", Button5 "删除商品(F4)",
// Button6 "打印单据(F8)"; DBGridEh1 the lines; dxCurrencyEdit1 amount due,
// dxCurrencyEdit2 amount paid; Edit5 / ComboBox3 handler; Edit6 reference
// number (Label18); Edit1 remark; Button1 "确定(F5)", Button2 "退出(F6)";
// Panel2 the customer search panel (dxDBGrid1, Edit7, Button9 "确定(F5)",
// Button10 "退出(F4)", Button11 "新增客户(F8)", Button12 "修改(F9)");
// GroupBox2 the receiving account chooser (ComboBox1, SpeedButton2 "X",
// Button13 "确定", Button14 "取消").
class SaleWindow : public PartnerDocumentWindow
{
    Q_OBJECT
public:
    explicit SaleWindow(Context &context, QWidget *parent = nullptr);

    // "客户详细信息".
    void customerDetails() { partnerDetails(); }
    // The customer menu's "消费信息查询": the sales query on this customer's
    // sales (right `xsgl` 4); "退货信息查询": a new customer return window on
    // its page "退货查询" with this customer's returns.
    void salesQuery();
    void returnQuery();

protected:
    SaveResult saveDocument(const SaveQuestions &questions) override;
    void checkHeader() override;
    ShortPayment askShortPayment(Money difference) override;
    std::unique_ptr<GoodsPicker> makePicker() override;
    void saved() override;
    // F9: modifies the customer selected in the panel's list.
    void keyF9() override;
};

} // namespace lcjxc
