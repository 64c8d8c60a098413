#pragma once

#include "app/masterdata/goodsdialog.h"

#include <QString>

#include <functional>

class QWidget;

namespace lcjxc {

class Context;

// The openers of the master data windows. Each prepares its window, shows it
// modally and frees it; the main window's entries check the operator's right
// ("您没有权限！" when refused) before they run one.

// 商品信息: the goods list on the first 500 goods. In a database without any
// purchase, return, sale, customer return or closed year, the chooser between
// the goods list and the opening stock runs instead when one is installed.
void openGoodsList(QWidget *parent, Context &context);
// The goods list opened on the first `limit` goods (the chooser's first
// choice opens it on 1000).
void openGoodsListFirst(QWidget *parent, Context &context, int limit);
// 仓库设置: the warehouse list on every warehouse.
void openWarehouseList(QWidget *parent, Context &context);
// 供货商信息, 客户信息, 员工信息: the supplier, customer and staff lists.
void openSupplierList(QWidget *parent, Context &context);
void openCustomerList(QWidget *parent, Context &context);
void openStaffList(QWidget *parent, Context &context);
// 供货商管理, 客户管理: the partner management windows, no partner chosen.
void openSupplierManagement(QWidget *parent, Context &context);
void openCustomerManagement(QWidget *parent, Context &context);
// 业务员管理: the staff management window, no member selected.
void openStaffManagement(QWidget *parent, Context &context);
// 合同管理: the contract manager on its first level ("供货商" and "客户"
// with their counts), the search scope on its first entry.
void openContractManager(QWidget *parent, Context &context);

// New goods in the middle of a document or a picker (`qtcz` 1 checked
// first): the goods dialog for `caller` (Purchase or Sales). Returns the
// number of the goods added, empty when refused or left without saving.
QString addGoodsFrom(QWidget *parent, Context &context, GoodsDialog::Caller caller);

// Installed by the stock side: the new-database chooser "打开商品信息" /
// "进行库存商品期初建帐". An empty function removes it.
using GoodsChooser = std::function<void(QWidget *parent, Context &context)>;
void setNewDatabaseGoodsChooser(GoodsChooser chooser);

} // namespace lcjxc
