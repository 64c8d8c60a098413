#pragma once

#include "app/documents/partnerdocumentwindow.h"

namespace lcjxc {

class Context;

// LendingWindow "新增借货" (title "客户借货"): a new lending ("JH") of goods
// to a customer. The operator picks the customer, warehouse, date and
// handler, adds goods through LendingPicker (F2), keeps them as pending
// lines under the number shown, and saves (F5), prints (F8) or closes (F6)
// the lending. There are no amounts: the save only takes the goods out of
// the warehouse. It opens from the lending query ("客户借货"), which it
// tells after each save to list the saved customer's lines.
//
// Controls: Label5 number; Edit2 customer (Button7 lists all); Edit3 /
// ComboBox2 warehouse; Edit4 / DateTimePicker1 date; Panel3 the customer
// account strip (Label14 to Label16, SpeedButton1 "详细信息"); the buttons
// Button3 "添加商品(F2)", Button4 "修改商品(F3)", Button5 "删除商品(F4)",
// Button6 "打印单据(F8)"; DBGridEh1 the lines; Edit5 / ComboBox3 handler;
// Edit1 remark; Button1 "确定(F5)", Button2 "退出(F6)"; Panel2 the customer
// search panel (dxDBGrid1, Button9 "确定(F5)", Button10 "退出(F4)").
class LendingWindow : public PartnerDocumentWindow
{
    Q_OBJECT
public:
    explicit LendingWindow(Context &context, QWidget *parent = nullptr);

    // "客户详细信息".
    void customerDetails() { partnerDetails(); }
    // The customer menu's "消费信息查询": the sales query on this customer's
    // sales; "退货信息查询": the sales query on this customer's returns,
    // their amounts shown positive (right `xsgl` 4 each).
    void salesQuery();
    void returnQuery();

protected:
    SaveResult saveDocument(const SaveQuestions &questions) override;
    void checkHeader() override;
    std::unique_ptr<GoodsPicker> makePicker() override;
    void saved() override;

private:
    // The customer of the document last saved, as the lending query lists it.
    QString m_savedCustomer;
};

} // namespace lcjxc
