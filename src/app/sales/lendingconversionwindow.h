#pragma once

#include "app/sales/lendingsettlementwindow.h"

namespace lcjxc {

class MoneyEdit;
class PaymentAccountChooser;

// "新增借货转销售" (title "借转销售"): the customer keeps all that is still
// out on one lending line, which is sold at the price shown. The amount due
// and the amount paid follow the price; the paid amount may then be changed,
// and what is not paid becomes the customer's debt.
class LendingConversionWindow : public LendingSettlementWindow
{
    Q_OBJECT
public:
    explicit LendingConversionWindow(Context &context, QWidget *parent = nullptr);

    void save() override;

    // The HH number the conversion row would get (hidden).
    QString returnNumber() const;
    PaymentAccountChooser *chooser() const { return m_chooser; }

protected:
    void addLineFields(QGridLayout *grid, int row) override;
    void renumber(const QDate &date) override;
    void prepared() override;
    QWidget *fieldOf(DocumentField field) const override;

private:
    void priceChanged(Money price);

    QLabel *m_returnNumber = nullptr; // Label25
    MoneyEdit *m_price = nullptr;     // dxCurrencyEdit1
    MoneyEdit *m_due = nullptr;       // dxCurrencyEdit2
    MoneyEdit *m_paid = nullptr;      // dxCurrencyEdit3
    PaymentAccountChooser *m_chooser = nullptr;
};

} // namespace lcjxc
