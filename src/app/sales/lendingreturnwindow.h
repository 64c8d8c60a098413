#pragma once

#include "app/sales/lendingsettlementwindow.h"

namespace lcjxc {

// "新增还货" (title "客户还货"): the customer gives back part or all of what
// is still out on one lending line. Enter in the quantity saves.
class LendingReturnWindow : public LendingSettlementWindow
{
    Q_OBJECT
public:
    explicit LendingReturnWindow(Context &context, QWidget *parent = nullptr);

    void save() override;

protected:
    void addLineFields(QGridLayout *grid, int row) override;
    void renumber(const QDate &date) override;
    void prepared() override;
    QWidget *fieldOf(DocumentField field) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_quantity = nullptr; // Edit6
};

} // namespace lcjxc
