#pragma once

#include "engine/reports/salesmanstatistics.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLineEdit;

namespace lcjxc {

class Context;
class DocumentPartner;

// SalesmanSalesFilterDialog "查询" of the salesman sales statistics: the
// customer name with the customer search panel (typing lists the customers
// whose id, name or initials contain the text; the button beside the field
// lists every customer; taking a row writes its name and goes on to the
// warehouse), the warehouse ("所有仓库" and every name) and the kind
// ("所有单据", "销售单", "退货单", "付款单"). It writes nothing: "确定(F5)"
// (F5, also while the panel is shown) accepts, "取消(F4)" (F4) rejects, Enter
// in the kind list accepts, and the opener reads the conditions.
//
// Controls: Edit1 customer, SpeedButton1 its list button, Panel1 the panel
// (dxDBGrid1, Button3 "确定", Button4 "取消"), ComboBox1 warehouse,
// ComboBox2 kind; Button1 "确定(F5)", Button2 "取消(F4)".
class SalesmanSalesFilterDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SalesmanSalesFilterDialog(Context &context, QWidget *parent = nullptr);

    DocumentPartner *customerPartner() const { return m_customer; }
    QLineEdit *customerEdit() const;
    QComboBox *warehouseList() const { return m_warehouse; }
    QComboBox *kindList() const { return m_kind; }

    // The customer's name as typed, trimmed; nullopt when empty.
    std::optional<QString> customer() const;
    std::optional<QString> warehouse() const;
    SalesBusiness kind() const;

private:
    DocumentPartner *m_customer = nullptr;
    QComboBox *m_warehouse = nullptr;
    QComboBox *m_kind = nullptr;
};

} // namespace lcjxc
