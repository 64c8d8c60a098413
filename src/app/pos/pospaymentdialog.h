#pragma once

#include "engine/db/money.h"

#include <QDialog>

#include <functional>

class QLabel;

namespace lcjxc {

class MoneyEdit;

// PosPaymentDialog "付款": the payment of a point-of-sale sale. Shows the
// amount due ("应付金额：", the grand total rounded to two decimals), takes the
// amount handed over ("付款金额：", starting at the amount due, focused with its
// text selected) and shows the change ("找零金额：", paid − due). "确定(F5)", F5
// or Enter in the amount paid hands the amount to the opener's posting; the
// window closes (Accepted) once the posting says the sale is posted, stays
// open with its amounts when it failed, and closes (Rejected) when the sale
// is no longer what it shows. "退出(F4)", F4 or Esc leave it (Rejected).
//
//   PosPaymentDialog dlg(due, [&](Money paid) { return post(paid); }, this);
//   if (dlg.exec() == QDialog::Accepted) ...
class PosPaymentDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Outcome {
        Posted,    // the window closes, Accepted
        Failed,    // it stays open with its amounts, to try again or leave
        Abandoned, // the lines changed meanwhile: it closes, Rejected
    };
    using Posting = std::function<Outcome(Money paid)>;

    PosPaymentDialog(Money due, Posting posting, QWidget *parent = nullptr);

    Money due() const { return m_due; }
    Money paid() const;
    Money change() const;

    // The confirmation: "确定(F5)", F5 and Enter in the amount paid.
    void confirm();

protected:
    void showEvent(QShowEvent *event) override;

private:
    Money m_due;
    Posting m_posting;
    QLabel *m_dueLabel = nullptr;
    MoneyEdit *m_paid = nullptr;
    MoneyEdit *m_change = nullptr;
    bool m_busy = false;
};

} // namespace lcjxc
