#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace lcjxc {

class Context;
class MoneyEdit;

// FixedAssetDialog "资产增加" / "减少资产" (Fzc): one increase or decrease
// of the fixed assets with its handler and remark. F5 confirms, F4 cancels;
// an empty amount counts as 0.
class FixedAssetDialog : public QDialog
{
    Q_OBJECT
public:
    FixedAssetDialog(Context &context, bool increase, QWidget *parent = nullptr);

    // Whether the movement was written (the dialog then closed).
    bool written() const { return m_written; }

    // "确定(F5)": refuses no staff member ("请选择经办人！"); writes the
    // movement with the new total and closes. After "保存失败！" the dialog
    // stays open with what was typed.
    void save();

private:
    Context &m_context;
    bool m_increase;
    bool m_written = false;
    MoneyEdit *m_amount = nullptr;
    QComboBox *m_staff = nullptr;
    QLineEdit *m_remark = nullptr;
};

} // namespace lcjxc
