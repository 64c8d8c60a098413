#pragma once

#include "engine/documents/itemstaging.h"

#include <QString>

#include <optional>

class QWidget;

namespace lcjxc {

class Context;
class Database;
class GoodsItemDialog;
class QueryModel;

// The goods of a new purchase line, as the purchase picker and the receipt
// window take them through the item dialog.

// Reads one goods by number into `into`, with the purchase lists' goods
// columns (kc: the goods total). False when it cannot be read (reported) or
// is no longer there.
bool readPurchaseGoods(QWidget *parent, Database &db, const QString &goodsId, QueryModel &into);

// What a new purchase line's item dialog shows beside the goods of `row` of
// `goods` (a list with the goods lists' columns): the reference price `jj`,
// the last purchase price `scjj` beside it, and the supplier's receipts of
// the goods.
void preparePurchaseLine(Context &context, GoodsItemDialog &dlg, const QueryModel &goods, int row, qint64 supplierId);

// The item dialog for a new line of the goods in `row` of `goods`, prepared
// as above with quantity 1. The accepted price and quantity; nothing when
// cancelled.
std::optional<StagedItem> askPurchaseLine(Context &context, QWidget *parent, const QueryModel &goods, int row,
                                          qint64 supplierId);

} // namespace lcjxc
