#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace lcjxc {

class Context;
class MoneyEdit;

// CashMovementDialog "出款" / "进款" (Fsfk): money taken out of a cash or
// bank account (loans given, transfers) or brought into it (repayments,
// transfers) without an expense or income. F5 confirms, F4 cancels; an
// empty or zero amount writes nothing and closes.
class CashMovementDialog : public QDialog
{
    Q_OBJECT
public:
    CashMovementDialog(Context &context, bool payIn, QWidget *parent = nullptr);

    // Whether money was moved (the dialog then closed).
    bool written() const { return m_written; }

    // "确定(F5)": refuses no staff member ("请选择经办人！"); writes the
    // journal row and closes. After "保存失败！" the dialog stays open with
    // what was typed.
    void save();

private:
    Context &m_context;
    bool m_payIn;
    bool m_written = false;
    QComboBox *m_account = nullptr;
    MoneyEdit *m_amount = nullptr;
    QComboBox *m_staff = nullptr;
    QLineEdit *m_remark = nullptr;
};

} // namespace lcjxc
