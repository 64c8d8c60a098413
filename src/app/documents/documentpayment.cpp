/*
 * Creates the window's two money fields and the account chooser tied to the paid field, all
 * parented to the window. The valueChanged link copies every new amount due into the amount paid,
 * so an amount the operator types into the paid field lasts only until the amount due changes
 * again.
 */
#include "documentpayment.h"

#include "app/common/entermovesfocus.h"
#include "app/common/numberedit.h"

namespace lcjxc {

namespace {

MoneyEdit *amountEdit(QWidget *window, const char *name)
{
    auto *edit = new MoneyEdit(window);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDisplayPattern(QStringLiteral("￥,0.00"));
    return edit;
}

} // namespace

DocumentPayment::DocumentPayment(Context &context, const DocumentPaymentNames &names, const QString &chooserCaption,
                                 QWidget *window)
    : QObject(window)
{
    m_payable = amountEdit(window, names.payable);
    m_payable->setReadOnly(true);
    m_paid = amountEdit(window, names.paid);
    m_chooser = new PaymentAccountChooser(context, m_paid, names.chooser, chooserCaption, window);
    connect(m_payable, &NumberEdit::valueChanged, m_paid, [this](Money v) { m_paid->setValue(v); });
}

Money DocumentPayment::payable() const { return m_payable->value(); }

Money DocumentPayment::paid() const { return m_paid->value(); }

void DocumentPayment::setPayable(Money payable)
{
    m_payable->setValue(payable);
    m_paid->setValue(payable);
}

void DocumentPayment::focusPaid()
{
    m_paid->setFocus(Qt::OtherFocusReason);
    m_paid->selectAll();
}

void DocumentPayment::routeEnter(EnterMovesFocus *enter, QWidget *next)
{
    // The amount due is read-only but stays in the Enter chain, where Enter just passes on to the
    // amount paid.
    enter->setNext(m_payable, m_paid);
    m_chooser->routeEnter(enter, next);
}

} // namespace lcjxc
