#pragma once

#include "engine/db/money.h"
#include "engine/documents/documentsave.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

namespace lcjxc {

// PaymentDifferenceDialog "差额处理": asks how a short payment is treated when a document is
// saved with the paid amount below the payable: the difference stays owed,
// or it is a discount. Each opener writes its own texts.
//
//   PaymentDifferenceDialog dlg(this);
//   dlg.setTexts(heading, "该单据我方欠款" + d + "元", "该单据对我方优惠" + d + "元");
//   if (dlg.exec() == QDialog::Accepted)
//       discount = dlg.choice() == PaymentDifferenceDialog::Discount;
class PaymentDifferenceDialog : public QDialog
{
    Q_OBJECT
public:
    enum Choice { Debt, Discount };

    explicit PaymentDifferenceDialog(QWidget *parent = nullptr);

    // The heading and the two choices; the first choice is selected.
    void setTexts(const QString &heading, const QString &debt, const QString &discount);
    Choice choice() const;

    // The question with these texts, the first choice selected: Cancel when
    // the dialog was left (F4, "退出(F4)", the close box).
    static ShortPayment ask(QWidget *parent, const QString &heading, const QString &debt, const QString &discount);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_heading = nullptr;
    QRadioButton *m_debt = nullptr;
    QRadioButton *m_discount = nullptr;
};

} // namespace lcjxc
