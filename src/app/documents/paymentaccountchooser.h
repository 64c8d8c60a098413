#pragma once

#include <QFrame>
#include <QPointer>

class QComboBox;

namespace lcjxc {

class Context;
class EnterMovesFocus;
class MoneyEdit;

// The control names of a payment account chooser.
struct AccountChooserNames
{
    const char *chooser = nullptr;
    const char *caption = nullptr;  // "同时请选择付款帐户" / "同时请选择收款帐户"
    const char *accounts = nullptr; // the account names
    const char *close = nullptr;    // "X"
    const char *ok = nullptr;       // "确定", reached with the keyboard only
    const char *cancel = nullptr;   // "取消", reached with the keyboard only
};

// The strip under a document window's paid amount that chooses the cash or
// bank account the payment is booked to. Entering the paid amount (or a
// double click on it) shows it when the cash and bank function is on; the
// account names are read once. Choosing an entry or "确定" takes the
// account; "取消", "X" and leaving the strip and the paid amount hide it.
// The account starts as "现金" and stays until another is taken.
//
//   auto *chooser = new PaymentAccountChooser(context, paid, names, QStringLiteral("同时请选择付款帐户"), this);
//   chooser->routeEnter(enter, handler);
//   receipt.account = chooser->account();
class PaymentAccountChooser : public QFrame
{
    Q_OBJECT
public:
    PaymentAccountChooser(Context &context, MoneyEdit *paid, const AccountChooserNames &names, const QString &caption,
                          QWidget *window);

    QString account() const { return m_account; }
    QComboBox *accounts() const { return m_accounts; }
    bool isShown() const { return isVisible(); }

    // Entering the paid amount: selects it and shows the strip when the cash
    // and bank function is on.
    void open();
    // "确定": the account chosen in the list, strip hidden.
    void take();
    void hideChooser() { hide(); }

    // Enter in the paid amount goes to the account list while the strip is
    // shown, else to `next`; Enter in the list takes its account and goes to
    // `next`.
    void routeEnter(EnterMovesFocus *enter, QWidget *next);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onFocusChanged(QWidget *old, QWidget *now);

    Context &m_context;
    QPointer<MoneyEdit> m_paid;
    QPointer<QWidget> m_window;
    QComboBox *m_accounts = nullptr;
    QString m_account;
    bool m_filled = false;
};

} // namespace lcjxc
