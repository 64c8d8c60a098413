#pragma once

#include <QDialog>

namespace lcjxc {

class Till;
class ItemListView;

// HeldSalesDialog "解挂": the operator's held sales (number and goods names)
// that no other till has resumed, the first one selected; it works for the
// till of its sales window. "确定(F5)" (Enter or a double click in the list)
// takes the selected sale up again, "删除(F3)" deletes it with its lines
// and gives their quantities back, "退出(F4)" (Esc) leaves; deleting the
// last entry leaves as well.
//
// Controls: Label1 "请选择要解挂的销售单:"; ListView1 the list (columns
// "销售单号", "商品名称"); Button1 "确定(F5)", Button3 "删除(F3)", Button2
// "退出(F4)".
class HeldSalesDialog : public QDialog
{
    Q_OBJECT
public:
    // Reads the list; a list that cannot be read is reported and left empty.
    explicit HeldSalesDialog(Till &till, QWidget *parent = nullptr);

    // The held sale taken up (after Accepted).
    QString chosenNumber() const { return m_chosen; }
    ItemListView *list() const { return m_list; }

    // "确定(F5)": nothing when no entry is selected.
    void takeSelected();
    // "删除(F3)": nothing when no entry is selected.
    void deleteSelected();

private:
    Till &m_till;
    ItemListView *m_list = nullptr;
    QString m_chosen;
};

} // namespace lcjxc
