#pragma once

#include "app/documents/paymentaccountchooser.h"
#include "engine/db/money.h"

#include <QObject>

namespace lcjxc {

class Context;
class EnterMovesFocus;
class MoneyEdit;

// The control names of a document window's amounts.
struct DocumentPaymentNames
{
    const char *payable = nullptr; // read-only, the lines' total
    const char *paid = nullptr;
    AccountChooserNames chooser;
};

// The amount due and the amount paid of a document window, with the account
// chooser under the paid amount. Every change of the amount due is copied
// into the amount paid, which the operator may then overwrite.
//
//   m_payment = new DocumentPayment(context, names, QStringLiteral("同时请选择付款帐户"), this);
//   m_payment->setPayable(m_lines->total());
//   receipt.paid = m_payment->paid();
//   receipt.account = m_payment->account();
class DocumentPayment : public QObject
{
    Q_OBJECT
public:
    DocumentPayment(Context &context, const DocumentPaymentNames &names, const QString &chooserCaption,
                    QWidget *window);

    MoneyEdit *payableEdit() const { return m_payable; }
    MoneyEdit *paidEdit() const { return m_paid; }
    PaymentAccountChooser *chooser() const { return m_chooser; }

    Money payable() const;
    Money paid() const;
    QString account() const { return m_chooser->account(); }
    // The amount due, and the amount paid with it.
    void setPayable(Money payable);
    void focusPaid();

    // Enter: amount due → amount paid → account list (while shown) → `next`.
    void routeEnter(EnterMovesFocus *enter, QWidget *next);

private:
    MoneyEdit *m_payable = nullptr;
    MoneyEdit *m_paid = nullptr;
    PaymentAccountChooser *m_chooser = nullptr;
};

} // namespace lcjxc
