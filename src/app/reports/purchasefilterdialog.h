#pragma once

#include "engine/reports/purchasestatistics.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QToolButton;

namespace lcjxc {

class Context;
class Database;

// The salesman lists of the purchase statistics: "所有业务员" and every staff
// member's name but the system handler's, the first entry chosen.
namespace SalesmanList {
// `all` names the first entry ("所有员工" in the salesman sales statistics).
void fill(QComboBox *list, Database &db, const QString &all = QStringLiteral("所有业务员"));
// The list's choice: every salesman on the first entry, the name of another
// entry, an empty name when no entry is selected (it matches no row).
SalesmanChoice chosen(const QComboBox *list);
} // namespace SalesmanList

// The advanced query dialog "查找" of the purchase statistics: a supplier text
// with the supplier picker beside it, the warehouse ("所有仓库" and every
// name), the handler and the kind of document. It writes nothing: "确认(F5)"
// (F5) accepts, the leave button (F4) rejects, and the opener reads the
// conditions. Enter moves from field to field and from the kind list to
// "确认(F5)".
//
// Controls: Edit1 supplier, SpeedButton1 the picker, ComboBox1 warehouse,
// ComboBox2 handler, ComboBox3 kind; Button1 "确认(F5)", Button2 the leave
// button.
class PurchaseFilterDialog : public QDialog
{
    Q_OBJECT
public:
    QLineEdit *supplierEdit() const { return m_supplier; }
    QComboBox *warehouseList() const { return m_warehouse; }
    QComboBox *handlerList() const { return m_handler; }
    QComboBox *kindList() const { return m_kind; }

    // The picture button: the supplier picker "查询供货商" under the field,
    // its "新增(F8)" off; the chosen name goes into the field and the focus to
    // the warehouse, a cancel leaves the field's text selected.
    void pickSupplier();

    QString supplierText() const;
    std::optional<QString> warehouse() const;
    SalesmanChoice handler() const;
    PurchaseBusiness kind() const;

protected:
    struct Captions
    {
        const char *objectName;
        QString handler;   // "经办人：" / "业务员："
        QString leave;     // "取消(F4)" / "退出(F4)"
        QStringList kinds; // "所有单据" first, then one per PurchaseBusiness in order
        QSize size;
    };
    PurchaseFilterDialog(Context &context, const Captions &captions, QWidget *parent);

private:
    Context &m_context;
    QLineEdit *m_supplier = nullptr;
    QToolButton *m_pick = nullptr;
    QComboBox *m_warehouse = nullptr;
    QComboBox *m_handler = nullptr;
    QComboBox *m_kind = nullptr;
};

// GoodsPurchaseFilterDialog "查找" of the goods purchase statistics: kinds
// "所有单据", "进货单", "退货单"; handler "经办人：".
class GoodsPurchaseFilterDialog : public PurchaseFilterDialog
{
    Q_OBJECT
public:
    explicit GoodsPurchaseFilterDialog(Context &context, QWidget *parent = nullptr);
};

// SalesmanPurchaseFilterDialog "查找" of the salesman purchase statistics:
// kinds "所有单据", "进货单", "退货单", "付款单"; handler "业务员：".
class SalesmanPurchaseFilterDialog : public PurchaseFilterDialog
{
    Q_OBJECT
public:
    explicit SalesmanPurchaseFilterDialog(Context &context, QWidget *parent = nullptr);
};

} // namespace lcjxc
