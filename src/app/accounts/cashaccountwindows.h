#pragma once

#include "app/common/recordlistwindow.h"
#include "engine/accounts/cashjournal.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace lcjxc {

class Context;
class MoneyEdit;

// CashAccountListWindow "现金银行期初建帐": the cash and bank accounts with add, rename,
// delete and opening amount.
class CashAccountListWindow : public RecordListWindow
{
    Q_OBJECT
public:
    explicit CashAccountListWindow(Context &context, QWidget *parent = nullptr);

    // "期初金额": the opening amount of the current account.
    void setOpeningAmount();
};

// BankAccountDialog "增加银行" / "修改": a bank account's name and remark.
class BankAccountDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BankAccountDialog(Context &context, QWidget *parent = nullptr);

    void setAddMode();
    // The account to rename, its name and remark prefilled (trimmed).
    // False when no account has the id (deleted meanwhile): a save then
    // fails instead of adding an account.
    bool setModifyMode(qint64 accountId);
    // The account added or changed (after Accepted).
    qint64 accountId() const { return m_id; }

    // "确定", also Enter in the remark.
    void save();

private:
    Context &m_context;
    bool m_add = true;
    qint64 m_id = 0;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_remark = nullptr;
};

// OpeningAmountDialog "期初金额": asks for an opening amount; writes nothing itself.
class OpeningAmountDialog : public QDialog
{
    Q_OBJECT
public:
    explicit OpeningAmountDialog(QWidget *parent = nullptr);

    // The account shown in red after "银行帐户：".
    void setAccountName(const QString &name);
    // The fixed-asset opening: caption "固定资产期初建帐", no account line.
    void setFixedAssetMode();
    void setAmount(Money amount);
    Money amount() const;

private:
    QLabel *m_caption = nullptr;
    QLabel *m_account = nullptr;
    MoneyEdit *m_amount = nullptr;
};

} // namespace lcjxc
