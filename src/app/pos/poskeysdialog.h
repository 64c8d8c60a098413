#pragma once

#include <QDialog>
#include <QList>

class QLineEdit;
class QPushButton;

namespace lcjxc {

class Context;

// PosKeysDialog "快捷键设置": the keys of the eight settable cashier
// functions. After "单击该按钮开始设置快捷键" the key pressed in a function's
// field becomes its key at once, unless another function holds it (the
// refusal names that function); Enter moves to the next field and on to
// "确定". Digits, letters, Space, Enter, F5, the Up and Down arrows and the
// lock and modifier keys never become keys; Esc, "确定" and "退出" close.
// Opens with the focus on the start button.
//
// Controls: Edit1 付款, Edit2 数量, Edit4 钱箱, Edit5 挂单, Edit6 解挂,
// Edit8 删除, Edit9 全清, Edit11 已选商品数量 (Edit3, Edit7 and Edit10 of
// 锁机, 换班 and 定义键盘 are not shown); Button3 "单击该按钮开始设置快捷键",
// Button1 "确定", Button2 "退出".
class PosKeysDialog : public QDialog
{
    Q_OBJECT
public:
    // Reads the key table; a table that cannot be read is reported.
    explicit PosKeysDialog(Context &context, QWidget *parent = nullptr);
    ~PosKeysDialog() override;

    // "单击该按钮开始设置快捷键": the fields take keys, 付款 focused.
    void startSetting();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The key `code` for the function of `field` (its id in `gnb`).
    void assign(QLineEdit *field, int code);

    Context &m_context;
    // The key fields by function id, 1 to 11.
    QList<QLineEdit *> m_fields;
    // The shown fields in their Enter order.
    QList<QLineEdit *> m_settable;
    QPushButton *m_start = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace lcjxc
