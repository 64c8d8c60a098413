#pragma once

#include "engine/db/money.h"
#include "engine/documents/itemstaging.h"

#include <QString>

namespace lcjxc {

class Database;

// The figures of a sale's lines. The discount rate entered with a goods is
// folded into the price: a line holds the discounted price `dj`, rate `dzl`
// 1 and its amount in `zje` and `zhje`.
namespace SaleLines {

// A goods picked for a sale at `price` with discount `rate`: `dj` = rate ×
// price and `zje` = quantity × rate × price, each rounded to two decimals
// (half to even) from the unrounded product, so the amount need not be
// quantity × the rounded price (3 × 10.004 stages 10.00 and 30.01).
StagedItem picked(const QString &goodsId, Money price, Money rate, Quantity quantity);

// Whether the sale price may be changed when goods are picked (`xtcs.xgdj`).
bool pricesEditable(Database &db);

} // namespace SaleLines
} // namespace lcjxc
