#pragma once

#include "engine/reports/stocklist.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace lcjxc {

class Context;
class DocumentPartner;

// 查找: the stock query's find by supplier (the partner search panel), by a
// comparison of the stock quantity with a number, and by warehouse. OK
// leaves the conditions in find(), with the names of the warehouse and
// supplier chosen for the stock window to carry.
class StockFindDialog : public QDialog
{
    Q_OBJECT
public:
    explicit StockFindDialog(Context &context, QWidget *parent = nullptr);

    // The warehouse list ("所有仓库" and every warehouse) on its first entry,
    // the number "0", no comparison, no supplier.
    void prepare();

    QLineEdit *supplierField() const;
    QComboBox *comparisonList() const { return m_comparison; }
    QLineEdit *numberField() const { return m_number; }
    QComboBox *warehouseList() const { return m_warehouse; }

    // "确定(F5)": checks the number (with a comparison) and the supplier's
    // name, then accepts; a wrong entry is told and keeps the dialog open.
    void confirm();

    const StockList::Find &find() const { return m_find; }
    QString warehouseName() const;
    QString supplierName() const { return m_supplierName; }

private:
    Context &m_context;
    DocumentPartner *m_supplier = nullptr;
    QComboBox *m_comparison = nullptr;
    QLineEdit *m_number = nullptr;
    QComboBox *m_warehouse = nullptr;
    QList<int> m_warehouseIds;
    StockList::Find m_find;
    QString m_supplierName;
};

} // namespace lcjxc
