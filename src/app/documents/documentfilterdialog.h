#pragma once

#include "engine/purchase/purchasequery.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace lcjxc {

class Context;
class DateEdit;

// PurchaseFilterDialog "查找": the advanced query of the purchase query
// window (receipts) and of the return window's history page (returns): a
// supplier text (Edit2, its id, name or initials; Button1 picks a
// supplier), the period (DateTimePicker1, DateTimePicker2), a warehouse
// (ComboBox1, "所有仓库" first) and an operator (ComboBox2, "所有操作员"
// first). "确定(F5)" (Button2, also Enter in the operator choice) hands the
// conditions to the opener, which fills its lists while the dialog is still
// open, and closes; "退出(F4)" (Button3) closes without a query.
class PurchaseFilterDialog : public QDialog
{
    Q_OBJECT
public:
    PurchaseFilterDialog(Context &context, PurchaseJournal kind, const PurchasePeriod &period,
                         QWidget *parent = nullptr);

    // What a confirm runs with the conditions.
    void setApply(std::function<void(const DocumentFilter &)> apply) { m_apply = std::move(apply); }
    PurchaseJournal kind() const { return m_kind; }
    DocumentFilter filter() const;
    // The kind of document listed: "所有单据", "进货单" or "退货单".
    QString listedKind() const;

    void confirm();
    void pickSupplier();

private:
    Context &m_context;
    PurchaseJournal m_kind;
    std::function<void(const DocumentFilter &)> m_apply;
    QLineEdit *m_supplier = nullptr;
    QToolButton *m_pick = nullptr;
    DateEdit *m_from = nullptr;
    DateEdit *m_to = nullptr;
    QComboBox *m_warehouse = nullptr;
    QComboBox *m_operator = nullptr;
    QComboBox *m_listed = nullptr;
};

} // namespace lcjxc
