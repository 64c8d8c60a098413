#pragma once

#include "engine/sales/lendingquery.h"

#include <QDialog>

class QCheckBox;
class QComboBox;

namespace lcjxc {

class Context;
class DateEdit;
class DocumentPartner;

// The filter dialogs of the lending query, one per tab: "借货高级查询" (the
// line list), "客户高级查询" (the customer list) and "商品高级查询" (the goods
// list). The operator gives a part of a customer name (with the customer
// help panel), a warehouse, a handler, the period and whether settled rows
// count; the query window runs its list with filter() after Accepted.
class LendingFilterDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Kind { Lines, Customers, Goods };

    LendingFilterDialog(Context &context, Kind kind, QWidget *parent = nullptr);

    // Warehouses and handlers listed, the period set, the box unticked.
    // False (reported) when the lists cannot be read.
    bool prepare(const QDate &from, const QDate &to);

    LendingFilter filter() const;
    // The customer field as typed (copied back into the query's field).
    QString customerText() const;

private:
    void apply();

    Context &m_context;
    DocumentPartner *m_customer = nullptr;
    QComboBox *m_warehouse = nullptr;
    QComboBox *m_handler = nullptr;
    DateEdit *m_from = nullptr;
    DateEdit *m_to = nullptr;
    QCheckBox *m_settled = nullptr;
};

} // namespace lcjxc
