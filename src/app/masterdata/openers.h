#pragma once

#include "app/masterdata/goodsdialog.h"

#include <QString>

#include <functional>

class QWidget;

namespace lcjxc {

class Context;

// The main window's openers of the goods and warehouse windows. Each checks
// the operator's right first ("您没有权限！" when refused), prepares its
// window, shows it modally and frees it.

// Goods (`qtcz` 1): the goods list on the first 500 goods. In a database
// without any purchase, return, sale, customer return or closed year, the
// chooser between the goods list and the opening stock runs instead when one
// is installed.
void SpeedButton8Click(QWidget *parent, Context &context);
// Warehouses (`qtcz` 5): the warehouse list on every warehouse.
void SpeedButton12Click(QWidget *parent, Context &context);

// The goods list opened on the first `limit` goods (the chooser's first
// choice opens it on 1000).
void openGoodsList(QWidget *parent, Context &context, int limit);

// New goods in the middle of a document or a picker (`qtcz` 1 checked
// first): the goods dialog for `caller` (Purchase or Sales). Returns the
// number of the goods added, empty when refused or left without saving.
QString addGoodsFrom(QWidget *parent, Context &context, GoodsDialog::Caller caller);

// Installed by the stock side: the new-database chooser "打开商品信息" /
// "进行库存商品期初建帐". An empty function removes it.
using GoodsChooser = std::function<void(QWidget *parent, Context &context)>;
void setNewDatabaseGoodsChooser(GoodsChooser chooser);

} // namespace lcjxc
