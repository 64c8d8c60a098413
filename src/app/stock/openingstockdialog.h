#pragma once

#include "engine/db/money.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace lcjxc {

class MoneyEdit;

// OpeningStockDialog "库存商品初期建帐": the opening quantity and cost of one goods in
// one warehouse. It writes nothing; the opening stock window reads the
// values after OK.
class OpeningStockDialog : public QDialog
{
    Q_OBJECT
public:
    explicit OpeningStockDialog(QWidget *parent = nullptr);

    void setGoods(const QString &id, const QString &name, const QString &unit);
    void setWarehouse(const QString &name);
    void setQuantityText(const QString &text);
    void setCost(Money cost);

    // The quantity as typed ("0" when left empty).
    QString quantityText() const;
    Money cost() const;

    void confirm();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_id = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_unit = nullptr;
    QLabel *m_warehouse = nullptr;
    QLineEdit *m_quantity = nullptr;
    MoneyEdit *m_cost = nullptr;
};

} // namespace lcjxc
